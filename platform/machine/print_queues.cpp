// The spooler's queues.
#include "machine/print_queues.h"

#include <algorithm>
#include <cctype>

#include "machine/machine.h"
#include "machine/printers.h"

namespace machine {

PT_MACHINE_PART(PrintQueues);

namespace {

constexpr const char* kPrinterDataPrefix = "PrinterData ";
constexpr std::uint32_t kRegSz = 1;

std::string folded(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

PrintQueues::PrintQueues(Machine& machine)
    : machine_(machine), printers_(machine.part<Printers>()) {
    load(machine.description());
}

void PrintQueues::load(const IniFile& ini) {
    for (const IniSection* s : ini.sections_with_prefix(kPrinterDataPrefix)) {
        const std::string printer = s->name.substr(std::string(kPrinterDataPrefix).size());
        if (!printers_.printer(printer)) ini.fail(*s, "no [Printer " + printer + "]");
        for (const auto& entry : s->entries) {
            // Text values are kept as the registry keeps them: with their terminating NUL.
            Bytes text(entry.value.begin(), entry.value.end());
            text.push_back(0);
            set_printer_data(printer, entry.key, PrinterDataValue{kRegSz, text});
        }
    }
}

PrintQueues::QueueState& PrintQueues::state_locked(const std::string& printer) {
    const std::string key = folded(printer);
    auto it = states_.find(key);
    if (it == states_.end()) {
        QueueState fresh;
        if (auto description = printers_.printer(printer))
            fresh.hold = description->hold_jobs;
        it = states_.emplace(key, fresh).first;
    }
    return it->second;
}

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
    jobs_.push_back(std::move(job));
    return jobs_.back().id;
}

bool PrintQueues::add_bytes(std::uint32_t id, const Bytes& bytes) {
    std::lock_guard guard(lock_);
    for (auto& job : jobs_)
        if (job.id == id && job.spooling) {
            job.job.data.insert(job.job.data.end(), bytes.begin(), bytes.end());
            return true;
        }
    return false;
}

bool PrintQueues::add_page(std::uint32_t id, Bytes page) {
    std::lock_guard guard(lock_);
    for (auto& job : jobs_)
        if (job.id == id && job.spooling) {
            job.job.pages.push_back(std::move(page));
            return true;
        }
    return false;
}

bool PrintQueues::end_job(std::uint32_t id) {
    std::string printer;
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(jobs_.begin(), jobs_.end(),
                               [&](const QueuedJob& j) { return j.id == id && j.spooling; });
        if (it == jobs_.end()) return false;
        it->spooling = false;
        printer = it->printer;
    }
    deliver(printer);
    return true;
}

bool PrintQueues::cancel_job(std::uint32_t id) {
    std::lock_guard guard(lock_);
    const auto before = jobs_.size();
    std::erase_if(jobs_, [&](const QueuedJob& j) { return j.id == id; });
    return jobs_.size() != before;
}

bool PrintQueues::pause_job(std::uint32_t id, bool paused) {
    std::string printer;
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(jobs_.begin(), jobs_.end(),
                               [&](const QueuedJob& j) { return j.id == id; });
        if (it == jobs_.end()) return false;
        it->paused = paused;
        printer = it->printer;
    }
    if (!paused) deliver(printer);
    return true;
}

std::vector<QueuedJob> PrintQueues::jobs(const std::string& printer) const {
    std::lock_guard guard(lock_);
    std::vector<QueuedJob> found;
    for (const auto& job : jobs_)
        if (equal_no_case(job.printer, printer)) found.push_back(job);
    return found;
}

std::optional<QueuedJob> PrintQueues::job(std::uint32_t id) const {
    std::lock_guard guard(lock_);
    for (const auto& job : jobs_)
        if (job.id == id) return job;
    return std::nullopt;
}

void PrintQueues::pause(const std::string& printer, bool paused) {
    {
        std::lock_guard guard(lock_);
        state_locked(printer).paused = paused;
    }
    if (!paused) deliver(printer);
}

bool PrintQueues::is_paused(const std::string& printer) const {
    std::lock_guard guard(lock_);
    auto it = states_.find(folded(printer));
    return it != states_.end() && it->second.paused;
}

void PrintQueues::hold(const std::string& printer, bool hold) {
    {
        std::lock_guard guard(lock_);
        state_locked(printer).hold = hold;
    }
    if (!hold) deliver(printer);
}

std::size_t PrintQueues::release(const std::string& printer, std::size_t count) {
    std::vector<std::uint32_t> marked;
    {
        std::lock_guard guard(lock_);
        for (auto& job : jobs_) {
            if (marked.size() == count) break;
            if (!equal_no_case(job.printer, printer) || job.spooling || job.released) continue;
            job.released = true;
            marked.push_back(job.id);
        }
    }
    deliver(printer);
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(marked.begin(), marked.end(), [&](auto id) {
        return std::none_of(jobs_.begin(), jobs_.end(),
                            [&](const QueuedJob& j) { return j.id == id; });
    }));
}

std::uint32_t PrintQueues::add_foreign_job(const std::string& printer,
                                           const std::string& document) {
    const std::uint32_t id = start_job(printer, document, "RAW", {});
    if (id == 0) return 0;
    std::lock_guard guard(lock_);
    for (auto& job : jobs_)
        if (job.id == id) {
            job.spooling = false;
            job.foreign = true;
        }
    return id;
}

void PrintQueues::deliver_waiting() {
    std::vector<std::string> printers;
    {
        std::lock_guard guard(lock_);
        for (const auto& job : jobs_)
            if (std::find(printers.begin(), printers.end(), job.printer) == printers.end())
                printers.push_back(job.printer);
    }
    for (const auto& printer : printers) deliver(printer);
}

bool PrintQueues::may_go_locked(const QueuedJob& job) {
    if (job.spooling || job.paused || (job.foreign && !job.released)) return false;
    const QueueState& state = state_locked(job.printer);
    return !state.paused && (job.released || !state.hold);
}

void PrintQueues::deliver(const std::string& printer) {
    std::lock_guard order(delivery_lock_);
    for (;;) {
        auto endpoint = printers_.endpoint_of_printer(printer);
        if (!endpoint) return;  // nothing answers: the jobs wait
        QueuedJob taken;
        {
            std::lock_guard guard(lock_);
            auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const QueuedJob& j) {
                return equal_no_case(j.printer, printer) && may_go_locked(j);
            });
            if (it == jobs_.end()) return;
            taken = std::move(*it);
            jobs_.erase(it);
        }
        endpoint->take_job(taken.job);
    }
}

void PrintQueues::set_printer_data(const std::string& printer, const std::string& name,
                                   const PrinterDataValue& value) {
    std::lock_guard guard(lock_);
    data_[folded(printer)][folded(name)] = value;
}

std::optional<PrinterDataValue> PrintQueues::printer_data(const std::string& printer,
                                                          const std::string& name) const {
    std::lock_guard guard(lock_);
    auto queue = data_.find(folded(printer));
    if (queue == data_.end()) return std::nullopt;
    auto value = queue->second.find(folded(name));
    if (value == queue->second.end()) return std::nullopt;
    return value->second;
}

}  // namespace machine
