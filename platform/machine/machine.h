// The simulated machine that the Windows interfaces work on: its clock, its description, and the
// parts (files, registry, spooler, devices, the user at the screen) that other units attach.
#pragma once

#include <memory>
#include <string>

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

private:
    std::string folder_;
    IniFile description_;
    std::unique_ptr<Clock> clock_;
};

// The one machine of the process. A default machine (in code, virtual clock) is made on first use.
Machine& current();
// Replaces the machine of the process; answers the previous one.
std::unique_ptr<Machine> install(std::unique_ptr<Machine> machine);

}  // namespace machine
