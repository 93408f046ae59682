// Profile files over the host's file system.
#include "win/kernel32/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "machine/paths.h"
#include "win/error.h"
#include "win/kernel32/host_error.h"
#include "win/kernel32/host_file_io.h"
#include "win/kernel32/text.h"

namespace {

// Answers the profile queries by parsing a file into sections and lines, keeping the result in one
// shared cache and copying text into the caller's buffer. A query turns its file name into a host
// path, takes the shared parsed profile and looks up section and key without regard to case. The
// string queries end in store_value for one value or in store_list for a list of NUL-ended items.
// A file that can't be located reads as an empty profile, so callers get their default or an empty
// list. The append at the end bypasses the cache, which sees the change through the file's stat
// data.
struct ProfileLine {
    std::string text;  // the whole line, trimmed
    std::string key;   // the text before '=', trimmed (the whole line when there is none)
    std::string value;
};

struct ProfileSection {
    std::string name;
    std::vector<ProfileLine> lines;
};

// The result is a view into `s`, so the text behind it must outlive it. '\r' is in the set because
// getline splits at '\n' only and leaves the CR of a CRLF line.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string unquote(std::string_view value) {
    // The size check keeps a lone quote as it is, since its one character would otherwise match
    // itself as both ends. Unequal quotes stay too, and only one pair is removed.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

std::string profile_path(const char* file) {
    const std::string name = file;
    // A name with neither separator nor colon lands in the Windows directory: "app.ini" becomes
    // "C:\WINDOWS\app.ini", while ".\app.ini" and "C:app.ini" pass unchanged. `file` must not be
    // null.
    const bool bare = name.find_first_of("\\/") == std::string::npos && name.find(':') == std::string::npos;
    return bare ? "C:\\WINDOWS\\" + name : name;
}

using Profile = std::vector<ProfileSection>;

// Keeps sections and lines in file order, duplicates included; the lookups take the first match,
// so a repeated section or key is seen only in lists.
Profile parse_profile(std::istream& in) {
    Profile sections;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // The name starts after '[', so its length is close - 1: in "[ab]" the ']' is at 3 and
            // two characters are taken. Without a ']' the rest of the line is the name.
            sections.push_back({std::string(trim(line.substr(1, close == std::string_view::npos
                                                                     ? std::string_view::npos
                                                                     : close - 1))),
                                {}});
            continue;
        }
        // A line before the first section header belongs to no section and is dropped; back()
        // below needs at least one section.
        if (sections.empty()) continue;
        const auto eq = line.find('=');
        // The split is at the first '=', so "a=b=c" has key "a" and value "b=c". Without '=' the
        // key is the whole line and the value stays empty.
        ProfileLine entry{std::string(line), std::string(trim(line.substr(0, eq))), ""};
        if (eq != std::string_view::npos) entry.value = unquote(trim(line.substr(eq + 1)));
        sections.back().lines.push_back(std::move(entry));
    }
    return sections;
}

// What tells one version of a file from the next: a write changes its size or its times, a
// replacement its inode.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileVersion& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Parsed files, read again only when they changed: a host reads many values one by one.
class ProfileCache {
public:
    std::shared_ptr<const Profile> get(const std::string& host_path) {
        struct stat info {};
        if (::stat(host_path.c_str(), &info) != 0) return std::make_shared<const Profile>();
        // The version is taken before the file is read. A write that lands in between leaves the
        // older version on record, so the next call sees a difference and parses again.
        const FileVersion version{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
        {
            std::lock_guard guard(lock_);
            auto it = files_.find(host_path);
            if (it != files_.end() && it->second.version == version) return it->second.profile;
        }
        // Reading and parsing run without the lock, so a slow file doesn't hold up other lookups.
        // Two threads may parse the same file at once; the later one replaces the entry.
        std::ifstream in(host_path, std::ios::binary);
        auto profile = std::make_shared<const Profile>(parse_profile(in));
        std::lock_guard guard(lock_);
        // A full cache is emptied as a whole. Profiles already handed out live on through their
        // shared_ptr.
        if (files_.size() >= kFiles) files_.clear();
        files_[host_path] = {version, profile};
        return profile;
    }

private:
    static constexpr std::size_t kFiles = 16;
    struct Entry {
        FileVersion version;
        std::shared_ptr<const Profile> profile;
    };
    std::mutex lock_;
    std::map<std::string, Entry> files_;
};

// Never returns null, so callers dereference the result unchecked. A null name or one without a
// host path gives an empty profile.
std::shared_ptr<const Profile> load_profile(const char* file) {
    static ProfileCache cache;
    const auto host = file == nullptr ? std::nullopt : machine::to_host_path(profile_path(file));
    if (!host) return std::make_shared<const Profile>();
    return cache.get(*host);
}

// The pointer leads into `sections`, so the caller must keep the profile alive while using it.
const ProfileSection* find_section(const std::vector<ProfileSection>& sections, const char* name) {
    for (const auto& s : sections)
        if (win::mb_equal_no_case(s.name, name)) return &s;
    return nullptr;
}

// Tells a missing key from an empty one: "key=" returns an empty string, which keeps the caller's
// default from being used.
std::optional<std::string> find_value(const std::vector<ProfileSection>& sections,
                                      const char* section, const char* key) {
    const ProfileSection* s = find_section(sections, section);
    if (s == nullptr) return std::nullopt;
    for (const auto& line : s->lines)
        if (win::mb_equal_no_case(line.key, key)) return line.value;
    return std::nullopt;
}

DWORD store_value(std::string_view value, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    // One byte is kept for the NUL, and the returned count leaves it out: "hello" with size 4
    // stores "hel" and returns 3.
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Each item ends with a NUL and one more NUL closes the list. "a" and "bc" take 5 bytes plus the
// closing one: size 6 returns 5, while size 5 keeps 3 bytes, ends them with two NULs and returns
// 3.
DWORD store_list(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::string list;
    for (const auto& item : items) {
        list += item;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list has no item NUL, so the second one is written here when there is room; a
        // reader looking for a double NUL then stops in time.
        if (list.empty() && size > 1) buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // Must come before the cut below, where size - 2 would wrap around for a size of 1.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                               DWORD size, LPCSTR file) {
    // `profile` holds the shared data for the whole call, because `sections` refers into it and
    // another thread may empty the cache meanwhile.
    const auto profile = load_profile(file);
    const Profile& sections = *profile;
    // A null section asks for all section names, whatever the key is; a null key asks for the keys
    // of one section.
    if (section == nullptr) {
        std::vector<std::string> names;
        for (const auto& s : sections) names.push_back(s.name);
        return store_list(names, buffer, size);
    }
    if (key == nullptr) {
        std::vector<std::string> keys;
        if (const ProfileSection* s = find_section(sections, section))
            for (const auto& line : s->lines) keys.push_back(line.key);
        return store_list(keys, buffer, size);
    }
    if (const auto value = find_value(sections, section, key)) return store_value(*value, buffer, size);
    // Only the default loses its trailing blanks here; a found value was already trimmed in
    // parsing, and blanks inside its quotes stay.
    std::string_view fallback = default_value == nullptr ? "" : default_value;
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
    return store_value(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
    const auto value = find_value(*load_profile(file), section, key);
    // The default stands in only for a missing key. A value that is present but has no leading
    // digits reads as 0, and "12abc" reads as 12.
    return static_cast<UINT>(value ? win::parse_decimal(*value) : default_value);
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    std::vector<std::string> lines;
    if (section != nullptr) {
        const auto profile = load_profile(file);
        // Lists whole trimmed lines, so quotes around values stay, unlike in a single-value query.
        // A null or unknown section gives an empty list.
        if (const ProfileSection* s = find_section(*profile, section))
            for (const auto& line : s->lines) lines.push_back(line.text);
    }
    return store_list(lines, buffer, size);
}

namespace win {

std::string to_text_mode(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Each '\n' gains a '\r' whatever stands before it, so "a\nb" grows from 3 to 4 bytes.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool append_text_file(const char* path, std::string_view text) {
    const auto host = path == nullptr ? std::nullopt : machine::to_host_path(path);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    struct stat info {};
    // Tests the owner's write bit itself, because a process running as root could open a read-only
    // file all the same. A failed stat falls through, and the open below deals with a missing
    // file.
    if (::stat(host->c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Opens an existing file first and creates one only when there is none. With O_EXCL the
    // creation fails if the name has appeared since, or is a dangling symbolic link.
    int fd = ::open(host->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(host->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    // Must follow the opens directly, while errno still tells why the last one failed.
    if (fd < 0) return fail_from_errno();
    const std::string bytes = to_text_mode(text);
    const bool ok = write_whole_host_file(fd, host_file_names(*host), bytes);
    ::close(fd);
    return ok;
}

}  // namespace win
