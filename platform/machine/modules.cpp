// The machine's module table.
#include "machine/modules.h"

#include "machine/ini_file.h"
#include "machine/machine.h"
#include "machine/paths.h"
#include "machine/system.h"

namespace machine {
namespace {

// Only the module part is upper-cased, so entry names stay case-sensitive: "winspool.drv" with
// "XcvDataW" gives "WINSPOOL.DRV!XcvDataW". An empty entry gives the bare module name, the key
// that stands for the whole module.
std::string hidden_key(const CodePage& page, const std::string& module, const std::string& entry) {
    std::string key = page.change_case(module, true);
    if (!entry.empty()) key += "!" + entry;
    return key;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Without a [modules] section the default system folder stays and nothing is hidden. An unknown
// key or a malformed item fails the description instead of being skipped.
Modules::Modules(Machine& machine) : machine_(machine) {
    const IniFile& ini = machine.description();
    const IniSection* section = ini.section("modules");
    if (section == nullptr) return;
    for (const IniEntry& e : section->entries) {
        if (equal_no_case(e.key, "system_folder")) {
            if (trim(e.value).empty()) ini.fail(e, "expected a folder");
            system_folder_ = trim(e.value);
        } else if (equal_no_case(e.key, "hide")) {
            std::size_t start = 0;
            // The bound is inclusive so that an empty last item is still seen and refused. For
            // "A.DLL, B.DLL!X" (14 characters) the comma at 5 moves start to 6, then the missing
            // comma counts as 14 and start becomes 15, which ends the loop. For "A.DLL," start
            // becomes 6, equal to the size, and the empty item fails.
            while (start <= e.value.size()) {
                const auto comma = std::min(e.value.find(',', start), e.value.size());
                const std::string item = trim(e.value.substr(start, comma - start));
                const auto bang = item.find('!');
                const std::string module = trim(item.substr(0, bang));
                const std::string entry = bang == std::string::npos ? "" : trim(item.substr(bang + 1));
                // "A.DLL!" must be refused here, because an empty entry passed on would hide the
                // whole module.
                if (module.empty() || (bang != std::string::npos && entry.empty()))
                    ini.fail(e, "expected MODULE or MODULE!Entry, not '" + item + "'");
                hide_system_entry(module, entry);
                start = comma + 1;
            }
        } else {
            ini.fail(e, "unknown key of [modules]");
        }
    }
}

PT_MACHINE_PART(Modules);

const CodePage& Modules::code_page() const { return machine_.part<System>().code_page(); }

// The folder is copied under the lock and mapped after it is released, because the mapping reads
// host directories. The mapping is done afresh on each call, so folders created or renamed
// meanwhile are noticed.
std::optional<std::string> Modules::system_folder() const {
    std::string folder;
    {
        std::lock_guard guard(lock_);
        folder = system_folder_;
    }
    return to_host_path(machine_, folder);
}

void Modules::set_system_folder(const std::string& folder) {
    std::lock_guard guard(lock_);
    system_folder_ = folder;
}

void Modules::hide_system_entry(const std::string& module, const std::string& entry) {
    std::lock_guard guard(lock_);
    hidden_.insert(hidden_key(code_page(), module, entry));
}

bool Modules::hidden(const std::string& module, const std::string& entry) const {
    std::lock_guard guard(lock_);
    return hidden_locked(module, entry);
}

// The caller holds lock_. Hiding a whole module hides each of its entries too, but hiding one
// entry leaves the module itself visible: with only "WINSPOOL.DRV!XcvDataW" in the set, asking for
// the module with an empty entry answers false.
bool Modules::hidden_locked(const std::string& module, const std::string& entry) const {
    const CodePage& page = code_page();
    return hidden_.count(hidden_key(page, module, {})) != 0 ||
           (!entry.empty() && hidden_.count(hidden_key(page, module, entry)) != 0);
}

HMODULE Modules::add(std::shared_ptr<ModuleRecord> record) {
    std::lock_guard guard(lock_);
    return add_locked(std::move(record));
}

// The caller holds lock_. Handles are table keys, not addresses: 0x10000, then 0x20000, and so on.
// Releasing a module does not give its number back, so an old handle finds nothing instead of a
// newer module.
HMODULE Modules::add_locked(std::shared_ptr<ModuleRecord> record) {
    const ULONG_PTR key = next_handle_;
    next_handle_ += 0x10000;
    records_[key] = std::move(record);
    return reinterpret_cast<HMODULE>(key);
}

// The answer shares ownership, so the record stays usable even if another thread releases the
// module meanwhile.
std::shared_ptr<ModuleRecord> Modules::find(HMODULE module) const {
    std::lock_guard guard(lock_);
    const auto found = records_.find(reinterpret_cast<ULONG_PTR>(module));
    return found == records_.end() ? nullptr : found->second;
}

HMODULE Modules::find_library(void* library) const {
    std::lock_guard guard(lock_);
    for (const auto& [key, record] : records_)
        if (record->kind == ModuleRecord::Kind::loaded && record->library == library)
            return reinterpret_cast<HMODULE>(key);
    return nullptr;
}

// Compares only what follows the last '/', or the whole path when it has none, using the machine's
// code page to fold case. Data and system records are passed over even if their names match.
HMODULE Modules::find_file_name(const std::string& name) const {
    std::lock_guard guard(lock_);
    for (const auto& [key, record] : records_) {
        if (record->kind != ModuleRecord::Kind::loaded) continue;
        const auto slash = record->path.find_last_of('/');
        const std::string file = slash == std::string::npos ? record->path : record->path.substr(slash + 1);
        if (code_page().compare_no_case(file, name, std::string_view::npos) == 0) return reinterpret_cast<HMODULE>(key);
    }
    return nullptr;
}

// The comparison is exact, case included, so the caller must spell the path as it was spelt when
// the record was added.
HMODULE Modules::find_path(const std::string& path) const {
    std::lock_guard guard(lock_);
    for (const auto& [key, record] : records_)
        if (record->kind == ModuleRecord::Kind::loaded && record->path == path)
            return reinterpret_cast<HMODULE>(key);
    return nullptr;
}

HMODULE Modules::find_data(const std::string& path, const std::string& version) const {
    std::lock_guard guard(lock_);
    for (const auto& [key, record] : records_)
        if (record->kind == ModuleRecord::Kind::data && record->path == path && record->version == version)
            return reinterpret_cast<HMODULE>(key);
    return nullptr;
}

// The search and the insertion share one hold of lock_, so two threads asking for the same name
// get one record. That is why add_locked is used: add would lock the non-recursive mutex a second
// time. Since release never removes system records, the handle stays valid for the life of the
// table.
HMODULE Modules::system_module(const std::string& name) {
    const std::string upper = code_page().change_case(name, true);
    std::lock_guard guard(lock_);
    if (hidden_locked(upper, {})) return nullptr;
    for (const auto& [key, record] : records_)
        if (record->kind == ModuleRecord::Kind::system && record->path == upper)
            return reinterpret_cast<HMODULE>(key);
    auto record = std::make_shared<ModuleRecord>();
    record->kind = ModuleRecord::Kind::system;
    record->path = upper;
    return add_locked(std::move(record));
}

bool Modules::add_reference(HMODULE module) {
    std::lock_guard guard(lock_);
    const auto found = records_.find(reinterpret_cast<ULONG_PTR>(module));
    if (found == records_.end()) return false;
    ++found->second->references;
    return true;
}

// Null means either an unknown handle or a module that stays in the table. With two references the
// first call leaves one and answers null; the second reaches zero and hands over the record, so
// the caller can do the actual unloading.
std::shared_ptr<ModuleRecord> Modules::release(HMODULE module) {
    std::lock_guard guard(lock_);
    const auto found = records_.find(reinterpret_cast<ULONG_PTR>(module));
    if (found == records_.end()) return nullptr;
    auto record = found->second;
    // The kind is tested first, so a system module's count is never lowered.
    if (record->kind == ModuleRecord::Kind::system || --record->references > 0) return nullptr;
    records_.erase(found);
    return record;
}

}  // namespace machine
