// The spooler's queues.
#include "machine/print_queues.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/printers.h"
#include "win/types.h"

namespace machine {

// Queues are built while a machine folder is read, so a [PrinterData ...] section naming an
// unknown printer is reported then and not at the first print.
PT_MACHINE_PART(PrintQueues);

namespace {

constexpr const char* kPrinterDataPrefix = "PrinterData ";

}  // namespace

// Asking for Printers here builds that part first if need be, so the order in which the two were
// registered does not matter.
PrintQueues::PrintQueues(Machine& machine)
    : machine_(machine), printers_(machine.part<Printers>()) {
    load(machine.description());
}

// The rest of the section name after the prefix is the printer: "PrinterData Office" sets data for
// "Office". A value "A4" is stored as three bytes, the two characters and the NUL.
void PrintQueues::load(const IniFile& ini) {
    for (const IniSection* s : ini.sections_with_prefix(kPrinterDataPrefix)) {
        const std::string printer = s->name.substr(std::string(kPrinterDataPrefix).size());
        if (!printers_.printer(printer)) ini.fail(*s, "no [Printer " + printer + "]");
        for (const auto& entry : s->entries) {
            // Text values are kept as the registry keeps them: with their terminating NUL.
            Bytes text(entry.value.begin(), entry.value.end());
            text.push_back(0);
            set_printer_data(printer, entry.key, PrinterDataValue{REG_SZ, text});
        }
    }
}

// The caller holds lock_. Makes the queue on first use, keyed by the lower-cased name. The
// description's hold setting is read only at that moment; later changes come through hold().
PrintQueues::Queue& PrintQueues::queue_locked(const std::string& printer) {
    const std::string key = lower_case(printer);
    auto it = queues_.find(key);
    if (it == queues_.end()) {
        Queue fresh;
        if (auto description = printers_.printer(printer)) fresh.hold = description->hold_jobs;
        it = queues_.emplace(key, std::move(fresh)).first;
    }
    return it->second;
}

// Unlike queue_locked this creates nothing, so questions about an unused printer leave the table
// as it was.
const PrintQueues::Queue* PrintQueues::find_queue_locked(const std::string& printer) const {
    auto it = queues_.find(lower_case(printer));
    return it == queues_.end() ? nullptr : &it->second;
}

QueuedJob* PrintQueues::find_job_locked(std::uint32_t id) {
    auto where = queue_of_job_.find(id);
    if (where == queue_of_job_.end()) return nullptr;
    auto& jobs = queues_.at(where->second).jobs;
    // The binary search relies on jobs being in ascending id order. start_job keeps it by taking
    // the id and appending under one hold of lock_, and removals do not disturb it.
    auto it = std::lower_bound(jobs.begin(), jobs.end(), id,
                               [](const QueuedJob& j, std::uint32_t wanted) { return j.id < wanted; });
    return it != jobs.end() && it->id == id ? &*it : nullptr;
}

const QueuedJob* PrintQueues::find_job_locked(std::uint32_t id) const {
    return const_cast<PrintQueues*>(this)->find_job_locked(id);
}

// Answers 0 for an unknown printer. The job keeps the printer's name as the description spells it,
// whatever case the caller used. The job and its queue_of_job_ entry are added under one lock,
// because find_job_locked expects the two tables to agree.
std::uint32_t PrintQueues::start_job(const std::string& printer, const std::string& document,
                                     const std::string& datatype, Bytes devmode) {
    const auto description = printers_.printer(printer);
    if (!description) return 0;
    const std::uint64_t now = machine_.clock().now_ms();
    std::lock_guard guard(lock_);
    QueuedJob job;
    job.id = next_id_++;
    job.printer = description->name;
    job.job.document_name = document;
    job.job.datatype = datatype;
    job.devmode = std::move(devmode);
    job.submitted_ms = now;
    queue_of_job_.emplace(job.id, lower_case(description->name));
    auto& jobs = queue_locked(description->name).jobs;
    jobs.push_back(std::move(job));
    return jobs.back().id;
}

// Refused once the job has ended, been cancelled or been delivered, so a job's data cannot change
// after end_job has made it eligible to go.
bool PrintQueues::add_bytes(std::uint32_t id, const Bytes& bytes) {
    std::lock_guard guard(lock_);
    QueuedJob* job = find_job_locked(id);
    if (job == nullptr || !job->spooling) return false;
    job->job.data.insert(job->job.data.end(), bytes.begin(), bytes.end());
    return true;
}

bool PrintQueues::add_page(std::uint32_t id, Bytes page) {
    std::lock_guard guard(lock_);
    QueuedJob* job = find_job_locked(id);
    if (job == nullptr || !job->spooling) return false;
    job->job.pages.push_back(std::move(page));
    return true;
}

bool PrintQueues::end_job(std::uint32_t id) {
    std::string printer;
    {
        std::lock_guard guard(lock_);
        QueuedJob* job = find_job_locked(id);
        if (job == nullptr || !job->spooling) return false;
        job->spooling = false;
        // The name is copied because the job may be gone as soon as the lock is released.
        printer = job->printer;
    }
    // Runs after lock_ is released, since deliver takes it itself. The result is true even if the
    // job then has to wait in the queue; a second end_job on the same id answers false.
    deliver(printer);
    return true;
}

// Works in any state, even while the job is still being spooled; later add_bytes, add_page and
// end_job calls then answer false. A job already taken by deliver is no longer found here.
bool PrintQueues::cancel_job(std::uint32_t id) {
    std::lock_guard guard(lock_);
    auto where = queue_of_job_.find(id);
    if (where == queue_of_job_.end()) return false;
    std::erase_if(queues_.at(where->second).jobs, [&](const QueuedJob& j) { return j.id == id; });
    queue_of_job_.erase(where);
    return true;
}

void PrintQueues::cancel_all(const std::string& printer) {
    std::lock_guard guard(lock_);
    auto it = queues_.find(lower_case(printer));
    if (it == queues_.end()) return;
    // The ids must be dropped from queue_of_job_ before the jobs are cleared, as they are read
    // from the jobs themselves.
    for (const auto& job : it->second.jobs) queue_of_job_.erase(job.id);
    it->second.jobs.clear();
}

bool PrintQueues::pause_job(std::uint32_t id, bool paused) {
    std::string printer;
    {
        std::lock_guard guard(lock_);
        QueuedJob* job = find_job_locked(id);
        if (job == nullptr) return false;
        job->paused = paused;
        printer = job->printer;
    }
    // Resuming may make the job eligible, and nothing else would send it until the next delivery.
    if (!paused) deliver(printer);
    return true;
}

std::vector<QueuedJob> PrintQueues::jobs(const std::string& printer) const {
    return jobs(printer, 0, std::numeric_limits<std::size_t>::max());
}

std::vector<QueuedJob> PrintQueues::jobs(const std::string& printer, std::size_t first,
                                         std::size_t count) const {
    std::lock_guard guard(lock_);
    const Queue* queue = find_queue_locked(printer);
    if (queue == nullptr || first >= queue->jobs.size()) return {};
    // Clamping count to what remains also prevents overflow: with 5 jobs, first 2 and the largest
    // count, min gives 3 and last is 5. The check above guarantees that the subtraction cannot go
    // below zero.
    const std::size_t last = first + std::min(count, queue->jobs.size() - first);
    return {queue->jobs.begin() + static_cast<std::ptrdiff_t>(first),
            queue->jobs.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::size_t PrintQueues::job_count(const std::string& printer) const {
    std::lock_guard guard(lock_);
    const Queue* queue = find_queue_locked(printer);
    return queue == nullptr ? 0 : queue->jobs.size();
}

std::optional<QueuedJob> PrintQueues::job(std::uint32_t id) const {
    std::lock_guard guard(lock_);
    const QueuedJob* job = find_job_locked(id);
    if (job == nullptr) return std::nullopt;
    return *job;
}

// queue_locked makes the queue if needed, so a pause set before the first job is remembered.
// Pausing does not call back a job that deliver has already taken.
void PrintQueues::pause(const std::string& printer, bool paused) {
    {
        std::lock_guard guard(lock_);
        queue_locked(printer).paused = paused;
    }
    if (!paused) deliver(printer);
}

bool PrintQueues::is_paused(const std::string& printer) const {
    std::lock_guard guard(lock_);
    const Queue* queue = find_queue_locked(printer);
    return queue != nullptr && queue->paused;
}

void PrintQueues::hold(const std::string& printer, bool hold) {
    {
        std::lock_guard guard(lock_);
        queue_locked(printer).hold = hold;
    }
    if (!hold) deliver(printer);
}

// Marks up to count finished jobs, oldest first, and answers how many of those marked have left
// the queue. With three held jobs and a count of 2, the first two are marked and the answer is 2
// if both go. If the printer is paused or has no endpoint the answer is 0, but the marks remain
// and the jobs go once the obstacle is lifted.
std::size_t PrintQueues::release(const std::string& printer, std::size_t count) {
    std::vector<std::uint32_t> marked;
    {
        std::lock_guard guard(lock_);
        for (auto& job : queue_locked(printer).jobs) {
            if (marked.size() == count) break;
            // Jobs still spooling or already released do not use up the count.
            if (job.spooling || job.released) continue;
            job.released = true;
            marked.push_back(job.id);
        }
    }
    deliver(printer);
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(
        marked.begin(), marked.end(), [&](auto id) { return !queue_of_job_.contains(id); }));
}

std::uint32_t PrintQueues::add_foreign_job(const std::string& printer,
                                           const std::string& document) {
    const std::uint32_t id = start_job(printer, document, "RAW", {});
    if (id == 0) return 0;
    // Both flags change under one hold of the lock, so deliver cannot see the job as finished but
    // not yet foreign. No delivery is tried, because may_go refuses a foreign job until it is
    // released.
    std::lock_guard guard(lock_);
    QueuedJob* job = find_job_locked(id);
    job->spooling = false;
    job->foreign = true;
    return id;
}

// The names are collected first because deliver takes lock_ itself and changes the queues. They
// come from the first job, since the table's keys are lower-cased.
void PrintQueues::deliver_waiting() {
    std::vector<std::string> printers;
    {
        std::lock_guard guard(lock_);
        for (const auto& [key, queue] : queues_)
            if (!queue.jobs.empty()) printers.push_back(queue.jobs.front().printer);
    }
    for (const auto& printer : printers) deliver(printer);
}

// Releasing a job overrides a held queue but not a pause of the job or of the queue. On a held
// queue a finished job waits until released; on an open queue an ordinary job goes at once, while
// a foreign one still needs its release.
bool PrintQueues::may_go(const Queue& queue, const QueuedJob& job) {
    if (job.spooling || job.paused || (job.foreign && !job.released)) return false;
    return !queue.paused && (job.released || !queue.hold);
}

void PrintQueues::deliver(const std::string& printer) {
    // Held for the whole run, so two threads cannot hand over jobs out of turn. It is taken before
    // lock_, and callers let go of lock_ before they come here. lock_ itself is held only while a
    // job is picked, so jobs can be added or queried while the printer takes one.
    std::lock_guard order(delivery_lock_);
    for (;;) {
        // Looked up again for each job, so an endpoint that goes away between two jobs leaves the
        // rest queued.
        auto endpoint = printers_.endpoint_of_printer(printer);
        if (!endpoint) return;  // nothing answers: the jobs wait
        QueuedJob taken;
        {
            std::lock_guard guard(lock_);
            Queue& queue = queue_locked(printer);
            // Takes the first job that may go, not simply the first: if job 1 is paused and job 2
            // is ready, job 2 overtakes it.
            auto it = std::find_if(queue.jobs.begin(), queue.jobs.end(),
                                   [&](const QueuedJob& j) { return may_go(queue, j); });
            if (it == queue.jobs.end()) return;
            taken = std::move(*it);
            // Removed from both tables before the printer gets it, so no other call can find,
            // cancel or deliver it again.
            queue_of_job_.erase(taken.id);
            queue.jobs.erase(it);
        }
        // The printer has the job's bytes now; the spooler keeps nothing of it.
        endpoint->take_job(taken.job);
    }
}

// Both names are lower-cased, so setting "Tray" and then "TRAY" keeps one value, the later one.
// The printer is not checked here; load does that for described data.
void PrintQueues::set_printer_data(const std::string& printer, const std::string& name,
                                   const PrinterDataValue& value) {
    std::lock_guard guard(lock_);
    data_[lower_case(printer)][lower_case(name)] = value;
}

std::optional<PrinterDataValue> PrintQueues::printer_data(const std::string& printer,
                                                          const std::string& name) const {
    std::lock_guard guard(lock_);
    auto queue = data_.find(lower_case(printer));
    if (queue == data_.end()) return std::nullopt;
    auto value = queue->second.find(lower_case(name));
    if (value == queue->second.end()) return std::nullopt;
    return value->second;
}

}  // namespace machine
