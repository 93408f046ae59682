// The record of the calls the platform layer served for the printers and devices: which
// function, on what, with what bytes, and how it ended, so tests can assert what reached a
// printer byte for byte. It keeps a bounded history, the newest calls, so a long run does not
// grow without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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
    // The history a record keeps unless its reader asks for another: far more than any one
    // flow makes, far less than a long run would pile up.
    static constexpr std::size_t kDefaultMaxCalls = 4096;
    static constexpr std::size_t kDefaultMaxBytes = 1u << 20;

    explicit CallLog(Machine&) {}

    void add(CallRecord record);
    // The calls kept, oldest first.
    std::vector<CallRecord> calls() const;
    // The calls of one function, in order.
    std::vector<CallRecord> calls_to(const std::string& call) const;
    void clear();
    // Keeps at most `max_calls` calls holding at most `max_bytes` bytes in all; the oldest go
    // first (the newest call is always kept).
    void set_limits(std::size_t max_calls, std::size_t max_bytes);

private:
    void trim_locked();

    mutable std::mutex lock_;
    std::deque<CallRecord> calls_;
    std::size_t bytes_ = 0;
    std::size_t max_calls_ = kDefaultMaxCalls;
    std::size_t max_bytes_ = kDefaultMaxBytes;
};

}  // namespace machine
