// The machine's registry: keys and values from machine.ini sections "[registry HKLM\...]" (or
// "[registry 32 ...]" / "[registry 64 ...]" for a key that only one view of the registry has),
// or set in code by tests. The plug-in only reads it.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace machine {

class Machine;

struct RegistryValue {
    DWORD type = 0;    // REG_SZ or REG_DWORD
    std::string data;  // the bytes as RegQueryValueExA hands them out (a text with its NUL)

    static RegistryValue text(const std::string& value);
    static RegistryValue dword(DWORD value);
};

// On 64-bit Windows a 32-bit program sees a registry of its own below some keys; a key may be
// in both views or in one of them.
enum class RegistryView { both, only32, only64 };

class Registry {
public:
    explicit Registry(Machine& machine);

    // `path` is a root ("HKLM", "HKEY_LOCAL_MACHINE", "HKCU", "HKEY_CURRENT_USER") and the key's
    // path below it, separated by '\'; names are compared without regard to case.
    void set_value(const std::string& path, const std::string& name, const RegistryValue& value,
                   RegistryView view = RegistryView::both);
    void remove_key(const std::string& path);

    // Whether the key (or a key below it) is in the 64-bit or the 32-bit view.
    bool key_exists(const std::string& path, bool view64) const;
    std::optional<RegistryValue> value(const std::string& path, const std::string& name,
                                       bool view64) const;

    // "HKLM\A\B" for any spelling of the root and the separators; nothing for an unknown root.
    static std::optional<std::string> normal_path(const std::string& path);

private:
    struct Key {
        RegistryView view = RegistryView::both;
        std::map<std::string, RegistryValue> values;  // by upper-case name
    };
    static bool in_view(RegistryView view, bool view64);

    mutable std::mutex lock_;
    std::multimap<std::string, Key> keys_;  // by upper-case normal path
};

}  // namespace machine
