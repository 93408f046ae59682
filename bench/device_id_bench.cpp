// Reading a device id and decoding its pens, as every supplies and printhead query does.
#include <benchmark/benchmark.h>

#include <string>

#include "devaccess/bit_set.h"
#include "devaccess/device_id.h"
#include "devaccess/device_status.h"
#include "devaccess/feature_info.h"

namespace {

// Two printheads and four supplies, a smart configuration and pen states, amid the usual fields.
const std::string kDeviceId =
    "MFG:Maker;MDL:Inkjet 5000 series;CMD:PCL,DYN,VRY,PJL;CLS:PRINTER;DES:Inkjet 5000;"
    "SN:CN12345678;S:0300000000000000006830000648600005A4573B53744740053" "45C0B20F4609A00C;"
    "Z:0102,05800001400010C12348000004000008400000,0E000800040010000C0040,0F11;BT:;";

void DecodePens(benchmark::State& state) {
    for (auto _ : state) {
        const CDeviceId id(kDeviceId);
        ADeviceStatus* status = ParseDeviceStatus(id.GetStatus().c_str());
        const std::string features = id.GetFeatures();
        ADeviceFeatureInfo* info = ParseFeatureInfo(features.c_str());
        std::string entry;
        FindFeatureEntry(entry, features.c_str(), 14);
        const CBitSet states(entry.c_str(), static_cast<unsigned>(entry.size()), CBitSet::HEX);
        int sum = 0;
        for (int i = 0; i < status->GetPenCount(); ++i) {
            const ADevicePenInfo* pen = status->GetPen(static_cast<unsigned>(i));
            sum += pen->GetColorMask() + pen->GetLevel() + pen->GetCondition() + pen->GetHealth();
            if (info->GetSmartPrintConfig() != nullptr) {
                if (const ADeviceSmartPenInfo* smart =
                        info->GetSmartPrintConfig()->GetPen(static_cast<unsigned>(i))) {
                    sum += smart->GetFlag23();
                }
            }
            sum += static_cast<int>(states.GetRange(static_cast<unsigned>(i) * 16, 8));
        }
        benchmark::DoNotOptimize(sum);
        DestroyFeatureInfo(info);
        DestroyDeviceStatus(status);
    }
}
BENCHMARK(DecodePens);

}  // namespace
