// Mapping the system's paths onto the host's file system.
#include "machine/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "machine/ini_file.h"
#include "machine/machine.h"

namespace machine {
namespace {

bool entry_exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case; the first in name
// order when several do, so that the answer does not depend on the order of the directory.
std::optional<std::string> find_no_case(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir))
        if (equal_no_case(entry->d_name, name)) matches.emplace_back(entry->d_name);
    ::closedir(dir);
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string> split_components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// Resolves "." and ".." by name; ".." at the root stays at the root, as on Windows.
std::vector<std::string> resolve_dots(const std::vector<std::string>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) {
        if (p == ".") continue;
        if (p == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(p);
    }
    return out;
}

// A bare name of a Windows device ("LPT1:", "COM2", "PRN", "NUL"): never a file.
bool is_dos_device_name(const std::string& path) {
    const bool colon = !path.empty() && path.back() == ':';
    const std::string name = upper_case(path.substr(0, path.size() - (colon ? 1 : 0)));
    if (name == "PRN" || name == "AUX" || name == "NUL" || name == "CON") return true;
    return name.size() == 4 && (name.starts_with("LPT") || name.starts_with("COM")) &&
           name[3] >= '1' && name[3] <= '9';
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string current_directory() {
    std::vector<char> buffer(4096);
    return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : "/";
}

// Walks the components below `base`, taking each name as it is when it exists and otherwise the
// entry that matches it without regard to case; once a name matches nothing, the rest is kept as
// given (it may be about to be created).
std::string walk(std::string base, const std::vector<std::string>& parts) {
    bool exists = true;
    for (const auto& part : parts) {
        std::string next = base + "/" + part;
        if (exists && !entry_exists(next)) {
            if (auto other = find_no_case(base, part)) {
                next = base + "/" + *other;
            } else {
                exists = false;
            }
        }
        base = std::move(next);
    }
    return base.empty() ? "/" : base;
}

}  // namespace

std::optional<std::string> to_host_path(Machine& machine, const std::string& path) {
    if (path.empty()) return std::nullopt;
    // "\\server\share", "\\.\device" and "\\?\..." name no file of the machine.
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return std::nullopt;
    const bool trailing = is_separator(path.back());

    std::string base;
    std::vector<std::string> parts;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        if (machine.folder().empty()) return std::nullopt;
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        base = walk(machine.folder(), {std::string("drive_") + drive});
        parts = resolve_dots(split_components(path.substr(2)));
    } else if (is_separator(path[0])) {
        parts = resolve_dots(split_components(path));
    } else {
        if (is_dos_device_name(path)) return std::nullopt;
        parts = resolve_dots(split_components(current_directory() + "/" + path));
    }
    std::string host = walk(base, parts);
    if (trailing && host.back() != '/') host += '/';
    return host;
}

std::optional<std::string> to_host_path(const std::string& path) {
    return to_host_path(current(), path);
}

}  // namespace machine
