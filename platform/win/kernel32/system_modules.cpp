// The table of built-in system modules. It is filled while the platform library starts and only
// read afterwards; a lock keeps late registrations safe all the same.
#include "win/kernel32/system_modules.h"

#include <map>
#include <mutex>

#include "win/kernel32/module.h"
#include "win/kernel32/text.h"

namespace win {
namespace {

struct SystemModuleTable {
    std::mutex lock;
    std::map<std::string, std::map<std::string, FARPROC>> modules;  // upper-case module name
};

SystemModuleTable& table() {
    static SystemModuleTable instance;
    return instance;
}

}  // namespace

void register_system_module_entry(const char* module, const char* entry, FARPROC address) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    t.modules[mb_upper(module)][entry] = address;
}

bool is_system_module(const std::string& module) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    return t.modules.count(mb_upper(module)) != 0;
}

FARPROC system_module_entry(const std::string& module, const std::string& entry) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    const auto found = t.modules.find(mb_upper(module));
    if (found == t.modules.end()) return nullptr;
    const auto e = found->second.find(entry);
    return e == found->second.end() ? nullptr : e->second;
}

}  // namespace win
