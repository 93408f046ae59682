// The management objects of the printer family.
#include "object_catalog.h"

namespace sim::oids {

namespace {
// The base is taken by value, so the caller's identifier is not changed. Base 1 4 1 5 4 with n = 2
// and last byte 0x01 gives 01 04 01 05 04 02 01. The number is cut to one byte.
Oid member(Oid base, int n, std::uint8_t last) {
    base.push_back(static_cast<std::uint8_t>(n));
    base.push_back(last);
    return base;
}
}  // namespace

Oid supply_level(int n) { return member({1, 4, 1, 5, 4}, n, 0x01); }
Oid supply_text3(int n) { return member({1, 4, 1, 5, 4}, n, 0x04); }
Oid supply_colors(int n) { return member({1, 4, 1, 5, 4}, n, 0x1A); }
Oid supply_text2(int n) { return member({1, 4, 1, 5, 4}, n, 0x20); }
// k must be 1 to 6, since it indexes the table unchecked. For k = 3 the supply number is replaced
// by 1, so supply_value(3, 4) gives 01 04 01 05 04 01 23.
Oid supply_value(int k, int n) {
    static constexpr std::uint8_t last[] = {0x1B, 0x22, 0x23, 0x24, 0x25, 0x26};
    return member({1, 4, 1, 5, 4}, k == 3 ? 1 : n, last[k - 1]);
}
Oid supply_expiration(int n) { return member({1, 4, 1, 5, 4}, n, 0x15); }
// Pens sit under 1 4 5 3, a different branch from the printheads' 1 4 1 5 3, although both end in
// the same kind of number and member byte.
Oid pen_id(int n) { return member({1, 4, 5, 3}, n, 0x1A); }
Oid printhead_id(int n) { return member({1, 4, 1, 5, 3}, n, 0x01); }
Oid printhead_colors(int n) { return member({1, 4, 1, 5, 3}, n, 0x03); }
Oid printhead_state(int n) { return member({1, 4, 1, 5, 3}, n, 0x09); }
Oid supply_mask(std::uint8_t last) { return {1, 4, 1, 5, 2, last}; }

}  // namespace sim::oids

namespace sim {

// The list is built on the first call and kept until the program ends, so the reference may be
// held.
const std::vector<SettableObject>& settable_int_objects() {
    // Filling the list inside a lambda lets the static itself be const although a loop adds to it.
    static const std::vector<SettableObject> objects = [] {
        std::vector<SettableObject> list = {
            {oids::service_request, KvoTypeEnum, 0, "service request"},
            {oids::clean_level, KvoTypeEnum, 0, "cleaning level"},
            {oids::color_calibration, KvoTypeSignedInt, 0, "colour calibration"},
            {{1, 1, 1, 1}, KvoTypeSignedInt, 0, "setting A"},
            {{1, 1, 1, 0x28}, KvoTypeSignedInt, 0, "setting B"},
            {{1, 1, 2}, KvoTypeEnum, 0, "setting C"},
            {{1, 1, 1, 0x5F}, KvoTypeBinary, 0, "setting D"},
            {{1, 1, 6, 1, 2}, KvoTypeSignedInt, 0, "setting E"},
            {{1, 1, 6, 8, 3, 0x10}, KvoTypeEnum, 0, "setting F"},
            {{1, 1, 6, 8, 3, 0x11}, KvoTypeEnum, 0, "setting G"},
            {{1, 1, 2, 0x6E}, KvoTypeEnum, 0, "setting H"},
            {{1, 1, 2, 0x81, 0x81}, KvoTypeEnum, 0, "value D"},
            {oids::default_tray, KvoTypeEnum, 1, "default tray"},
            {oids::tray_lock, KvoTypeBinary, 0, "tray lock"},
            {oids::bt_code, KvoTypeBinary, 0, "Bluetooth code"},
            {{1, 1, 2, 1}, KvoTypeEnum, 1, "control-panel language"},
            {{1, 3, 3, 1, 0x0E}, KvoTypeEnum, 0, "paper type"},
            {{1, 3, 3, 1, 0x0D}, KvoTypeEnum, 0, "paper size"},
            {{1, 1, 1, 0x2D}, KvoTypeEnum, 2, "paper size border"},
            {{1, 1, 1, 0x5D}, KvoTypeEnum, 2, "print quality"},
            {{1, 1, 1, 0x4D}, KvoTypeEnum, 0, "photo size"},
            {{1, 1, 2, 0x76}, KvoTypeEnum, 999, "auto-off time"},
        };
        static const char* const table_names[] = {"value table 1", "value table 2",
                                                  "value table 3", "value table 4",
                                                  "value table 5", "value table 6"};
        // k is both the identifier's last byte, counted from 1, and the index into the names,
        // counted from 0: the entry ending in 1 is "value table 1".
        for (int k = 1; k <= 6; ++k)
            list.push_back({{1, 4, 1, 1, 0x1E, 1, static_cast<std::uint8_t>(k)},
                            KvoTypeSignedInt, 0, table_names[k - 1]});
        return list;
    }();
    return objects;
}

// Settable integers are searched first, then the Bluetooth and survey texts. Anything else is
// shown by its bytes: the product number becomes "object 01 01 03 01".
std::string object_name(const Oid& oid) {
    for (const auto& object : settable_int_objects())
        if (object.oid == oid) return object.name;
    struct Named {
        const Oid* oid;
        const char* name;
    };
    // The table points at the identifiers in the header instead of copying them, so the loop below
    // compares what the pointers lead to, not the addresses.
    static const Named texts[] = {
        {&oids::bt_name, "Bluetooth name"}, {&oids::bt_text, "Bluetooth text"},
        {&oids::bt_command, "Bluetooth command"}, {&oids::survey_answer, "survey answer"},
    };
    for (const auto& named : texts)
        if (*named.oid == oid) return named.name;
    return "object " + oid_text(oid);
}

}  // namespace sim
