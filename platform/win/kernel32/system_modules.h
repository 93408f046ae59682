// The built-in system modules: named tables of entries inside the platform layer (such as
// "WINSPOOL.DRV" with "XcvDataW"), filled by the layer's own units when the library starts.
#pragma once

#include <string>

#include "win/types.h"

namespace win {

// True when some unit registered an entry of that module (name case ignored).
bool is_system_module(const std::string& module);
// The entry, or null; entry names are exact, as export names are.
FARPROC system_module_entry(const std::string& module, const std::string& entry);

}  // namespace win
