// The list operations of the management-protocol device against a simulated printer whose supply
// masks and objects each case sets: status precedence, level rules, colour-mask fall-backs, flag
// rules, texts and values, printheads, EPR entries, and a connection lost in the middle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devaccess/kvo_device.h"
#include "devaccess/kvo_object_ids.h"
#include "devaccess/kvo_printers.h"

namespace {

using kvo_test::KvoPrinters;
using kvo_test::OidOf;
using namespace KvoObjectIds;

// Four bytes, lowest first. The mask objects are written through it too, so the first supply's bit
// becomes 01 00 00 00.
sim::Bytes Int(int value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// Builds a string value behind a fixed two-byte prefix: the vector starts out zeroed, so setting
// the second byte gives 00 04, and "two" becomes 00 04 74 77 6F.
sim::Bytes Text(const std::string& text) {
    sim::Bytes bytes(2 + text.size());
    bytes[1] = 4;
    std::copy(text.begin(), text.end(), bytes.begin() + 2);
    return bytes;
}

// What a case does to the printer: masks (by their last byte) with bits, objects removed or set.
struct PrinterSetup {
    // The lists have defaults so that a case can stop after the ones it needs: {{{0x0F, kBit1}}}
    // sets one mask, and {{}, {0x21, 0x20}} removes two.
    std::vector<std::pair<int, int>> masks = {};  // member, bits
    std::vector<int> missingMasks = {};
    std::vector<KvoOid> missing = {};
    std::vector<std::pair<KvoOid, int>> ints = {};
    std::vector<std::pair<KvoOid, std::string>> texts = {};
};

// The supply masks differ in their last byte, so one identifier serves as the pattern and that
// byte is replaced. This lets the tables below name a mask by its number.
sim::Oid MaskOid(int member) {
    sim::Oid oid = OidOf(OID_SUPPLY_MASK_03);
    oid.back() = static_cast<std::uint8_t>(member);
    return oid;
}

// Defines objects first and removes them last, so an object named in both lists ends up missing.
// The text cases rely on this: they define the pen id for every row and remove it in one.
void Apply(sim::SimulatedPrinter& printer, const PrinterSetup& setup) {
    for (const auto& [member, bits] : setup.masks) {
        printer.define_object(MaskOid(member), KvoTypeBinary, Int(bits), false);
    }
    for (const auto& [oid, value] : setup.ints) {
        printer.define_object(OidOf(oid), KvoTypeSignedInt, Int(value), false);
    }
    for (const auto& [oid, text] : setup.texts) {
        printer.define_object(OidOf(oid), KvoTypeString, Text(text), false);
    }
    for (int member : setup.missingMasks) {
        printer.remove_object(MaskOid(member));
    }
    for (KvoOid oid : setup.missing) {
        printer.remove_object(OidOf(oid));
    }
}

// The first supply's record after the printer was set up; its level starts at 40.
struct FirstSupply {
    KvoPrinters printers;
    std::vector<CPenSupply> list;
    bool answered = false;

    // Does the whole query while constructing. The device is gone afterwards, but the list stays
    // for the checks. Flags of 3 ask for status and colours.
    FirstSupply(const PrinterSetup& setup, int flags = 3) {
        // Comes before Apply, so a case that gives its own level replaces the 40.
        printers.office->define_object(OidOf(OID_SUPPLY_LEVEL[0]), KvoTypeSignedInt, Int(40), false);
        Apply(*printers.office, setup);
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        answered = device.GetPenSupplies(&list, flags);
    }
    // at() throws on an empty list instead of reading past its end; the tests check answered
    // before they call this.
    const CPenSupply& pen() const { return list.at(0); }
};

// In a mask each supply has a bit of its own. This is the first supply's; the value 2 in a case
// belongs to another one.
constexpr int kBit1 = 1;

// Several masks can hold a supply's bit at once, and the status comes from the first rule that
// applies. Some rules have a second mask that is read just when the first is missing, such as 03
// for 0F, 04 for 10 or 06 for 0E.
TEST(KvoSupplies, StatusFollowsTheOrderOfPrecedence) {
    struct Case {
        const char* what;
        PrinterSetup setup;
        int status;
        int level;
    };
    // In these rows statuses 4 to 8 clear the level to 0, while 0 to 3, 9 and 10 keep the 40.
    // Status numbers are not ranks: 1D with 0F gives 8 and not 4, 52 with 1B gives 2 and not 1,
    // and 38 with 0E gives 1 and not 3. Status 1 appears at several places in the order: 52 comes
    // after 1B, while 18 comes after 0E.
    const Case cases[] = {
        {"no mask", {}, 0, 40},
        {"0F", {{{0x0F, kBit1}}}, 8, 0},
        {"03 where 0F is missing", {{{0x03, kBit1}}, {0x0F}}, 8, 0},
        {"03 behind an answering 0F is not read", {{{0x03, kBit1}}}, 0, 40},
        {"1D and 0F", {{{0x1D, kBit1}, {0x0F, kBit1}}}, 8, 0},
        {"1E", {{{0x1E, kBit1}}}, 4, 0},
        {"1D", {{{0x1D, kBit1}}}, 4, 0},
        {"10", {{{0x10, kBit1}}}, 4, 0},
        {"04 where 10 is missing", {{{0x04, kBit1}}, {0x10}}, 4, 0},
        {"07", {{{0x07, kBit1}}}, 5, 0},
        {"51 where 07 is missing", {{{0x51, kBit1}}, {0x07}}, 5, 0},
        {"0A", {{{0x0A, kBit1}}}, 5, 0},
        {"0A and 1C", {{{0x0A, kBit1}, {0x1C, kBit1}}}, 5, 0},
        {"1C", {{{0x1C, kBit1}}}, 6, 0},
        {"11", {{{0x11, kBit1}}}, 7, 0},
        {"0B where 11 is missing", {{{0x0B, kBit1}}, {0x11}}, 7, 0},
        {"13", {{{0x13, kBit1}}}, 9, 40},
        {"1B", {{{0x1B, kBit1}}}, 2, 40},
        {"52 and 1B", {{{0x52, kBit1}, {0x1B, kBit1}}}, 2, 40},
        {"52", {{{0x52, kBit1}}}, 1, 40},
        {"50", {{{0x50, kBit1}}}, 10, 40},
        {"2A and 4C", {{{0x2A, kBit1}, {0x4C, kBit1}}}, 10, 40},
        {"4E", {{{0x4E, kBit1}}}, 10, 40},
        {"3A", {{{0x3A, kBit1}}}, 10, 40},
        {"4C", {{{0x4C, kBit1}}}, 1, 40},
        {"38 and 0E", {{{0x38, kBit1}, {0x0E, kBit1}}}, 1, 40},
        {"0E", {{{0x0E, kBit1}}}, 3, 40},
        {"06 where 0E is missing", {{{0x06, kBit1}}, {0x0E}}, 3, 40},
        {"18", {{{0x18, kBit1}}}, 1, 40},
        {"05 where 18 is missing", {{{0x05, kBit1}}, {0x18}}, 1, 40},
        {"54", {{{0x54, kBit1}}}, 1, 40},
        {"42", {{{0x42, kBit1}}}, 1, 40},
        // Where two masks of neighbouring rules both hold the bit, the earlier rule decides.
        {"1C and 11", {{{0x1C, kBit1}, {0x11, kBit1}}}, 6, 0},
        {"0E and 18", {{{0x0E, kBit1}, {0x18, kBit1}}}, 3, 40},
        {"13 and 1B", {{{0x13, kBit1}, {0x1B, kBit1}}}, 9, 40},
        {"masks that decide nothing", {{{0x12, kBit1}, {0x28, kBit1}, {0x55, kBit1}, {0x19, kBit1}}},
         0, 40},
        {"another supply's bit", {{{0x0F, 2}}}, 0, 40},
    };
    for (const Case& c : cases) {
        // Each case installs a new machine, so no mask is carried over from the row before.
        FirstSupply supply(c.setup);
        // Fatal, since pen() needs at least one entry in the list.
        ASSERT_TRUE(supply.answered) << c.what;
        EXPECT_EQ(supply.pen().status, c.status) << c.what;
        EXPECT_EQ(supply.pen().level, c.level) << c.what;
    }
}

// A low level is raised to 5 for statuses 0, 1 and 10, so such a supply is not shown as empty;
// statuses 2 and 9 keep what was read.
TEST(KvoSupplies, LevelRules) {
    struct Case {
        const char* what;
        int level;
        PrinterSetup setup;
        int flags;
        int status;
        int expected;
    };
    // The record stores the level in one byte: 300 becomes 300 - 256 = 44. A level of -1 is not
    // raised to 5 and is stored as 255. In the last row mask 0F clears the 40 to 0, but flags of 2
    // leave the status at 0, so the cleared level is raised to 5.
    const Case cases[] = {
        {"fine and nearly empty shows 5", 2, {}, 3, 0, 5},
        {"low and nearly empty shows 5", 3, {{{0x52, kBit1}}}, 3, 1, 5},
        {"status 10 and empty shows 5", 0, {{{0x2A, kBit1}}}, 3, 10, 5},
        {"status 2 keeps its level", 3, {{{0x1B, kBit1}}}, 3, 2, 3},
        {"status 9 keeps its level", 3, {{{0x13, kBit1}}}, 3, 9, 3},
        {"the record keeps the low 8 bits", 300, {}, 3, 0, 44},
        {"a negative level is not raised", -1, {}, 3, 0, 255},
        // Without the status flag every supply counts as fine, even one whose level was cleared.
        {"no status flag", 40, {{{0x0F, kBit1}}}, 2, 0, 5},
    };
    for (const Case& c : cases) {
        // A copy, because the cases are constant. The level is added to it and replaces the 40
        // that FirstSupply sets beforehand.
        PrinterSetup setup = c.setup;
        setup.ints.push_back({OID_SUPPLY_LEVEL[0], c.level});
        FirstSupply supply(setup, c.flags);
        ASSERT_TRUE(supply.answered) << c.what;
        EXPECT_EQ(supply.pen().status, c.status) << c.what;
        EXPECT_EQ(supply.pen().level, c.expected) << c.what;
    }
}

// The colour mask is the supply's own where it answers, otherwise that of the printhead with the
// same number, otherwise 0. The values 0x11 and 0x77 show which of the two was used.
TEST(KvoSupplies, ColourMaskFallsBackToThePrintheadsOfTheFirstFour) {
    struct Case {
        const char* what;
        // Counted from 1. Supply 5 appears in the list just because its case defines a level for
        // it; a supply without a level is left out.
        int supply;
        PrinterSetup setup;
        // Flags of 3 include the request for colours; flags of 1 do not, and the mask then stays 0
        // although the object exists.
        int flags;
        int colorMask;
    };
    const Case cases[] = {
        {"supply's own", 1, {{}, {}, {}, {{OID_SUPPLY_COLORS[0], 0x11}}}, 3, 0x11},
        {"printhead's when the supply has none", 1,
         {{}, {}, {OID_SUPPLY_COLORS[0]}, {{OID_PRINTHEAD_COLORS[0], 0x77}}}, 3, 0x77},
        {"none of either", 1, {{}, {}, {OID_SUPPLY_COLORS[0], OID_PRINTHEAD_COLORS[0]}}, 3, 0},
        {"supply 5 has no printhead to fall back on", 5,
         {{}, {}, {}, {{OID_SUPPLY_LEVEL[4], 50}, {OID_PRINTHEAD_COLORS[0], 0x77}}}, 3, 0},
        {"not asked for", 1, {{}, {}, {}, {{OID_SUPPLY_COLORS[0], 0x11}}}, 1, 0},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        Apply(*printers.office, c.setup);
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        std::vector<CPenSupply> list;
        ASSERT_TRUE(device.GetPenSupplies(&list, c.flags)) << c.what;
        // Fatal, because the next line indexes the list by the supply's number less one.
        ASSERT_GE(list.size(), static_cast<std::size_t>(c.supply)) << c.what;
        EXPECT_EQ(list[static_cast<std::size_t>(c.supply) - 1].colorMask, c.colorMask) << c.what;
    }
}

// Mask 27 gives flag2, mask 21 flag3 and mask 20 flag4. With both 21 and 20 missing, the supply's
// flags object takes their place: bit 0x08 gives flag3 and bit 0x02 gives flag4, so 0x0A sets
// both.
TEST(KvoSupplies, FlagRules) {
    struct Case {
        const char* what;
        // Counted from 1. Supplies 1 and 2 have a flags object; for supply 3 the fall-back finds
        // nothing and the flags stay 0, even though the other two objects are set.
        int supply;
        PrinterSetup setup;
        BYTE flag2;
        BYTE flag3;
        BYTE flag4;
    };
    const Case cases[] = {
        {"masks 27, 21 and 20", 1, {{{0x27, kBit1}, {0x21, kBit1}, {0x20, kBit1}}}, 1, 1, 1},
        {"another supply's bits", 2, {{{0x27, kBit1}, {0x21, kBit1}, {0x20, kBit1}}}, 0, 0, 0},
        {"27 missing", 1, {{{0x21, kBit1}}, {0x27}}, 0, 1, 0},
        {"21 answers, 20 missing", 1, {{{0x21, kBit1}}, {0x20}}, 0, 1, 0},
        {"20 answers, 21 missing", 1, {{{0x20, kBit1}}, {0x21}}, 0, 0, 1},
        {"both missing: supply 1's flags object", 1,
         {{}, {0x21, 0x20}, {}, {{OID_SUPPLY_FLAGS[0], 0x0A}}}, 0, 1, 1},
        {"both missing: bit 0x08 only", 1,
         {{}, {0x21, 0x20}, {}, {{OID_SUPPLY_FLAGS[0], 0x08}}}, 0, 1, 0},
        {"both missing: supply 2's flags object", 2,
         {{}, {0x21, 0x20}, {}, {{OID_SUPPLY_FLAGS[1], 0x02}}}, 0, 0, 1},
        {"both missing, no flags object", 1, {{}, {0x21, 0x20}}, 0, 0, 0},
        {"both missing: supply 3 has no flags object", 3,
         {{}, {0x21, 0x20}, {}, {{OID_SUPPLY_FLAGS[0], 0x0A}, {OID_SUPPLY_FLAGS[1], 0x0A}}}, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        Apply(*printers.office, c.setup);
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        std::vector<CPenSupply> list;
        ASSERT_TRUE(device.GetPenSupplies(&list, 3)) << c.what;
        ASSERT_GE(list.size(), static_cast<std::size_t>(c.supply)) << c.what;
        const CPenSupply& pen = list[static_cast<std::size_t>(c.supply) - 1];
        // None of the masks or flags objects in these cases touches flag1.
        EXPECT_EQ(pen.flag1, 0) << c.what;
        EXPECT_EQ(pen.flag2, c.flag2) << c.what;
        EXPECT_EQ(pen.flag3, c.flag3) << c.what;
        EXPECT_EQ(pen.flag4, c.flag4) << c.what;
    }
}

// The flag bits 8, 0x10 and 0x20 each bring in the six values and the third text. The second text
// comes with 0x10 or 0x20, but not with 8 alone.
TEST(KvoSupplies, TextsValuesAndPenIdByFlags) {
    // Each value object holds its own number, so a mixed-up field would show. The third text is
    // left out on purpose, since the pen id is read just when that text is missing.
    const PrinterSetup objects = {
        {},
        {},
        {},
        {{OID_SUPPLY_VALUE1[0], 1}, {OID_SUPPLY_VALUE2[0], 2}, {OID_SUPPLY_VALUE3[0], 3},
         {OID_SUPPLY_VALUE4[0], 4}, {OID_SUPPLY_VALUE5[0], 5}, {OID_SUPPLY_VALUE6[0], 6}},
        {{OID_SUPPLY_TEXT2[0], "two"}, {OID_PEN_ID[0], "pen"}, {OID_PRINTHEAD_ID[0], "head"}},
    };
    struct Case {
        const char* what;
        int flags;
        std::vector<KvoOid> missing;
        bool missingPen;  // its bit in mask 0F
        std::string text2;
        std::string text3;
        std::string penId;
        int value6;
    };
    const Case cases[] = {
        {"status and colours only", 3, {}, false, "", "", "", 0},
        {"values: text3 missing, so the pen id", 8 | 1, {}, false, "", "", "pen", 6},
        {"values and text2", 0x10 | 1, {}, false, "two", "", "pen", 6},
        {"pen id missing: the printhead's", 0x20 | 1, {OID_PEN_ID[0]}, false, "two", "", "head", 6},
        {"missing pen: nothing is read", 0x38 | 1, {}, true, "", "", "", 0},
    };
    for (const Case& c : cases) {
        PrinterSetup setup = objects;
        // Replaces the empty list in the copy. Apply removes after it defines, so the pen id set
        // in objects is gone for the row that names it, and the printhead's id is used.
        setup.missing = c.missing;
        // This bit gives status 8. For such a supply the texts, values and pen id stay empty
        // although the flags ask for them and the objects exist.
        if (c.missingPen) {
            setup.masks.push_back({0x0F, kBit1});
        }
        FirstSupply supply(setup, c.flags);
        ASSERT_TRUE(supply.answered) << c.what;
        EXPECT_EQ(supply.pen().text2, c.text2) << c.what;
        EXPECT_EQ(supply.pen().text3, c.text3) << c.what;
        EXPECT_EQ(supply.pen().penId, c.penId) << c.what;
        EXPECT_EQ(supply.pen().value6, c.value6) << c.what;
        // The two values are read together or not at all, so value1 is expected to be 1 exactly
        // where value6 is not 0.
        EXPECT_EQ(supply.pen().value1, c.value6 == 0 ? 0 : 1) << c.what;
        // No combination of flags in this table fills text1 or counterValue.
        EXPECT_EQ(supply.pen().text1, "") << c.what;
        EXPECT_EQ(supply.pen().counterValue, 0) << c.what;
    }
    // A text3 that answers keeps the pen id unread.
    PrinterSetup withText3 = objects;
    // The pen id object still exists with "pen" in it, so the empty penId below shows that it was
    // not used.
    withText3.texts.push_back({OID_SUPPLY_TEXT3[0], "three"});
    FirstSupply supply(withText3, 8 | 1);
    EXPECT_EQ(supply.pen().text3, "three");
    EXPECT_EQ(supply.pen().penId, "");
}

// A supply that has no level object is skipped without failing the query. A position in the list
// is therefore not a supply number: with supplies 2 and 4 gone, the second entry is supply 3.
TEST(KvoSupplies, OnlySuppliesThatAnswerTheirLevelAreListedInOrder) {
    KvoPrinters printers;
    Apply(*printers.office, {{}, {}, {OID_SUPPLY_LEVEL[1], OID_SUPPLY_LEVEL[3]}});
    printers.office->define_object(OidOf(OID_SUPPLY_LEVEL[2]), KvoTypeSignedInt, Int(33), false);
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    // A leftover entry, to show that a query replaces the list's contents and does not append to
    // them.
    std::vector<CPenSupply> list = {CPenSupply(1, 1, 1, 0, "old", "", "", "", 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0, 0)};
    ASSERT_TRUE(device.GetPenSupplies(&list, 3));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].level, 80);
    EXPECT_EQ(list[0].colorMask, 8);
    EXPECT_EQ(list[1].level, 33);
    EXPECT_EQ(list[1].colorMask, 2);  // supply 3's own colours
}

// The arguments are checked before any connection is made. A query without flags differs from a
// failed one: it leaves the caller's list as it was, where a lost connection empties it.
TEST(KvoSupplies, FlagsZeroOrNoListAnswerFalseAndTouchNothing) {
    KvoPrinters printers;
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    std::vector<CPenSupply> list = {
        CPenSupply(1, 1, 1, 0, "old", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
    EXPECT_FALSE(device.GetPenSupplies(&list, 0));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(device.GetPenSupplies(nullptr, 3));
    EXPECT_FALSE(device.GetPrintheads(nullptr));
    EXPECT_FALSE(device.GetEPRInfo(nullptr));
    EXPECT_EQ(KvoPrinters::LibraryCalls(), 0u);
}

// The masks cover all supplies at once, so they are read one time per query and not per supply;
// with four supplies the count would otherwise grow to 100.
TEST(KvoSupplies, FullQueryReadsEachMaskOnce) {
    KvoPrinters printers;
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    std::vector<CPenSupply> list;
    ASSERT_TRUE(device.GetPenSupplies(&list, 3));
    EXPECT_EQ(list.size(), 4u);
    std::size_t maskReads = 0;
    for (const auto& read : KvoPrinters::CallsTo("KvoGetObject")) {
        // rfind with position 0 tests whether the text starts with the mask prefix, and the true
        // or false result is added as 1 or 0.
        maskReads += read.detail.rfind("01 04 01 05 02 ", 0) == 0;
    }
    // Every first member answers, so no second member is read.
    EXPECT_EQ(maskReads, 25u);
}

// Breaks the connection at different depths of the query. Wherever it happens, the list must not
// be left half filled, and the same device must be usable again.
TEST(KvoSupplies, LostConnectionEmptiesTheListAndTheNextQueryReconnects) {
    struct Case {
        const char* what;
        int flags;
        // How many reads succeed first. The 25 masks come first, so 25 fails the first supply's
        // level, 26 its colours and 27 its second text. After those three, six values follow, so
        // 34 = 25 + 3 + 6 fails the third text.
        unsigned readsBeforeTheLoss;
    };
    // With the text flags a supply reads its level, colours, second text, six values, third text
    // and pen identity, in that order.
    const Case cases[] = {
        {"during the masks", 3, 3},
        {"at the first level", 3, 25},
        {"at a later supply", 3, 29},
        {"at the first colours, texts asked", 0x3B, 26},
        {"at the second text", 0x3B, 27},
        {"at a value", 0x3B, 30},
        {"at the third text", 0x3B, 34},
        {"at a later supply's colours", 0x3B, 38},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        // Lets that many reads pass, then fails one. The fault is used up by it, so the second
        // query below can succeed without clearing anything.
        KvoPrinters::Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, c.readsBeforeTheLoss, 1});
        std::vector<CPenSupply> list = {
            CPenSupply(1, 1, 1, 0, "old", "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
        EXPECT_FALSE(device.GetPenSupplies(&list, c.flags)) << c.what;
        // The list held an old entry before the call, so it was cleared as well as whatever had
        // been read. The failing read is logged too, hence one more than the reads before it in
        // the next count.
        EXPECT_TRUE(list.empty()) << c.what;
        // The query ends at once: no read after the lost one, and no session opened again.
        EXPECT_EQ(KvoPrinters::CallsTo("KvoGetObject").size(), c.readsBeforeTheLoss + 1) << c.what;
        EXPECT_EQ(KvoPrinters::CallsTo("KvoOpen").size(), 1u) << c.what;
        // The same device and list are used again. The lost session is not reused: this query
        // opens a second one and reads all four supplies from the start.
        EXPECT_TRUE(device.GetPenSupplies(&list, c.flags)) << c.what;
        EXPECT_EQ(list.size(), 4u) << c.what;
        EXPECT_EQ(KvoPrinters::CallsTo("KvoOpen").size(), 2u) << c.what;
    }
}

// Masks come before the condition object: mask 03 gives 4 even with condition 6, which alone would
// give 3. Mask 04 comes before 0B, so both together give 2. Without a mask bit, condition 6 gives
// 3 and 5 gives 1, while 2 or no condition object gives 0.
TEST(KvoPrintheads, StateFromTheMasksOrTheConditionObject) {
    struct Case {
        const char* what;
        PrinterSetup setup;
        int state;
    };
    const Case cases[] = {
        {"good", {}, 0},
        {"condition 6", {{}, {}, {}, {{OID_PRINTHEAD_STATE[0], 6}}}, 3},
        {"condition 5", {{}, {}, {}, {{OID_PRINTHEAD_STATE[0], 5}}}, 1},
        {"condition 2", {{}, {}, {}, {{OID_PRINTHEAD_STATE[0], 2}}}, 0},
        {"no condition", {{}, {}, {OID_PRINTHEAD_STATE[0]}}, 0},
        {"mask 03", {{{0x03, kBit1}}, {}, {}, {{OID_PRINTHEAD_STATE[0], 6}}}, 4},
        {"masks 04 and 0B", {{{0x04, kBit1}, {0x0B, kBit1}}}, 2},
        {"mask 0B", {{{0x0B, kBit1}}}, 3},
        {"masks missing", {{}, {0x03, 0x04, 0x0B}, {}, {{OID_PRINTHEAD_STATE[0], 5}}}, 1},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        Apply(*printers.office, c.setup);
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        std::vector<CPrintHead> heads;
        ASSERT_TRUE(device.GetPrintheads(&heads)) << c.what;
        // The printer has two printheads for its four supplies. The cases change just the first
        // one's state, and the colour masks confirm which entry is which.
        ASSERT_EQ(heads.size(), 2u) << c.what;
        EXPECT_EQ(heads[0].state, c.state) << c.what;
        EXPECT_EQ(heads[0].colorMask, 8) << c.what;
        EXPECT_EQ(heads[1].colorMask, 7) << c.what;
    }
}

TEST(KvoPrintheads, PrintheadWithoutColoursIsLeftOutAndALostConnectionEmptiesTheList) {
    KvoPrinters printers;
    // The colours decide whether a printhead is listed, as the level does for a supply. Its
    // absence is not an error: the query still answers true with the other printhead.
    printers.office->remove_object(OidOf(OID_PRINTHEAD_COLORS[0]));
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    std::vector<CPrintHead> heads;
    ASSERT_TRUE(device.GetPrintheads(&heads));
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].colorMask, 7);
    // Breaks the query early and then further in. The list still holds the printhead from the
    // query before, so finding it empty shows that it was cleared.
    for (unsigned before : {1u, 4u}) {
        KvoPrinters::Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, before, 1});
        EXPECT_FALSE(device.GetPrintheads(&heads)) << before;
        EXPECT_TRUE(heads.empty()) << before;
        // Removes the fault before the next query, which has to reconnect and find the same single
        // printhead again.
        KvoPrinters::Faults().clear();
        ASSERT_TRUE(device.GetPrintheads(&heads));
        EXPECT_EQ(heads.size(), 1u);
        KvoPrinters::Calls().clear();
    }
}

// Nine objects in groups of three make three entries. An entry needs its first two objects and is
// left out when either is missing; a missing third one is replaced by 1.
TEST(KvoEpr, ThreeEntriesOfThreeObjects) {
    struct Case {
        const char* what;
        // 0x5B is the third object of entry 0, so its 105 turns into 1. 0x56 belongs to entry 1
        // and 0x5D to entry 2, and those entries disappear while the others keep their kind
        // numbers.
        std::vector<int> missing;  // last bytes of objects the printer lacks
        std::vector<CEPRInfo> expected;
    };
    // Object 0x56 + i holds 100 + i.
    const Case cases[] = {
        {"all present", {},
         {CEPRInfo(0, 105, 104, 103), CEPRInfo(1, 102, 100, 101), CEPRInfo(2, 108, 106, 107)}},
        {"a third object missing counts once", {0x5B},
         {CEPRInfo(0, 1, 104, 103), CEPRInfo(1, 102, 100, 101), CEPRInfo(2, 108, 106, 107)}},
        {"a first object missing", {0x56}, {CEPRInfo(0, 105, 104, 103), CEPRInfo(2, 108, 106, 107)}},
        {"a second object missing", {0x5D}, {CEPRInfo(0, 105, 104, 103), CEPRInfo(1, 102, 100, 101)}},
    };
    for (const Case& c : cases) {
        KvoPrinters printers;
        // Values rise with the object number, so each expected number tells which object it came
        // from: 105 is 0x5B. Entry 0 takes its objects in the order 0x5B, 0x5A, 0x59, while entry
        // 1 takes 0x58, 0x56, 0x57.
        for (int i = 0; i < 9; ++i) {
            if (std::find(c.missing.begin(), c.missing.end(), 0x56 + i) == c.missing.end()) {
                printers.office->define_object(OidOf(OID_EPR[static_cast<std::size_t>(i)]),
                                               KvoTypeSignedInt, Int(100 + i), false);
            }
        }
        CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
        std::vector<CEPRInfo> entries;
        ASSERT_TRUE(device.GetEPRInfo(&entries)) << c.what;
        // Fatal, because the loop indexes both lists with the same position.
        ASSERT_EQ(entries.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // With an entry left out, position and kind no longer agree, so the kind shows which
            // entry is missing.
            EXPECT_EQ(entries[i].kind, c.expected[i].kind) << c.what << " " << i;
            EXPECT_EQ(entries[i].value, c.expected[i].value) << c.what << " " << i;
            EXPECT_EQ(entries[i].state, c.expected[i].state) << c.what << " " << i;
            EXPECT_EQ(entries[i].count, c.expected[i].count) << c.what << " " << i;
        }
    }
}

TEST(KvoEpr, LostConnectionEmptiesTheList) {
    KvoPrinters printers;
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    // Lets four reads pass and fails the fifth. The total of five below shows that the query asks
    // for nothing more after the loss.
    KvoPrinters::Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, 4, 1});
    // An entry unlike any the printer could give here, so an empty list proves that old contents
    // are removed on failure too.
    std::vector<CEPRInfo> entries = {CEPRInfo(9, 9, 9, 9)};
    EXPECT_FALSE(device.GetEPRInfo(&entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(KvoPrinters::CallsTo("KvoGetObject").size(), 5u);
}

}  // namespace
