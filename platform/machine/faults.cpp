// Fault switches.
#include "machine/faults.h"

#include <algorithm>

#include "machine/ini_file.h"

namespace machine {
namespace {

bool matches(const std::string& target, const std::vector<std::string>& names) {
    return target.empty() || std::any_of(names.begin(), names.end(), [&](const std::string& n) {
               return equal_no_case(n, target);
           });
}

template <class List>
auto first_match(const List& list, const std::vector<std::string>& names)
    -> std::optional<decltype(list.front().value)> {
    for (const auto& entry : list)
        if (matches(entry.target, names)) return entry.value;
    return std::nullopt;
}

}  // namespace

void Faults::fail(const Fault& fault) {
    std::lock_guard guard(lock_);
    faults_.push_back(Armed{fault, 0});
}

void Faults::limit_writes(const std::string& target, std::size_t max_bytes) {
    std::lock_guard guard(lock_);
    write_limits_.push_back({target, max_bytes});
}

void Faults::fill_disk(const std::string& target, std::size_t free_bytes) {
    std::lock_guard guard(lock_);
    free_space_.push_back({target, free_bytes});
}

void Faults::break_device_id(const std::string& target, const DeviceIdAnswer& answer) {
    std::lock_guard guard(lock_);
    device_ids_.push_back({target, answer});
}

void Faults::clear() {
    std::lock_guard guard(lock_);
    faults_.clear();
    write_limits_.clear();
    device_ids_.clear();
    free_space_.clear();
}

std::optional<std::uint32_t> Faults::strike(const std::string& call,
                                            const std::vector<std::string>& names) {
    std::lock_guard guard(lock_);
    for (auto& armed : faults_) {
        const Fault& f = armed.fault;
        if (f.call != call || !matches(f.target, names)) continue;
        const unsigned index = armed.seen++;
        if (index < f.skip) continue;
        if (f.times != 0 && index - f.skip >= f.times) continue;
        return f.error;
    }
    return std::nullopt;
}

std::optional<std::size_t> Faults::write_limit(const std::vector<std::string>& names) const {
    std::lock_guard guard(lock_);
    return first_match(write_limits_, names);
}

std::optional<DeviceIdAnswer> Faults::device_id_answer(
    const std::vector<std::string>& names) const {
    std::lock_guard guard(lock_);
    return first_match(device_ids_, names);
}

std::optional<std::size_t> Faults::take_space(const std::vector<std::string>& names,
                                              std::size_t wanted) {
    std::lock_guard guard(lock_);
    for (auto& disk : free_space_) {
        if (!matches(disk.target, names)) continue;
        const std::size_t taken = std::min(wanted, disk.value);
        disk.value -= taken;
        return taken;
    }
    return std::nullopt;
}

}  // namespace machine
