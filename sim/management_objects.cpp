// The printer's management objects.
#include "management_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace sim {

// The copy keeps the host's byte order: on a little-endian machine 1 becomes 01 00 00 00.
Bytes int_bytes(std::int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

std::int32_t int_from_bytes(const Bytes& bytes) {
    std::int32_t value = 0;
    // Fewer than 4 bytes fill the first bytes of a zeroed integer, and bytes past the fourth are
    // ignored.
    std::memcpy(&value, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
    return value;
}

// Prefix 0x0115 with the text "AB" gives 01 15 41 42.
Bytes text_bytes(const std::string& text, std::uint16_t prefix) {
    Bytes bytes(2 + text.size());
    bytes[0] = static_cast<std::uint8_t>(prefix >> 8);
    bytes[1] = static_cast<std::uint8_t>(prefix & 0xFF);
    std::copy(text.begin(), text.end(), bytes.begin() + 2);
    return bytes;
}

bool is_integer_type(BYTE type) {
    return type == 1 || type == 2 || type == 3 || type == 6 || type == 8;
}

std::string oid_text(const Oid& oid) {
    std::string text;
    char digits[4];
    for (auto byte : oid) {
        // Four characters hold the two digits and the terminating zero.
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

// Replaces type, value and writable flag together, without checking that the value suits the type.
void ManagementObjects::define(const Oid& oid, BYTE type, Bytes value, bool writable) {
    objects_[oid] = ManagedObject{type, std::move(value), writable};
}

void ManagementObjects::define_int(const Oid& oid, BYTE type, std::int32_t value, bool writable) {
    define(oid, type, int_bytes(value), writable);
}

void ManagementObjects::define_text(const Oid& oid, const std::string& text, std::uint16_t prefix,
                                    bool writable) {
    define(oid, KvoTypeString, text_bytes(text, prefix), writable);
}

void ManagementObjects::remove(const Oid& oid) { objects_.erase(oid); }

// The pointer leads into the store itself: a later write shows through it, and removing the object
// ends its life.
const ManagedObject* ManagementObjects::find(const Oid& oid) const {
    auto it = objects_.find(oid);
    return it == objects_.end() ? nullptr : &it->second;
}

// The stored type and flag stay as defined; only the value changes, and only after every check has
// passed.
KvoStatus ManagementObjects::write(const Oid& oid, BYTE type, const Bytes& value) {
    auto it = objects_.find(oid);
    if (it == objects_.end()) return KVO_E_NOOBJECT;
    if (!it->second.writable) return KVO_E_READONLY;
    if (type != it->second.type) return KVO_E_TYPE;
    if (is_integer_type(type) && value.size() != 4) return KVO_E_TYPE;
    if (type == KvoTypeByte && value.size() != 1) return KVO_E_TYPE;
    it->second.value = value;
    return KVO_S_OK;
}

std::optional<std::int32_t> ManagementObjects::int_value(const Oid& oid) const {
    const auto* object = find(oid);
    // The length is checked again because define accepts any length for an integer type.
    if (!object || !is_integer_type(object->type) || object->value.size() != 4) return std::nullopt;
    return int_from_bytes(object->value);
}

std::optional<std::string> ManagementObjects::text_value(const Oid& oid) const {
    const auto* object = find(oid);
    if (!object || object->type != KvoTypeString) return std::nullopt;
    const auto& v = object->value;
    // A text is stored by write without a length check, so one too short to hold a prefix is
    // returned as it is.
    if (v.size() < 2) return std::string(v.begin(), v.end());
    return std::string(v.begin() + 2, v.end());
}

}  // namespace sim
