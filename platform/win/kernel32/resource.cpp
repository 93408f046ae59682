// Resource functions over the module records' tables.
#include "win/kernel32/resource.h"

#include <string>

#include "machine/resource_table.h"
#include "win/error.h"
#include "win/kernel32/module_records.h"
#include "win/kernel32/text.h"

namespace {

// The entry behind a resource handle, when it is one of this module's entries.
const machine::ResourceEntry* entry_of(const machine::ModuleRecord& record, HRSRC resource) {
    // Compares addresses only, so a handle from another module or a made-up one is never
    // dereferenced.
    for (const auto& entry : record.resources.entries())
        if (reinterpret_cast<HRSRC>(const_cast<machine::ResourceEntry*>(&entry)) == resource) return &entry;
    return nullptr;
}

// An unknown module and a handle that isn't in its table end in the same error, so callers only
// test for null.
const machine::ResourceEntry* checked_entry(HMODULE module, HRSRC resource) {
    auto record = win::find_module_record(module);
    const machine::ResourceEntry* entry = record ? entry_of(*record, resource) : nullptr;
    if (entry == nullptr) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return entry;
}

// The UTF-16 text in the system code page, whole characters only, at most `room` bytes.
std::string narrow_within(const std::u16string& text, std::size_t room) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Both halves of a surrogate pair go through one conversion call, so the room check below
        // takes or leaves them together.
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        const int units = pair ? 2 : 1;
        char bytes[8];
        const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(&text[i]), units, bytes,
                                          sizeof bytes, nullptr, nullptr);
        // Stops at the first character that doesn't fit, even if a shorter one follows, so the
        // result is a prefix of the text. With room for 3 bytes and two double-byte characters,
        // the first is kept and 2 bytes are returned.
        if (n <= 0 || out.size() + static_cast<std::size_t>(n) > room) break;
        out.append(bytes, static_cast<std::size_t>(n));
        i += static_cast<std::size_t>(units);
    }
    return out;
}

}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    auto record = win::find_module_record(module);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const auto type_key = machine::ResourceKey::of_argument(type);
    const auto name_key = machine::ResourceKey::of_argument(name);
    // Separates the two failures: no entry of the type at all, or entries of the type but none
    // with the name.
    bool type_seen = false;
    for (const auto& entry : record->resources.entries()) {
        // An argument that gives no type key skips every entry, which ends in the type-not-found
        // error.
        if (!type_key || entry.type != *type_key) continue;
        type_seen = true;
        if (name_key && entry.name == *name_key)
            return reinterpret_cast<HRSRC>(const_cast<machine::ResourceEntry*>(&entry));
    }
    SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    const auto* entry = checked_entry(module, resource);
    // The handle is the address of the entry's own bytes, not a copy, so callers must not write
    // through it or free it.
    return entry ? const_cast<BYTE*>(entry->data.data()) : nullptr;
}

// LoadResource already returned the address, so there is nothing to lock.
LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const auto* entry = checked_entry(module, resource);
    // An empty entry also gives 0; only a failed lookup sets the last error.
    return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

// Nothing was allocated, so nothing is released; FALSE is the success value of this function on
// Windows.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Emptied before the lookups, so a failure after this point leaves an empty string behind.
    buffer[0] = '\0';
    auto record = win::find_module_record(instance);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const auto text = machine::find_string(record->resources, id);
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One byte is held back for the NUL, which copy() doesn't write. A size of 1 gives room 0, an
    // empty string and a return of 0.
    const std::string narrow = narrow_within(*text, static_cast<std::size_t>(size) - 1);
    narrow.copy(buffer, narrow.size());
    buffer[narrow.size()] = '\0';
    return static_cast<int>(narrow.size());
}
