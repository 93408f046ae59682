// The spooler's queues: the jobs of every printer (document name, datatype, bytes) until the
// simulated printer takes them, which the machine decides (at once by default, or held until a
// test releases them), pause and resume, and each printer's data values.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/ini_file.h"
#include "machine/printer_endpoint.h"

namespace machine {

class Machine;
class Printers;

struct QueuedJob {
    std::uint32_t id = 0;
    std::string printer;
    PrintJob job;
    Bytes devmode;           // the settings the job was started with
    bool spooling = true;    // still being written
    bool paused = false;
    bool released = false;   // a test let a holding printer take it
    bool foreign = false;    // another program's job: it waits until a test releases it
    std::uint64_t submitted_ms = 0;
};

struct PrinterDataValue {
    std::uint32_t type = 0;  // REG_SZ 1, REG_BINARY 3, REG_DWORD 4
    Bytes data;
};

class PrintQueues {
public:
    // Reads the [PrinterData <queue>] sections of the machine's description.
    explicit PrintQueues(Machine& machine);
    void load(const IniFile& ini);

    // A new job in a printer's queue, being spooled; 0 when there is no such printer.
    std::uint32_t start_job(const std::string& printer, const std::string& document,
                            const std::string& datatype, Bytes devmode);
    bool add_bytes(std::uint32_t job, const Bytes& bytes);
    // A page of a document printed through a device context (a PNG picture).
    bool add_page(std::uint32_t job, Bytes page);
    // The job is complete: its printer takes it as soon as the machine lets it.
    bool end_job(std::uint32_t job);
    // Removes a job unprinted.
    bool cancel_job(std::uint32_t job);
    bool pause_job(std::uint32_t job, bool paused);
    std::vector<QueuedJob> jobs(const std::string& printer) const;
    // Up to `count` of a printer's jobs from position `first` (0 the oldest): only those are
    // copied, with their bytes.
    std::vector<QueuedJob> jobs(const std::string& printer, std::size_t first,
                                std::size_t count) const;
    // How many jobs a printer's queue holds, at the same cost however many there are.
    std::size_t job_count(const std::string& printer) const;
    std::optional<QueuedJob> job(std::uint32_t id) const;
    // Removes every job of a printer unprinted.
    void cancel_all(const std::string& printer);

    void pause(const std::string& printer, bool paused);
    bool is_paused(const std::string& printer) const;
    // A holding printer takes no job until a test releases it (a busy queue).
    void hold(const std::string& printer, bool hold);
    // Lets the printer take up to `count` of its complete jobs, oldest first; answers how many
    // went (paused jobs, a paused or absent printer keep theirs).
    std::size_t release(const std::string& printer,
                        std::size_t count = std::numeric_limits<std::size_t>::max());
    // A job of another program that keeps the queue busy until it is released or cancelled.
    std::uint32_t add_foreign_job(const std::string& printer, const std::string& document);
    // Hands every job that may go to its printer (after the printer came back, say).
    void deliver_waiting();

    void set_printer_data(const std::string& printer, const std::string& name,
                          const PrinterDataValue& value);
    std::optional<PrinterDataValue> printer_data(const std::string& printer,
                                                 const std::string& name) const;

private:
    // One printer's queue: its jobs in submission order, so by rising id.
    struct Queue {
        bool paused = false;
        bool hold = false;
        std::deque<QueuedJob> jobs;
    };
    Queue& queue_locked(const std::string& printer);
    const Queue* find_queue_locked(const std::string& printer) const;
    QueuedJob* find_job_locked(std::uint32_t id);
    const QueuedJob* find_job_locked(std::uint32_t id) const;
    static bool may_go(const Queue& queue, const QueuedJob& job);
    void deliver(const std::string& printer);

    Machine& machine_;
    Printers& printers_;
    mutable std::mutex lock_;
    std::mutex delivery_lock_;  // keeps a printer's jobs in order when threads end jobs at once
    std::map<std::string, Queue> queues_;  // by lower-case printer name
    std::unordered_map<std::uint32_t, std::string> queue_of_job_;  // job id -> its queue's key
    std::map<std::string, std::map<std::string, PrinterDataValue>> data_;  // likewise, then name
    std::uint32_t next_id_ = 1;
};

}  // namespace machine
