// The registry part of the machine and its machine.ini sections.
#include "machine/registry.h"

#include <charconv>

#include "machine/machine.h"

namespace machine {
namespace {

// The text of a machine.ini value: "dword:<number>" (decimal or 0x hexadecimal) is a REG_DWORD,
// a text in double quotes is that text, anything else is the text as it stands.
std::optional<RegistryValue> parse_value(const std::string& text) {
    // The length check stops a lone quote from serving as both ends. Quotes also keep a text that
    // looks like a number: "dword:5" in quotes stays text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return RegistryValue::text(text.substr(1, text.size() - 2));
    if (text.size() < 6 || !equal_no_case(text.substr(0, 6), "dword:")) return RegistryValue::text(text);
    std::string digits = text.substr(6);
    int base = 10;
    // from_chars does not accept a 0x prefix, so it is cut off here. A bare "0x" is too short for
    // this branch and fails below, because the decimal parse stops at the x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    unsigned long long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    // The whole text must be used up, so "12a" fails. The number is read into a wider type and
    // then limited: 4294967295 passes and 4294967296 does not. The constructor reports the empty
    // result as an error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        number > 0xFFFFFFFFull)
        return std::nullopt;
    return RegistryValue::dword(static_cast<DWORD>(number));
}

// True for the path itself and for keys under it. The backslash check keeps HKLM\SOFTWARE\AB from
// counting as below HKLM\SOFTWARE\A. Both arguments must already be normalized and upper-case.
bool is_below(const std::string& key, const std::string& path) {
    return key == path || (key.size() > path.size() && key.starts_with(path) && key[path.size()] == '\\');
}

}  // namespace

RegistryValue RegistryValue::text(const std::string& value) {
    // The terminating zero is part of the data, so "usb" is stored as four bytes.
    return RegistryValue{REG_SZ, value + '\0'};
}

RegistryValue RegistryValue::dword(DWORD value) {
    std::string bytes(4, '\0');
    // Lowest byte first, whatever the host's own order: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return RegistryValue{REG_DWORD, bytes};
}

// Brings a path to one spelling: slashes become backslashes, empty parts vanish and the root gets
// its short name, so "hkey_local_machine/Software//App/" gives HKLM\Software\App. The other parts
// keep their case, so callers upper-case the result before using it as a key.
std::optional<std::string> Registry::normal_path(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // The added backslash closes the last part, which would otherwise never reach the list.
    for (char c : path + '\\') {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (parts.empty()) return std::nullopt;
    const std::string root = upper_case(parts[0]);
    if (root == "HKLM" || root == "HKEY_LOCAL_MACHINE") {
        parts[0] = "HKLM";
    } else if (root == "HKCU" || root == "HKEY_CURRENT_USER") {
        parts[0] = "HKCU";
    } else {
        return std::nullopt;
    }
    std::string joined;
    for (const auto& p : parts) joined += (joined.empty() ? "" : "\\") + p;
    return joined;
}

Registry::Registry(Machine& machine) {
    const IniFile& ini = machine.description();
    for (const IniSection* section : ini.sections_with_prefix("registry ")) {
        // Nine is the length of "registry ". A view may follow it: "registry 32 HKLM\Software"
        // leaves HKLM\Software, seen by 32-bit readers only.
        std::string rest = section->name.substr(9);
        RegistryView view = RegistryView::both;
        if (rest.starts_with("32 ") || rest.starts_with("64 ")) {
            view = rest[0] == '3' ? RegistryView::only32 : RegistryView::only64;
            rest = rest.substr(3);
        }
        if (!normal_path(rest))
            ini.fail(*section, "no registry root in '" + rest + "' (HKLM or HKCU)");
        // set_value creates a key only along with a value, so a section without entries has to add
        // its key here.
        if (section->entries.empty()) {
            std::lock_guard guard(lock_);
            keys_.emplace(upper_case(*normal_path(rest)), Key{view, {}});
        }
        for (const IniEntry& e : section->entries) {
            const auto value = parse_value(e.value);
            if (!value) ini.fail(e, "expected dword:<number up to 0xFFFFFFFF>");
            const std::string name = e.key == "@" ? "" : e.key;
            // Compares only with the entries before this one, so the error falls on the second of
            // a pair. Without it set_value would quietly let the later value win.
            for (const IniEntry& other : section->entries) {
                if (&other == &e) break;
                if (equal_no_case(other.key, e.key)) ini.fail(e, "value given twice in this key");
            }
            set_value(rest, name, *value, view);
        }
    }
}

PT_MACHINE_PART(Registry);

// For a single view both sides must agree: only32 with view64 false compares false with false and
// matches.
bool Registry::in_view(RegistryView view, bool view64) {
    return view == RegistryView::both || (view == RegistryView::only64) == view64;
}

// A path without a known root is ignored without an error, which is why the constructor checks it
// beforehand. The view is part of a key's identity: a value set for both views does not replace
// one set for a single view.
void Registry::set_value(const std::string& path, const std::string& name,
                         const RegistryValue& value, RegistryView view) {
    const auto normal = normal_path(path);
    if (!normal) return;
    const std::string key = upper_case(*normal);
    std::lock_guard guard(lock_);
    auto range = keys_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.view == view) {
            it->second.values[upper_case(name)] = value;
            return;
        }
    }
    keys_.emplace(key, Key{view, {{upper_case(name), value}}});
}

void Registry::remove_key(const std::string& path) {
    const auto normal = normal_path(path);
    if (!normal) return;
    const std::string key = upper_case(*normal);
    std::lock_guard guard(lock_);
    std::erase_if(keys_, [&](const auto& entry) { return is_below(entry.first, key); });
}

// Only keys that were set are stored, so a parent exists through its descendants: storing HKLM\A\B
// makes HKLM\A exist as well.
bool Registry::key_exists(const std::string& path, bool view64) const {
    const auto normal = normal_path(path);
    if (!normal) return false;
    const std::string key = upper_case(*normal);
    // The roots always exist.
    if (key.find('\\') == std::string::npos) return true;
    std::lock_guard guard(lock_);
    // Keys are sorted, so those starting with the text form one run from lower_bound on. Siblings
    // that merely share the beginning fall in that run too, and is_below sorts them out.
    for (auto it = keys_.lower_bound(key); it != keys_.end() && it->first.starts_with(key); ++it)
        if (is_below(it->first, key) && in_view(it->second.view, view64)) return true;
    return false;
}

std::optional<RegistryValue> Registry::value(const std::string& path, const std::string& name,
                                             bool view64) const {
    const auto normal = normal_path(path);
    if (!normal) return std::nullopt;
    std::lock_guard guard(lock_);
    auto range = keys_.equal_range(upper_case(*normal));
    for (auto it = range.first; it != range.second; ++it) {
        // A path can have several entries, one for each view it was set in. One that is out of
        // view or lacks the name does not end the search, as another may hold it.
        if (!in_view(it->second.view, view64)) continue;
        auto found = it->second.values.find(upper_case(name));
        if (found != it->second.values.end()) return found->second;
    }
    return std::nullopt;
}

}  // namespace machine
