// Who has each of the machine's devices open, and for what: a new open that the sharing of an
// earlier one does not allow (or whose own sharing does not allow an earlier one) is refused.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace machine {

class Machine;

struct DeviceUse {
    bool read = false;
    bool write = false;
    bool share_read = false;   // others may read meanwhile
    bool share_write = false;  // others may write meanwhile
};

class DeviceSharing {
public:
    explicit DeviceSharing(Machine&) {}

    // A token for the new open of the device (names without regard to case), or nothing when
    // the device's current opens and this one do not allow each other.
    std::optional<std::uint64_t> open(const std::string& device, const DeviceUse& use);
    void close(std::uint64_t token);
    std::size_t open_count(const std::string& device) const;

private:
    struct Open {
        std::uint64_t token;
        std::string device;
        DeviceUse use;
    };
    mutable std::mutex lock_;
    std::vector<Open> opens_;
    std::uint64_t next_token_ = 1;
};

}  // namespace machine
