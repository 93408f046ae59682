// Loading the plug-in, creating its page through the host's sheet and laying the page out.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "machine/machine.h"
#include "plugin/workbay_plugin.h"
#include "win/kernel32/module.h"
#include "win/comctl32/property_sheet.h"
#include "../tests/plugin/fake_host.h"

namespace {

void BM_LoadLibraryAndCreatePage(benchmark::State& state) {
    machine::install(std::make_unique<machine::Machine>());
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    FakeHost host;
    host.set("InformationPage", "Groupboxes", "1");
    host.set("InformationPage", "NumOfGroupboxes", "3");
    host.set("InformationPage.Groupboxes.0", "SupportedFeatures", "CLEAN|ALIGN|CONFIG");
    host.set("InformationPage.Groupboxes.1", "SupportedFeatures", "PQDIAG|COLORCAL");
    host.set("InformationPage.Groupboxes.2", "SupportedFeatures", "DPOF|POWERSTATUS|LINEFEEDCAL");
    for (auto _ : state) {
        HMODULE plugin = LoadLibraryA((folder / "kavplugin.dll").c_str());
        auto initialize =
            reinterpret_cast<InitializePluginProc>(GetProcAddress(plugin, "InitializeKAVPlugin"));
        auto terminate =
            reinterpret_cast<TerminatePluginProc>(GetProcAddress(plugin, "TerminateKAVPlugin"));
        AWorkbayPlugin* object = initialize(&host, "Information");
        {
            win::PropertySheet sheet(nullptr, "Printer");
            sheet.add_page(object->CreatePage());
            benchmark::DoNotOptimize(sheet.open_page(0));
        }
        terminate(object);
        FreeLibrary(plugin);
    }
}
BENCHMARK(BM_LoadLibraryAndCreatePage)->Unit(benchmark::kMicrosecond);

}  // namespace
