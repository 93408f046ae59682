// A parsed description file in INI form: sections of key = value lines, names without regard to
// case, with the line of every entry kept so that a reader can name where a bad value stands.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace machine {

// A description file that cannot be used; what() is one line: "file:line: problem".
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const std::string& file, int line, const std::string& problem);
};

struct IniEntry {
    std::string key;
    std::string value;
    int line = 0;
};

struct IniSection {
    std::string name;
    int line = 0;
    std::vector<IniEntry> entries;

    // The value of a key (case ignored), the first if it repeats.
    std::optional<std::string> get(const std::string& key) const;
    const IniEntry* find(const std::string& key) const;
};

class IniFile {
public:
    // Parses text; a line outside a section, a section header without its ']' or a line
    // without '=' throws DescriptionError naming `file_name` and the line.
    static IniFile parse(const std::string& text, const std::string& file_name);
    // Reads and parses a file; a file that cannot be read throws DescriptionError (line 0).
    static IniFile load(const std::string& path);

    const std::string& file_name() const { return file_name_; }
    const std::vector<IniSection>& sections() const { return sections_; }
    // The section of that name (case ignored), or null.
    const IniSection* section(const std::string& name) const;
    // Every section whose name starts with `prefix` (case ignored), in file order.
    std::vector<const IniSection*> sections_with_prefix(const std::string& prefix) const;

    // Throws DescriptionError for an entry of this file.
    [[noreturn]] void fail(const IniEntry& entry, const std::string& problem) const;
    [[noreturn]] void fail(const IniSection& section, const std::string& problem) const;

private:
    std::string file_name_;
    std::vector<IniSection> sections_;
};

bool equal_no_case(const std::string& a, const std::string& b);
// Whether `s` begins with `prefix`, case ignored.
bool starts_with_no_case(const std::string& s, const std::string& prefix);
// The text with its ASCII letters in lower (upper) case: the key of a name that matches without
// regard to case.
std::string lower_case(std::string s);
std::string upper_case(std::string s);

}  // namespace machine
