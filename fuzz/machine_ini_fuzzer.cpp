// A machine folder's machine.ini, whatever its text: the machine is read or refused with one
// DescriptionError, every part of it (system, registry, modules, spooler, printers and their
// simulated printers) included.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "machine/machine.h"
#include "printer_description.h"

namespace {

// A folder of its own for the fuzzer's run, made once.
const std::string& machine_folder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/fuzz-machine-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kinds = (sim::register_printer_kinds(), true);
    (void)kinds;
    {
        std::ofstream out(machine_folder() + "/machine.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        auto machine = machine::Machine::from_folder(machine_folder());
    } catch (const machine::DescriptionError&) {
    }
    return 0;
}
