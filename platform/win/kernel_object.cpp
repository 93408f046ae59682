// The kernel handle table.
#include "win/kernel_object.h"

#include <mutex>
#include <unordered_map>

#include "win/error.h"

namespace win {
namespace {

// Keeps every kernel handle in one process-wide map from a numeric key to a shared object.
// register_handle stores an object under a new key, find_handle hands out another shared
// reference, and release_handle, which CloseHandle calls, takes the entry out. The map and the key
// counter are touched only under the table's mutex.
struct HandleTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
    ULONG_PTR next_key = 0x1000;
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

ULONG_PTR key_of(HANDLE handle) { return reinterpret_cast<ULONG_PTR>(handle); }

}  // namespace

HANDLE register_handle(std::shared_ptr<KernelObject> object) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    const ULONG_PTR key = t.next_key;
    t.next_key += 4;  // handle values are multiples of four, as on Windows
    t.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> find_handle(HANDLE handle) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(key_of(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool release_handle(HANDLE handle) {
    // Declared outside the locked block, so on_close and a possible destruction run after the
    // mutex is released; an on_close that used the table would otherwise deadlock.
    std::shared_ptr<KernelObject> object;
    {
        auto& t = table();
        std::lock_guard guard(t.lock);
        auto it = t.objects.find(key_of(handle));
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        object = std::move(it->second);
        t.objects.erase(it);
    }
    object->on_close();
    return true;
}

}  // namespace win

BOOL CloseHandle(HANDLE handle) { return win::release_handle(handle) ? TRUE : FALSE; }
