/*
 * Decodes the status text in one pass into a tree of objects that keeps no pointer to it.
 * ParseDeviceStatus checks the version, the CDeviceStatus constructor takes the field positions
 * from that version's layout row, and two factories pick the decoder class for the feature digits
 * and for the pen records. A decoder handed too few digits leaves fields as they were instead of
 * failing. The status object owns what the factories made, so pointers got from it end with
 * DestroyDeviceStatus.
 */
#include "devaccess/device_status.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "devaccess/bit_set.h"
#include "devaccess/spooler_helpers.h"

// A mask is a set of bits: type 14 has 6, which is 2 | 4, the masks of types 5 and 6 together.
const PenTypeColorMask PenTypeColorMasks[PEN_TYPE_COLOR_MASK_COUNT] = {
    {0, 0},      {1, 8},       {2, 7},        {3, 0x188},     {4, 1},       {5, 2},
    {6, 4},      {7, 0x80},    {8, 0x100},    {9, 4},         {10, 0xC08},  {11, 0x40},
    {12, 0x18F}, {13, 0x180},  {14, 6},       {15, 9},        {16, 0x1800}, {17, 0x800},
    {18, 0x400}, {19, 0x1000}, {33, 0x40000}, {39, 0x2000},   {63, 0},
};

namespace {

// Where each field of the "S" value sits, by layout version.
struct StatusLayout {
    // Positions count characters from the start of the text. Fields follow without gaps: in
    // version 4 the 18 feature digits from 2 end before 20, the status byte takes 20 and 21, the
    // pen count 22, and the pens start at 23.
    unsigned featureStatePos, featureStateCount;
    unsigned statusBytePos;
    unsigned penCountPos;
    unsigned firstPenPos, digitsPerPen;
};
constexpr StatusLayout kLayouts[] = {
    {2, 12, 14, 16, 17, 8},  // version 0
    {2, 12, 14, 16, 17, 8},  // version 1
    {2, 12, 14, 16, 17, 4},  // version 2
    {2, 14, 16, 18, 19, 8},  // version 3
    {2, 18, 20, 22, 23, 8},  // version 4
};
// Index of the last row of kLayouts, which is indexed by version; a higher version would read past
// the table.
constexpr int kHighestVersion = 4;

// The record's digits that are really there, at most `wanted`.
unsigned DigitsPresent(const char* text, unsigned wanted) {
    return static_cast<unsigned>(strnlen(text, wanted));
}

int Digit(const char* digits, unsigned index) { return HexDigitValue(digits[index]); }

}  // namespace

int CDevicePenInfo::GetColorMask() const {
    const int type = GetPenType();
    for (const auto& pair : PenTypeColorMasks) {
        if (pair.penType == type) return pair.colorMask;
    }
    return 0;
}

// GetRange takes the lowest bit and a count. For the record 46084032, bit 30 makes it a supply,
// bits 24-29 give type 6, bits 19-23 class 1, bits 16-18 condition 0, bits 14-15 health 1 and the
// low byte level 50. Bits 8-12 are left to the caller.
void CDevicePenInfo::FillFrom32Bits(const CBitSet& bits) {
    printhead_ = bits.Test(31);
    supply_ = bits.Test(30);
    penType_ = static_cast<int>(bits.GetRange(24, 6));
    penClass_ = static_cast<int>(bits.GetRange(19, 5));
    condition_ = static_cast<int>(bits.GetRange(16, 3));
    health_ = static_cast<int>(bits.GetRange(14, 2));
    flag13_ = bits.Test(13);
    level_ = static_cast<unsigned char>(bits.GetRange(0, 8));
}

CDevicePenInfo00::CDevicePenInfo00(const char* record, unsigned digits) {
    if (record == nullptr || DigitsPresent(record, digits) < 8) return;
    FillFrom32Bits(CBitSet(record, 8, CBitSet::HEX));
}

CDevicePenInfo03::CDevicePenInfo03(const char* record, unsigned digits) {
    if (record == nullptr || DigitsPresent(record, digits) < 8) return;
    const CBitSet bits(record, 8, CBitSet::HEX);
    FillFrom32Bits(bits);
    flag12_ = bits.Test(12);
    flag11_ = bits.Test(11);
    bits9To10_ = static_cast<int>(bits.GetRange(9, 2));
    flag8_ = bits.Test(8);
}

// For the record 64B2 the code is 6, a supply of type 4; bits 9-11 hold 2, which maps to condition
// 6; bits 7-8 give health 1 and the low seven bits level 50. The pen class is not read here and
// stays 0.
CDevicePenInfo02::CDevicePenInfo02(const char* record, unsigned digits) {
    if (record == nullptr || DigitsPresent(record, digits) < 4) return;
    const CBitSet bits(record, 4, CBitSet::HEX);
    // The code says at once whether the pen is a printhead (1-4) or a supply (5-8) and its type.
    const unsigned code = bits.GetRange(12, 4);
    static constexpr int kPenTypeOfCode[] = {0, 1, 4, 5, 6, 1, 4, 5, 6};
    if (code >= 1 && code <= 8) {
        printhead_ = code <= 4;
        supply_ = code >= 5;
        penType_ = kPenTypeOfCode[code];
    }
    // Three bits give 0 to 7, so eight entries cover every index.
    static constexpr int kConditionOfCode[] = {0, 5, 6, 7, 8, 0, 0, 0};
    condition_ = kConditionOfCode[bits.GetRange(9, 3)];
    health_ = static_cast<int>(bits.GetRange(7, 2));
    level_ = static_cast<unsigned char>(bits.GetRange(0, 7));
}

CDeviceFeatureState::CDeviceFeatureState(const char* digits, unsigned count) {
    if (digits == nullptr || DigitsPresent(digits, count) < 12) return;
    for (unsigned i = 0; i < 9; ++i) byteFeatures_[i] = static_cast<unsigned char>(Digit(digits, i));
    feature10_ = Digit(digits, 9);
    feature11_ = static_cast<unsigned char>(Digit(digits, 10));
    feature12_ = Digit(digits, 11);
}

// The base constructor has already put digit 11 into feature 12. With 14 digits that one moves to
// feature 13 and digit 12 replaces it; with 12 or 13 digits the base's reading stands.
CDeviceFeatureState03::CDeviceFeatureState03(const char* digits, unsigned count)
    : CDeviceFeatureState(digits, count) {
    if (digits == nullptr || DigitsPresent(digits, count) < 14) return;
    feature13_ = static_cast<unsigned char>(Digit(digits, 11));
    feature12_ = Digit(digits, 12);
    feature14_ = static_cast<unsigned char>(Digit(digits, 13));
}

CDeviceFeatureState04::CDeviceFeatureState04(const char* digits, unsigned count)
    : CDeviceFeatureState(digits, count) {
    if (digits == nullptr || DigitsPresent(digits, count) < 18) return;
    feature13_ = static_cast<unsigned char>(Digit(digits, 11));
    // Clears digit 11, which the base constructor stored here and which now belongs to feature 13.
    feature12_ = 0;
    feature15_ = Digit(digits, 13);
    feature16_ = Digit(digits, 14);
}

CDeviceStatus::CDeviceStatus(const char* text) {
    const auto length = static_cast<unsigned>(std::strlen(text));
    // A field that starts beyond the end of the text is read as an empty one.
    const auto at = [&](unsigned position) { return text + std::min(position, length); };
    version_ = static_cast<int>(ParseHex(text, 2));
    const StatusLayout& layout = kLayouts[version_];
    featureState_ = CreateFeatureState(version_, at(layout.featureStatePos), layout.featureStateCount);
    statusByte_ = static_cast<int>(ParseHex(at(layout.statusBytePos), 2));
    // One hex digit, so at most 15 records are announced; pens_ may end up with fewer.
    const unsigned penCount = ParseHex(at(layout.penCountPos), 1);
    for (unsigned k = 0; k < penCount; ++k) {
        // In version 2 the second pen starts at 17 + 1 * 4 = 21 and needs a text of at least 25
        // characters.
        const unsigned start = layout.firstPenPos + k * layout.digitsPerPen;
        // A record cut short by the end of the text is left out, and so is every one after it.
        if (start + layout.digitsPerPen > length) break;
        ADevicePenInfo* pen = CreatePenInfo(version_, text + start, layout.digitsPerPen);
        // Stopping here keeps null pointers out of pens_.
        if (pen == nullptr) break;
        pens_.push_back(pen);
    }
}

CDeviceStatus::~CDeviceStatus() {
    DestroyFeatureState(featureState_);
    for (ADevicePenInfo* pen : pens_) DestroyPenInfo(pen);
}

ADevicePenInfo* CDeviceStatus::GetPen(unsigned index) const {
    return index < pens_.size() ? pens_[index] : nullptr;
}

ADeviceStatus* ParseDeviceStatus(const char* text) {
    if (text == nullptr || DigitsPresent(text, 3) <= 2) return nullptr;
    if (ParseHex(text, 2) > kHighestVersion) return nullptr;
    return new (std::nothrow) CDeviceStatus(text);
}

void DestroyDeviceStatus(ADeviceStatus* status) { delete status; }

// Null also when memory runs out. A record that is too short still yields an object, with its
// fields at zero.
ADevicePenInfo* CreatePenInfo(int version, const char* record, unsigned digits) {
    if (record == nullptr) return nullptr;
    switch (version) {
        case 0:
        case 1: return new (std::nothrow) CDevicePenInfo00(record, digits);
        case 2: return new (std::nothrow) CDevicePenInfo02(record, digits);
        case 3:
        case 4: return new (std::nothrow) CDevicePenInfo03(record, digits);
        default: return nullptr;
    }
}

void DestroyPenInfo(ADevicePenInfo* pen) { delete pen; }

ADeviceFeatureState* CreateFeatureState(int version, const char* digits, unsigned count) {
    if (digits == nullptr) return nullptr;
    switch (version) {
        case 0:
        case 1:
        case 2: return new (std::nothrow) CDeviceFeatureState(digits, count);
        case 3: return new (std::nothrow) CDeviceFeatureState03(digits, count);
        case 4: return new (std::nothrow) CDeviceFeatureState04(digits, count);
        default: return nullptr;
    }
}

void DestroyFeatureState(ADeviceFeatureState* state) { delete state; }
