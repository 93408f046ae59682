// Fuzzes the PCL printer's reader and a PCL printer acting on what it reads.
#include "pcl_interpreter.h"
#include "printer_input_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::pcl::Interpreter reader;
    sim::fuzzing::feed_in_two_pieces(reader, data, size);
    sim::fuzzing::feed_printer(sim::default_printer_state(), data, size);
    return 0;
}
