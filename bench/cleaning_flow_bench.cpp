// A whole printhead cleaning through its three stages and four dialogs, with the result pages,
// against the simulated printer on the virtual clock: what the flow costs beyond its pauses.
#include <benchmark/benchmark.h>

#include "machine/user.h"
#include "tests/tools/service_fixture.h"
#include "tools/ves.h"

namespace {

const FeatureInfo kClean{5, "CLEAN", 6505, 0};

void CleanThroughAllStages(benchmark::State& state, int reach) {
    tools_test::ServiceMachine m;
    m.Route(reach);
    m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    auto& user = machine::current().part<machine::User>();
    for (auto _ : state) {
        user.add_script("press 8593; press 8593; press 8593; press 2");
        CVes4 service(7102, &m.host, kClean, nullptr);
        benchmark::DoNotOptimize(service.CleanPrintheads());
        state.PauseTiming();
        m.printer->clear_log();
        devtest::DeviceMachine::Clock().clear_sleeps();
        machine::current().part<machine::CallLog>().clear();
        state.ResumeTiming();
    }
}

void BM_CleanPrintheadsThroughTheLibrary(benchmark::State& state) { CleanThroughAllStages(state, 2); }
void BM_CleanPrintheadsByJobs(benchmark::State& state) { CleanThroughAllStages(state, 1); }

BENCHMARK(BM_CleanPrintheadsThroughTheLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanPrintheadsByJobs)->Unit(benchmark::kMillisecond);

}  // namespace
