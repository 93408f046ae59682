// The printer's management objects: values stored by object identifier with their value types,
// the one store that management requests change whichever way they reach the printer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kvolink.h"
#include "machine/printer_endpoint.h"

namespace sim {

using machine::Bytes;
// An object identifier: one byte per component.
using Oid = std::vector<std::uint8_t>;

struct ManagedObject {
    BYTE type = 0;
    Bytes value;  // integers as 4 bytes in host order; texts with their 2-byte prefix
    bool writable = false;
};

class ManagementObjects {
public:
    // Adds or replaces an object.
    void define(const Oid& oid, BYTE type, Bytes value, bool writable);
    void define_int(const Oid& oid, BYTE type, std::int32_t value, bool writable);
    void define_text(const Oid& oid, const std::string& text, std::uint16_t prefix, bool writable);
    void remove(const Oid& oid);

    const ManagedObject* find(const Oid& oid) const;

    // A write from outside the printer: KVO_E_NOOBJECT for an object the printer does not have,
    // KVO_E_READONLY for one it only reports, KVO_E_TYPE for a value that is not of the object's
    // type (an integer type takes exactly 4 bytes, a byte exactly 1); else the value is stored.
    KvoStatus write(const Oid& oid, BYTE type, const Bytes& value);

    // The object's value as an integer, when it is one of the integer types and 4 bytes long.
    std::optional<std::int32_t> int_value(const Oid& oid) const;
    // The object's text without its prefix, when it is a text.
    std::optional<std::string> text_value(const Oid& oid) const;

private:
    std::map<Oid, ManagedObject> objects_;
};

// Integers travel as 4 bytes in host order.
Bytes int_bytes(std::int32_t value);
std::int32_t int_from_bytes(const Bytes& bytes);
// A text value: the 16-bit prefix, high byte first, then the text's bytes.
Bytes text_bytes(const std::string& text, std::uint16_t prefix);
// Value types carried as integers (their bytes go big-endian in a printer-language request).
bool is_integer_type(BYTE type);
// "01 01 05 02"
std::string oid_text(const Oid& oid);

}  // namespace sim
