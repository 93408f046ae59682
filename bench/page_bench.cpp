// Loading the plug-in, creating its page through the host's sheet and laying the page out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "machine/machine.h"
#include "plugin/workbay_plugin.h"
#include "win/module.h"
#include "win/property_sheet.h"
#include "../tests/plugin/fake_host.h"

namespace {

// A host that has the services the page reads: three groups of features.
FakeHost& page_host() {
    static FakeHost host;
    static const bool configured = [] {
        host.set("InformationPage", "Groupboxes", "1");
        host.set("InformationPage", "NumOfGroupboxes", "3");
        host.set("InformationPage.Groupboxes.0", "SupportedFeatures", "CLEAN|ALIGN|CONFIG");
        host.set("InformationPage.Groupboxes.1", "SupportedFeatures", "PQDIAG|COLORCAL");
        host.set("InformationPage.Groupboxes.2", "SupportedFeatures", "DPOF|POWERSTATUS|LINEFEEDCAL");
        return true;
    }();
    (void)configured;
    return host;
}

// Loads the plug-in, makes its page in a sheet, and unloads it again.
void load_page_and_unload() {
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    HMODULE plugin = LoadLibraryA((folder / "kavplugin.dll").c_str());
    auto initialize =
        reinterpret_cast<InitializePluginProc>(GetProcAddress(plugin, "InitializeKAVPlugin"));
    auto terminate =
        reinterpret_cast<TerminatePluginProc>(GetProcAddress(plugin, "TerminateKAVPlugin"));
    AWorkbayPlugin* object = initialize(&page_host(), "Information");
    {
        win::PropertySheet sheet(nullptr, "Printer");
        sheet.add_page(object->CreatePage());
        benchmark::DoNotOptimize(sheet.open_page(0));
    }
    terminate(object);
    FreeLibrary(plugin);
}

void BM_LoadLibraryAndCreatePage(benchmark::State& state) {
    machine::install(std::make_unique<machine::Machine>());
    for (auto _ : state) load_page_and_unload();
}
BENCHMARK(BM_LoadLibraryAndCreatePage)->Unit(benchmark::kMicrosecond);

double resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024;
}

// Memory over many load and unload cycles: the resident size after the first cycle beside the
// growth over the next 2,000 (the goal: under 5 MB).
void BM_MemoryOverLoadCycles(benchmark::State& state) {
    machine::install(std::make_unique<machine::Machine>());
    for (auto _ : state) {
        load_page_and_unload();
        const double after_one = resident_kb();
        for (int i = 0; i < 2000; ++i) load_page_and_unload();
        state.counters["KB after 1 cycle"] = after_one;
        state.counters["KB grown in 2000 more"] = resident_kb() - after_one;
    }
}
BENCHMARK(BM_MemoryOverLoadCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
