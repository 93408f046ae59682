// What a printer's device id puts into a caller's buffer, as the machine's fault switches may
// break it (empty, another text, no terminating NUL): the stand-in libraries answer with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "machine/printer_endpoint.h"

namespace sim {

struct DeviceIdAnswerBytes {
    machine::Bytes bytes;    // what goes into the buffer: at most `room` bytes
    std::size_t length = 0;  // the text's full length, without its NUL
};

// The text and its NUL, cut to `room` bytes; `names` are the names the printer goes by.
DeviceIdAnswerBytes device_id_answer(machine::PrinterEndpoint& printer,
                                     const std::vector<std::string>& names, std::size_t room);

}  // namespace sim
