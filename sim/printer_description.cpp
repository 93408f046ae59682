// Simulated printers from their machine.ini entries.
#include "printer_description.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "device_id_composer.h"
#include "object_catalog.h"

namespace sim {

namespace {

// Throws with the entry's line and key in front of the problem, so the message points at the place
// in the description. Being noreturn lets callers such as flag() end on it without returning a
// value.
[[noreturn]] void fail(const machine::IniEntry& entry, const std::string& problem) {
    throw machine::DescriptionError("machine.ini", entry.line, entry.key + ": " + problem);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A text shorter than the prefix compares unequal and gives false; starting at position 0 can't
// throw, even for an empty text.
bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A number in decimal or, after "0x", hexadecimal, within [low, high].
long long number(const machine::IniEntry& entry, const std::string& text, long long low, long long high) {
    long long value = 0;
    // std::from_chars does not accept a "0x" prefix, so the prefix is skipped by hand and selects
    // base 16: "0x1F" is read from "1F" and gives 31.
    const bool hex = starts_with(lower(text), "0x");
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // The whole text must be consumed, so "12a" and "12 " fail here, as do an empty text, a bare
    // "0x" and a value too large for long long.
    if (error != std::errc() || end != last || first == last)
        fail(entry, "\"" + text + "\" is not a number");
    if (value < low || value > high)
        fail(entry, text + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Accepts three spellings of each answer in any letter case; an empty value is neither and fails.
bool flag(const machine::IniEntry& entry) {
    const auto v = lower(entry.value);
    if (v == "yes" || v == "true" || v == "1") return true;
    if (v == "no" || v == "false" || v == "0") return false;
    fail(entry, "\"" + entry.value + "\" is neither yes nor no");
}

// Splits at the separator, trims blanks and tabs around each piece and drops pieces with nothing
// left. "external, charging" split at ',' gives "external" and "charging", and a run of blanks
// counts as one separator when splitting at ' '. An empty text gives an empty list, which callers
// must check for.
std::vector<std::string> words(const std::string& text, char separator) {
    std::vector<std::string> list;
    std::string word;
    std::istringstream in(text);
    while (std::getline(in, word, separator)) {
        const auto first = word.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        list.push_back(word.substr(first, word.find_last_not_of(" \t") - first + 1));
    }
    return list;
}

// An empty text passes, since there is no character to refuse. Callers that need digits must check
// the length themselves.
bool hex_digits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// "01.01.02.01": an identifier of 1 to 32 components, none 0.
Oid oid_from(const machine::IniEntry& entry, const std::string& text) {
    Oid oid;
    for (const auto& component : words(text, '.')) {
        // The length and digit checks come before number(), so a component can't bring its own
        // "0x" or a sign. A single digit is enough: "1" and "01" both give 1.
        if (component.size() > 2 || !hex_digits(component))
            fail(entry, "\"" + text + "\" is not an object identifier");
        const auto byte = number(entry, "0x" + component, 1, 255);
        oid.push_back(static_cast<std::uint8_t>(byte));
    }
    if (oid.empty() || oid.size() > 32) fail(entry, "\"" + text + "\" is not an object identifier");
    return oid;
}

// "supply type=4 level=80 status=0 class=0 flag8=no smart=0x000008 id=... printhead_id=... expiration=..."
Pen pen_from(const machine::IniEntry& entry) {
    const auto list = words(entry.value, ' ');
    if (list.empty()) fail(entry, "a pen is \"supply\" or \"printhead\" followed by its values");
    Pen pen;
    if (lower(list[0]) == "printhead") {
        pen.kind = PenKind::printhead;
        // A printhead starts at level 0 instead of the supply default of 100. This is set before
        // the name=value loop, so an explicit level= still wins.
        pen.level = 0;
    } else if (lower(list[0]) != "supply") {
        fail(entry, "a pen is \"supply\" or \"printhead\", not \"" + list[0] + "\"");
    }
    // Names may come in any order, and a repeated name keeps its last value. Values left out stay
    // at the defaults of Pen. Since the entry was split at blanks, no value can contain one.
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Only the first '=' separates name from value, so later ones remain part of the value.
        const auto eq = list[i].find('=');
        if (eq == std::string::npos) fail(entry, "\"" + list[i] + "\" is not name=value");
        const auto name = lower(list[i].substr(0, eq));
        const auto value = list[i].substr(eq + 1);
        if (name == "type") pen.pen_type = static_cast<int>(number(entry, value, 0, 63));
        else if (name == "class") pen.pen_class = static_cast<int>(number(entry, value, 0, 31));
        else if (name == "status") pen.status = static_cast<int>(number(entry, value, 0, 10));
        else if (name == "level") pen.level = static_cast<int>(number(entry, value, 0, 255));
        else if (name == "smart") pen.smart = static_cast<std::uint32_t>(number(entry, value, 0, 0xFFFFFF));
        else if (name == "flag8") pen.flag8 = number(entry, value, 0, 1) != 0;
        else if (name == "id") pen.pen_id = value;
        else if (name == "printhead_id") pen.printhead_id = value;
        else if (name == "expiration") pen.expiration = value;
        else fail(entry, "a pen has no value \"" + name + "\"");
    }
    return pen;
}

std::array<std::uint8_t, 6> address_from(const machine::IniEntry& entry) {
    const auto parts = words(entry.value, ':');
    // words() drops empty pieces, so an address with an empty pair comes out with fewer than six
    // parts and is refused here.
    if (parts.size() != 6) fail(entry, "a Bluetooth address is six hexadecimal pairs joined by ':'");
    std::array<std::uint8_t, 6> address{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (parts[i].size() != 2 || !hex_digits(parts[i]))
            fail(entry, "a Bluetooth address is six hexadecimal pairs joined by ':'");
        address[i] = static_cast<std::uint8_t>(number(entry, "0x" + parts[i], 0, 255));
    }
    return address;
}

// "<type> <value>": 1, 2, 8 an integer, 4 a text (stored with the prefix 4), 5 one byte.
void define_object_from(SimulatedPrinter& printer, const machine::IniEntry& entry, const Oid& oid) {
    // A printer that lacks an object fails every read of it.
    if (lower(entry.value) == "none") return printer.remove_object(oid);
    // Only the first blank splits type from value, so a text keeps its further blanks. Without a
    // blank the whole entry is the type and the value is empty: "4" defines an empty text, while
    // "2" fails because number() refuses an empty value.
    const auto space = entry.value.find(' ');
    const auto type_text = entry.value.substr(0, space);
    const auto value = space == std::string::npos ? std::string() : entry.value.substr(space + 1);
    // The range check alone still lets through types that are not kept; the last branch below
    // refuses those.
    const auto type = static_cast<BYTE>(number(entry, type_text, 1, 8));
    if (type == KvoTypeString)
        printer.define_object(oid, type, text_bytes(value, 4), true);
    else if (type == KvoTypeByte)
        printer.define_object(oid, type, {static_cast<std::uint8_t>(number(entry, value, 0, 255))}, true);
    else if (is_integer_type(type))
        printer.define_object(oid, type, int_bytes(static_cast<std::int32_t>(number(entry, value, INT32_MIN, INT32_MAX))), true);
    else
        fail(entry, "value type " + type_text + " is not one the printer keeps");
}

// A key as the printer compares it: lower case, '_' and '-' read as blanks.
std::string key_form(const std::string& text) {
    // "Battery_Level" and "battery-level" both become "battery level". The names compared with the
    // result must be in this form too, which is why setting names are passed through here before
    // they are matched.
    std::string key = lower(text);
    std::replace(key.begin(), key.end(), '_', ' ');
    std::replace(key.begin(), key.end(), '-', ' ');
    return key;
}

// Keys of the printer's section that the machine itself reads.
bool machine_key(const std::string& key) {
    // The names are written in key form, because the caller passes keys that key_form() has
    // already changed. Keys found here are skipped by printer_from_section() instead of being
    // refused as unknown.
    static const char* const keys[] = {"port", "driver", "model", "administer", "jobs", "default",
                                       "page width mm", "page height mm", "dpi"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

}  // namespace

// Any kind other than kVryInkjet gets the plain default state unchanged.
PrinterState kind_defaults(const std::string& kind) {
    auto state = default_printer_state();
    if (kind == kVryInkjet) {
        state.identity.model = "Torvane Inkjet 3300";
        state.identity.command_set = "DYN,VRY";
        state.identity.product_number = "Q3300B";
        state.status_version = 2;
        // Its status layout has pen codes for black, cyan, magenta and yellow pens only, so it
        // carries one printhead per ink, beside the supply of that ink.
        const std::vector<Pen> default_pens = std::move(state.pens);
        // A moved-from vector has an unspecified content, so it is cleared before being filled
        // again.
        state.pens.clear();
        for (const PenKind pen_kind : {PenKind::printhead, PenKind::supply}) {
            for (const Pen& pen : default_pens) {
                // The default printheads are left out; the new ones are copies of the supplies.
                // With the four default supplies of types 1, 4, 5 and 6, the outer loop gives four
                // printheads at level 0, then four supplies at level 80.
                if (pen.kind != PenKind::supply) continue;
                Pen copy = pen;
                copy.kind = pen_kind;
                if (pen_kind == PenKind::printhead) copy.level = 0;
                state.pens.push_back(copy);
            }
        }
    }
    return state;
}

std::shared_ptr<SimulatedPrinter> printer_from_section(const std::string& kind,
                                                       const machine::IniSection& section) {
    auto state = kind_defaults(kind);
    // A printer driver is named after its model.
    if (auto driver = section.get("driver")) state.identity.model = *driver;
    struct NumberedPen {
        int number;
        Pen pen;
        // Points into section.entries, which outlives this call, and is kept so that a later
        // layout problem can name the pen's own line.
        const machine::IniEntry* entry;
    };
    std::vector<NumberedPen> pens;
    const machine::IniEntry* version_entry = nullptr;
    struct Later {
        const machine::IniEntry* entry;
        Oid oid;
        BYTE type;  // 0: an object of its own type; else a setting of this type
    };
    // Objects need a printer to be set on, and that is built only once the whole state is known,
    // so they are collected here and applied at the end in file order.
    std::vector<Later> objects;
    std::optional<std::string> device_id;
    for (const auto& entry : section.entries) {
        const auto key = key_form(entry.key);
        const auto& v = entry.value;
        auto& id = state.identity;
        if (machine_key(key)) continue;
        if (key == "mfg") id.manufacturer = v;
        else if (key == "mdl") id.model = v;
        else if (key == "cmd") id.command_set = v;
        else if (key == "serial number") id.serial_number = v;
        else if (key == "product number") id.product_number = v;
        else if (key == "firmware version") id.firmware_version = v;
        else if (key == "date code") id.date_code = v;
        else if (key == "status version") {
            state.status_version = static_cast<int>(number(entry, v, 0, 4));
            version_entry = &entry;
        }
        else if (key == "feature state") {
            if (!hex_digits(v)) fail(entry, "feature-state digits are hexadecimal");
            state.feature_state = v;
        } else if (key == "status byte") state.status_byte = static_cast<int>(number(entry, v, 0, 255));
        else if (starts_with(key, "pen ")) {
            // The number only orders the pens and need not be contiguous: pens 2 and 5 alone
            // become the first and second pen.
            const auto pen_number = static_cast<int>(number(entry, key.substr(4), 1, 15));
            pens.push_back({pen_number, pen_from(entry), &entry});
        } else if (key == "battery level") {
            state.power.portable = true;
            state.power.battery_level = static_cast<int>(number(entry, v, 0, 255));
        } else if (key == "power") {
            state.power.portable = true;
            // The list replaces the defaults entirely, so external, which starts as true, is
            // cleared too. "battery, charging" therefore leaves external off.
            state.power.external = state.power.on_battery = state.power.charging = false;
            for (const auto& word : words(v, ',')) {
                const auto w = lower(word);
                if (w == "external") state.power.external = true;
                else if (w == "battery") state.power.on_battery = true;
                else if (w == "charging") state.power.charging = true;
                else fail(entry, "power is a list of external, battery and charging");
            }
        } else if (key == "bluetooth address") {
            state.bluetooth.present = true;
            state.bluetooth.address = address_from(entry);
        } else if (key == "bluetooth name") {
            state.bluetooth.present = true;
            state.bluetooth.name = v;
        } else if (key == "bluetooth code") {
            state.bluetooth.present = true;
            state.bluetooth.code = static_cast<std::uint8_t>(number(entry, v, 0, 255));
        } else if (key == "duplexer") state.duplexer = flag(entry);
        else if (key == "survey answer") state.survey_answer = v;
        else if (key == "counter delay reads") {
            // This key and "counter initial answer" must be tested before the "counter " prefix
            // below, which would otherwise try to read "delay reads" as a counter number.
            state.counter_behaviour.delay_reads = static_cast<unsigned>(number(entry, v, 0, 1000000));
        } else if (key == "counter initial answer") state.counter_behaviour.initial_answer = v;
        else if (starts_with(key, "counter ")) {
            state.counters[static_cast<std::uint16_t>(number(entry, key.substr(8), 1, 65535))] = v;
        }
        else if (starts_with(key, "feature ")) {
            // The identifier is hexadecimal without a prefix: "feature 1f" adds entry 31. Repeated
            // identifiers are all kept in file order, whereas a repeated counter overwrites the
            // earlier one. "feature state" was already handled above, so it never reaches this
            // prefix.
            state.extra_features.emplace_back(static_cast<int>(number(entry, "0x" + key.substr(8), 0, 255)), v);
        } else if (key == "device id") device_id = v;
        else if (starts_with(key, "object ")) objects.push_back({&entry, oid_from(entry, key.substr(7)), 0});
        else {
            // Whatever is left must be the name of a settable integer object; this lookup comes
            // last so that the fixed keys take precedence.
            const auto& settings = settable_int_objects();
            auto it = std::find_if(settings.begin(), settings.end(),
                                   [&](const SettableObject& s) { return key_form(s.name) == key; });
            if (it == settings.end()) fail(entry, "not a key of a simulated printer");
            objects.push_back({&entry, it->oid, it->type});
        }
    }
    // One listed pen is enough to replace all the default pens. The stable sort keeps pens with
    // the same number in file order.
    if (!pens.empty()) {
        std::stable_sort(pens.begin(), pens.end(),
                         [](const auto& a, const auto& b) { return a.number < b.number; });
        state.pens.clear();
        for (const auto& numbered : pens) state.pens.push_back(numbered.pen);
    }
    // A pen its status layout cannot carry would vanish from the device id, or read as another.
    for (std::size_t i = 0; i < state.pens.size(); ++i) {
        // Checked only after the loop, because "status version" may follow the pens in the section
        // and decides which pens fit.
        const auto problem = pen_layout_problem(state.status_version, state.pens[i]);
        if (!problem) continue;
        // After the sort, pens and state.pens run in parallel, so the same index finds the entry
        // to blame. With default pens the only entry to blame is the status version; if that was
        // not given either, the problem raises no error.
        if (!pens.empty()) fail(*pens[i].entry, *problem);
        if (version_entry) fail(*version_entry, "default pen " + std::to_string(i + 1) + ": " + *problem);
    }
    auto printer = std::make_shared<SimulatedPrinter>(std::move(state));
    for (const auto& later : objects) {
        if (later.type == 0) {
            define_object_from(*printer, *later.entry, later.oid);
        } else {
            const auto value = number(*later.entry, later.entry->value, INT32_MIN, INT32_MAX);
            printer->set_object(later.oid, later.type, int_bytes(static_cast<std::int32_t>(value)));
        }
    }
    // Empties the log after the setup calls above, so that nothing they may have recorded remains
    // when the printer is handed out.
    printer->clear_log();
    // The optional is tested, not the text, so an empty "device id" value is still passed on.
    if (device_id) printer->set_device_id_text(device_id);
    return printer;
}

void register_printer_kinds() {
    for (const char* kind : {kPclInkjet, kVryInkjet}) {
        const std::string name = kind;
        // The lambda holds its own copy of the name, as the factory is called after this loop has
        // ended.
        machine::register_printer_factory(name, [name](const machine::IniSection& section) {
            return std::static_pointer_cast<machine::PrinterEndpoint>(printer_from_section(name, section));
        });
    }
}

namespace {
// The printers are there as soon as the library is loaded.
[[maybe_unused]] const bool kinds_registered = [] {
    // The returned value only gives the constant something to be initialised with; the call is
    // what matters.
    register_printer_kinds();
    return true;
}();
}  // namespace

}  // namespace sim
