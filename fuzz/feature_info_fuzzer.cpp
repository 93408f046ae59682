// The "Z" feature decoder over any text: the entry walk, the smart records and entry 14.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devaccess/bit_set.h"
#include "devaccess/feature_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string entry;
    for (int id : {5, 14, 0, 255}) FindFeatureEntry(entry, text.c_str(), id);
    ADeviceFeatureInfo* info = ParseFeatureInfo(text.c_str());
    long sum = 0;
    if (const ADeviceSmartPrintConfig* smart = info->GetSmartPrintConfig()) {
        // The last pass asks for the pen just past the count, and the null test covers an index
        // that has none.
        for (int i = 0; i <= smart->GetPenCount(); ++i) {
            if (const ADeviceSmartPenInfo* pen = smart->GetPen(static_cast<unsigned>(i))) {
                sum += pen->GetBits4To19() + pen->GetFlag23() + pen->GetFlag3();
            }
        }
    }
    DestroyFeatureInfo(info);
    // The string last served the lookup of id 255, so entry 14 is fetched again before its digits
    // are decoded.
    FindFeatureEntry(entry, text.c_str(), 14);
    const CBitSet bits(entry.c_str(), static_cast<unsigned>(entry.size()), CBitSet::HEX);
    // Bits 16 to 23 are asked for whatever the entry's length, so short and empty entries reach
    // the range read too.
    sum += bits.GetRange(16, 8);
    return sum == -1 ? 1 : 0;
}
