// Fault switches of the machine: a test, or the machine.ini's [fault ...] sections, make any call
// of the platform layer fail (or write short, or answer a broken device id) for one printer,
// port or device, or for all of them; the host's ordinary files answer to them too (by path or
// folder), and to a disk that fills up.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace machine {

class Machine;

// Makes a call fail with an error code.
struct Fault {
    std::string call;         // the function, e.g. "OpenPrinterA", "WriteFile", "KvoOpen"
    std::string target;       // printer, port, host or device path (case ignored); "" for all
    std::uint32_t error = 0;  // the error the call fails with
    unsigned skip = 0;        // matching calls that still succeed before it strikes
    unsigned times = 0;       // matching calls it fails once it strikes; 0 for all of them
};

// How a printer answers a device-id query when a test breaks it.
struct DeviceIdAnswer {
    enum class Kind {
        Empty,      // answers no bytes at all
        Text,       // answers `text` in place of the printer's own (garbled, cut, verbatim)
        NoNul,      // answers its text without a terminating NUL; the rest of the room is junk
    };
    Kind kind = Kind::Empty;
    std::string text;
};

// Which uses of a switch it strikes: `skip` uses go as usual first, then `times` uses are
// struck (0: all of them).
struct Strikes {
    unsigned skip = 0;
    unsigned times = 0;
};

class Faults {
public:
    // The switches of the machine's description: [fault <call>] (error), [fault short writes]
    // (bytes) and [fault device id] (answer), each with target, skip and times.
    explicit Faults(Machine& machine);

    void fail(const Fault& fault);
    // Writes to the target (WritePrinter, WriteFile) take at most `max_bytes` and say so.
    void limit_writes(const std::string& target, std::size_t max_bytes, Strikes strikes = {});
    // Files of the target (a file's path or its folder) take at most `free_bytes` more in all;
    // a write that finds too little room stores what fits and fails as on a full disk.
    void fill_disk(const std::string& target, std::size_t free_bytes);
    void break_device_id(const std::string& target, const DeviceIdAnswer& answer,
                         Strikes strikes = {});
    void clear();

    // For the calls themselves. `names` are every name the call's target goes by (device path,
    // port, printer); a switch matches when its target is "" or any of them.
    // The error the call must fail with now, if a switch strikes; counts the call.
    std::optional<std::uint32_t> strike(const std::string& call,
                                        const std::vector<std::string>& names);
    // Each answer counts as a use of the switch that gave it.
    std::optional<std::size_t> write_limit(const std::vector<std::string>& names);
    std::optional<DeviceIdAnswer> device_id_answer(const std::vector<std::string>& names);
    // How many of `wanted` bytes still fit on a disk that fills up; they count as taken.
    std::optional<std::size_t> take_space(const std::vector<std::string>& names,
                                          std::size_t wanted);

private:
    struct Armed {
        Fault fault;
        unsigned seen = 0;
    };
    template <class T>
    struct Targeted {
        std::string target;
        T value;
        Strikes strikes;
        unsigned seen = 0;
    };
    template <class T>
    static std::optional<T> strike_first(std::vector<Targeted<T>>& list,
                                         const std::vector<std::string>& names);
    std::mutex lock_;
    std::vector<Armed> faults_;
    std::vector<Targeted<std::size_t>> write_limits_;
    std::vector<Targeted<DeviceIdAnswer>> device_ids_;
    std::vector<Targeted<std::size_t>> free_space_;
};

}  // namespace machine
