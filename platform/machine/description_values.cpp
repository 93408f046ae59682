// Typed values of machine description entries.
#include "machine/description_values.h"

#include <charconv>

namespace machine {

// Turns the raw text of an entry into a checked value. The two parse functions report unusable
// text by returning nothing, while the readers after them look a key up in a section and end in
// IniFile::fail, which throws with the line at fault. The optional readers use their default only
// when the key is absent; a key that is present with an unusable value throws instead.
std::optional<unsigned long> parse_whole_number(const std::string& text) {
    // from_chars does not accept a "0x" itself, so it is skipped by hand: "0x1F" gives 31. A bare
    // "0x" counts as decimal, stops at the x and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Comparing end with last refuses text with anything after the digits, such as "12a"; a value
    // too large for unsigned long comes back as an error.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::optional<bool> parse_yes_no(const std::string& text) {
    for (const char* yes : {"yes", "true", "1"})
        if (equal_no_case(text, yes)) return true;
    for (const char* no : {"no", "false", "0"})
        if (equal_no_case(text, no)) return false;
    return std::nullopt;
}

std::string required_text(const IniFile& ini, const IniSection& section, const std::string& key) {
    const IniEntry* entry = section.find(key);
    // fail throws and never returns, so entry is not null below. A missing key is reported at the
    // section's header line, an empty one at its own.
    if (entry == nullptr) ini.fail(section, "'" + key + "' is missing");
    if (entry->value.empty()) ini.fail(*entry, "is empty");
    return entry->value;
}

bool optional_flag(const IniFile& ini, const IniSection& section, const std::string& key,
                   bool default_value) {
    const IniEntry* entry = section.find(key);
    if (entry == nullptr) return default_value;
    if (const auto flag = parse_yes_no(entry->value)) return *flag;
    ini.fail(*entry, "expected yes or no, not '" + entry->value + "'");
}

int optional_number(const IniFile& ini, const IniSection& section, const std::string& key, int low,
                    int high, int default_value) {
    const IniEntry* entry = section.find(key);
    if (entry == nullptr) return default_value;
    int value = 0;
    const char* first = entry->value.data();
    const char* last = first + entry->value.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // A minus sign is accepted here, but hexadecimal is not: "0x10" stops after the 0 and fails.
    if (error != std::errc() || end != last || value < low || value > high)
        ini.fail(*entry, "expected a number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", not '" + entry->value + "'");
    return value;
}

int optional_choice(const IniFile& ini, const IniSection& section, const std::string& key,
                    std::initializer_list<const char*> choices, int default_index) {
    const IniEntry* entry = section.find(key);
    if (entry == nullptr) return default_index;
    int index = 0;
    std::string listed;
    for (const char* choice : choices) {
        // index still counts the choices before this one, so the second of three returns 1; listed
        // is needed only if none matches.
        if (equal_no_case(entry->value, choice)) return index;
        listed += (index++ == 0 ? "" : ", ") + std::string("'") + choice + "'";
    }
    ini.fail(*entry, "expected one of " + listed + ", not '" + entry->value + "'");
}

}  // namespace machine
