// The modules the build puts beside the test program (the plug-in's library and resource module,
// the tests' own resource modules), opened as modules of data.
#pragma once

#include <string>

#include "platform/program_folder.h"
#include "win/kernel32/module.h"

namespace plugin_test {

inline HMODULE open_data_module(const std::string& name) {
    return LoadLibraryExA((pt_test::program_folder() + "/" + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace plugin_test
