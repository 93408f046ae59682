/*
 * Model, serial number, supply, printhead and Bluetooth reads each fetch the device id anew and
 * parse one or two of its fields, while versions, codes and settings come from numbered counters,
 * asked for over the same port or taken from stored printer data. The supply list joins both: the
 * status field gives the pens, the feature field refines their state and the counters identify
 * them. Commands pass straight to the language writer. Port reads, language counters and the
 * writer share one port object, so it is created first and destroyed last.
 */
#include "devaccess/device_deviceid.h"

#include <memory>

#include "devaccess/bit_set.h"
#include "devaccess/device_counter.h"
#include "devaccess/device_id.h"
#include "devaccess/device_lang.h"
#include "devaccess/device_port.h"
#include "devaccess/device_status.h"
#include "devaccess/feature_info.h"
#include "devaccess/format_bounded.h"
#include "devaccess/spooler_helpers.h"
#include "kvolink.h"
#include "win/kernel32/text.h"

namespace {

// The printer may take its time to publish a counter.
constexpr unsigned kCounterTimeoutMs = 3000;

constexpr WORD kCounterDateCode = 1;
constexpr WORD kCounterSettingA = 2;
constexpr WORD kCounterValueB = 12;
constexpr WORD kCounterValueA = 140;
constexpr WORD kCounterFirmwareVersion = 207;
constexpr WORD kCounterProductNumber = 249;

constexpr int kFeatureEntryPenStates = 14;
constexpr int kPenClassPaired = 23;

// Wanted parts of a supply record (the flags of GetPenSupplies).
constexpr int kWantStatus = 0x01;
constexpr int kWantColorMask = 0x02;
constexpr int kWantLevel = 0x04;
// Either of the two bits is enough to have the identity counters read, because the caller's flags
// are tested for any overlap with this mask.
constexpr int kWantIdentity = 0x08 | 0x20;

using DeviceIdPtr = std::unique_ptr<ADeviceId, decltype(&DestroyDeviceId)>;
using StatusPtr = std::unique_ptr<ADeviceStatus, decltype(&DestroyDeviceStatus)>;
using FeatureInfoPtr = std::unique_ptr<ADeviceFeatureInfo, decltype(&DestroyFeatureInfo)>;

// The returned pointer owns the id and releases it through DestroyDeviceId; it is null when the
// port gives no text, so callers test it before use.
DeviceIdPtr ReadId(ADevicePort* port) { return {ReadDeviceId(port), DestroyDeviceId}; }

// The status a pen's entry in feature entry 14 gives: one group of four digits per pen, in pen
// order from the entry's start; the low byte of the group counts.
int PenStateFromFeatures(const std::string& features, int penCount, int pen) {
    if (features.empty()) return 0;
    std::string entry;
    FindFeatureEntry(entry, features.c_str(), kFeatureEntryPenStates);
    const CBitSet bits(entry.c_str(), static_cast<unsigned>(entry.size()), CBitSet::HEX);
    // Each pen needs 16 bits, so four pens need 16 hex digits; a shorter entry cannot be matched
    // to pens and counts as state 0.
    if (bits.GetSize() < 16u * static_cast<unsigned>(penCount)) return 0;
    // Bit positions run opposite to pen order: with four pens, pen 0 starts at bit 48 and pen 3 at
    // bit 0. Eight bits are taken from there, so a group of 0010 gives 16 and state 1, while 0030
    // gives 48 and state 10.
    switch (bits.GetRange(static_cast<unsigned>(penCount - pen - 1) * 16, 8)) {
        case 4:
        case 16:
        case 64: return 1;
        case 8:
        case 12:
        case 32:
        case 48: return 10;
        default: return 0;
    }
}

// The checks run in order of precedence: pen type 0 settles the status first, then health 1 to 3,
// and only then does the condition count. A pen with health 2 and condition 7 therefore gives 4,
// not 3.
int SupplyStatus(const ADevicePenInfo& pen, const ADeviceSmartPenInfo* smart,
                 const std::string& features, int penCount, int index) {
    if (pen.GetPenType() == 0) return 8;
    switch (pen.GetHealth()) {
        case 1: return 5;
        case 2: return 4;
        case 3: return 7;
        default: break;
    }
    int status;
    switch (pen.GetCondition()) {
        case 0:
        case 1:
        case 2:
        case 4: status = 0; break;
        // Condition 3 is the one case the status field leaves open; the feature entry decides
        // between 0, 1 and 10, and `index` must count printheads too because the entry has a group
        // for every pen.
        case 3: status = PenStateFromFeatures(features, penCount, index); break;
        case 5: status = 1; break;
        case 6: status = 2; break;
        case 7: status = 3; break;
        case 8: status = 9; break;
        default: status = 8; break;
    }
    // Applied last so that it replaces whatever the condition gave; the early returns above are
    // not affected by it.
    if (smart != nullptr && smart->GetFlag23()) status = 5;
    return status;
}

// The counters that identify a pen of the paired class, by pen type: the first gives value1,
// the second counterValue.
struct CounterPair {
    int penType;
    WORD first, second;
};
// A pen type missing from this table gets no counters and keeps zeros for both values. Type 4, for
// example, reads 312 into value1 and 318 into counterValue.
constexpr CounterPair kPairedPenCounters[] = {
    {1, 309, 315}, {4, 312, 318}, {5, 314, 320}, {6, 310, 316}, {7, 311, 317}, {8, 313, 319},
};

// The counter holding the identity of pen `index` of `penCount` (at most 3), and the second
// counter of a class-B pen that follows it.
WORD IdentityCounter(int penCount, int index) {
    // Rows go by pen count and columns by pen index, so with three pens index 1 uses counter 303.
    // The zeros pad combinations that cannot occur while index is below penCount; a penCount
    // outside 1 to 3 would index past the table.
    static constexpr WORD kByCount[3][3] = {{28, 0, 0}, {29, 28, 0}, {29, 303, 28}};
    return kByCount[penCount - 1][index];
}
WORD SecondIdentityCounter(WORD first) {
    switch (first) {
        case 28: return 301;
        case 29: return 302;
        // Among the counters IdentityCounter gives for a valid index, only 303 gets here, and its
        // partner is 304.
        default: return 304;
    }
}

// The fixed width of eight digits keeps leading zeros, so 0x1A2B becomes 00001A2B and two results
// can be joined without losing the boundary between them.
std::string FormatHex32(std::uint32_t value) {
    char text[256] = {};
    FormatBounded(text, sizeof text, "%08X", value);
    return text;
}

// The halves of the Bluetooth code byte: only the digits the printer's codes use count.
int CodeHighHalf(char c) {
    switch (c) {
        case '8': return 0x8;
        case '3': return 0x3;
        case 'B':
        case 'b': return 0xB;
        default: return 0;
    }
}
int CodeLowHalf(char c) {
    switch (c) {
        case '2': return 0x2;
        case 'F':
        case 'f': return 0xF;
        default: return 0;
    }
}

}  // namespace

// Works in place from the front, then from the back. With 03876501 the first group turns the text
// into C876501, and the last group then makes it C8765A1 before the spare digit is dropped. Five
// characters are needed so that the last group does not reach into the letter already written at
// the front.
std::string ProductNumberFromCounter(const std::string& text) {
    std::string number = text;
    const int first = win::parse_decimal(std::string_view(number).substr(0, 2));
    number[0] = static_cast<char>(first + 64);
    number.erase(1, 1);
    const int last = win::parse_decimal(std::string_view(number).substr(number.size() - 2));
    number[number.size() - 2] = static_cast<char>(last + 64);
    number.pop_back();
    return number;
}

// Members are initialised in their declaration order, not in the order listed here, so port_ has
// to stay declared ahead of counter_ and lang_, which are both built from it. Either of them may
// end up null, and the methods test for that on each use.
CDeviceDeviceId::CDeviceDeviceId(const char* printerName, int portType, bool useRegistryCounters,
                                 HANDLE cancelEvent)
    : printerName_(printerName != nullptr ? printerName : ""),
      port_(CreateDevicePort(printerName, portType)),
      counter_(useRegistryCounters ? CreateRegCounter(printerName) : CreateLangCounter(port_)),
      lang_(CreateDeviceLang(port_)),
      cancelEvent_(cancelEvent) {}

// The port goes last because the language counter keeps a pointer to it without owning it.
CDeviceDeviceId::~CDeviceDeviceId() {
    DestroyDeviceLang(lang_);
    DestroyDeviceCounter(counter_);
    DestroyDevicePort(port_);
}

bool CDeviceDeviceId::GetModelName(std::string& text) {
    const DeviceIdPtr id = ReadId(port_);
    if (id == nullptr) return false;
    text = id->GetModel();
    return true;
}

bool CDeviceDeviceId::GetSerialNumber(std::string& text) {
    const DeviceIdPtr id = ReadId(port_);
    if (id == nullptr) return false;
    text = id->GetSerialNumber();
    return true;
}

// The length must exceed minLength, so a minimum of 4 demands at least five characters. The value
// is read into a local string first, which leaves the caller's text as it was when the counter
// fails or answers too briefly.
bool CDeviceDeviceId::ReadCounterText(WORD id, std::size_t minLength, std::string& text) {
    if (counter_ == nullptr) return false;
    std::string value;
    if (!counter_->GetString(id, value, kCounterTimeoutMs) || value.size() <= minLength) return false;
    text = std::move(value);
    return true;
}

bool CDeviceDeviceId::GetProductNumber(std::string& text) {
    std::string value;
    // The minimum of 4 guarantees the five characters that ProductNumberFromCounter relies on.
    if (!ReadCounterText(kCounterProductNumber, 4, value)) return false;
    text = ProductNumberFromCounter(value);
    return true;
}

bool CDeviceDeviceId::GetValueA(int& value) {
    // The number starts at the fifth character, so there must be one.
    std::string text;
    if (!ReadCounterText(kCounterValueA, 4, text)) return false;
    value = win::parse_decimal(std::string_view(text).substr(4));
    return true;
}

// A false result leaves `value` as the caller set it, since GetInt writes only on success.
bool CDeviceDeviceId::GetValueB(int& value) {
    return counter_ != nullptr && counter_->GetInt(kCounterValueB, &value, kCounterTimeoutMs);
}

bool CDeviceDeviceId::GetSettingA(int& value) {
    return counter_ != nullptr && counter_->GetInt(kCounterSettingA, &value, kCounterTimeoutMs);
}

int CDeviceDeviceId::GetValueE(int& /*value*/) {
    // This route has no such value; say so rather than report a read.
    return static_cast<int>(KVO_E_NOENTRY);
}

bool CDeviceDeviceId::GetFirmwareVersion(std::string& text) {
    return ReadCounterText(kCounterFirmwareVersion, 1, text);
}

bool CDeviceDeviceId::GetDateCode(std::string& text) { return ReadCounterText(kCounterDateCode, 1, text); }

bool CDeviceDeviceId::GetPrintheads(std::vector<CPrintHead>* list) {
    if (list == nullptr) return false;
    // Cleared before the first read, so a failure hands back an empty list rather than old
    // entries. A true result can also come with an empty list, when no pen is a printhead.
    list->clear();
    const DeviceIdPtr id = ReadId(port_);
    if (id == nullptr) return false;
    const StatusPtr status(ParseDeviceStatus(id->GetStatus().c_str()), DestroyDeviceStatus);
    if (status == nullptr) return false;
    for (int i = 0; i < status->GetPenCount(); ++i) {
        const ADevicePenInfo* pen = status->GetPen(static_cast<unsigned>(i));
        if (pen == nullptr || !pen->IsPrinthead()) continue;
        const int type = pen->GetPenType();
        // Types 0 and 63 get state 4 whatever the pen's own health says; any other type reports
        // GetHealth2.
        const int state = type == 0 || type == 63 ? 4 : pen->GetHealth2();
        list->emplace_back(state, pen->GetColorMask());
    }
    return true;
}

bool CDeviceDeviceId::GetPenSupplies(std::vector<CPenSupply>* list, int flags) {
    // With no parts asked for, the call fails before the list is cleared, so its old content
    // stays.
    if (list == nullptr || flags == 0) return false;
    list->clear();
    const DeviceIdPtr id = ReadId(port_);
    if (id == nullptr) return false;
    const StatusPtr status(ParseDeviceStatus(id->GetStatus().c_str()), DestroyDeviceStatus);
    if (status == nullptr) return false;

    const std::string features = id->GetFeatures();
    const FeatureInfoPtr featureInfo(ParseFeatureInfo(features.c_str()), DestroyFeatureInfo);
    const ADeviceSmartPrintConfig* smart =
        featureInfo != nullptr ? featureInfo->GetSmartPrintConfig() : nullptr;
    const int penCount = status->GetPenCount();

    for (int i = 0; i < penCount; ++i) {
        const ADevicePenInfo* pen = status->GetPen(static_cast<unsigned>(i));
        // Skipped pens leave no gap in the list, so an entry's position there is not its pen
        // index. The index i must still be used for the smart records, the feature groups and the
        // counter choice.
        if (pen == nullptr || !pen->IsSupply()) continue;
        // The smart records count every pen, printheads included.
        const ADeviceSmartPenInfo* smartPen = smart != nullptr ? smart->GetPen(static_cast<unsigned>(i)) : nullptr;

        const BYTE flag1 = smartPen != nullptr && smartPen->GetFlag22() ? 1 : 0;
        const BYTE flag2 = pen->GetFlag8() ? 1 : 0;
        BYTE flag3 = 0;
        BYTE flag4 = 0;
        // Both flags stay 0 for class-A pens and when there is no smart record. Since flag3 is the
        // inverse of GetFlag3, a missing record must not be treated as a false answer, which would
        // set it.
        if (!pen->IsPenClassA() && smartPen != nullptr) {
            flag3 = smartPen->GetFlag3() ? 0 : 1;
            flag4 = smartPen->GetFlag2() ? 1 : 0;
        }

        // An unrequested status is reported as 8, which also keeps the level below from being
        // raised to its minimum.
        const int supplyStatus =
            (flags & kWantStatus) != 0 ? SupplyStatus(*pen, smartPen, features, penCount, i) : 8;
        const int colorMask = (flags & kWantColorMask) != 0 ? pen->GetColorMask() : 0;
        int level = (flags & kWantLevel) != 0 ? pen->GetLevel() : 0;
        // A supply that still prints never shows an empty gauge.
        if ((supplyStatus == 0 || supplyStatus == 1 || supplyStatus == 10) && level < 5) level = 5;

        std::string penId;
        int value1 = 0;
        int counterValue = 0;
        // Each counter read may wait up to three seconds, so the identities are by far the slowest
        // part and are read only on request.
        if (counter_ != nullptr && (flags & kWantIdentity) != 0) {
            if (pen->GetPenClass() == kPenClassPaired) {
                for (const CounterPair& pair : kPairedPenCounters) {
                    if (pair.penType != pen->GetPenType()) continue;
                    // The results need no check: on failure GetInt leaves its target alone, and
                    // the zeros set above remain.
                    counter_->GetInt(pair.first, &value1, kCounterTimeoutMs);
                    counter_->GetInt(pair.second, &counterValue, kCounterTimeoutMs);
                    break;
                }
            } else if (penCount <= 3) {
                const WORD firstCounter = IdentityCounter(penCount, i);
                int first = 0;
                if (counter_->GetInt(firstCounter, &first, kCounterTimeoutMs)) {
                    // Identities are 32-bit patterns, shifted as such.
                    const auto low = static_cast<std::uint32_t>(first);
                    if (pen->IsPenClassB()) {
                        int second = 0;
                        if (counter_->GetInt(SecondIdentityCounter(firstCounter), &second,
                                             kCounterTimeoutMs)) {
                            const auto high = static_cast<std::uint32_t>(second);
                            // The two counters form one number in which the second starts at bit
                            // 29: its low three bits fill the top of the lower word and the rest
                            // goes to the upper word. With first 0x01234567 and second 13, the
                            // upper word is 1 and the lower 0xA1234567, giving 00000001A1234567.
                            // Unsigned types keep both shifts free of sign bits.
                            penId = FormatHex32(high >> 3) + FormatHex32(low | (high << 29));
                        }
                    } else {
                        penId = FormatHex32(low);
                    }
                }
            }
        }
        // Arguments are matched by position alone: counterValue precedes the id and value1 follows
        // the flags. Both are int, so swapping them would still compile.
        list->emplace_back(supplyStatus, colorMask, level, counterValue, penId, "", "", "", flag1,
                           flag2, flag3, flag4, value1, 0, 0, 0, 0, 20, 0, 0);
    }
    return true;
}

// Address and name are appended to, so `info` is expected to arrive with both empty. The address
// is filled before the rest is checked, so it may be set even when the result is false.
bool CDeviceDeviceId::GetBluetoothInfo(BluetoothInfo& info) {
    std::string value;
    {
        const DeviceIdPtr id = ReadId(port_);
        if (id == nullptr) return false;
        value = id->GetBluetooth();
    }
    // Twelve address digits and a separator come first; anything shorter is no Bluetooth value.
    constexpr std::size_t kAddressDigits = 12;
    if (value.size() <= kAddressDigits) return false;
    for (std::size_t pair = 0; pair < kAddressDigits; pair += 2) {
        if (pair != 0) info.address += ':';
        info.address.append(value, pair, 2);
    }
    // The length check above makes this start valid even for exactly thirteen characters, where
    // the rest is empty and the missing comma ends the read.
    const std::string rest = value.substr(kAddressDigits + 1);
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos || comma == 0) return false;
    // Two hex digits make one character of the name, so 4142 becomes AB; an odd digit left before
    // the comma is ignored.
    for (std::size_t pos = 0; pos + 1 < comma; pos += 2) {
        info.name += static_cast<char>((HexDigitValue(rest[pos]) << 4) | HexDigitValue(rest[pos + 1]));
    }
    // The code byte comes from the seventh and eighth characters after the comma.
    const auto codeChar = [&](std::size_t n) {
        const std::size_t pos = comma + 1 + n;
        return pos < rest.size() ? rest[pos] : '\0';
    };
    // The characters 3 and F give 0x3F. A position past the end yields a null character, which
    // counts as 0, so a short tail still produces a code.
    const int code = (CodeHighHalf(codeChar(6)) << 4) | CodeLowHalf(codeChar(7));
    SetBluetoothFlags(info, code);
    return true;
}

// The commands go out in the printer's language; without a writer there is none to speak.
bool CDeviceDeviceId::SetSettingA(int value) { return lang_ != nullptr && lang_->SetSettingA(value); }
bool CDeviceDeviceId::PrintAlignmentPage() { return lang_ != nullptr && lang_->PrintAlignmentPage(); }
bool CDeviceDeviceId::RequestService1100() { return lang_ != nullptr && lang_->RequestService1100(); }
bool CDeviceDeviceId::RequestService1152() { return lang_ != nullptr && lang_->RequestService1152(); }
bool CDeviceDeviceId::SetValueD() { return lang_ != nullptr && lang_->SetValueD(); }
bool CDeviceDeviceId::SendAlignmentValues(const int* values, int count, int pattern) {
    return lang_ != nullptr && lang_->SendAlignmentValues(values, count, pattern);
}
bool CDeviceDeviceId::Clean(int levelCode) { return lang_ != nullptr && lang_->Clean(levelCode); }
bool CDeviceDeviceId::PrintConfigurationPage() { return lang_ != nullptr && lang_->PrintConfigurationPage(); }
bool CDeviceDeviceId::PrintColorCalibrationPage() {
    return lang_ != nullptr && lang_->PrintColorCalibrationPage();
}
bool CDeviceDeviceId::SetColorCalibration(int value) {
    return lang_ != nullptr && lang_->SetColorCalibration(value);
}
// No length travels with the array, so caller and writer must agree on its size.
bool CDeviceDeviceId::SetValueTable(const int* values) { return lang_ != nullptr && lang_->SetValueTable(values); }
bool CDeviceDeviceId::SetSettingB(int value) { return lang_ != nullptr && lang_->SetSettingB(value); }
bool CDeviceDeviceId::PrintValidationPage() { return lang_ != nullptr && lang_->PrintValidationPage(); }
bool CDeviceDeviceId::RequestService259() { return lang_ != nullptr && lang_->RequestService259(); }
bool CDeviceDeviceId::RequestService4() { return lang_ != nullptr && lang_->RequestService4(); }
bool CDeviceDeviceId::SetSettingC(int value) { return lang_ != nullptr && lang_->SetSettingC(value); }
bool CDeviceDeviceId::PrintWirelessTestPage() { return lang_ != nullptr && lang_->PrintWirelessTestPage(); }
bool CDeviceDeviceId::RequestService262() { return lang_ != nullptr && lang_->RequestService262(); }
bool CDeviceDeviceId::RequestService263() { return lang_ != nullptr && lang_->RequestService263(); }
bool CDeviceDeviceId::ClearSettingD() { return lang_ != nullptr && lang_->ClearSettingD(); }
bool CDeviceDeviceId::SetSettingE(int value) { return lang_ != nullptr && lang_->SetSettingE(value); }
bool CDeviceDeviceId::RequestService1408() { return lang_ != nullptr && lang_->RequestService1408(); }
bool CDeviceDeviceId::SetBluetoothName(const char* text, int code) {
    return lang_ != nullptr && lang_->SetBluetoothName(text, code);
}
bool CDeviceDeviceId::SendBluetoothCommand() { return lang_ != nullptr && lang_->SendBluetoothCommand(); }
bool CDeviceDeviceId::SetBluetoothText(const char* text) {
    return lang_ != nullptr && lang_->SetBluetoothText(text);
}
bool CDeviceDeviceId::SetSettingF(int value) { return lang_ != nullptr && lang_->SetSettingF(value); }
bool CDeviceDeviceId::SetSettingG(int value) { return lang_ != nullptr && lang_->SetSettingG(value); }
bool CDeviceDeviceId::SetSettingH(int value) { return lang_ != nullptr && lang_->SetSettingH(value); }
bool CDeviceDeviceId::RequestLangService() { return lang_ != nullptr && lang_->RequestLangService(); }
// False also covers a printer without a language writer, so it does not prove that PCL is spoken.
bool CDeviceDeviceId::IsVRYLanguage() { return lang_ != nullptr && lang_->IsVRYLanguage(); }
