// INI description files.
#include "machine/ini_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace machine {
namespace {

// Reads INI text line by line into sections and entries, and offers lookups that ignore case. load
// hands the file's bytes to parse, which trims each line and appends entries to the section opened
// last; the first malformed line throws, so no partial result is returned. Lookups return pointers
// into the parsed object, which must outlive them. The fail methods use the stored line numbers to
// report problems found later by readers of the values.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

DescriptionError::DescriptionError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem) {}

bool starts_with_no_case(const std::string& s, const std::string& prefix) {
    // The length test comes first so that a text shorter than the prefix is refused; an empty
    // prefix matches every text.
    return s.size() >= prefix.size() && equal_no_case(s.substr(0, prefix.size()), prefix);
}

std::string lower_case(std::string s) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 0x7F can give.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper_case(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool equal_no_case(const std::string& a, const std::string& b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

const IniEntry* IniSection::find(const std::string& key) const {
    for (const auto& e : entries)
        if (equal_no_case(e.key, key)) return &e;
    return nullptr;
}

std::optional<std::string> IniSection::get(const std::string& key) const {
    const IniEntry* e = find(key);
    // A missing key gives nothing, while a key with nothing after its '=' gives an empty string.
    if (e == nullptr) return std::nullopt;
    return e->value;
}

IniFile IniFile::parse(const std::string& text, const std::string& file_name) {
    IniFile file;
    file.file_name_ = file_name;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers agree with the file.
        ++line_no;
        const std::string line = trim(raw);
        // Comments are recognised only at the start of a line; a ';' after a value stays part of
        // the value.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // This also refuses a lone "[", so the line has at least two characters when substr
            // takes 2 off its size.
            if (line.back() != ']')
                throw DescriptionError(file_name, line_no, "section header without ']'");
            const std::string name = trim(line.substr(1, line.size() - 2));
            if (name.empty()) throw DescriptionError(file_name, line_no, "empty section name");
            // A repeated name opens another section rather than merging: section finds the first,
            // sections_with_prefix returns them all.
            file.sections_.push_back(IniSection{name, line_no, {}});
            continue;
        }
        // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            throw DescriptionError(file_name, line_no, "expected 'key = value'");
        if (file.sections_.empty())
            throw DescriptionError(file_name, line_no, "entry before the first section");
        const std::string key = trim(line.substr(0, eq));
        if (key.empty()) throw DescriptionError(file_name, line_no, "entry without a key");
        file.sections_.back().entries.push_back(IniEntry{key, trim(line.substr(eq + 1)), line_no});
    }
    return file;
}

IniFile IniFile::load(const std::string& path) {
    // Binary mode may leave a '\r' before each line end, which trim removes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DescriptionError(path, 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

const IniSection* IniFile::section(const std::string& name) const {
    for (const auto& s : sections_)
        if (equal_no_case(s.name, name)) return &s;
    return nullptr;
}

std::vector<const IniSection*> IniFile::sections_with_prefix(const std::string& prefix) const {
    std::vector<const IniSection*> found;
    for (const auto& s : sections_)
        if (starts_with_no_case(s.name, prefix)) found.push_back(&s);
    return found;
}

void IniFile::fail(const IniEntry& entry, const std::string& problem) const {
    throw DescriptionError(file_name_, entry.line, entry.key + ": " + problem);
}

void IniFile::fail(const IniSection& section, const std::string& problem) const {
    throw DescriptionError(file_name_, section.line, "[" + section.name + "]: " + problem);
}

}  // namespace machine
