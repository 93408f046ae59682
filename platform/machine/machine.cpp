// The machine of the process.
#include "machine/machine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

namespace machine {

// Leaves clock_ set from the start, because clock() dereferences it unchecked. The folder and
// description stay empty and no registered loader runs, so parts of such a machine appear only
// when something asks for them.
Machine::Machine() : clock_(std::make_unique<VirtualClock>()) {}

Machine::~Machine() = default;

namespace {

// Every section belongs to one of the machine's readers: any other name is a misspelt or an
// unknown kind, which would otherwise be left out without a word.
void check_section_kinds(const IniFile& ini) {
    static const char* const kNames[] = {"system", "modules", "shell"};
    static const char* const kPrefixes[] = {"registry ", "Monitor ", "Port ",
                                            "Printer ", "PrinterData ", "USB Interface",
                                            "fault "};
    for (const IniSection& section : ini.sections()) {
        const auto is = [&](const char* name) { return equal_no_case(section.name, name); };
        // A prefix must be followed by something: "USB Interface 1" passes, while a bare "USB
        // Interface" is refused. "Printer " ends in a space, so it does not cover "PrinterData X",
        // which needs its own prefix.
        const auto starts = [&](const std::string& prefix) {
            return section.name.size() > prefix.size() && starts_with_no_case(section.name, prefix);
        };
        if (std::none_of(std::begin(kNames), std::end(kNames), is) &&
            std::none_of(std::begin(kPrefixes), std::end(kPrefixes), starts))
            ini.fail(section, "unknown section");
    }
}

}  // namespace

// The order matters: parts read folder() and description() while they are built, so both are set
// and the sections checked before any loader runs. The machine is not installed yet, so a part
// must use the Machine it is given, not current().
std::unique_ptr<Machine> Machine::from_folder(const std::string& folder) {
    auto m = std::make_unique<Machine>();
    m->folder_ = std::filesystem::absolute(folder).lexically_normal().string();
    m->description_ = IniFile::load((std::filesystem::path(m->folder_) / "machine.ini").string());
    check_section_kinds(m->description_);
    m->load_registered_parts();
    return m;
}

namespace {
// Kept inside a function because registrations run during static initialisation of other units,
// possibly before a namespace-scope vector here would exist.
std::vector<std::function<void(Machine&)>>& part_loaders() {
    static std::vector<std::function<void(Machine&)>> loaders;
    return loaders;
}
}  // namespace

void register_machine_part(std::function<void(Machine&)> loader) {
    part_loaders().push_back(std::move(loader));
}

void Machine::load_registered_parts() {
    for (const auto& load : part_loaders()) load(*this);
}

VirtualClock* Machine::virtual_clock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

// Destroys the previous clock, so a reference or pointer taken earlier from clock() or
// virtual_clock() must not be used afterwards.
void Machine::use_real_clock() { clock_ = std::make_unique<RealClock>(); }

void Machine::use_virtual_clock(std::uint64_t start_ms) {
    clock_ = std::make_unique<VirtualClock>(start_ms);
}

// Numbers belong to part types, not to machines, and count up from 0. A type numbered 64 or more
// gets no quick place and goes through the locked table on each call.
std::size_t Machine::next_part_index() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

namespace {
std::mutex machine_lock;
std::unique_ptr<Machine>& machine_slot() {
    static std::unique_ptr<Machine> slot;
    return slot;
}
// The machine every call asks for, read without the lock; it changes only under the lock.
std::atomic<Machine*> current_machine{nullptr};
}  // namespace

Machine& current() {
    if (Machine* machine = current_machine.load(std::memory_order_acquire)) return *machine;
    std::lock_guard guard(machine_lock);
    auto& slot = machine_slot();
    // Checked again under the lock, since another thread may have made the machine after the
    // unlocked read found null.
    if (!slot) slot = std::make_unique<Machine>();
    current_machine.store(slot.get(), std::memory_order_release);
    return *slot;
}

// The caller owns the previous machine, and references from current() to it last only as long as
// the caller keeps it. Installing null is allowed: the next current() then makes a default
// machine.
std::unique_ptr<Machine> install(std::unique_ptr<Machine> machine) {
    std::lock_guard guard(machine_lock);
    auto previous = std::move(machine_slot());
    machine_slot() = std::move(machine);
    current_machine.store(machine_slot().get(), std::memory_order_release);
    return previous;
}

}  // namespace machine
