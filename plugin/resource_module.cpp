// The resource module's path.
#include "plugin/resource_module.h"

#include <algorithm>
#include <cctype>

std::string ResourceModulePath(const std::string& libraryPath) {
    static const std::string extension = ".dll";
    const auto separator = libraryPath.find_last_of("\\/");
    const auto name_start = separator == std::string::npos ? 0 : separator + 1;
    // Measured from the file name's start, so the extension compared below cannot reach back into
    // a folder name.
    if (libraryPath.size() - name_start < extension.size()) return {};
    const auto ext_start = libraryPath.size() - extension.size();
    const bool is_dll = std::equal(extension.begin(), extension.end(),
                                   libraryPath.begin() + static_cast<long>(ext_start),
                                   [](char want, char have) {
                                       // The cast matters: tolower is undefined for negative
                                       // values, which a plain char can hold for non-ASCII
                                       // letters.
                                       return want == std::tolower(static_cast<unsigned char>(have));
                                   });
    if (!is_dll) return {};
    // For "C:\a\b.dll", 10 characters long, ext_start is 6, which gives "C:\a\b.rsc".
    return libraryPath.substr(0, ext_start) + ".rsc";
}
