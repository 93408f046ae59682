// Registry keys as kernel objects over the machine's registry.
#include "win/advapi32/registry.h"

#include <cstring>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "machine/registry.h"
#include "machine/system.h"
#include "win/error.h"
#include "win/kernel_object.h"

namespace {

// Answers registry opens and reads from the machine's registry, with a handle standing for a path
// plus a 32-bit or 64-bit view. key_of turns a handle into that pair, whether it is a predefined
// root or a kernel object registered by an earlier open. RegOpenKeyExA extends the parent's path,
// checks that the key exists and registers a new object; RegQueryValueExA reads through the stored
// path and view; RegCloseKey releases the object. No call here changes the registry.
struct OpenKey {
    std::string path;  // "HKLM\..." as the machine's registry names it
    bool view64 = true;
};

class RegistryKeyObject final : public win::KernelObject {
public:
    explicit RegistryKeyObject(OpenKey key) : key_(std::move(key)) {}
    const OpenKey& key() const { return key_; }

private:
    OpenKey key_;
};

bool default_view64() { return !machine::current().part<machine::System>().wow64(); }

// The key a handle stands for: a root, or a key opened before.
std::optional<OpenKey> key_of(HKEY key) {
    // Roots have no object behind them, so their view is worked out afresh on each use.
    if (key == HKEY_LOCAL_MACHINE) return OpenKey{"HKLM", default_view64()};
    if (key == HKEY_CURRENT_USER) return OpenKey{"HKCU", default_view64()};
    if (auto object = win::find_handle_as<RegistryKeyObject>(reinterpret_cast<HANDLE>(key)))
        return object->key();
    return std::nullopt;
}

machine::Registry& registry() { return machine::current().part<machine::Registry>(); }

// KEY_WRITE and KEY_ALL_ACCESS share bits with this mask and are refused; KEY_READ (0x20019)
// shares none and passes.
constexpr REGSAM kChangeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 |
                                 0x00040000 | 0x00080000;  // DELETE, WRITE_DAC, WRITE_OWNER

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD, REGSAM desired, PHKEY result) {
    if (result == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    auto parent = key_of(key);
    if (!parent) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    // Tested before the lookup, so asking for a change right on a key that does not exist gives
    // ERROR_ACCESS_DENIED, not ERROR_FILE_NOT_FOUND.
    if (desired & kChangeRights) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    OpenKey opened = *parent;
    // A null or empty sub-key leaves the parent's path as it is, which opens the same key again
    // under a new handle.
    if (sub_key != nullptr && *sub_key != '\0') opened.path += std::string("\\") + sub_key;
    if (desired & KEY_WOW64_64KEY) opened.view64 = true;
    if (desired & KEY_WOW64_32KEY) opened.view64 = false;
    const auto normal = machine::Registry::normal_path(opened.path);
    if (!normal || !registry().key_exists(*normal, opened.view64))
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // The normal form is what gets stored, so later opens and reads below this handle start from
    // it.
    opened.path = *normal;
    *result = reinterpret_cast<HKEY>(win::register_handle(std::make_shared<RegistryKeyObject>(opened)));
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    const auto opened = key_of(key);
    if (!opened) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (data != nullptr && size == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    const auto value = registry().value(opened->path, name == nullptr ? "" : name, opened->view64);
    if (!value) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    if (type != nullptr) *type = value->type;
    const auto needed = static_cast<DWORD>(value->data.size());
    if (data == nullptr) {
        if (size != nullptr) *size = needed;
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    // The caller's capacity has to be read before the size is overwritten. With room for 4 bytes
    // and 10 needed, the size becomes 10 and the buffer stays untouched.
    const DWORD room = *size;
    *size = needed;
    if (room < needed) return static_cast<LONG>(ERROR_MORE_DATA);
    std::memcpy(data, value->data.data(), needed);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER)
        return static_cast<LONG>(ERROR_SUCCESS);
    // The type check keeps a handle to some other kind of kernel object from being released here.
    if (!win::find_handle_as<RegistryKeyObject>(reinterpret_cast<HANDLE>(key)))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    win::release_handle(reinterpret_cast<HANDLE>(key));
    return static_cast<LONG>(ERROR_SUCCESS);
}
