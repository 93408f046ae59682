// The bytes of the management object identifiers. Everything here is constant-initialised, so the
// identifiers are in place before any constructor of the library runs.
#include "devaccess/kvo_object_ids.h"

#include <cstddef>

namespace {

// The members of a family whose identifiers differ in one byte only, the one that counts the
// supply, printhead or entry: that byte runs from `first` upwards, one member each.
template <std::size_t Size, std::size_t Count>
struct OidFamily {
    // Size counts the closing zero of the pattern as well, so each row is a complete identifier of
    // its own. The rows are what the public arrays point to, so a family has to live as long as
    // the program.
    char bytes[Count][Size] = {};
};

// Count stands first so that a call can name it alone, as in MakeFamily<6>(...), and leave Size to
// be deduced from the literal; OidFamily takes the two the other way round. `position` is a
// zero-based index into the pattern. As the families are constexpr, an index beyond the pattern
// does not compile, but the index of the closing zero would, and would overwrite it.
template <std::size_t Count, std::size_t Size>
constexpr OidFamily<Size, Count> MakeFamily(const char (&pattern)[Size], std::size_t position,
                                            int first = 1) {
    OidFamily<Size, Count> family;
    for (std::size_t member = 0; member < Count; ++member) {
        for (std::size_t i = 0; i < Size; ++i) {
            // Copies the closing zero too. A KvoOid is passed on without a length, so that zero is
            // the only end mark the identifier has.
            family.bytes[member][i] = pattern[i];
        }
        // Replaces the placeholder 00 of the pattern. With `first` 0x56 and nine members the byte
        // runs from 0x56 to 0x5E. A run must not pass through 0, which would look like the end of
        // the identifier.
        family.bytes[member][position] = static_cast<char>(first + static_cast<int>(member));
    }
    return family;
}

// The result holds pointers into `family`, not copies of the bytes. It may therefore only be given
// the namespace-scope families below; a temporary would be gone while the array still pointed to
// it, and constinit would reject it.
template <std::size_t Size, std::size_t Count>
constexpr std::array<KvoOid, Count> Members(const OidFamily<Size, Count>& family) {
    std::array<KvoOid, Count> members{};
    for (std::size_t member = 0; member < Count; ++member) {
        members[member] = family.bytes[member];
    }
    return members;
}

// The byte marked 00 in each pattern is the member's number.
constexpr auto kValueTable = MakeFamily<6>("\x01\x04\x01\x01\x1E\x01\x00", 6);
// In the patterns with position 5 the byte at that index picks the supply or printhead and the
// byte behind it picks the property. The third member here is 01 04 01 05 04 03 01, and the same
// member of kSupplyText3 ends in 03 04.
constexpr auto kSupplyLevel = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x01", 5);
constexpr auto kSupplyText3 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x04", 5);
constexpr auto kSupplyColors = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x1A", 5);
constexpr auto kSupplyValue1 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x1B", 5);
constexpr auto kSupplyText2 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x20", 5);
constexpr auto kSupplyValue2 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x22", 5);
// Not a family: the supply byte is fixed at 01, and a single identifier serves every supply.
constexpr char kSupplyValue3[] = "\x01\x04\x01\x05\x04\x01\x23";
constexpr auto kSupplyValue4 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x24", 5);
constexpr auto kSupplyValue5 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x25", 5);
constexpr auto kSupplyValue6 = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x26", 5);
// This identifier is one byte shorter than the supply patterns above, so its counting byte sits at
// index 4.
constexpr auto kPenId = MakeFamily<8>("\x01\x04\x05\x03\x00\x1A", 4);
constexpr auto kPrintheadId = MakeFamily<8>("\x01\x04\x01\x05\x03\x00\x01", 5);
// Printhead colours and states have four members, while the printhead ids above have eight; an
// index valid for the ids can lie outside these two.
constexpr auto kPrintheadColors = MakeFamily<4>("\x01\x04\x01\x05\x03\x00\x03", 5);
constexpr auto kPrintheadState = MakeFamily<4>("\x01\x04\x01\x05\x03\x00\x09", 5);
// Counting starts at 7 here, so the two members are 01 04 01 05 07 01 and 01 04 01 05 08 01.
constexpr auto kSupplyFlags = MakeFamily<2>("\x01\x04\x01\x05\x00\x01", 4, 0x07);
constexpr auto kEpr = MakeFamily<9>("\x01\x04\x01\x0A\x01\x01\x00", 6, 0x56);
constexpr auto kSpareSupply = MakeFamily<8>("\x01\x04\x01\x05\x05\x0A\x01\x00", 7);
constexpr auto kSupplyExpiration = MakeFamily<8>("\x01\x04\x01\x05\x04\x00\x15", 5);

}  // namespace

namespace KvoObjectIds {

// A const at namespace scope is private to its file unless it was declared extern before, so a new
// identifier also needs its declaration in the header. constinit turns an initialiser that would
// have to run at start-up into a compile error. In the literals a hex escape takes in every hex
// digit that follows, so each byte needs its own \x.
constinit const KvoOid OID_PRODUCT_NUMBER = "\x01\x01\x03\x01";
constinit const KvoOid OID_MODEL_NAME = "\x01\x01\x03\x02";
constinit const KvoOid OID_SERIAL_NUMBER = "\x01\x01\x03\x03";
constinit const KvoOid OID_FIRMWARE_VERSION = "\x01\x01\x03\x06";
constinit const KvoOid OID_DATE_CODE = "\x01\x01\x02\x08";
// The device writes all its service codes to this one object; the number written selects the
// action, not the identifier.
constinit const KvoOid OID_SERVICE_REQUEST = "\x01\x01\x05\x02";
constinit const KvoOid OID_CLEAN_LEVEL = "\x01\x04\x01\x05\x01\x01";
constinit const KvoOid OID_COLOR_CALIBRATION = "\x01\x04\x01\x05\x01\x09";

// Settings A, F, G and H are read and written by the device through the same identifier, so
// changing one of them here moves both directions at once.
constinit const KvoOid OID_SETTING_A = "\x01\x01\x01\x01";
constinit const KvoOid OID_VALUE_A = "\x01\x01\x01\x23";
constinit const KvoOid OID_SETTING_B = "\x01\x01\x01\x28";
constinit const KvoOid OID_VALUE_I = "\x01\x01\x01\x3F";
constinit const KvoOid OID_SETTING_D = "\x01\x01\x01\x5F";
constinit const KvoOid OID_SETTING_C = "\x01\x01\x02";
constinit const KvoOid OID_VALUE_G = "\x01\x01\x02\x6D";
constinit const KvoOid OID_SETTING_H = "\x01\x01\x02\x6E";
// Bytes above 7F are negative where char is signed: 81 reads as -127. Convert to an unsigned byte
// before comparing or printing them.
constinit const KvoOid OID_VALUE_D = "\x01\x01\x02\x81\x81";
constinit const KvoOid OID_VALUE_E = "\x01\x01\x02\x81\x8C";
constinit const KvoOid OID_SETTING_E = "\x01\x01\x06\x01\x02";
constinit const KvoOid OID_VALUE_F = "\x01\x01\x06\x02\x01\x01";
constinit const KvoOid OID_SETTING_F = "\x01\x01\x06\x08\x03\x10";
constinit const KvoOid OID_SETTING_G = "\x01\x01\x06\x08\x03\x11";
constinit const KvoOid OID_VALUE_B = "\x01\x04\x01\x02\x05";
constinit const KvoOid OID_VALUE_C = "\x01\x04\x01\x02\x24\x01";
constinit const KvoOid OID_VALUE_H = "\x01\x04\x01\x05\x01\x0F";
// Entry 0 ends in 01 and entry 5 in 06; SetValueTable pairs them with its values by the same
// index.
constinit const std::array<KvoOid, 6> OID_VALUE_TABLE = Members(kValueTable);

constinit const KvoOid OID_DUPLEXER = "\x01\x04\x01\x04\x01\x02";
constinit const KvoOid OID_DEFAULT_TRAY = "\x01\x04\x01\x03\x01\x01";
constinit const KvoOid OID_TRAY_LOCK = "\x01\x04\x01\x03\x01\x06";

// These five differ only in the last byte but not in how they are used: name and text travel as
// prefixed texts, the command as one byte, the code as an integer, and the address is read as raw
// bytes.
constinit const KvoOid OID_BT_NAME = "\x01\x01\x15\x01";
constinit const KvoOid OID_BT_TEXT = "\x01\x01\x15\x02";
constinit const KvoOid OID_BT_COMMAND = "\x01\x01\x15\x03";
constinit const KvoOid OID_BT_CODE = "\x01\x01\x15\x04";
constinit const KvoOid OID_BT_ADDRESS = "\x01\x01\x15\x05";

// The index counts from 0 and the byte in the identifier from 1, so OID_SUPPLY_LEVEL[0] asks for
// supply 1 and [7] for supply 8. One index means the same supply in all arrays built from the
// position 5 supply patterns.
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_LEVEL = Members(kSupplyLevel);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_TEXT3 = Members(kSupplyText3);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_COLORS = Members(kSupplyColors);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE1 = Members(kSupplyValue1);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_TEXT2 = Members(kSupplyText2);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE2 = Members(kSupplyValue2);
// Eight equal pointers let this array be indexed like its neighbours, though the index makes no
// difference. If KVO_SUPPLY_COUNT grew, the arrays made by Members would stop compiling, but this
// one would silently end in null pointers, so it has to be extended by hand.
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE3 = {
    kSupplyValue3, kSupplyValue3, kSupplyValue3, kSupplyValue3,
    kSupplyValue3, kSupplyValue3, kSupplyValue3, kSupplyValue3};
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE4 = Members(kSupplyValue4);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE5 = Members(kSupplyValue5);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE6 = Members(kSupplyValue6);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_PEN_ID = Members(kPenId);
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_PRINTHEAD_ID = Members(kPrintheadId);
constinit const std::array<KvoOid, KVO_PRINTHEAD_COUNT> OID_PRINTHEAD_COLORS =
    Members(kPrintheadColors);
constinit const std::array<KvoOid, KVO_PRINTHEAD_COUNT> OID_PRINTHEAD_STATE =
    Members(kPrintheadState);
constinit const std::array<KvoOid, 2> OID_SUPPLY_FLAGS = Members(kSupplyFlags);
// Entry 0 ends in 56 and entry 8 in 5E.
constinit const std::array<KvoOid, 9> OID_EPR = Members(kEpr);

// The suffix of each name is the last byte of its identifier in hex; the stem 01 04 01 05 02 is
// common to the group. The numbers have gaps, with 07 followed by 0A, so MakeFamily could not
// produce them in one run.
constinit const KvoOid OID_SUPPLY_MASK_03 = "\x01\x04\x01\x05\x02\x03";
constinit const KvoOid OID_SUPPLY_MASK_04 = "\x01\x04\x01\x05\x02\x04";
constinit const KvoOid OID_SUPPLY_MASK_05 = "\x01\x04\x01\x05\x02\x05";
constinit const KvoOid OID_SUPPLY_MASK_06 = "\x01\x04\x01\x05\x02\x06";
constinit const KvoOid OID_SUPPLY_MASK_07 = "\x01\x04\x01\x05\x02\x07";
constinit const KvoOid OID_SUPPLY_MASK_0A = "\x01\x04\x01\x05\x02\x0A";
constinit const KvoOid OID_SUPPLY_MASK_0B = "\x01\x04\x01\x05\x02\x0B";
constinit const KvoOid OID_SUPPLY_MASK_0E = "\x01\x04\x01\x05\x02\x0E";
constinit const KvoOid OID_SUPPLY_MASK_0F = "\x01\x04\x01\x05\x02\x0F";
constinit const KvoOid OID_SUPPLY_MASK_10 = "\x01\x04\x01\x05\x02\x10";
constinit const KvoOid OID_SUPPLY_MASK_11 = "\x01\x04\x01\x05\x02\x11";
constinit const KvoOid OID_SUPPLY_MASK_12 = "\x01\x04\x01\x05\x02\x12";
constinit const KvoOid OID_SUPPLY_MASK_13 = "\x01\x04\x01\x05\x02\x13";
constinit const KvoOid OID_SUPPLY_MASK_18 = "\x01\x04\x01\x05\x02\x18";
constinit const KvoOid OID_SUPPLY_MASK_19 = "\x01\x04\x01\x05\x02\x19";
constinit const KvoOid OID_SUPPLY_MASK_1B = "\x01\x04\x01\x05\x02\x1B";
constinit const KvoOid OID_SUPPLY_MASK_1C = "\x01\x04\x01\x05\x02\x1C";
constinit const KvoOid OID_SUPPLY_MASK_1D = "\x01\x04\x01\x05\x02\x1D";
constinit const KvoOid OID_SUPPLY_MASK_1E = "\x01\x04\x01\x05\x02\x1E";
constinit const KvoOid OID_SUPPLY_MASK_20 = "\x01\x04\x01\x05\x02\x20";
constinit const KvoOid OID_SUPPLY_MASK_21 = "\x01\x04\x01\x05\x02\x21";
constinit const KvoOid OID_SUPPLY_MASK_27 = "\x01\x04\x01\x05\x02\x27";
constinit const KvoOid OID_SUPPLY_MASK_28 = "\x01\x04\x01\x05\x02\x28";
constinit const KvoOid OID_SUPPLY_MASK_2A = "\x01\x04\x01\x05\x02\x2A";
constinit const KvoOid OID_SUPPLY_MASK_38 = "\x01\x04\x01\x05\x02\x38";
constinit const KvoOid OID_SUPPLY_MASK_3A = "\x01\x04\x01\x05\x02\x3A";
constinit const KvoOid OID_SUPPLY_MASK_42 = "\x01\x04\x01\x05\x02\x42";
constinit const KvoOid OID_SUPPLY_MASK_4C = "\x01\x04\x01\x05\x02\x4C";
constinit const KvoOid OID_SUPPLY_MASK_4E = "\x01\x04\x01\x05\x02\x4E";
constinit const KvoOid OID_SUPPLY_MASK_50 = "\x01\x04\x01\x05\x02\x50";
constinit const KvoOid OID_SUPPLY_MASK_51 = "\x01\x04\x01\x05\x02\x51";
constinit const KvoOid OID_SUPPLY_MASK_52 = "\x01\x04\x01\x05\x02\x52";
constinit const KvoOid OID_SUPPLY_MASK_54 = "\x01\x04\x01\x05\x02\x54";
constinit const KvoOid OID_SUPPLY_MASK_55 = "\x01\x04\x01\x05\x02\x55";

constinit const KvoOid OID_SPARE_1 = "\x01\x01\x01\x24";
constinit const KvoOid OID_SPARE_2 = "\x01\x01\x01\x25";
constinit const KvoOid OID_SPARE_3 = "\x01\x01\x01\x26";
constinit const KvoOid OID_SPARE_4 = "\x01\x01\x01\x27";
constinit const KvoOid OID_SPARE_5 = "\x01\x01\x02\x0B";
constinit const KvoOid OID_SPARE_6 = "\x01\x04\x02\x6C";
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SPARE_SUPPLY = Members(kSpareSupply);

}  // namespace KvoObjectIds

namespace KvoUiObjectIds {

// Has the same shape as the supply families, so an index used with OID_SUPPLY_LEVEL picks the same
// supply here.
constinit const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_EXPIRATION =
    Members(kSupplyExpiration);
// The three cartridge masks have the same bytes as OID_SUPPLY_MASK_0F, _13 and _21, so a change to
// one belongs in its twin too. Compare such identifiers by their bytes: equal literals need not
// share an address.
constinit const KvoOid OID_CARTRIDGE_MASK_0F = "\x01\x04\x01\x05\x02\x0F";
constinit const KvoOid OID_CARTRIDGE_MASK_13 = "\x01\x04\x01\x05\x02\x13";
constinit const KvoOid OID_CARTRIDGE_MASK_21 = "\x01\x04\x01\x05\x02\x21";
constinit const KvoOid OID_CONTROL_PANEL_LANGUAGE = "\x01\x01\x02\x01";
constinit const KvoOid OID_BATTERY_LEVEL = "\x01\x01\x02\x3D";
constinit const KvoOid OID_POWER_STATE = "\x01\x01\x02\x3E";
constinit const KvoOid OID_MEDIA_TYPE = "\x01\x03\x03\x01\x0E";
constinit const KvoOid OID_MEDIA_SIZE = "\x01\x03\x03\x01\x0D";
// Lies under a different stem from OID_MEDIA_SIZE, so neither identifier can be derived from the
// other by counting.
constinit const KvoOid OID_MEDIA_SIZE_2 = "\x01\x01\x01\x2D";
constinit const KvoOid OID_PRINT_QUALITY = "\x01\x01\x01\x5D";
constinit const KvoOid OID_PHOTO_SIZE = "\x01\x01\x01\x4D";
constinit const KvoOid OID_AUTO_OFF_TIME = "\x01\x01\x02\x76";
constinit const KvoOid OID_SURVEY_ANSWER = "\x01\x01\x02\x7C";

}  // namespace KvoUiObjectIds
