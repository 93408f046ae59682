// Where the plug-in looks for its resource module: beside the library, same name, ".rsc".
#pragma once

#include <string>

// The resource module's path for a library at `libraryPath`: the extension of the file name,
// when it is ".dll" in any letter case, replaced by ".rsc". Folder names are left as they are.
// Empty when the file name does not end in ".dll".
std::string ResourceModulePath(const std::string& libraryPath);
