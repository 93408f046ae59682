// Typed values of a machine description entry (texts, numbers, yes/no flags, choices), each
// read with one clear "file:line: problem" when the value cannot be used.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "machine/ini_file.h"

namespace machine {

// A whole number in decimal or, after "0x", in hexadecimal; none for any other text.
std::optional<unsigned long> parse_whole_number(const std::string& text);
// "yes"/"no" (also "true"/"false", "1"/"0"), case ignored; none for any other text.
std::optional<bool> parse_yes_no(const std::string& text);

// The entry's text; a missing or empty entry fails naming the section.
std::string required_text(const IniFile& ini, const IniSection& section, const std::string& key);
// "yes"/"no" (also "true"/"false", "1"/"0"), or the default when the entry is missing.
bool optional_flag(const IniFile& ini, const IniSection& section, const std::string& key,
                   bool default_value);
// A decimal number in [low, high], or the default when the entry is missing.
int optional_number(const IniFile& ini, const IniSection& section, const std::string& key, int low,
                    int high, int default_value);
// The index of the choice the entry names (case ignored), or the default when it is missing.
int optional_choice(const IniFile& ini, const IniSection& section, const std::string& key,
                    std::initializer_list<const char*> choices, int default_index);

}  // namespace machine
