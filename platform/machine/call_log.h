// The record of every call the platform layer served for the printers and devices: which
// function, on what, with what bytes, and how it ended, so tests can assert what reached a
// printer byte for byte.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "machine/printer_endpoint.h"

namespace machine {

class Machine;

struct CallRecord {
    std::string call;          // the function's name, e.g. "WritePrinter"
    std::string target;        // the printer, port or device path it worked on
    std::string detail;        // its other arguments in short, e.g. "level 2", "RAW"
    Bytes data;                // the bytes written, or the bytes answered
    bool ok = false;
    std::uint32_t error = 0;   // the error it failed with (0 when it succeeded)
};

class CallLog {
public:
    explicit CallLog(Machine&) {}

    void add(CallRecord record);
    std::vector<CallRecord> calls() const;
    // The calls of one function, in order.
    std::vector<CallRecord> calls_to(const std::string& call) const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<CallRecord> calls_;
};

}  // namespace machine
