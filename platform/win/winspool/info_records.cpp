// The answer blocks of the spooler's information calls.
#include "win/winspool/info_records.h"

namespace win {

LPBYTE InfoPlacer::place(const void* bytes, std::size_t size, std::size_t alignment) {
    used_ = (used_ + alignment - 1) / alignment * alignment;
    LPBYTE at = buffer_ == nullptr ? nullptr : buffer_ + used_;
    if (at != nullptr) std::memcpy(at, bytes, size);
    used_ += size;
    return at;
}

LPSTR InfoPlacer::text(const std::string& s) {
    return reinterpret_cast<LPSTR>(place(s.c_str(), s.size() + 1, 1));
}

LPDEVMODEA InfoPlacer::settings(const machine::Bytes& devmode) {
    if (devmode.empty()) return nullptr;
    // The settings are copied as bytes into a place aligned for DEVMODEA.
    return static_cast<LPDEVMODEA>(
        static_cast<void*>(place(devmode.data(), devmode.size(), alignof(DEVMODEA))));
}

}  // namespace win
