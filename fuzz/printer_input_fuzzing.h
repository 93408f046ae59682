// Feeds fuzz input to a printer's reader and to a whole simulated printer, in pieces whose cut
// the input itself chooses, as port writes and spooler jobs deliver it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "simulated_printer.h"

namespace sim::fuzzing {

// The first byte picks where the input is cut in two; the rest is the input.
template <class Reader>
void feed_in_two_pieces(Reader& reader, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::size_t rest = size - 1;
    const std::size_t cut = rest == 0 ? 0 : data[0] % (rest + 1);
    const std::uint8_t* input = data + 1;
    reader.feed(Bytes(input, input + cut));
    reader.feed(Bytes(input + cut, input + rest));
    reader.finish();
}

// The same input as port writes (each piece acted on at once) and then as one spooler job.
inline void feed_printer(PrinterState state, const std::uint8_t* data, std::size_t size) {
    struct PortWrites {
        SimulatedPrinter& printer;
        void feed(const Bytes& bytes) { printer.receive(bytes); }
        void finish() { printer.take_job({"fuzz", "RAW", {}}); }
    };
    SimulatedPrinter printer(std::move(state));
    PortWrites port{printer};
    feed_in_two_pieces(port, data, size);
    printer.take_job({"fuzz", "RAW", Bytes(data, data + size)});
    (void)printer.device_id();
}

}  // namespace sim::fuzzing
