/*
 * Splits the feature value into tagged entries and decodes the smart print entry into one object
 * per pen. Both users share WalkFeatureEntries, whose visitor decides when to stop:
 * FindFeatureEntry stops at the first match, while CDeviceFeatureInfo walks to the end. Ownership
 * runs from the feature info to its configuration and on to the pens, so destroying the top object
 * releases them too.
 */
#include "devaccess/feature_info.h"

#include <cstring>
#include <functional>
#include <new>
#include <string_view>

#include "devaccess/bit_set.h"
#include "devaccess/spooler_helpers.h"

namespace {

constexpr unsigned kSmartRecordDigits = 6;
constexpr int kSmartPrintConfigEntry = 5;

// Calls `visit(id, text)` for every entry that has text, in order, until it answers false.
void WalkFeatureEntries(const char* value,
                        const std::function<bool(int, std::string_view)>& visit) {
    if (value == nullptr || strnlen(value, 3) <= 2) return;
    const char* entry = value;
    while (*entry != '\0') {
        // The search for the entry's end starts at its second character, so a leading ',' is the
        // entry's own first character.
        const char* end = entry + 1;
        while (*end != '\0' && *end != ',') ++end;
        // An entry of two characters or fewer has no text and is skipped: in 05,021A only id 2
        // with the text 1A is visited.
        if (end - entry > 2) {
            const int id = static_cast<int>(ParseHex(entry, 2));
            if (!visit(id, std::string_view(entry + 2, static_cast<std::size_t>(end - entry - 2)))) {
                return;
            }
        }
        // Without this test the step below would go beyond the terminating NUL.
        if (*end == '\0') return;
        entry = end + 1;
    }
}

}  // namespace

// The record C00128 sets flags 23 and 22, gives 0x0012 = 18 for bits 4-19 and, from its last digit
// 8, sets flag 3. Bits 20 and 21 are not read; a short record leaves everything false or 0.
CDeviceSmartPenInfo::CDeviceSmartPenInfo(const char* record) {
    if (record == nullptr || strnlen(record, kSmartRecordDigits) < kSmartRecordDigits) return;
    const CBitSet bits(record, kSmartRecordDigits, CBitSet::HEX);
    flag23_ = bits.Test(23);
    flag22_ = bits.Test(22);
    bits4To19_ = static_cast<int>(bits.GetRange(4, 16));
    flag3_ = bits.Test(3);
    flag2_ = bits.Test(2);
    flag1_ = bits.Test(1);
    flag0_ = bits.Test(0);
}

CDeviceSmartPrintConfig::CDeviceSmartPrintConfig(const char* entryText) {
    // The division drops an incomplete last record: 14 characters make two records.
    const std::size_t records = std::strlen(entryText) / kSmartRecordDigits;
    for (std::size_t k = 0; k < records; ++k) {
        if (ADeviceSmartPenInfo* pen = CreateSmartPenInfo(entryText + kSmartRecordDigits * k)) {
            pens_.push_back(pen);
        }
    }
}

CDeviceSmartPrintConfig::~CDeviceSmartPrintConfig() {
    for (ADeviceSmartPenInfo* pen : pens_) DestroySmartPenInfo(pen);
}

ADeviceSmartPenInfo* CDeviceSmartPrintConfig::GetPen(unsigned index) const {
    return index < pens_.size() ? pens_[index] : nullptr;
}

CDeviceFeatureInfo::CDeviceFeatureInfo(const char* value) {
    // When entry 5 occurs more than once the last one counts; the one it replaces is released.
    WalkFeatureEntries(value, [this](int id, std::string_view text) {
        if (id == kSmartPrintConfigEntry) {
            DestroySmartPrintConfig(smartPrintConfig_);
            // The view may end at a comma rather than a NUL, so the text is copied first;
            // otherwise the configuration would count records into the following entries.
            smartPrintConfig_ = CreateSmartPrintConfig(std::string(text).c_str());
        }
        return true;
    });
}

CDeviceFeatureInfo::~CDeviceFeatureInfo() { DestroySmartPrintConfig(smartPrintConfig_); }

void FindFeatureEntry(std::string& text, const char* value, int id) {
    // Cleared before the walk, so `value` must not point into `text`.
    text.clear();
    WalkFeatureEntries(value, [&](int entryId, std::string_view entryText) {
        if (entryId != id) return true;
        text.assign(entryText);
        return false;
    });
}

ADeviceFeatureInfo* ParseFeatureInfo(const char* value) {
    if (value == nullptr) return nullptr;
    return new (std::nothrow) CDeviceFeatureInfo(value);
}

void DestroyFeatureInfo(ADeviceFeatureInfo* info) { delete info; }

ADeviceSmartPrintConfig* CreateSmartPrintConfig(const char* entryText) {
    if (entryText == nullptr) return nullptr;
    return new (std::nothrow) CDeviceSmartPrintConfig(entryText);
}

void DestroySmartPrintConfig(ADeviceSmartPrintConfig* config) { delete config; }

ADeviceSmartPenInfo* CreateSmartPenInfo(const char* record) {
    if (record == nullptr) return nullptr;
    return new (std::nothrow) CDeviceSmartPenInfo(record);
}

void DestroySmartPenInfo(ADeviceSmartPenInfo* pen) { delete pen; }
