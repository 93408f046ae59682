// Inside the platform layer: the block the spooler's information calls answer, records first and
// the texts and settings they point to after them, with the size protocol of those calls (no
// buffer or too small a one: ERROR_INSUFFICIENT_BUFFER and the size needed).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "machine/printer_endpoint.h"
#include "win/error.h"
#include "win/gdi32/devmode.h"
#include "win/served_call.h"

namespace win {

// Places texts and settings after the records; measures only while it has no buffer.
class InfoPlacer {
public:
    InfoPlacer(LPBYTE buffer, std::size_t records_size) : buffer_(buffer), used_(records_size) {}
    LPSTR text(const std::string& s);
    // A copy of a printer's settings (null for none).
    LPDEVMODEA settings(const machine::Bytes& devmode);
    std::size_t used() const { return used_; }

private:
    LPBYTE place(const void* bytes, std::size_t size, std::size_t alignment);
    LPBYTE buffer_;
    std::size_t used_;
};

// Answers `items` as records of type Info, each filled by fill(item, info, placer). The count
// out may be null (for the calls that answer one record).
template <class Info, class Item, class Fill>
BOOL answer_records(ServedCall& call, const std::vector<Item>& items, Fill fill, LPBYTE buffer,
                    DWORD size, LPDWORD needed, LPDWORD returned) {
    if (returned != nullptr) *returned = 0;
    if (needed == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    const std::size_t records_size = items.size() * sizeof(Info);
    InfoPlacer measure(nullptr, records_size);
    for (const auto& item : items) {
        Info info{};
        fill(item, info, measure);
    }
    *needed = static_cast<DWORD>(measure.used());
    if (measure.used() > size || (buffer == nullptr && measure.used() > 0))
        return call.fail(ERROR_INSUFFICIENT_BUFFER);
    InfoPlacer write(buffer, records_size);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Info info{};
        fill(items[i], info, write);
        std::memcpy(buffer + i * sizeof(Info), &info, sizeof(Info));
    }
    if (returned != nullptr) *returned = static_cast<DWORD>(items.size());
    return call.succeed();
}

}  // namespace win
