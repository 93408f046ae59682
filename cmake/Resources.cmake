# Resource scripts compiled at build time by windres into the 32-bit .res format.
#
# pt_add_resources(TARGET lib SCRIPT file.rc [RSC_OUTPUT name.rsc] [INCLUDE_DIRS dir...]
#                  [DEPENDS file-or-target...])
#   links the .res bytes into `lib` as its resource section (found by the module functions in
#   memory, and in the file when it is opened as data); RSC_OUTPUT also leaves them beside the
#   programs and libraries as name.rsc.
# pt_add_resource_module(NAME name.rsc SCRIPT file.rc [INCLUDE_DIRS dir...] [DEPENDS ...])
#   only the .res file: a resource module loaded as data.
# Files named by a script are looked for beside the script, then in INCLUDE_DIRS; DEPENDS names
# inputs that the build makes. A script starts with `#include <winresrc.h>` for the style names.
# A bad script stops the build with windres's "file:line: problem".

find_program(PT_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_path(PT_WINRESRC_DIR winresrc.h PATHS /usr/share/mingw-w64/include NO_DEFAULT_PATH REQUIRED)
# The scripts are UTF-8; the system's C preprocessor reads them as windres's own would, with the
# style headers after every folder of the project.
set(PT_WINDRES_COMMAND ${PT_WINDRES} --codepage=65001 --preprocessor=cpp
    --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED --preprocessor-arg=-D_WIN32
    --preprocessor-arg=-D_WIN64 --preprocessor-arg=-idirafter${PT_WINRESRC_DIR})

function(_pt_compile_resources script output include_dirs depends)
  get_filename_component(script ${script} ABSOLUTE)
  set(flags)
  foreach(dir ${include_dirs})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND flags --include-dir=${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${PT_WINDRES_COMMAND} --preprocessor-arg=-MD --preprocessor-arg=-MF${output}.d
            --preprocessor-arg=-MT${output} ${flags} -O res -o ${output} ${script}
    DEPENDS ${script} ${depends}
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
    set(table ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.res)
  endif()
  _pt_compile_resources(${R_SCRIPT} ${table} "${R_INCLUDE_DIRS}" "${R_DEPENDS}")
  set(section ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.resources.cpp)
  file(CONFIGURE OUTPUT ${section} CONTENT
"// Made by the build: the module's .res bytes in their own section, which the linker keeps.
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
