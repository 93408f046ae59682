// Every resource of kavplugin.dll and kavplugin.rsc, walked in their .res bytes, is what the
// resource scripts say, and everything the scripts say is there: strings with their texts, dialogs
// with their captions and controls, and the files (pictures, icons, pages, print data) byte for
// byte.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "win/dialog_template.h"
#include "win/module_image.h"
#include "win/resource_table.h"

namespace {

// Compares built modules with their resource scripts in both directions. Script::read gathers
// symbols, strings, dialogs and file statements line by line, following includes, while walk loads
// a module's bytes and parses its resource table. expect_what_the_script_says then looks up each
// entry of the table in the script and finally compares the totals, so an extra resource fails as
// surely as a missing one. Ids from both sides are brought to the same text form first, since they
// are the keys for the comparison.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string bytes_of(std::span<const BYTE> data) { return std::string(data.begin(), data.end()); }

std::u16string utf16_of(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The first byte tells how many more belong to the character, and the mask keeps its
        // payload bits. For C3 A9, extra is 1: C3 & 1F is 3, and 3 << 6 | 29 gives E9.
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
        i += 1 + extra;
        // Beyond FFFF a character takes two units. For 1F600 the remainder is F600: its upper ten
        // bits, 3D, give D83D, and its lower ten, 200, give DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// A quoted script text: "" is a quote, and the usual escapes.
std::u16string script_text(const std::string& quoted) {
    std::string text;
    // Starts after the opening quote and stops before the closing one.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '"' && quoted[i + 1] == '"') {
            text += '"';
            ++i;
        } else if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            const char e = quoted[++i];
            // An escape without a meaning of its own stands for its character, so two backslashes
            // give one. A backslash right before the closing quote fails the length test above and
            // is kept as it is.
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        } else {
            text += quoted[i];
        }
    }
    return utf16_of(text);
}

std::string key_text(const win::ResourceKey& key) {
    // An ordinal of 0 marks a resource known by name; numbers come out in decimal, the same form
    // that Script::id gives.
    return key.ordinal ? std::to_string(key.ordinal) : key.name;
}

// What the scripts say, read the simple way they are written: one statement a line.
struct Script {
    std::map<std::string, std::string> symbols;      // #define NAME number
    std::map<UINT, std::u16string> strings;
    struct Dialog {
        std::u16string caption;
        std::size_t controls = 0;
    };
    std::map<std::string, Dialog> dialogs;            // by id
    std::map<std::pair<std::string, std::string>, std::filesystem::path> files;  // (type, id)

    // Brings a token to the text under which key_text would give the same id. A symbol is replaced
    // by its value, one step deep. Quotes are taken off, and numbers are written in decimal
    // whatever their base, so 0x65 and 101 both become "101". Anything else is a name and passes
    // through ResourceKey, as names in the module do.
    std::string id(const std::string& token) const {
        auto found = symbols.find(token);
        const std::string value = found != symbols.end() ? found->second : token;
        if (value.size() > 2 && value[0] == '"') return win::ResourceKey::of(value.substr(1, value.size() - 2))->name;
        if (!value.empty() && std::isdigit(static_cast<unsigned char>(value[0])))
            return std::to_string(std::stoul(value, nullptr, 0));
        return win::ResourceKey::of(value)->name;
    }

    // Reads a script into this object and calls itself for each include, so symbols from a header
    // are there for the lines after it. Ids are resolved as their line is read, which means that a
    // define has to come before its first use.
    void read(const std::filesystem::path& path, const std::vector<std::filesystem::path>& folders) {
        static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
        // Takes only a name with a single word as its value; a define without a value falls
        // through and does nothing.
        static const std::regex define(R"re(^\s*#\s*define\s+(\w+)\s+(\w+)\s*(//.*)?$)re");
        // The statement has the id first and the type second, the reverse of the order in the key
        // of files.
        static const std::regex file(R"re(^\s*("?\w+"?)\s+(\w+)\s+("[^"]+")\s*$)re");
        static const std::regex dialog(R"re(^\s*(\w+)\s+DIALOG(EX)?\b)re");
        static const std::regex caption(R"re(^\s*CAPTION\s+(".*")\s*$)re");
        static const std::regex string_line(R"re(^\s*(\w+)\s*,?\s*(".*")\s*$)re");
        static const std::regex control(
            R"re(^\s*(LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|CONTROL|EDITTEXT|COMBOBOX|LISTBOX|CHECKBOX|AUTOCHECKBOX|RADIOBUTTON|AUTORADIOBUTTON|ICON|SCROLLBAR|STATE3|AUTO3STATE|PUSHBOX)\b)re");
        std::ifstream in(path);
        std::string line;
        // Says which kind of block the current statement opened. Together with inside it keeps the
        // patterns apart, as a string line and a dialog's control could otherwise be taken for
        // something else.
        enum { outside, strings_block, dialog_block } where = outside;
        bool inside = false;  // between BEGIN and END
        std::string current;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string word = std::regex_replace(line, std::regex(R"re(^\s+|\s+$)re"), "");
            if (word.empty() || word.rfind("//", 0) == 0) continue;
            if (std::regex_search(line, m, include)) {
                const std::filesystem::path named = path.parent_path() / m[1].str();
                // An include that is not found beside the script, such as a system header, is
                // passed over.
                if (std::filesystem::exists(named)) read(named, folders);
                continue;
            }
            if (std::regex_search(line, m, define)) {
                symbols[m[1]] = m[2];
                continue;
            }
            if (word == "BEGIN" || word == "{") {
                inside = true;
                continue;
            }
            if (word == "END" || word == "}") {
                // The block's end also forgets its kind, so a later BEGIN cannot continue the old
                // one.
                inside = false;
                where = outside;
                continue;
            }
            if (inside && where == strings_block && std::regex_match(line, m, string_line)) {
                strings[static_cast<UINT>(std::stoul(id(m[1])))] = script_text(m[2]);
            } else if (inside && where == dialog_block && std::regex_search(line, m, control)) {
                // Only the number of controls is kept, to be compared with the number of items in
                // the decoded template.
                ++dialogs[current].controls;
            } else if (!inside && word == "STRINGTABLE") {
                where = strings_block;
            } else if (!inside && std::regex_search(line, m, dialog)) {
                where = dialog_block;
                current = id(m[1]);
                // Merely naming the entry creates it, so a dialog with neither caption nor
                // controls is still expected in the module.
                dialogs[current];
            } else if (!inside && where == dialog_block && std::regex_match(line, m, caption)) {
                dialogs[current].caption = script_text(m[1]);
            } else if (!inside && std::regex_match(line, m, file)) {
                const std::string name = m[3].str().substr(1, m[3].length() - 2);
                std::filesystem::path found = path.parent_path() / name;
                // The script's own folder comes first and the others are tried only while the file
                // is not found. A file that exists nowhere keeps the last path tried.
                for (const auto& folder : folders)
                    if (!std::filesystem::exists(found)) found = folder / name;
                files[{id(m[2]), id(m[1])}] = found;
            }
        }
    }
};

Script read_script(const std::string& name) {
    Script script;
    script.read(std::string(PT_RES_DIR) + "/" + name, {PT_PRINT_DATA_DIR});
    return script;
}

// The resources of a module file, read from its .res bytes.
struct Walked {
    std::string file;
    std::optional<win::ResourceTable> table;
};

Walked walk(const std::string& name) {
    Walked walked;
    // The modules are expected beside the running test program, whatever the working directory is.
    walked.file = read_file(std::filesystem::canonical("/proc/self/exe").parent_path() / name);
    // The span only views the string and copies nothing, so file has to be filled first, and it
    // stays in Walked together with the table.
    const auto bytes = std::span(reinterpret_cast<const BYTE*>(walked.file.data()), walked.file.size());
    // Without a resource table the optional stays empty, and the caller's assertion stops there.
    if (const auto place = win::locate_resource_table(bytes)) walked.table = win::ResourceTable::parse(place->table);
    return walked;
}

// The group stands for ICON because one ICON statement puts both a group and its separate images
// into the module.
const std::map<WORD, std::string> kTypeNames = {
    {win::kTypeBitmap, "BITMAP"}, {win::kTypeGroupIcon, "ICON"}, {win::kTypeHtml, "HTML"}, {win::kTypeRcData, "RCDATA"}};

void expect_what_the_script_says(const std::string& module, const std::string& script_name) {
    SCOPED_TRACE(module);
    const Script script = read_script(script_name);
    const Walked walked = walk(module);
    ASSERT_TRUE(walked.table.has_value());
    std::map<UINT, std::u16string> strings;
    std::set<std::string> dialogs;
    std::set<std::pair<std::string, std::string>> files;
    std::set<WORD> icon_images;
    for (const auto& entry : walked.table->entries()) {
        const std::string name = key_text(entry.name);
        const WORD type = entry.type.ordinal;
        if (type == win::kTypeString) {
            // Strings are stored in blocks whose numbers start at 1. With sixteen to a block,
            // block 7 starts at string 96 and ends at 111. A block has a place for each of its
            // strings, so empty places are skipped and not taken for strings.
            const UINT first = (entry.name.ordinal - 1u) * win::kStringsPerBlock;
            for (int i = 0; i < win::kStringsPerBlock; ++i)
                if (auto text = win::string_in_block(entry.data, i); text && !text->empty())
                    strings[first + static_cast<UINT>(i)] = *text;
        } else if (type == win::kTypeDialog) {
            const auto decoded = win::decode_dialog_template(entry.data);
            // An assertion in this function returns from it, so the checks of the remaining
            // entries and the totals are then left out.
            ASSERT_TRUE(decoded.has_value()) << name;
            ASSERT_TRUE(script.dialogs.count(name)) << "dialog " << name << " is in no script";
            EXPECT_EQ(decoded->title, script.dialogs.at(name).caption) << name;
            EXPECT_EQ(decoded->items.size(), script.dialogs.at(name).controls) << name;
            dialogs.insert(name);
        } else if (type == win::kTypeIcon) {
            icon_images.insert(entry.name.ordinal);  // checked through their groups below
        } else {
            const std::string type_name = !type                   ? entry.type.name
                                          : kTypeNames.count(type) ? kTypeNames.at(type)
                                                                   : std::to_string(type);
            const auto file = script.files.find({type_name, name});
            ASSERT_NE(file, script.files.end()) << type_name << " " << name << " is in no script";
            const std::string expected = read_file(file->second);
            if (type == win::kTypeBitmap) {
                // A bitmap file begins with a file header of 14 bytes that the resource does not
                // carry; from there on both are the same.
                EXPECT_EQ(bytes_of(entry.data), expected.substr(14)) << name;
            } else if (type == win::kTypeGroupIcon) {
                // Each entry of the group names the image of the file's entry at its place.
                const std::string group = bytes_of(entry.data);
                ASSERT_GE(expected.size(), 6u);
                const std::size_t count = static_cast<unsigned char>(expected[4]);
                // The header has 6 bytes in both forms, but an entry has 14 in the group and 16 in
                // the file, as the group ends it with a 2-byte image id where the file has a
                // 4-byte offset. Two images make a group of 6 + 28 = 34 bytes.
                ASSERT_EQ(group.size(), 6 + 14 * count) << name;
                for (std::size_t i = 0; i < count; ++i) {
                    const auto u16 = [](const std::string& s, std::size_t at) {
                        // The low byte comes first. The casts keep bytes from 80 up from being
                        // widened as negative numbers.
                        return static_cast<std::size_t>(static_cast<unsigned char>(s[at]) |
                                                        static_cast<unsigned char>(s[at + 1]) << 8);
                    };
                    const auto image_id = static_cast<WORD>(u16(group, 6 + 14 * i + 12));
                    const auto* image = walked.table->find(win::ResourceKey::of(win::kTypeIcon),
                                                            win::ResourceKey::of(image_id));
                    ASSERT_NE(image, nullptr) << name;
                    const std::size_t at = 6 + 16 * i;
                    // The length and the offset are 32-bit values at bytes 8 and 12 of the file's
                    // entry, each put together from a low and a high half.
                    const std::size_t length = u16(expected, at + 8) | u16(expected, at + 10) << 16;
                    const std::size_t offset = u16(expected, at + 12) | u16(expected, at + 14) << 16;
                    EXPECT_EQ(bytes_of(image->data), expected.substr(offset, length)) << name;
                    // Ticks the image off. It must have been met before its group, or it would be
                    // added afterwards and remain in the set as an image without a group.
                    icon_images.erase(image_id);
                }
            } else {
                EXPECT_EQ(bytes_of(entry.data), expected) << type_name << " " << name;
            }
            files.insert(file->first);
        }
    }
    EXPECT_TRUE(icon_images.empty()) << "icon images that no group names";
    // Compares numbers and texts at once, so a string that is missing, extra or different fails
    // here.
    EXPECT_EQ(strings, script.strings);
    // Each dialog collected was already found in the script, so equal counts mean that none of the
    // script's dialogs is missing. The same holds for the files.
    EXPECT_EQ(dialogs.size(), script.dialogs.size());
    EXPECT_EQ(files.size(), script.files.size());
}

TEST(ResourceScripts, TheLibraryCarriesWhatItsScriptsSay) {
    expect_what_the_script_says("kavplugin.dll", "kavplugin.rc");
}

TEST(ResourceScripts, TheResourceModuleCarriesWhatItsScriptsSay) {
    expect_what_the_script_says("kavplugin.rsc", "kavplugin_module.rc");
}

}  // namespace
