// The "S" status decoder over any text, every getter of every pen read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devaccess/device_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The copy gives the parser the terminating NUL that the raw input lacks; a zero byte inside
    // the input ends the text early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ADeviceStatus* status = ParseDeviceStatus(text.c_str());
    if (status == nullptr) return 0;
    long sum = status->GetVersion() + status->GetStatusByte();
    if (const ADeviceFeatureState* state = status->GetFeatureState()) {
        sum += state->GetFeature1() + state->GetFeature12() + state->GetFeature13() +
               state->GetFeature16();
    }
    // Runs one index past the count on purpose: with two pens it asks for 0, 1 and 2, so the
    // out-of-range lookup is exercised too.
    for (int i = 0; i <= status->GetPenCount(); ++i) {
        const ADevicePenInfo* pen = status->GetPen(static_cast<unsigned>(i));
        if (pen == nullptr) continue;
        sum += pen->IsPrinthead() + pen->IsSupply() + pen->GetPenType() + pen->GetPenClass() +
               pen->GetCondition() + pen->GetHealth() + pen->GetLevel() + pen->GetBits9To10() +
               pen->GetColorMask() + pen->IsPenClassA() + pen->IsPenClassB();
    }
    DestroyDeviceStatus(status);
    // Returning something that depends on the sum keeps the getters' results in use.
    return sum == -1 ? 1 : 0;
}
