// The record behind a module handle, for the platform's own units (resources, dialogs, icons).
#pragma once

#include <memory>

#include "machine/modules.h"

namespace win {

// The record of `module`, where null stands for the main program; null when the handle is unknown.
std::shared_ptr<machine::ModuleRecord> find_module_record(HMODULE module);

}  // namespace win
