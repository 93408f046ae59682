// The invariants the readers of the management object identifiers rely on: well-formed bytes,
// one member per supply in the byte that counts it, and no identifier standing for two objects.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "devaccess/kvo_object_ids.h"
#include "devaccess/kvo_printers.h"
#include "object_catalog.h"

namespace {

namespace dev = KvoObjectIds;
namespace ui = KvoUiObjectIds;

// A run of identifiers that are alike except for one byte. Member n must hold first + n in that
// byte: OID_SUPPLY_FLAGS starts at 7, so its second member holds 8, and OID_EPR starts at 0x56.
struct Family {
    const char* name;
    // A view of the array in the header, not a copy; the arrays are constants that outlast the
    // static table.
    std::span<const KvoOid> members;
    std::size_t countingByte;  // index of the byte that holds the member's number
    int first;                 // the first member's number
};

// Built on the first call and shared by the tests afterwards. OID_SUPPLY_VALUE3 is absent because
// its eight members are one and the same identifier and have no counting byte.
const std::vector<Family>& DeviceFamilies() {
    static const std::vector<Family> families = {
        {"OID_VALUE_TABLE", dev::OID_VALUE_TABLE, 6, 1},
        {"OID_SUPPLY_LEVEL", dev::OID_SUPPLY_LEVEL, 5, 1},
        {"OID_SUPPLY_TEXT3", dev::OID_SUPPLY_TEXT3, 5, 1},
        {"OID_SUPPLY_COLORS", dev::OID_SUPPLY_COLORS, 5, 1},
        {"OID_SUPPLY_VALUE1", dev::OID_SUPPLY_VALUE1, 5, 1},
        {"OID_SUPPLY_TEXT2", dev::OID_SUPPLY_TEXT2, 5, 1},
        {"OID_SUPPLY_VALUE2", dev::OID_SUPPLY_VALUE2, 5, 1},
        {"OID_SUPPLY_VALUE4", dev::OID_SUPPLY_VALUE4, 5, 1},
        {"OID_SUPPLY_VALUE5", dev::OID_SUPPLY_VALUE5, 5, 1},
        {"OID_SUPPLY_VALUE6", dev::OID_SUPPLY_VALUE6, 5, 1},
        {"OID_PEN_ID", dev::OID_PEN_ID, 4, 1},
        {"OID_PRINTHEAD_ID", dev::OID_PRINTHEAD_ID, 5, 1},
        {"OID_PRINTHEAD_COLORS", dev::OID_PRINTHEAD_COLORS, 5, 1},
        {"OID_PRINTHEAD_STATE", dev::OID_PRINTHEAD_STATE, 5, 1},
        {"OID_SUPPLY_FLAGS", dev::OID_SUPPLY_FLAGS, 4, 7},
        {"OID_EPR", dev::OID_EPR, 6, 0x56},
        {"OID_SPARE_SUPPLY", dev::OID_SPARE_SUPPLY, 7, 1},
    };
    return families;
}

// Lists the single identifiers by hand, then appends the families and the shared third value.
// Repeats are kept, because the uniqueness test counts them. A new identifier has to be added
// here, or to a family, and the expected count raised with it; otherwise no test looks at it.
std::vector<KvoOid> DeviceSet() {
    std::vector<KvoOid> all = {
        dev::OID_PRODUCT_NUMBER, dev::OID_MODEL_NAME, dev::OID_SERIAL_NUMBER,
        dev::OID_FIRMWARE_VERSION, dev::OID_DATE_CODE, dev::OID_SERVICE_REQUEST,
        dev::OID_CLEAN_LEVEL, dev::OID_COLOR_CALIBRATION, dev::OID_SETTING_A, dev::OID_VALUE_A,
        dev::OID_SETTING_B, dev::OID_VALUE_I, dev::OID_SETTING_D, dev::OID_SETTING_C,
        dev::OID_VALUE_G, dev::OID_SETTING_H, dev::OID_VALUE_D, dev::OID_VALUE_E,
        dev::OID_SETTING_E, dev::OID_VALUE_F, dev::OID_SETTING_F, dev::OID_SETTING_G,
        dev::OID_VALUE_B, dev::OID_VALUE_C, dev::OID_VALUE_H, dev::OID_DUPLEXER,
        dev::OID_DEFAULT_TRAY, dev::OID_TRAY_LOCK, dev::OID_BT_NAME, dev::OID_BT_TEXT,
        dev::OID_BT_COMMAND, dev::OID_BT_CODE, dev::OID_BT_ADDRESS, dev::OID_SUPPLY_MASK_03,
        dev::OID_SUPPLY_MASK_04, dev::OID_SUPPLY_MASK_05, dev::OID_SUPPLY_MASK_06,
        dev::OID_SUPPLY_MASK_07, dev::OID_SUPPLY_MASK_0A, dev::OID_SUPPLY_MASK_0B,
        dev::OID_SUPPLY_MASK_0E, dev::OID_SUPPLY_MASK_0F, dev::OID_SUPPLY_MASK_10,
        dev::OID_SUPPLY_MASK_11, dev::OID_SUPPLY_MASK_12, dev::OID_SUPPLY_MASK_13,
        dev::OID_SUPPLY_MASK_18, dev::OID_SUPPLY_MASK_19, dev::OID_SUPPLY_MASK_1B,
        dev::OID_SUPPLY_MASK_1C, dev::OID_SUPPLY_MASK_1D, dev::OID_SUPPLY_MASK_1E,
        dev::OID_SUPPLY_MASK_20, dev::OID_SUPPLY_MASK_21, dev::OID_SUPPLY_MASK_27,
        dev::OID_SUPPLY_MASK_28, dev::OID_SUPPLY_MASK_2A, dev::OID_SUPPLY_MASK_38,
        dev::OID_SUPPLY_MASK_3A, dev::OID_SUPPLY_MASK_42, dev::OID_SUPPLY_MASK_4C,
        dev::OID_SUPPLY_MASK_4E, dev::OID_SUPPLY_MASK_50, dev::OID_SUPPLY_MASK_51,
        dev::OID_SUPPLY_MASK_52, dev::OID_SUPPLY_MASK_54, dev::OID_SUPPLY_MASK_55,
        dev::OID_SPARE_1, dev::OID_SPARE_2, dev::OID_SPARE_3, dev::OID_SPARE_4,
        dev::OID_SPARE_5, dev::OID_SPARE_6};
    for (const Family& family : DeviceFamilies()) {
        all.insert(all.end(), family.members.begin(), family.members.end());
    }
    // Added separately since it is not among the families; it puts the same bytes into the set
    // eight times.
    all.insert(all.end(), dev::OID_SUPPLY_VALUE3.begin(), dev::OID_SUPPLY_VALUE3.end());
    return all;
}

// The dialogs' counterpart of DeviceSet: 13 identifiers listed by name and 8 for the supplies'
// expiration make the 21 the first test expects.
std::vector<KvoOid> UiSet() {
    std::vector<KvoOid> all = {
        ui::OID_CARTRIDGE_MASK_0F, ui::OID_CARTRIDGE_MASK_13, ui::OID_CARTRIDGE_MASK_21,
        ui::OID_CONTROL_PANEL_LANGUAGE, ui::OID_BATTERY_LEVEL, ui::OID_POWER_STATE,
        ui::OID_MEDIA_TYPE, ui::OID_MEDIA_SIZE, ui::OID_MEDIA_SIZE_2, ui::OID_PRINT_QUALITY,
        ui::OID_PHOTO_SIZE, ui::OID_AUTO_OFF_TIME, ui::OID_SURVEY_ANSWER};
    all.insert(all.end(), ui::OID_SUPPLY_EXPIRATION.begin(), ui::OID_SUPPLY_EXPIRATION.end());
    return all;
}

// Copies the bytes up to the terminating zero. The tests compare these strings because comparing
// two KvoOid values would compare addresses, and equal identifiers may lie at different ones.
std::string Bytes(KvoOid oid) { return std::string(oid); }

// The fixed counts guard the lists above, so that an identifier dropped from one of them does not
// silently escape the checks.
TEST(KvoObjectIds, EverySetHoldsItsCountOfWellFormedIdentifiers) {
    const auto device = DeviceSet();
    const auto dialogs = UiSet();
    EXPECT_EQ(device.size(), 202u);
    EXPECT_EQ(dialogs.size(), 21u);
    for (const auto* set : {&device, &dialogs}) {
        for (KvoOid oid : *set) {
            // Must be fatal: strlen on a null pointer is undefined behaviour.
            ASSERT_NE(oid, nullptr);
            // A 00 component would end the identifier early, so the length would come out short.
            const std::size_t length = std::strlen(oid);
            EXPECT_GE(length, 3u) << testing::PrintToString(Bytes(oid));
            EXPECT_LE(length, 8u) << testing::PrintToString(Bytes(oid));
            // Every identifier in both sets begins with the same component.
            EXPECT_EQ(oid[0], 0x01);
        }
    }
    // Exact lengths for a few identifiers, among them one of the shortest, 3, and one of the
    // longest, 8. A zero byte late in a long identifier could still pass the range check, but not
    // these.
    EXPECT_EQ(std::strlen(dev::OID_SETTING_C), 3u);
    EXPECT_EQ(std::strlen(dev::OID_VALUE_TABLE[5]), 7u);
    EXPECT_EQ(std::strlen(dev::OID_SUPPLY_LEVEL[7]), 7u);
    EXPECT_EQ(std::strlen(dev::OID_SPARE_SUPPLY[0]), 8u);
}

// Takes each family's first member as the pattern and compares the others with it.
TEST(KvoObjectIds, FamilyMembersDifferOnlyInTheByteThatCountsThem) {
    for (const Family& family : DeviceFamilies()) {
        const std::string firstMember = Bytes(family.members[0]);
        for (std::size_t n = 0; n < family.members.size(); ++n) {
            std::string member = Bytes(family.members[n]);
            // Fatal, because the next lines index the member by the counting byte and a shorter
            // string might not reach it.
            ASSERT_EQ(member.size(), firstMember.size()) << family.name << " " << n;
            // Read as unsigned because plain char may be signed and would turn bytes above 0x7F
            // negative.
            EXPECT_EQ(static_cast<unsigned char>(member[family.countingByte]),
                      family.first + static_cast<int>(n))
                << family.name << " " << n;
            // Overwrites the counting byte with the first member's, after which the two strings
            // must be equal. The third supply level, 01 04 01 05 04 03 01, has its 03 turned into
            // 01 and then matches the first.
            member[family.countingByte] = firstMember[family.countingByte];
            EXPECT_EQ(member, firstMember) << family.name << " " << n;
        }
    }
    // The loop compares members with each other, so an error common to a whole family would pass
    // it. This spells one identifier out in full.
    EXPECT_EQ(Bytes(dev::OID_SUPPLY_LEVEL[2]), "\x01\x04\x01\x05\x04\x03\x01");
    // The expiration identifiers are numbered from 1 in the byte at index 5.
    for (std::size_t n = 0; n < ui::SupplyExpirationOids.size(); ++n) {
        EXPECT_EQ(static_cast<unsigned char>(ui::SupplyExpirationOids[n][5]), n + 1);
    }
}

// Counts how often each byte sequence occurs within a set, then compares the two sets with each
// other.
TEST(KvoObjectIds, NoIdentifierNamesTwoObjectsButTheSharedOnes) {
    std::map<std::string, int> seen;
    for (KvoOid oid : DeviceSet()) {
        ++seen[Bytes(oid)];
    }
    for (const auto& [bytes, count] : seen) {
        // The printer keeps one third value object for all eight supplies.
        const int expected = bytes == Bytes(dev::OID_SUPPLY_VALUE3[0]) ? 8 : 1;
        EXPECT_EQ(count, expected) << testing::PrintToString(bytes);
    }
    std::map<std::string, int> dialogs;
    for (KvoOid oid : UiSet()) {
        // Counting inside the expectation makes the second occurrence come out as 2, so the
        // failure names the repeated identifier at once.
        EXPECT_EQ(++dialogs[Bytes(oid)], 1) << testing::PrintToString(Bytes(oid));
    }
    // The dialogs read three of the device library's supply masks under names of their own.
    int shared = 0;
    for (const auto& [bytes, count] : dialogs) {
        if (seen.contains(bytes)) {
            ++shared;
            // What the two sets share must begin like a supply mask; a match anywhere else would
            // be an accidental clash.
            EXPECT_EQ(bytes.substr(0, 5), "\x01\x04\x01\x05\x02");
        }
    }
    // Those are the three OID_CARTRIDGE_MASK identifiers; a fourth match, or a missing one, fails.
    EXPECT_EQ(shared, 3);
}

// The dialogs write and read objects the printer knows by these names: a wrong byte in one of
// the identifiers would reach an object the printer does not have.
TEST(KvoUiObjectIds, EveryDialogObjectIsOneThePrinterCarries) {
    // Pairs a dialog identifier with the printer's own form of it. The right-hand side is written
    // as numbers or taken from the simulator, so it does not depend on the header under test.
    struct Case {
        KvoOid oid;
        sim::Oid printer;
        const char* name;  // the printer log's name; null for an object it publishes
    };
    const Case cases[] = {
        {ui::OID_CONTROL_PANEL_LANGUAGE, {1, 1, 2, 1}, "control-panel language"},
        {ui::OID_MEDIA_TYPE, {1, 3, 3, 1, 0x0E}, "paper type"},
        {ui::OID_MEDIA_SIZE, {1, 3, 3, 1, 0x0D}, "paper size"},
        {ui::OID_MEDIA_SIZE_2, {1, 1, 1, 0x2D}, "paper size border"},
        {ui::OID_PRINT_QUALITY, {1, 1, 1, 0x5D}, "print quality"},
        {ui::OID_PHOTO_SIZE, {1, 1, 1, 0x4D}, "photo size"},
        {ui::OID_AUTO_OFF_TIME, {1, 1, 2, 0x76}, "auto-off time"},
        {ui::OID_SURVEY_ANSWER, sim::oids::survey_answer, "survey answer"},
        {ui::OID_BATTERY_LEVEL, sim::oids::battery_level, nullptr},
        {ui::OID_POWER_STATE, sim::oids::power_state, nullptr},
        {ui::OID_CARTRIDGE_MASK_0F, sim::oids::supply_mask(0x0F), nullptr},
        {ui::OID_CARTRIDGE_MASK_13, sim::oids::supply_mask(0x13), nullptr},
        {ui::OID_CARTRIDGE_MASK_21, sim::oids::supply_mask(0x21), nullptr},
    };
    for (const Case& c : cases) {
        // The identifier is turned into the printer's byte form first, so the comparison is by
        // content.
        const sim::Oid oid = kvo_test::OidOf(c.oid);
        EXPECT_EQ(oid, c.printer) << sim::oid_text(oid);
        // Published objects have no log name in the table, and a null pointer must not reach the
        // string comparison.
        if (c.name != nullptr) {
            EXPECT_EQ(sim::object_name(oid), c.name) << sim::oid_text(oid);
        }
    }
    // The array counts from 0 and the printer's supplies from 1, hence n + 1.
    for (std::size_t n = 0; n < ui::OID_SUPPLY_EXPIRATION.size(); ++n)
        EXPECT_EQ(kvo_test::OidOf(ui::OID_SUPPLY_EXPIRATION[n]),
                  sim::oids::supply_expiration(static_cast<int>(n) + 1))
            << n;
}

}  // namespace
