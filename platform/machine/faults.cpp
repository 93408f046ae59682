// Fault switches.
#include "machine/faults.h"

#include <algorithm>
#include <limits>

#include "machine/description_values.h"
#include "machine/ini_file.h"
#include "machine/machine.h"

namespace machine {
namespace {

// Keeps lists of armed switches and answers, for each use of a call, whether one of them strikes.
// The constructor arms the switches of the description through the same public methods that a test
// uses. Queries walk their list in the order of arming, and each matching switch they reach counts
// the use, so the outcome depends on earlier queries. One mutex guards the lists and their
// counters; a switch that has run out stays in its list until clear.
constexpr char kFaultPrefix[] = "fault ";
constexpr char kShortWrites[] = "short writes";
constexpr char kDeviceId[] = "device id";

bool matches(const std::string& target, const std::vector<std::string>& names) {
    // An empty target matches even when names is empty. Otherwise a whole name must be equal, so a
    // folder matches only if the caller lists it among the names.
    return target.empty() || std::any_of(names.begin(), names.end(), [&](const std::string& n) {
               return equal_no_case(n, target);
           });
}

// Whether the use numbered `index` (from 0) is one that the strikes hit.
bool strikes_at(const Strikes& strikes, unsigned index) {
    // The first test also keeps the subtraction from wrapping below zero. With skip 2 and times 3,
    // the uses 2, 3 and 4 are struck and use 5 goes as usual.
    return index >= strikes.skip && (strikes.times == 0 || index - strikes.skip < strikes.times);
}

// high must fit the type the caller casts to, since the result is narrowed without another check.
unsigned long number_of(const IniFile& ini, const IniEntry& entry, unsigned long high) {
    const auto number = parse_whole_number(entry.value);
    if (!number || *number > high)
        ini.fail(entry, "expected a number up to " + std::to_string(high));
    return *number;
}

DeviceIdAnswer device_id_answer_of(const std::string& text) {
    if (equal_no_case(text, "empty")) return {DeviceIdAnswer::Kind::Empty, ""};
    if (equal_no_case(text, "no nul")) return {DeviceIdAnswer::Kind::NoNul, ""};
    // Any other text is the answer itself, including an empty value, which gives Kind::Text with
    // no characters.
    return {DeviceIdAnswer::Kind::Text, text};
}

}  // namespace

Faults::Faults(Machine& machine) {
    const IniFile& ini = machine.description();
    for (const IniSection* s : ini.sections_with_prefix(kFaultPrefix)) {
        // sizeof counts the terminating NUL, so one is taken off: "fault WriteFile" loses 6
        // characters and leaves "WriteFile".
        const std::string call = s->name.substr(sizeof kFaultPrefix - 1);
        const bool short_writes = equal_no_case(call, kShortWrites);
        const bool device_id = equal_no_case(call, kDeviceId);
        // The key that holds the section's value depends on its kind, so "error" in [fault short
        // writes] is refused as unknown.
        const char* what = short_writes ? "bytes" : device_id ? "answer" : "error";
        std::string target;
        Strikes strikes;
        for (const IniEntry& e : s->entries) {
            if (equal_no_case(e.key, "target"))
                target = e.value;
            else if (equal_no_case(e.key, "skip"))
                strikes.skip = static_cast<unsigned>(number_of(ini, e, std::numeric_limits<unsigned>::max()));
            else if (equal_no_case(e.key, "times"))
                strikes.times = static_cast<unsigned>(number_of(ini, e, std::numeric_limits<unsigned>::max()));
            else if (!equal_no_case(e.key, what))
                ini.fail(e, "unknown key of [fault]");
        }
        const IniEntry* value = s->find(what);
        if (value == nullptr) ini.fail(*s, std::string("'") + what + "' is missing");
        // These methods take the lock themselves, so the constructor must not hold it here.
        if (short_writes)
            limit_writes(target, number_of(ini, *value, std::numeric_limits<unsigned>::max()), strikes);
        else if (device_id)
            break_device_id(target, device_id_answer_of(value->value), strikes);
        else
            fail({call, target, static_cast<std::uint32_t>(number_of(ini, *value, 0xFFFFFFFFul)),
                  strikes.skip, strikes.times});
    }
}

PT_MACHINE_PART(Faults);

void Faults::fail(const Fault& fault) {
    std::lock_guard guard(lock_);
    faults_.push_back(Armed{fault, 0});
}

void Faults::limit_writes(const std::string& target, std::size_t max_bytes, Strikes strikes) {
    std::lock_guard guard(lock_);
    write_limits_.push_back({target, max_bytes, strikes});
}

void Faults::fill_disk(const std::string& target, std::size_t free_bytes) {
    std::lock_guard guard(lock_);
    // The empty strikes are not consulted: a disk is limited by its remaining bytes alone.
    free_space_.push_back({target, free_bytes, {}});
}

void Faults::break_device_id(const std::string& target, const DeviceIdAnswer& answer,
                             Strikes strikes) {
    std::lock_guard guard(lock_);
    device_ids_.push_back({target, answer, strikes});
}

// The caller must hold the lock, which is not recursive. A switch that matches without striking
// still counts the use and lets the next one try; a switch that strikes ends the search, so later
// ones do not count it. Two switches for one target with times 1 each therefore strike the first
// and the second use.
template <class T>
std::optional<T> Faults::strike_first(std::vector<Targeted<T>>& list,
                                      const std::vector<std::string>& names) {
    for (auto& entry : list) {
        if (!matches(entry.target, names)) continue;
        if (strikes_at(entry.strikes, entry.seen++)) return entry.value;
    }
    return std::nullopt;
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
        // The call name is compared with regard to case, unlike the target, so it must be spelled
        // exactly as the caller of strike passes it.
        if (f.call != call || !matches(f.target, names)) continue;
        if (strikes_at({f.skip, f.times}, armed.seen++)) return f.error;
    }
    return std::nullopt;
}

std::optional<std::size_t> Faults::write_limit(const std::vector<std::string>& names) {
    std::lock_guard guard(lock_);
    return strike_first(write_limits_, names);
}

std::optional<DeviceIdAnswer> Faults::device_id_answer(const std::vector<std::string>& names) {
    std::lock_guard guard(lock_);
    return strike_first(device_ids_, names);
}

std::optional<std::size_t> Faults::take_space(const std::vector<std::string>& names,
                                              std::size_t wanted) {
    std::lock_guard guard(lock_);
    for (auto& disk : free_space_) {
        if (!matches(disk.target, names)) continue;
        // Only the first matching disk is charged. With 100 bytes free, two requests for 60 get 60
        // and then 40, and later ones get 0; no value at all means that no limit applies.
        const std::size_t taken = std::min(wanted, disk.value);
        disk.value -= taken;
        return taken;
    }
    return std::nullopt;
}

}  // namespace machine
