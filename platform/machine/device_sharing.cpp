// Device opens and their sharing.
#include "machine/device_sharing.h"

#include <algorithm>

#include "machine/ini_file.h"

namespace machine {
namespace {

// Whether `later` may open while `earlier` is open: each one's access must be shared by the other.
bool compatible(const DeviceUse& earlier, const DeviceUse& later) {
    // If the earlier open reads and shares only reading, a later reader that shares reading
    // passes, but a later writer fails on share_write.
    const bool later_allowed = (!later.read || earlier.share_read) &&
                               (!later.write || earlier.share_write);
    const bool earlier_allowed = (!earlier.read || later.share_read) &&
                                 (!earlier.write || later.share_write);
    return later_allowed && earlier_allowed;
}

}  // namespace

std::optional<std::uint64_t> DeviceSharing::open(const std::string& device, const DeviceUse& use) {
    // The check and the insertion stay under one lock, so two threads cannot both pass the check
    // with opens that exclude each other.
    std::lock_guard guard(lock_);
    for (const auto& o : opens_)
        if (equal_no_case(o.device, device) && !compatible(o.use, use)) return std::nullopt;
    opens_.push_back(Open{next_token_, device, use});
    // Tokens start at 1 and are not reused after a close; a refused open uses none up.
    return next_token_++;
}

void DeviceSharing::close(std::uint64_t token) {
    std::lock_guard guard(lock_);
    // A token that is not open removes nothing, so closing twice is harmless to other opens.
    std::erase_if(opens_, [&](const Open& o) { return o.token == token; });
}

std::size_t DeviceSharing::open_count(const std::string& device) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(
        opens_.begin(), opens_.end(), [&](const Open& o) { return equal_no_case(o.device, device); }));
}

}  // namespace machine
