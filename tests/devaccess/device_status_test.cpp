// The status value "S": its layouts by version, the pen records and the feature-state digits.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "devaccess/device_status.h"

namespace {

using StatusPtr = std::unique_ptr<ADeviceStatus, decltype(&DestroyDeviceStatus)>;
// The null-terminated text goes in and the returned pointer is owned by StatusPtr, whose deleter
// is the library's own destroy function. A refused text gives an empty StatusPtr, so a case has to
// test it before using it.
StatusPtr Parse(const std::string& text) { return {ParseDeviceStatus(text.c_str()), DestroyDeviceStatus}; }

// Every getter of one pen, so a case compares them all at once.
struct Pen {
    // The order of these members is the order of every braced Pen below, in the constants, in Read
    // and in the case table. Swapping two neighbours of the same type still compiles but changes
    // what the tables mean.
    bool printhead, supply;
    int type, penClass, condition, health;
    bool flag13;
    int level;
    bool flag12, flag11;
    int bits9To10;
    bool flag8;
    int colorMask, classA, classB;
    // The tuple holds references to the members, so it must not outlive the Pen. A member missing
    // from this list would silently drop out of the comparison.
    auto Tie() const {
        return std::tie(printhead, supply, type, penClass, condition, health, flag13, level, flag12,
                        flag11, bits9To10, flag8, colorMask, classA, classB);
    }
    bool operator==(const Pen& other) const { return Tie() == other.Tie(); }
};

// GoogleTest finds this function through the argument's namespace and calls it when a comparison
// fails, so the message shows named fields instead of raw bytes.
void PrintTo(const Pen& p, std::ostream* os) {
    *os << "{head " << p.printhead << " supply " << p.supply << " type " << p.type << " class "
        << p.penClass << " cond " << p.condition << " health " << p.health << " f13 " << p.flag13
        << " level " << p.level << " f12 " << p.flag12 << " f11 " << p.flag11 << " b9 "
        << p.bits9To10 << " f8 " << p.flag8 << " mask " << p.colorMask << " A " << p.classA
        << " B " << p.classB << "}";
}

Pen Read(const ADevicePenInfo& p) {
    // Pen has one health member for two getters, so their agreement is checked here, once for each
    // pen that is read.
    EXPECT_EQ(p.GetHealth2(), p.GetHealth());
    // Braces refuse a narrowing conversion, so a getter returning int could not fill a bool member
    // unnoticed. The results for classes A and B go into int members and are compared as exact
    // numbers.
    return {p.IsPrinthead(), p.IsSupply(), p.GetPenType(), p.GetPenClass(), p.GetCondition(),
            p.GetHealth(),   p.GetFlag13(), p.GetLevel(),  p.GetFlag12(),   p.GetFlag11(),
            p.GetBits9To10(), p.GetFlag8(), p.GetColorMask(), p.IsPenClassA(), p.IsPenClassB()};
}

// Empty braces make every member false or zero. This is the expected result for a record that is
// too short and for a version 2 code that is neither printhead nor supply.
constexpr Pen kNoPen{};
// 4573B537: supply, type 5, class 14, condition 3, health 2, bits 13, 12, 9-10 = 2, 8, level 55.
constexpr Pen kRich00{false, true, 5, 14, 3, 2, true, 0x37, false, false, 0, false, 2, 1, 0};
// The same eight digits as kRich00, decoded by versions 3 and 4. The byte B5 sets bits 15, 13, 12,
// 10 and 8, so health (bits 14 and 15) is 2 and bits 9 to 10 give 2. Versions 0 and 1 leave flag
// 12, bits 9 to 10 and flag 8 at zero.
constexpr Pen kRich03{false, true, 5, 14, 3, 2, true, 0x37, true, false, 2, true, 2, 1, 0};
// 83000064: printhead, type 3, level 100.
constexpr Pen kHead3{true, false, 3, 0, 0, 0, false, 100, false, false, 0, false, 392, 0, 0};

struct StatusCase {
    const char* name;
    std::string text;
    int version, statusByte;
    // Expected pens in the order of their records in the text. Records that are announced but cut
    // off do not appear here.
    std::vector<Pen> pens;
};

class StatusLayouts : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLayouts, DecodeVersionStatusByteAndPens) {
    const StatusCase& c = GetParam();
    auto status = Parse(c.text);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetVersion(), c.version);
    EXPECT_EQ(status->GetStatusByte(), c.statusByte);
    // The feature state must exist even when the text holds no complete group of feature digits,
    // as in the case "013".
    ASSERT_NE(status->GetFeatureState(), nullptr);
    std::vector<Pen> pens;
    // GetPenCount gives the number of decoded records, not the announced digit: "F" followed by
    // one whole record counts 1. GetPen can therefore be dereferenced for each index below it.
    for (int i = 0; i < status->GetPenCount(); ++i) pens.push_back(Read(*status->GetPen(i)));
    EXPECT_EQ(pens, c.pens);
    // The first index past the end must answer null. For a status without pens that is index 0.
    EXPECT_EQ(status->GetPen(static_cast<unsigned>(status->GetPenCount())), nullptr);
}

// Twelve feature digits, which is the whole group in versions 0 to 2. Version 3 adds two more and
// version 4 adds six, so those cases append zeros before the status byte.
const std::string k12 = "000000000000";

// A text is two version digits, the feature digits, two digits of status byte, one hexadecimal
// digit of pen count, then the records. Records have eight digits, but four in version 2. There
// the first digit selects kind and type: 5 gives a supply of type 1, 2 a printhead of type 4, 7 a
// supply of type 5. In 5064 the level is 0x64, which is 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLayouts,
    ::testing::Values(
        StatusCase{"V1Printhead", "01" + k12 + "00" + "1" + "83000064", 1, 0, {kHead3}},
        StatusCase{"V0TwoPens", "00" + k12 + "A5" + "2" + "83000064" + "4573B537", 0, 0xA5,
                   {kHead3, kRich00}},
        StatusCase{"V2Supply", "02" + k12 + "00" + "1" + "5064", 2, 0,
                   {{false, true, 1, 0, 0, 0, false, 100, false, false, 0, false, 8, 0, 0}}},
        StatusCase{"V2Printhead", "02" + k12 + "00" + "1" + "2000", 2, 0,
                   {{true, false, 4, 0, 0, 0, false, 0, false, false, 0, false, 1, 0, 0}}},
        StatusCase{"V2ConditionHealthLevel", "02" + k12 + "00" + "1" + "77D5", 2, 0,
                   {{false, true, 5, 0, 7, 3, false, 0x55, false, false, 0, false, 2, 0, 0}}},
        StatusCase{"V2Code9IsNeither", "02" + k12 + "00" + "1" + "9000", 2, 0, {kNoPen}},
        StatusCase{"V3", "03" + k12 + "00" + "7F" + "2" + "4573B537" + "83000064", 3, 0x7F,
                   {kRich03, kHead3}},
        StatusCase{"V4", "04" + k12 + "000000" + "10" + "1" + "4573B537", 4, 0x10, {kRich03}},
        StatusCase{"LowerCase", "01" + k12 + "0a" + "1" + "4573b537", 1, 10, {kRich00}},
        // Records cut short by the end of the text are left out; nothing is read past it.
        StatusCase{"CutRecordLeftOut", "01" + k12 + "00" + "3" + "83000064" + "4573", 1, 0, {kHead3}},
        StatusCase{"CountBeyondText", "01" + k12 + "00" + "F" + "83000064", 1, 0, {kHead3}},
        StatusCase{"OnlyVersionAndOneDigit", "013", 1, 0, {}},
        StatusCase{"StopsBeforeThePenCount", "04" + k12, 4, 0, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DeviceStatus, RefusesShortTextsAndUnknownVersions) {
    EXPECT_EQ(ParseDeviceStatus(nullptr), nullptr);
    EXPECT_EQ(ParseDeviceStatus(""), nullptr);
    // Two version digits alone are refused, while "013" in the table above is accepted: one
    // character after the version is enough for a status.
    EXPECT_EQ(ParseDeviceStatus("01"), nullptr);
    // The rest of this text is long enough for the shorter layouts, so the refusal comes from the
    // version and not from the length.
    EXPECT_EQ(ParseDeviceStatus(("05" + k12 + "001").c_str()), nullptr);
    EXPECT_EQ(ParseDeviceStatus(("FF" + k12 + "001").c_str()), nullptr);
    // Called directly because unique_ptr never runs its deleter on a null pointer, so the other
    // cases would not reach this path.
    DestroyDeviceStatus(nullptr);
}

struct FeatureStateCase {
    int version;
    std::vector<int> expected;  // GetFeature1 .. GetFeature16
};

class FeatureStateDigits : public ::testing::TestWithParam<FeatureStateCase> {};

TEST_P(FeatureStateDigits, PlaceTheDigitsByVersion) {
    // Up to position 15 a digit's value equals its position, so a getter's result names the place
    // it was read from. The last two positions start again at 0 and 1.
    const std::string digits = "0123456789ABCDEF01";
    std::unique_ptr<ADeviceFeatureState, decltype(&DestroyFeatureState)> state(
        CreateFeatureState(GetParam().version, digits.c_str(), 18), DestroyFeatureState);
    ASSERT_NE(state, nullptr);
    const ADeviceFeatureState& s = *state;
    const std::vector<int> got = {
        s.GetFeature1(),  s.GetFeature2(),  s.GetFeature3(),  s.GetFeature4(),
        s.GetFeature5(),  s.GetFeature6(),  s.GetFeature7(),  s.GetFeature8(),
        s.GetFeature9(),  s.GetFeature10(), s.GetFeature11(), s.GetFeature12(),
        s.GetFeature13(), s.GetFeature14(), s.GetFeature15(), s.GetFeature16()};
    EXPECT_EQ(got, GetParam().expected);
}

// Versions 0 and 2 read positions 0 to 11 in order. Version 3 moves position 11 to feature 13 and
// gives feature 12 position 12. Version 4 also puts position 11 in feature 13, leaves feature 12
// at zero and fills features 15 and 16 from positions 13 and 14.
INSTANTIATE_TEST_SUITE_P(
    Versions, FeatureStateDigits,
    ::testing::Values(
        FeatureStateCase{0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0}},
        FeatureStateCase{2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0}},
        FeatureStateCase{3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13, 0, 0}},
        FeatureStateCase{4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 0, 13, 14}}));

// The stated length is larger than the text, so the decoder has to notice the end of the string
// itself. Version 3 works in two steps: the common twelve digits first, then its own placement,
// which needs fourteen. With thirteen digits the second step is skipped, and feature 12 keeps 0xC
// from position 11 instead of taking 0xD from position 12.
TEST(FeatureState, AShortGroupLeavesItsGettersAtZero) {
    std::unique_ptr<ADeviceFeatureState, decltype(&DestroyFeatureState)> v3(
        CreateFeatureState(3, "123456789ABCD", 14), DestroyFeatureState);  // 13 digits only
    EXPECT_EQ(v3->GetFeature1(), 1);
    EXPECT_EQ(v3->GetFeature12(), 0xC);  // the base step still ran
    EXPECT_EQ(v3->GetFeature13(), 0);
    std::unique_ptr<ADeviceFeatureState, decltype(&DestroyFeatureState)> base(
        CreateFeatureState(0, "12345678901", 12), DestroyFeatureState);
    // Eleven digits are one short of the common group, so nothing is stored, not even the first
    // digit, which is 1.
    EXPECT_EQ(base->GetFeature1(), 0);
    EXPECT_EQ(CreateFeatureState(5, "123456789ABC", 12), nullptr);
    EXPECT_EQ(CreateFeatureState(0, nullptr, 12), nullptr);
}

TEST(PenInfo, FactoryAndShortRecords) {
    EXPECT_EQ(CreatePenInfo(5, "83000064", 8), nullptr);
    EXPECT_EQ(CreatePenInfo(-1, "83000064", 8), nullptr);
    EXPECT_EQ(CreatePenInfo(1, nullptr, 8), nullptr);
    // Version 2 is left out because its records have four digits; it gets its own short record
    // below.
    for (int version : {0, 1, 3, 4}) {
        std::unique_ptr<ADevicePenInfo, decltype(&DestroyPenInfo)> shortPen(
            CreatePenInfo(version, "8300006", 8), DestroyPenInfo);
        ASSERT_NE(shortPen, nullptr);
        // The seven digits present would already give a printhead of type 3, so an all-zero pen
        // shows that a short record is not decoded in part.
        EXPECT_EQ(Read(*shortPen), kNoPen) << version;
    }
    std::unique_ptr<ADevicePenInfo, decltype(&DestroyPenInfo)> shortV2(CreatePenInfo(2, "506", 4),
                                                                        DestroyPenInfo);
    EXPECT_EQ(Read(*shortV2), kNoPen);
    DestroyPenInfo(nullptr);
}

// A type missing from the map must answer 0. Some masks combine others: type 14 answers 6, which
// is the 2 of type 5 and the 4 of type 6.
TEST(PenInfo, ColorMaskOfEveryPenType) {
    const std::map<int, int> masks = {
        {1, 8},       {2, 7},       {3, 0x188},  {4, 1},       {5, 2},      {6, 4},
        {7, 0x80},    {8, 0x100},   {9, 4},      {10, 0xC08},  {11, 0x40},  {12, 0x18F},
        {13, 0x180},  {14, 6},      {15, 9},     {16, 0x1800}, {17, 0x800}, {18, 0x400},
        {19, 0x1000}, {33, 0x40000}, {39, 0x2000}};
    char record[9];
    for (int type = 0; type < 64; ++type) {
        // Bit 30 marks a supply and the type fills bits 24 to 29, hence 64 values. Type 33 makes
        // the record 61000000. The buffer of nine holds the eight digits and the NUL.
        std::snprintf(record, sizeof record, "%08X", 0x40000000u | (static_cast<unsigned>(type) << 24));
        std::unique_ptr<ADevicePenInfo, decltype(&DestroyPenInfo)> pen(CreatePenInfo(1, record, 8),
                                                                       DestroyPenInfo);
        // Checks that the record was built as intended before its mask is compared, so a wrong
        // type is not reported as a wrong mask.
        ASSERT_EQ(pen->GetPenType(), type);
        const auto it = masks.find(type);
        EXPECT_EQ(pen->GetColorMask(), it == masks.end() ? 0 : it->second) << "type " << type;
    }
}

TEST(PenInfo, ClassesAAndB) {
    char record[9];
    for (int penClass = 0; penClass < 32; ++penClass) {
        // The class fills bits 19 to 23, hence 32 values: class 14 makes 00700000. Classes 9 to 14
        // are A, 15 to 21 are B, and the rest are neither, so the two ranges meet without
        // overlapping.
        std::snprintf(record, sizeof record, "%08X", static_cast<unsigned>(penClass) << 19);
        std::unique_ptr<ADevicePenInfo, decltype(&DestroyPenInfo)> pen(CreatePenInfo(3, record, 8),
                                                                       DestroyPenInfo);
        ASSERT_EQ(pen->GetPenClass(), penClass);
        EXPECT_EQ(pen->IsPenClassA(), penClass >= 9 && penClass <= 14 ? 1 : 0) << penClass;
        EXPECT_EQ(pen->IsPenClassB(), penClass >= 15 && penClass <= 21 ? 1 : 0) << penClass;
    }
}

}  // namespace
