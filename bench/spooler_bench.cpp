// What the spooler costs as its queues and its machine grow: the printer record the plug-in asks
// for on every port open and write, beside an empty queue, and reading a machine of n printers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "machine/print_queues.h"
#include "machine/printers.h"
#include "win/winspool/spooler.h"

namespace {

constexpr const char* kPrinter = "Bench Printer";

// A machine whose one printer holds `held` complete jobs of 4 KB each.
void install_machine_with_held_jobs(int held) {
    machine::install(std::make_unique<machine::Machine>());
    auto& printers = machine::current().part<machine::Printers>();
    printers.add_monitor({"Local Port", "localspl.dll"});
    printers.add_port({"LPT1:", "Local Port", "", ""});
    machine::PrinterDescription printer;
    printer.name = kPrinter;
    printer.port = "LPT1:";
    printer.driver = kPrinter;
    printer.hold_jobs = true;
    printers.add_printer(printer);
    auto& queues = machine::current().part<machine::PrintQueues>();
    for (int i = 0; i < held; ++i) {
        const auto id = queues.start_job(kPrinter, "held", "RAW", {});
        queues.add_bytes(id, machine::Bytes(4096, 0x20));
        queues.end_job(id);
    }
}

// GetPrinterA level 2 with the two-call size protocol, as the idle test asks for it.
void BM_PrinterRecordWithHeldJobs(benchmark::State& state) {
    install_machine_with_held_jobs(static_cast<int>(state.range(0)));
    HANDLE printer = nullptr;
    OpenPrinterA(const_cast<char*>(kPrinter), &printer, nullptr);
    std::string buffer;
    for (auto _ : state) {
        DWORD needed = 0;
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        buffer.resize(needed);
        GetPrinterA(printer, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed);
        benchmark::DoNotOptimize(buffer.data());
    }
    ClosePrinter(printer);
    state.counters["held jobs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrinterRecordWithHeldJobs)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A machine folder whose machine.ini describes n printers, each on a port of its own.
std::string machine_folder_with_printers(int n) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pt-bench-machine-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    std::filesystem::create_directories(folder);
    std::ofstream ini(folder / "machine.ini");
    ini << "[Monitor Local Port]\ndriver = localspl.dll\n";
    for (int i = 0; i < n; ++i) ini << "[Port PORT" << i << ":]\nmonitor = Local Port\n";
    for (int i = 0; i < n; ++i)
        ini << "[Printer Printer " << i << "]\nport = PORT" << i << ":\ndriver = Driver\n";
    return folder.string();
}

// Reading the machine: figures are per printer, so a linear load shows the same figure for
// 500 and 5,000 printers.
void BM_LoadMachinePerPrinter(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string folder = machine_folder_with_printers(n);
    for (auto _ : state) benchmark::DoNotOptimize(machine::Machine::from_folder(folder));
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns per printer"] = benchmark::Counter(
        static_cast<double>(state.iterations() * n),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadMachinePerPrinter)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
