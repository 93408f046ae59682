# Resource scripts compiled at build time by ptrc (buildtools/) into binary resource tables.
#
# pt_add_resources(TARGET lib SCRIPT file.rc [RSC_OUTPUT name.rsc] [INCLUDE_DIRS dir...]
#                  [DEPENDS file-or-target...])
#   links the table into `lib` as its resource section (found by the module functions in
#   memory, and in the file when it is opened as data); RSC_OUTPUT also leaves the bare table
#   beside the programs and libraries as name.rsc.
# pt_add_resource_module(NAME name.rsc SCRIPT file.rc [INCLUDE_DIRS dir...] [DEPENDS ...])
#   only the bare table: a resource module loaded as data.
# Files named by a script are looked for beside the script, then in INCLUDE_DIRS; DEPENDS names
# inputs that the build makes.

function(_pt_compile_resources script output include_dirs depends)
  get_filename_component(script ${script} ABSOLUTE)
  set(flags)
  foreach(dir ${include_dirs})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND flags -I ${dir})
  endforeach()
  # A sanitized compiler would report its own short-lived allocations at exit.
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:ptrc> ${flags} -d ${output}.d -o ${output} ${script}
    DEPENDS ptrc ${script} ${depends}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
endfunction()

function(pt_add_resources)
  cmake_parse_arguments(R "" "TARGET;SCRIPT;RSC_OUTPUT" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  if(NOT R_TARGET OR NOT R_SCRIPT)
    message(FATAL_ERROR "pt_add_resources: TARGET and SCRIPT are needed")
  endif()
  if(R_RSC_OUTPUT)
    set(table ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${R_RSC_OUTPUT})
  else()
    set(table ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.resources.rsc)
  endif()
  _pt_compile_resources(${R_SCRIPT} ${table} "${R_INCLUDE_DIRS}" "${R_DEPENDS}")
  set(section ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.resources.cpp)
  file(CONFIGURE OUTPUT ${section} CONTENT
"// Made by the build: the module's resource table in its own section, which the linker keeps.
asm(\".pushsection pt_resources,\\\"aR\\\",@progbits\\n.balign 16\\n.incbin \\\"${table}\\\"\\n.popsection\\n\");
")
  set_source_files_properties(${section} PROPERTIES OBJECT_DEPENDS ${table})
  target_sources(${R_TARGET} PRIVATE ${section} ${table})
endfunction()

function(pt_add_resource_module)
  cmake_parse_arguments(R "" "NAME;SCRIPT" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  if(NOT R_NAME OR NOT R_SCRIPT)
    message(FATAL_ERROR "pt_add_resource_module: NAME and SCRIPT are needed")
  endif()
  set(table ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${R_NAME})
  _pt_compile_resources(${R_SCRIPT} ${table} "${R_INCLUDE_DIRS}" "${R_DEPENDS}")
  string(MAKE_C_IDENTIFIER ${R_NAME} target)
  add_custom_target(${target}_module ALL DEPENDS ${table})
endfunction()
