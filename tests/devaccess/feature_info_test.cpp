// The feature value "Z": entry lookup, the smart print configuration and its pen records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "devaccess/feature_info.h"

namespace {

struct EntryCase {
    const char* value;
    int id;
    const char* text;
};

class FeatureEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FeatureEntry, FindsTheFirstEntryWithTheId) {
    // The old content must be replaced in every case: an id that is not found has to leave an
    // empty text, not "stale".
    std::string text = "stale";
    FindFeatureEntry(text, GetParam().value, GetParam().id);
    // Streaming a null char pointer is not allowed, and one case passes null, so a word is printed
    // in its place.
    EXPECT_EQ(text, GetParam().text) << (GetParam().value ? GetParam().value : "(null)");
}

// An entry is two hexadecimal id digits and then text up to the next comma, so id 14 is written
// 0E. The id digits are taken without looking for a comma: in "0E1,,0F2" the second entry starts
// at the second comma, its id digits ",0" read as 0, and its text is "F2". Id 15 is therefore not
// found there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureEntry,
    ::testing::Values(EntryCase{"05A1B2C3,0Eabcd", 14, "abcd"},
                      EntryCase{"05A1B2C3,0Eabcd", 5, "A1B2C3"},
                      EntryCase{"05A1B2C3,0Eabcd", 7, ""},
                      EntryCase{"05,0Exyz", 14, "xyz"},           // an id without text is skipped
                      EntryCase{"05,0Exyz", 5, ""},
                      EntryCase{",05ab,0Exyz", 5, ""},           // the comma opens the first entry
                      EntryCase{",05ab,0Exyz", 14, "xyz"},
                      EntryCase{",0Eab", 0, "Eab"},              // ",0" reads as id 0
                      EntryCase{"0Efirst,0Esecond", 14, "first"},
                      EntryCase{"0e1,0E2", 14, "1"},             // lower-case id digits
                      EntryCase{"0E1,,0F2", 15, ""},             // the second comma opens the next entry
                      EntryCase{"0E1,,0F2", 0, "F2"},
                      EntryCase{"0E1,", 14, "1"},
                      EntryCase{"0Ex", 14, "x"},
                      EntryCase{"0E", 14, ""},                   // two characters or fewer
                      EntryCase{"", 14, ""},
                      EntryCase{nullptr, 14, ""},
                      EntryCase{"ZZabc", 0, "abc"}));            // non-hex id digits read as 0

struct SmartPen {
    // The member order is shared by the braces in Read and in the case table, where flag3 comes
    // before flag1.
    int bits4To19;
    bool flag3, flag2, flag1, flag22, flag23;
    bool operator==(const SmartPen& o) const {
        return std::tie(bits4To19, flag3, flag2, flag1, flag22, flag23) ==
               std::tie(o.bits4To19, o.flag3, o.flag2, o.flag1, o.flag22, o.flag23);
    }
};

// Lets GoogleTest print the decoded fields when two records differ.
void PrintTo(const SmartPen& p, std::ostream* os) {
    *os << "{" << p.bits4To19 << " f3 " << p.flag3 << " f2 " << p.flag2 << " f1 " << p.flag1
        << " f22 " << p.flag22 << " f23 " << p.flag23 << "}";
}

SmartPen Read(const ADeviceSmartPenInfo& p) {
    return {p.GetBits4To19(), p.GetFlag3(), p.GetFlag2(), p.GetFlag1(), p.GetFlag22(), p.GetFlag23()};
}

struct SmartRecordCase {
    const char* record;
    SmartPen pen;
};

class SmartRecord : public ::testing::TestWithParam<SmartRecordCase> {};

TEST_P(SmartRecord, DecodesTheBitsOfOneRecord) {
    std::unique_ptr<ADeviceSmartPenInfo, decltype(&DestroySmartPenInfo)> pen(
        CreateSmartPenInfo(GetParam().record), DestroySmartPenInfo);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(Read(*pen), GetParam().pen) << GetParam().record;
}

// A record is six hexadecimal digits, 24 bits. In C12348 the C sets bits 23 and 22, the next four
// digits are bits 4 to 19, 0x1234, and the 8 sets bit 3. In 3FFFF0 bits 20 and 21 are set as well,
// but no getter shows them. Five digits give an all-zero pen, not a null pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmartRecord,
    ::testing::Values(SmartRecordCase{"800001", {0, false, false, false, false, true}},
                      SmartRecordCase{"400010", {1, false, false, false, true, false}},
                      SmartRecordCase{"3FFFF0", {0xFFFF, false, false, false, false, false}},
                      SmartRecordCase{"00000E", {0, true, true, true, false, false}},
                      SmartRecordCase{"000004", {0, false, true, false, false, false}},
                      SmartRecordCase{"C12348", {0x1234, true, false, false, true, true}},
                      SmartRecordCase{"c12348", {0x1234, true, false, false, true, true}},
                      SmartRecordCase{"80000", {0, false, false, false, false, false}},  // too short
                      SmartRecordCase{"", {0, false, false, false, false, false}}));

using InfoPtr = std::unique_ptr<ADeviceFeatureInfo, decltype(&DestroyFeatureInfo)>;
InfoPtr Parse(const char* value) { return {ParseFeatureInfo(value), DestroyFeatureInfo}; }

// After the id 05 the digits split into 800001, 400010 and a leftover 1. The first sets bit 23;
// the second sets bit 22 and bit 4, which makes its middle field 1.
TEST(FeatureInfo, SmartConfigurationHasOneRecordPerSixDigits) {
    auto info = Parse("0Eabcd,058000014000101");  // 13 digits: the last one is ignored
    ASSERT_NE(info, nullptr);
    const ADeviceSmartPrintConfig* smart = info->GetSmartPrintConfig();
    ASSERT_NE(smart, nullptr);
    ASSERT_EQ(smart->GetPenCount(), 2);
    EXPECT_TRUE(smart->GetPen(0)->GetFlag23());
    EXPECT_TRUE(smart->GetPen(1)->GetFlag22());
    EXPECT_EQ(smart->GetPen(1)->GetBits4To19(), 1);
    EXPECT_EQ(smart->GetPen(2), nullptr);
}

// This differs from FindFeatureEntry, where the first match wins. The first entry here would give
// one pen with flag 23; the expected two pens with flag 22 can come from the last entry alone.
TEST(FeatureInfo, TheLastEntry5Counts) {
    auto info = Parse("05800000,05400000400000");
    ASSERT_NE(info->GetSmartPrintConfig(), nullptr);
    ASSERT_EQ(info->GetSmartPrintConfig()->GetPenCount(), 2);
    EXPECT_TRUE(info->GetSmartPrintConfig()->GetPen(0)->GetFlag22());
}

TEST(FeatureInfo, WithoutEntry5ThereIsNoSmartConfiguration) {
    // A null value gives no info object at all, while the empty string below gives one without a
    // smart configuration. Callers have to test both pointers.
    EXPECT_EQ(Parse(nullptr), nullptr);
    // An id 05 without text, at the end or before a comma, does not count as an entry 5.
    for (const char* value : {"", "05", "0Eabcd", "05,0E1"}) {
        auto info = Parse(value);
        ASSERT_NE(info, nullptr) << value;
        EXPECT_EQ(info->GetSmartPrintConfig(), nullptr) << value;
    }
    // An entry 5 shorter than one record still makes an empty configuration.
    auto info = Parse("05abc");
    // The configuration appears as soon as entry 5 has some text, so its presence does not promise
    // a pen.
    ASSERT_NE(info->GetSmartPrintConfig(), nullptr);
    EXPECT_EQ(info->GetSmartPrintConfig()->GetPenCount(), 0);
}

TEST(FeatureInfo, FactoriesRefuseNull) {
    EXPECT_EQ(CreateSmartPrintConfig(nullptr), nullptr);
    EXPECT_EQ(CreateSmartPenInfo(nullptr), nullptr);
    // Direct calls, because the unique_ptr wrappers above never pass null to these functions.
    DestroySmartPrintConfig(nullptr);
    DestroySmartPenInfo(nullptr);
    DestroyFeatureInfo(nullptr);
}

}  // namespace
