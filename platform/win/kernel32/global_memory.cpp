// Global memory blocks behind kernel handles (a block of no bytes locks to null).
#include "win/kernel32/global_memory.h"

#include <atomic>
#include <vector>

#include "win/error.h"
#include "win/kernel_object.h"

namespace {

// Keeps each block's bytes and lock count in one kernel object, which the calls after GlobalAlloc
// look up again from the handle. GlobalLock hands out a pointer into the vector, and since nothing
// resizes it, repeated locks give the same address. The lock count decides only what GlobalUnlock
// answers.
class GlobalBlock final : public win::KernelObject {
public:
    explicit GlobalBlock(SIZE_T size) : bytes(size, 0) {}
    std::vector<BYTE> bytes;
    std::atomic<int> locks{0};
};

std::shared_ptr<GlobalBlock> find_block(HGLOBAL block) {
    auto found = win::find_handle_as<GlobalBlock>(block);
    if (!found) SetLastError(ERROR_INVALID_HANDLE);
    return found;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    (void)flags;
    return win::register_handle(std::make_shared<GlobalBlock>(bytes));
}

LPVOID GlobalLock(HGLOBAL block) {
    auto found = find_block(block);
    if (!found) return nullptr;
    ++found->locks;
    return found->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    auto found = find_block(block);
    if (!found) return FALSE;
    if (found->locks > 0) --found->locks;
    // The last unlock answers FALSE just as a bad handle does, so the cleared error is what tells
    // the two apart.
    SetLastError(ERROR_SUCCESS);
    return found->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    auto found = find_block(block);
    return found ? found->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!find_block(block)) return block;
    win::release_handle(block);
    return nullptr;
}
