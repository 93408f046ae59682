// A machine part that keeps the objects of one kind behind handles of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace machine {
class Machine;
}

namespace win {

// Handles start at `kFirst` and step by four; they are never reused, so a stale handle is
// unknown rather than another object. Thread-safe.
template <class Handle, class Object, std::uintptr_t kFirst>
class HandleTable {
  public:
    explicit HandleTable(machine::Machine&) {}

    Handle add(std::shared_ptr<Object> object) {
        std::lock_guard guard(lock_);
        const auto key = next_;
        next_ += 4;
        objects_[key] = std::move(object);
        return reinterpret_cast<Handle>(key);
    }
    // The object, or null for an unknown handle.
    std::shared_ptr<Object> find(Handle handle) {
        std::lock_guard guard(lock_);
        const auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == objects_.end() ? nullptr : found->second;
    }
    // Removes the object and answers it, or null for an unknown handle.
    std::shared_ptr<Object> take(Handle handle) {
        std::lock_guard guard(lock_);
        const auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == objects_.end()) return nullptr;
        auto object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

  private:
    std::mutex lock_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
    std::uintptr_t next_ = kFirst;
};

}  // namespace win
