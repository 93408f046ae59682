// Where a path of the system lies on the host: Windows paths are mapped onto the machine folder
// (drive X: is <machine folder>/drive_x/), plain Linux absolute paths are used as they are.
#pragma once

#include <optional>
#include <string>

namespace machine {

class Machine;

// The host path for a path of the system, or nothing when it names no file: an empty path, a
// device or network name ("\\.\...", "\\?\...", "\\server\share"), or a drive path on a machine
// without a folder. '\' and '/' both separate; "." and ".." are resolved by name and never climb
// above a drive's root; a name that does not exist exactly is matched without regard to case
// (the first such entry of its folder, in name order). A trailing separator is kept.
std::optional<std::string> to_host_path(Machine& machine, const std::string& path);
std::optional<std::string> to_host_path(const std::string& path);

}  // namespace machine
