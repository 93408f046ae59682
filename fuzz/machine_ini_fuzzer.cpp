// A machine folder's machine.ini, whatever its text: the machine is read or refused with one
// DescriptionError, every part of it (system, registry, modules, spooler, printers and their
// simulated printers) included.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "scratch_file.h"
#include "printer_description.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kinds = (sim::register_printer_kinds(), true);
    (void)kinds;
    const std::string file = fuzzing::write_scratch("machine.ini", data, size);
    try {
        auto machine = machine::Machine::from_folder(std::filesystem::path(file).parent_path().string());
    } catch (const machine::DescriptionError&) {
    }
    return 0;
}
