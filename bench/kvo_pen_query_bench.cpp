// A full pen-supply query over the management protocol, as the cartridge services make it before
// each action: the 25 supply masks and every supply's objects, through the stand-in library and
// a simulated printer. The aim is well under 1 ms of CPU for the whole query.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "devaccess/kvo_device.h"
#include "machine/call_log.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "simulated_printer.h"

namespace {

void InstallPrinter() {
    machine::install(std::make_unique<machine::Machine>());
    auto& printers = machine::current().part<machine::Printers>();
    printers.add_monitor({"USB Monitor", "usbmon.dll"});
    printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
    machine::PrinterDescription queue;
    queue.name = "Office";
    queue.port = "USB001";
    queue.driver = "Torvane Inkjet 5100";
    printers.add_printer(queue, std::make_shared<sim::SimulatedPrinter>());
}

void PenSupplyQuery(benchmark::State& state) {
    InstallPrinter();
    CDeviceKvo device("Office", PORT_TYPE_USB, nullptr, INVALID_HANDLE_VALUE);
    std::vector<CPenSupply> pens;
    if (!device.GetPenSupplies(&pens, 3) || pens.size() != 4) {
        state.SkipWithError("the printer did not answer its supplies");
        return;
    }
    for (auto _ : state) {
        device.GetPenSupplies(&pens, 3);
        benchmark::DoNotOptimize(pens.data());
        // The machine records every library call; keep the record from growing with the loop.
        state.PauseTiming();
        machine::current().part<machine::CallLog>().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(PenSupplyQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
