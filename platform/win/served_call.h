// Inside the platform layer: one call served for a printer or device. The machine's fault
// switches are asked before the call acts, and the call is recorded with how it ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/call_log.h"
#include "win/types.h"

namespace win {

class ServedCall {
public:
    // `names`: every name the call's target goes by (printer, ports, device path); the first
    // is the one recorded.
    ServedCall(const char* call, std::vector<std::string> names);
    // Records the call; one that neither succeeded nor failed is recorded as failed.
    ~ServedCall();
    ServedCall(const ServedCall&) = delete;
    ServedCall& operator=(const ServedCall&) = delete;

    const std::vector<std::string>& names() const { return names_; }
    // The error a fault switch makes this call fail with now, if one strikes.
    std::optional<DWORD> fault();
    void set_detail(std::string detail) { record_.detail = std::move(detail); }
    void set_data(machine::Bytes data) { record_.data = std::move(data); }

    // Ends the call: TRUE; the last error is left as it was.
    BOOL succeed();
    // Ends the call with an error: set as the last error; FALSE.
    BOOL fail(DWORD error);

private:
    std::vector<std::string> names_;
    machine::CallRecord record_;
    bool ended_ = false;
};

}  // namespace win
