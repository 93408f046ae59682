// The printer's device id.
#include "device_id_composer.h"

#include <cstdio>

namespace sim {

namespace {

// Composes the device id text from the printer's state, as semicolon-ended fields. The status
// field packs each pen into a hexadecimal record whose layout depends on the status version, while
// the feature, Bluetooth and counter fields appear only when there is something to say.
// pen_layout_problem tells beforehand whether a pen fits the narrow version 2 record, because the
// composing functions themselves report no error.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// How a supply's status shows in its pen record: the health and condition fields, or a pen
// type of 0 for a missing pen. Status 10 is condition 3 with the supply's condition word 08.
struct RecordFields {
    int health = 0;
    int condition = 0;
    bool missing = false;
};

// Health codes do not follow the order of the statuses: 4 gives 2, 5 gives 1 and 7 gives 3.
RecordFields supply_fields(int status) {
    switch (status) {
    case 1: return {0, 5, false};
    case 2: return {0, 6, false};
    case 3: return {0, 7, false};
    case 4: return {2, 0, false};
    case 5: return {1, 0, false};
    case 7: return {3, 0, false};
    case 8: return {0, 0, true};
    case 9: return {0, 8, false};  // only layout 2 can say it
    case 10: return {0, 3, false};
    default: return {};
    }
}

// States 1 to 3 are the health codes themselves, 4 is a missing printhead, and other values show
// as health 0.
RecordFields printhead_fields(int state) {
    if (state == 4) return {0, 0, true};
    return {state >= 1 && state <= 3 ? state : 0, 0, false};
}

// The same status number means different things by kind: 4 is health 2 for a supply but a missing
// pen for a printhead.
RecordFields fields_of(const Pen& pen) {
    return pen.kind == PenKind::supply ? supply_fields(pen.status) : printhead_fields(pen.status);
}

// A supply the printer reports as failed (statuses 4 to 8) shows no level, on either route.
int shown_level(const Pen& pen) {
    return pen.kind == PenKind::supply && pen.status >= 4 && pen.status <= 8 ? 0 : pen.level;
}

// Layouts 00 (versions 0, 1) and 03 (versions 3, 4): 32 bits.
std::uint32_t wide_record(const Pen& pen, bool layout03) {
    const auto f = fields_of(pen);
    std::uint32_t bits = 0;
    // The top two bits tell the kinds apart and stay set for a missing pen, whose type alone
    // becomes 0. A supply of type 4, class 1, status 1 and level 50 gives 440D0032.
    bits |= pen.kind == PenKind::printhead ? 1u << 31 : 1u << 30;
    bits |= static_cast<std::uint32_t>(f.missing ? 0 : pen.pen_type & 0x3F) << 24;
    bits |= static_cast<std::uint32_t>(pen.pen_class & 0x1F) << 19;
    // Three bits hold conditions up to 7, so condition 8 comes out as 0 here.
    bits |= static_cast<std::uint32_t>(f.condition & 0x7) << 16;
    bits |= static_cast<std::uint32_t>(f.health & 0x3) << 14;
    if (layout03 && pen.flag8) bits |= 1u << 8;
    bits |= static_cast<std::uint32_t>(shown_level(pen) & 0xFF);
    return bits;
}

// The colour number of layout 02's pen code: black, cyan, magenta, yellow; 0 for any other type.
int narrow_colour(int pen_type) {
    switch (pen_type) {
    case 1: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
    }
}

constexpr int narrow_level_max = 0x7F;

// Layout 02 (version 2): 16 bits; the pen's code says printhead or supply and its colour.
std::uint32_t narrow_record(const Pen& pen) {
    const auto f = fields_of(pen);
    const int colour = narrow_colour(pen.pen_type);
    // Printheads take codes 1 to 4 and supplies 5 to 8; 0 stands for a missing pen or a type
    // without a colour.
    const int code = f.missing || colour == 0 ? 0 : colour + (pen.kind == PenKind::supply ? 4 : 0);
    int condition_code = 0;
    // Layout 02 numbers the conditions anew, and condition 3 has no code in it.
    switch (f.condition) {
    case 5: condition_code = 1; break;
    case 6: condition_code = 2; break;
    case 7: condition_code = 3; break;
    case 8: condition_code = 4; break;
    default: break;
    }
    // A supply of type 4, status 1 and level 50 has code 6 and condition code 1, which gives 6232.
    std::uint32_t bits = static_cast<std::uint32_t>(code) << 12;
    bits |= static_cast<std::uint32_t>(condition_code) << 9;
    bits |= static_cast<std::uint32_t>(f.health & 0x3) << 7;
    bits |= static_cast<std::uint32_t>(shown_level(pen) & narrow_level_max);
    return bits;
}

// Widths in hexadecimal digits: 4 for a 16-bit record, 8 for a 32-bit one.
struct Layout {
    std::size_t feature_digits;
    int record_digits;
};

Layout layout_of(int version) {
    switch (version) {
    case 2: return {12, 4};
    case 3: return {14, 8};
    case 4: return {18, 8};
    default: return {12, 8};
    }
}

}  // namespace

std::optional<std::string> pen_layout_problem(int version, const Pen& pen) {
    if (version != 2) return std::nullopt;
    const std::string what = std::string(pen.kind == PenKind::printhead ? "a printhead" : "a supply") +
                             " of pen type " + std::to_string(pen.pen_type);
    if (narrow_colour(pen.pen_type) == 0)
        return what + " has no record in status version 2, whose pens are of types 1, 4, 5 and 6";
    // The level tested is the one that would be shown, so a supply with status 4 and level 200
    // passes, as it shows 0.
    if (shown_level(pen) > narrow_level_max)
        return what + " at level " + std::to_string(pen.level) +
               " has no record in status version 2, whose levels end at 127";
    return std::nullopt;
}

std::string compose_status_value(const PrinterState& state) {
    const int version = state.status_version;
    const auto layout = layout_of(version);
    std::string feature = state.feature_state.substr(0, layout.feature_digits);
    // Short feature text is filled with zeros on the right, which keeps the fields after it at
    // fixed positions.
    feature.resize(layout.feature_digits, '0');
    // The pen count is a single hexadecimal digit, so pens after the fifteenth are left out.
    const std::size_t pens = state.pens.size() > 15 ? 15 : state.pens.size();
    std::string value = hex(static_cast<std::uint32_t>(version) & 0xFF, 2) + feature +
                        hex(static_cast<std::uint32_t>(state.status_byte) & 0xFF, 2) +
                        hex(static_cast<std::uint32_t>(pens), 1);
    for (std::size_t i = 0; i < pens; ++i) {
        const auto& pen = state.pens[i];
        value += layout.record_digits == 4 ? hex(narrow_record(pen), 4)
                                           : hex(wide_record(pen, version >= 3), 8);
    }
    return value;
}

std::string compose_feature_value(const PrinterState& state) {
    std::vector<std::string> entries;
    if (!state.pens.empty()) {
        std::string smart = "05";
        // Six digits per pen, in pen order; the mask keeps a larger number from widening its entry
        // and shifting the rest.
        for (const auto& pen : state.pens) smart += hex(pen.smart & 0xFFFFFF, 6);
        entries.push_back(smart);
    }
    bool needs_condition_words = false;
    for (const auto& pen : state.pens)
        needs_condition_words |= pen.kind == PenKind::supply && pen.status == 10;
    if (needs_condition_words) {
        std::string words = "0E";
        // Every pen gets a word, so that a word's position tells its pen. With two pens, the
        // second a supply of status 10, the entry is 0E00000008.
        for (const auto& pen : state.pens)
            words += pen.kind == PenKind::supply && pen.status == 10 ? "0008" : "0000";
        entries.push_back(words);
    }
    for (const auto& [id, text] : state.extra_features)
        entries.push_back(hex(static_cast<std::uint32_t>(id) & 0xFF, 2) + text);
    if (state.power.portable) {
        std::uint32_t power = 0;
        if (state.power.external) power |= 0x80;
        if (state.power.on_battery) power |= 0x40;
        if (state.power.charging) power |= 0x20;
        // The battery level is the high byte and the flags the low one: level 80 on external power
        // while charging gives 50A0.
        const auto word = (static_cast<std::uint32_t>(state.power.battery_level & 0xFF) << 8) | power;
        entries.push_back("0D" + hex(word, 4));
    }
    std::string value;
    for (const auto& entry : entries) {
        // The comma goes before every entry but the first, so no entries give an empty value and
        // compose_device_id drops the field.
        if (!value.empty()) value += ',';
        value += entry;
    }
    return value;
}

std::string compose_bluetooth_value(const std::array<std::uint8_t, 6>& address,
                                    const std::string& name, std::uint8_t code) {
    std::string value;
    for (auto byte : address) value += hex(byte, 2);
    value += ',';
    // Read as unsigned char because a negative char would widen to eight digits instead of two.
    // The name "AB" becomes 4142.
    for (unsigned char c : name) value += hex(c, 2);
    value += ',';
    value += hex(code, 8);
    return value;
}

std::string compose_device_id(const PrinterState& state, const DeviceIdParts& parts) {
    const auto& id = state.identity;
    std::string text = "MFG:" + id.manufacturer + ";MDL:" + id.model + ";CMD:" + id.command_set +
                       ";CLS:PRINTER;DES:" + id.model + ";SN:" + id.serial_number + ";S:" +
                       compose_status_value(state) + ";";
    // The fields from here on are optional and are left out whole, label included, when they have
    // no content.
    const auto features = compose_feature_value(state);
    if (!features.empty()) text += "Z:" + features + ";";
    if (state.bluetooth.present)
        text += "BT:" +
                compose_bluetooth_value(state.bluetooth.address, parts.bluetooth_name,
                                        parts.bluetooth_code) +
                ";";
    if (!parts.counter_answer.empty()) text += "CTR:" + parts.counter_answer + ";";
    return text;
}

}  // namespace sim
