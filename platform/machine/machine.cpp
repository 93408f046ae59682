// The machine of the process.
#include "machine/machine.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace machine {

Machine::Machine() : clock_(std::make_unique<VirtualClock>()) {}

Machine::~Machine() = default;

std::unique_ptr<Machine> Machine::from_folder(const std::string& folder) {
    auto m = std::make_unique<Machine>();
    m->folder_ = std::filesystem::absolute(folder).lexically_normal().string();
    m->description_ = IniFile::load((std::filesystem::path(m->folder_) / "machine.ini").string());
    m->load_registered_parts();
    return m;
}

namespace {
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

void Machine::use_real_clock() { clock_ = std::make_unique<RealClock>(); }

void Machine::use_virtual_clock(std::uint64_t start_ms) {
    clock_ = std::make_unique<VirtualClock>(start_ms);
}

namespace {
std::mutex machine_lock;
std::unique_ptr<Machine>& machine_slot() {
    static std::unique_ptr<Machine> slot;
    return slot;
}
}  // namespace

Machine& current() {
    std::lock_guard guard(machine_lock);
    auto& slot = machine_slot();
    if (!slot) slot = std::make_unique<Machine>();
    return *slot;
}

std::unique_ptr<Machine> install(std::unique_ptr<Machine> machine) {
    std::lock_guard guard(machine_lock);
    auto previous = std::move(machine_slot());
    machine_slot() = std::move(machine);
    return previous;
}

}  // namespace machine
