// Fuzzes the VRY printer's reader and a VRY printer acting on what it reads.
#include "printer_input_fuzzing.h"
#include "vry_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::vry::Interpreter reader;
    sim::fuzzing::feed_in_two_pieces(reader, data, size);
    auto state = sim::default_printer_state();
    state.identity.command_set = "DYN,VRY";
    state.status_version = 2;
    sim::fuzzing::feed_printer(state, data, size);
    return 0;
}
