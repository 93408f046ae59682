// Attributes, deletion, enumeration and the temporary folder over the host's file system.
#include "win/kernel32/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/paths.h"
#include "machine/system.h"
#include "win/error.h"
#include "win/kernel32/host_error.h"
#include "win/kernel32/host_file_io.h"
#include "win/kernel32/text.h"

namespace {

// Answers Windows file calls from the host's file system, translating paths, mode bits and times.
// A search is read whole at its start: list_matches filters and sorts the names into a FindObject,
// FindNextFileA steps through that list, and FindClose ends it. GetTempPathA makes a folder per
// user before naming it. replace_file_bytes writes a temporary neighbour and renames it over the
// target, so a failed write leaves the old contents in place.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Sets the last error itself, so a caller can return at once on an empty result.
std::optional<std::string> host_path(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto host = machine::to_host_path(path);
    if (!host) SetLastError(ERROR_PATH_NOT_FOUND);
    return host;
}

DWORD attributes_of(const struct stat& info) {
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL stands only alone: a folder its owner cannot write gives 0x11, a plain
    // writable file 0x80.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool stat_path(const std::string& path, struct stat& info) {
    // The second call describes a link to nothing as the link itself, so it still counts as
    // present.
    return ::stat(path.c_str(), &info) == 0 || ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path) {
    const auto host = host_path(path);
    if (!host) return INVALID_FILE_ATTRIBUTES;
    struct stat info {};
    if (!stat_path(*host, info)) {
        win::fail_from_errno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes_of(info);
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes) {
    const auto host = host_path(path);
    if (!host) return FALSE;
    struct stat info {};
    if (::stat(host->c_str(), &info) != 0) return win::fail_from_errno();
    // Read-only drops all three write bits, 0664 becoming 0444; clearing it returns only the
    // owner's, 0444 becoming 0644. Other attributes are ignored.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (info.st_mode & ~kWriteBits)
                                                                : (info.st_mode | S_IWUSR);
    if (::chmod(host->c_str(), mode & 07777) != 0) return win::fail_from_errno();
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    const auto host = host_path(path);
    if (!host) return FALSE;
    struct stat info {};
    // The link itself is examined, not its file, because unlink removes the link.
    if (::lstat(host->c_str(), &info) != 0) return win::fail_from_errno();
    // The host's unlink looks at the folder's permissions, not the file's, so the read-only rule
    // has to be enforced here. A link is exempt, as its own mode says nothing about its file.
    if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(host->c_str()) != 0) return win::fail_from_errno();
    return TRUE;
}

namespace {

// Windows file times count 100 ns from 1601-01-01.
FILETIME file_time(const struct timespec& t) {
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // A time of 0 s and 1500 ns becomes 116444736000000015 ticks: the seconds between the epochs
    // times ten million, plus 15.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(t.tv_sec) + kSecondsFrom1601To1970) *
                                    10000000ull +
                                static_cast<std::uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

unsigned char fold(char c) {
    return static_cast<unsigned char>(win::mb_lower(std::string_view(&c, 1))[0]);
}

// '*' any run of characters, '?' any one, without regard to case.
bool matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        // The bound is inclusive so that '*' can take the whole name or nothing. "*.txt" on
        // "a.txt" fails at skip 0, where '.' meets 'a', and matches at skip 1.
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (matches(pattern.substr(1), name.substr(skip))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern[0] != '?' && fold(pattern[0]) != fold(name[0])) return false;
    return matches(pattern.substr(1), name.substr(1));
}

// Holds a snapshot, so files added or deleted during a search do not change it. The lock keeps two
// threads on one handle from taking the same entry.
class FindObject final : public win::KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : entries_(std::move(entries)) {}
    bool next(WIN32_FIND_DATAA& found) {
        std::lock_guard guard(lock_);
        if (index_ >= entries_.size()) return false;
        found = entries_[index_++];
        return true;
    }

private:
    std::mutex lock_;
    std::vector<WIN32_FIND_DATAA> entries_;
    std::size_t index_ = 0;
};

// The last '\\' or '/' that is a character of its own, or npos.
std::size_t last_separator(std::string_view text) {
    std::size_t last = win::npos;
    // Scans forward by whole characters, because the second byte of a double-byte character can
    // equal a backslash and would mislead a plain backward search.
    for (std::size_t at = win::mb_find_any(text, "\\/"); at != win::npos;
         at = win::mb_find_any(text, "\\/", at + 1))
        last = at;
    return last;
}

bool dot_entry(const std::string& name) { return name == "." || name == ".."; }

std::vector<WIN32_FIND_DATAA> list_matches(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // "*.*" takes every name, even "README", which matches() would reject for want of a
            // dot. The length limit leaves room for the NUL in cFileName.
            if (name.size() < MAX_PATH && (pattern == "*.*" || matches(pattern, name)))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // The host lists names in no set order. "." and ".." come first, and names that differ only in
    // case are ordered by their bytes, so the result is repeatable.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (dot_entry(a) != dot_entry(b)) return dot_entry(a);
        const int order = win::mb_compare_no_case(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    std::vector<WIN32_FIND_DATAA> entries;
    for (const auto& name : names) {
        struct stat info {};
        // An entry that vanished after the folder was read is left out.
        if (!stat_path(folder + "/" + name, info)) continue;
        WIN32_FIND_DATAA data{};
        data.dwFileAttributes = attributes_of(info);
        // The creation field carries the host's status-change time.
        data.ftCreationTime = file_time(info.st_ctim);
        data.ftLastAccessTime = file_time(info.st_atim);
        data.ftLastWriteTime = file_time(info.st_mtim);
        const auto size = static_cast<std::uint64_t>(S_ISDIR(info.st_mode) ? 0 : info.st_size);
        // The size is split over two fields: 5368709120 bytes give 1 high and 1073741824 low.
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
        std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
        entries.push_back(data);
    }
    return entries;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
    if (pattern == nullptr || found == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string_view text(pattern);
    const std::size_t cut = last_separator(text);
    // The separator stays with the folder, so "C:\*.txt" searches "C:\" and not "C:". Without a
    // separator the current folder is searched.
    const std::string folder = cut == win::npos ? "." : std::string(text.substr(0, cut + 1));
    const std::string name(cut == win::npos ? text : text.substr(cut + 1));
    const auto host = machine::to_host_path(folder);
    struct stat info {};
    if (!host || name.empty() || ::stat(host->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // A pattern that ends in a separator names no file; otherwise it is the folder that is at
        // fault.
        SetLastError(name.empty() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(list_matches(*host, name));
    // Takes the first entry here, so FindNextFileA goes on with the second, and a search without
    // matches gets no handle.
    if (!find->next(*found)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return win::register_handle(std::move(find));
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA found) {
    auto object = win::find_handle_as<FindObject>(find);
    if (!object || found == nullptr) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->next(*found)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // The type is checked first so that a handle of another kind is not closed by this call.
    if (!win::find_handle_as<FindObject>(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(find);
}

namespace {

// The private folder: made 0700 when missing; an existing one must be a real folder of this
// user, and is closed to others when it is not already.
bool make_private_folder(const std::string& folder) {
    // An existing name is no failure yet; the checks below decide whether it will do. They use
    // lstat so that a link does not pass for the folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    const std::string root = machine::current().part<machine::System>().temp_root();
    std::string folder = root + (root.ends_with('/') ? "" : "/") + "workbay-" +
                         std::to_string(::geteuid());
    if (!make_private_folder(folder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    folder += '/';
    // The needed size counts the NUL but the copied length does not: "/tmp/workbay-1000/" answers
    // 19 when the buffer is too small and 18 when it fits.
    if (buffer == nullptr || size < folder.size() + 1) return static_cast<DWORD>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

namespace win {

bool replace_file_bytes(const char* path, std::string_view bytes) {
    const auto named = host_path(path);
    if (!named) return false;
    // A link is followed to its file, which is the one replaced; a link to nothing is refused.
    std::string target = *named;
    struct stat info {};
    const bool existed = ::stat(target.c_str(), &info) == 0;
    if (existed) {
        // The rename below would replace a link itself, so the path is resolved to the real file
        // first. The resolved string is ours to free.
        char* resolved = ::realpath(target.c_str(), nullptr);
        if (resolved == nullptr) return fail_from_errno();
        target = resolved;
        std::free(resolved);
        // Renaming needs write permission on the folder only, so a read-only target must be
        // refused here.
        if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
    } else if (errno != ENOENT || ::lstat(target.c_str(), &info) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const std::size_t slash = target.rfind('/');
    // The temporary file shares the target's folder because rename cannot cross file systems:
    // "/data/a.txt" is written as "/data/.a.txt." plus six characters that mkostemp fills in.
    std::string replacement = slash == std::string::npos
                                  ? "." + target
                                  : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    replacement += ".XXXXXX";
    const int fd = ::mkostemp(replacement.data(), O_CLOEXEC);
    if (fd < 0) return fail_from_errno();
    // The file answers to its switches by the name it was given and by the file's own.
    std::vector<std::string> names = host_file_names(*named);
    if (target != *named) {
        const std::vector<std::string> own = host_file_names(target);
        names.insert(names.end(), own.begin(), own.end());
    }
    bool ok = write_whole_host_file(fd, names, bytes);
    // mkostemp creates the file as 0600, so an existing file's mode is carried over. The contents
    // are flushed before the rename, so that the target's name does not pass to data still
    // unwritten.
    if (ok && (::fchmod(fd, existed ? info.st_mode & 07777 : 0600) != 0 || ::fsync(fd) != 0))
        ok = fail_from_errno();
    // The descriptor is closed on every path, but a close error is reported only when nothing
    // failed earlier.
    if (::close(fd) != 0 && ok) ok = fail_from_errno();
    // The rename swaps the file in one step: a reader opening the name gets either the old
    // contents or the new.
    if (ok && ::rename(replacement.c_str(), target.c_str()) != 0) ok = fail_from_errno();
    if (!ok) ::unlink(replacement.c_str());
    return ok;
}

}  // namespace win
