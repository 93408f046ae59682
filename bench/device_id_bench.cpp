// Reading a device id and decoding its pens, as every supplies and printhead query does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devaccess/bit_set.h"
#include "devaccess/device_id.h"
#include "devaccess/device_status.h"
#include "devaccess/feature_info.h"
#include "devaccess/device_id_corpus.h"
#include "machine/machine.h"
#include "machine/system.h"

namespace {

// Two printheads and four supplies, a smart configuration and pen states, amid the usual fields.
const std::string kDeviceId =
    "MFG:Maker;MDL:Inkjet 5000 series;CMD:PCL,DYN,VRY,PJL;CLS:PRINTER;DES:Inkjet 5000;"
    "SN:CN12345678;S:0300000000000000006830000648600005A4573B53744740053" "45C0B20F4609A00C;"
    "Z:0102,05800001400010C12348000004000008400000,0E000800040010000C0040,0F11;BT:;";

// Parsing, lookup and teardown all sit inside the timed loop, so an iteration costs one whole
// query from raw text; summing the decoded fields into one value gives the optimizer a result it
// must keep.
void DecodePens(benchmark::State& state) {
    for (auto _ : state) {
        const CDeviceId id(kDeviceId);
        ADeviceStatus* status = ParseDeviceStatus(id.GetStatus().c_str());
        // Held in a named string because both the feature parser and the entry lookup below read
        // it through c_str().
        const std::string features = id.GetFeatures();
        ADeviceFeatureInfo* info = ParseFeatureInfo(features.c_str());
        std::string entry;
        FindFeatureEntry(entry, features.c_str(), 14);
        const CBitSet states(entry.c_str(), static_cast<unsigned>(entry.size()), CBitSet::HEX);
        int sum = 0;
        for (int i = 0; i < status->GetPenCount(); ++i) {
            const ADevicePenInfo* pen = status->GetPen(static_cast<unsigned>(i));
            sum += pen->GetColorMask() + pen->GetLevel() + pen->GetCondition() + pen->GetHealth();
            // The smart configuration and its entry for a given pen can each be null, so both are
            // tested before the flag is read.
            if (info->GetSmartPrintConfig() != nullptr) {
                if (const ADeviceSmartPenInfo* smart =
                        info->GetSmartPrintConfig()->GetPen(static_cast<unsigned>(i))) {
                    sum += smart->GetFlag23();
                }
            }
            // Each pen has a 16-bit slot of which 8 bits are read: pen 0 starts at bit 0, pen 1 at
            // bit 16, pen 3 at bit 48.
            sum += static_cast<int>(states.GetRange(static_cast<unsigned>(i) * 16, 8));
        }
        benchmark::DoNotOptimize(sum);
        // Both parsed objects are released in every iteration, or memory would grow with the
        // iteration count.
        DestroyFeatureInfo(info);
        DestroyDeviceStatus(status);
    }
}
BENCHMARK(DecodePens);

// Every device id of Debian's printer databases, read once.
const std::vector<std::string>& corpus() {
    // Built on the first call and then shared by every run; use_code_page makes that call before
    // timing starts.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all;
        for (int i = 0; i < pt_test::kCorpusCount; ++i) {
            auto some = pt_test::Collect(pt_test::CorpusAt(i));
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return ids;
}

void use_code_page(benchmark::State& state) {
    machine::install(std::make_unique<machine::Machine>());
    machine::current().part<machine::System>().set_code_page(static_cast<unsigned>(state.range(0)));
    // SkipWithError does not leave the caller; it makes the caller's timed loop run zero times.
    if (corpus().empty()) state.SkipWithError("no corpus: install foomatic-db and libgutenprint-common");
}

void report_per_id(benchmark::State& state) {
    // Inverting the rate gives seconds per id: 1,000 passes over 500 ids in 0.1 s is 5,000,000 ids
    // per second, hence 2e-7 s, or 200 ns.
    state.counters["ns per id"] = benchmark::Counter(
        static_cast<double>(state.iterations() * corpus().size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["code page"] = static_cast<double>(state.range(0));
}

// The lookups of every query: manufacturer, model, command set and a key the id lacks, on
// device ids read before.
void LookupOverCorpus(benchmark::State& state) {
    use_code_page(state);
    // Built outside the timed loop, and after the code page is set, so only lookups are measured.
    std::vector<CDeviceId> ids;
    for (const std::string& text : corpus()) ids.emplace_back(text);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const CDeviceId& id : ids) {
            found += id.GetManufacturer().size() + id.GetModel().size() + id.GetCommandSet().size() +
                     id.GetValue("ZZZ", ':', ';').size();
        }
        benchmark::DoNotOptimize(found);
    }
    report_per_id(state);
}
BENCHMARK(LookupOverCorpus)->Arg(1252)->Arg(932)->Unit(benchmark::kMicrosecond);

// The reference: one memchr pass over the same bytes, counting the field terminators.
void MemchrPassOverCorpus(benchmark::State& state) {
    use_code_page(state);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& text : corpus()) {
            const char* at = text.data();
            const char* end = at + text.size();
            // After a final ';' the pointer equals the end and the length is 0, so memchr returns
            // null: "A;B;" hits at 1 and 3, then stops with 2 found.
            while ((at = static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(end - at))))) {
                ++found;
                ++at;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    report_per_id(state);
}
// A byte search does not depend on the code page, so one is enough; the argument must stay because
// the setup and the report read range(0).
BENCHMARK(MemchrPassOverCorpus)->Arg(1252)->Unit(benchmark::kMicrosecond);

}  // namespace
