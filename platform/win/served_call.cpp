// Calls served for printers and devices: fault switches first, a record at the end.
#include "win/served_call.h"

#include "machine/faults.h"
#include "machine/machine.h"
#include "win/error.h"

namespace win {

// Ties one served call to the lifetime of an object: fault() looks for a forced error under any of
// the target's names, succeed() or fail() sets the outcome, and the destructor logs it.
ServedCall::ServedCall(const char* call, std::vector<std::string> names)
    : names_(std::move(names)) {
    record_.call = call;
    if (!names_.empty()) record_.target = names_.front();
}

ServedCall::~ServedCall() {
    if (!ended_) record_.ok = false;
    machine::current().part<machine::CallLog>().add(std::move(record_));
}

// Only asks; the caller must pass the error to fail() to end the call.
std::optional<DWORD> ServedCall::fault() {
    return machine::current().part<machine::Faults>().strike(record_.call, names_);
}

BOOL ServedCall::succeed() {
    ended_ = true;
    record_.ok = true;
    record_.error = 0;
    return TRUE;
}

BOOL ServedCall::fail(DWORD error) {
    ended_ = true;
    record_.ok = false;
    record_.error = error;
    SetLastError(error);
    return FALSE;
}

}  // namespace win
