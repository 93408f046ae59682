// The simulated machine that the Windows interfaces work on: its clock, its description, and the
// parts (files, registry, spooler, devices, the user at the screen) that other units attach.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "machine/clock.h"
#include "machine/ini_file.h"

namespace machine {

class Machine {
public:
    // An empty machine in code, with a virtual clock: what unit tests start from.
    Machine();
    // A machine read from a machine folder (its machine.ini and drive folders); throws
    // DescriptionError with file, line and problem when the description is bad.
    static std::unique_ptr<Machine> from_folder(const std::string& folder);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Clock& clock() { return *clock_; }
    // The virtual clock, or null when the machine runs on real time.
    VirtualClock* virtual_clock();
    void use_real_clock();
    void use_virtual_clock(std::uint64_t start_ms = 0);

    // The machine folder ("" for a machine made in code).
    const std::string& folder() const { return folder_; }
    // The parsed machine.ini (empty for a machine made in code).
    const IniFile& description() const { return description_; }

    // One part of the machine (files, registry, spooler, user, ...): made on first use from the
    // machine's description by `T(Machine&)`, then kept for the machine's life. Thread-safe. A
    // part is made outside the machine's lock, which guards only the table: its constructor may
    // take locks of its own (the window system's) that other threads hold while they ask for a
    // part, and a thread that asks for the part being made waits for that part alone.
    template <class T>
    T& part() {
        // Every text and spooler call asks for a part: once made, its place is read without a lock.
        static const std::size_t index = next_part_index();
        if (index < kQuickParts)
            if (void* made = quick_parts_[index].load(std::memory_order_acquire))
                return *static_cast<T*>(made);
        std::shared_ptr<PartSlot> slot;
        {
            std::lock_guard guard(parts_lock_);
            auto& entry = parts_[std::type_index(typeid(T))];
            if (!entry) entry = std::make_shared<PartSlot>();
            slot = entry;
        }
        std::call_once(slot->made, [&] { slot->part = std::make_shared<T>(*this); });
        if (index < kQuickParts) quick_parts_[index].store(slot->part.get(), std::memory_order_release);
        return *static_cast<T*>(slot->part.get());
    }

private:
    // Each part type's place among the quick ones (a module that has its own copy of a type's
    // index only caches the same part in one more place).
    static std::size_t next_part_index();
    static constexpr std::size_t kQuickParts = 64;
    std::array<std::atomic<void*>, kQuickParts> quick_parts_{};

    struct PartSlot {
        std::once_flag made;
        std::shared_ptr<void> part;
    };
    void load_registered_parts();

    std::string folder_;
    IniFile description_;
    std::unique_ptr<Clock> clock_;
    std::mutex parts_lock_;
    std::unordered_map<std::type_index, std::shared_ptr<PartSlot>> parts_;
};

// Registers a part that a machine folder describes, so that Machine::from_folder builds it at
// once and a bad description is reported when the machine is read, not when the part is first
// used. Use at namespace scope in the part's source: `PT_MACHINE_PART(Registry);`.
void register_machine_part(std::function<void(Machine&)> loader);
#define PT_MACHINE_PART(Type)                                                                  \
    [[maybe_unused]] static const bool pt_machine_part_registered_##Type = [] {             \
        ::machine::register_machine_part([](::machine::Machine& m) { (void)m.part<Type>(); }); \
        return true;                                                                          \
    }()

// The one machine of the process. A default machine (in code, virtual clock) is made on first use.
Machine& current();
// Replaces the machine of the process; answers the previous one.
std::unique_ptr<Machine> install(std::unique_ptr<Machine> machine);

}  // namespace machine
