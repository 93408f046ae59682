// Builds enhanced metafiles record by record, for tests that need exact bytes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "win/gdi32/emf.h"

namespace emf_test {

class EmfBuilder {
public:
    // A picture whose frame is `frame` (0.01 mm) on a reference device of `device` pixels that
    // measures `millimetres`.
    EmfBuilder(RECTL frame, SIZEL device, SIZEL millimetres, WORD handles = 4) {
        ENHMETAHEADER h{};
        h.iType = EMR_HEADER;
        h.nSize = sizeof h;
        h.rclFrame = frame;
        h.rclBounds = RECTL{0, 0, device.cx, device.cy};
        h.dSignature = ENHMETA_SIGNATURE;
        h.nVersion = 0x10000;
        h.nHandles = handles;
        h.szlDevice = device;
        h.szlMillimeters = millimetres;
        append(&h, sizeof h);
    }

    // A record of 32-bit fields.
    EmfBuilder& add(DWORD type, const std::vector<std::uint32_t>& fields) {
        return add_bytes(type, fields.data(), fields.size() * 4);
    }
    // A record with an arbitrary payload (padded to a multiple of four).
    EmfBuilder& add_bytes(DWORD type, const void* payload, std::size_t size) {
        const std::size_t padded = (size + 3) / 4 * 4;
        const DWORD head[2] = {type, static_cast<DWORD>(8 + padded)};
        append(head, sizeof head);
        append(payload, size);
        bytes_.resize(bytes_.size() + (padded - size), 0);
        ++records_;
        return *this;
    }
    // A record whose size field says `claimed` whatever its payload.
    EmfBuilder& add_claiming(DWORD type, DWORD claimed, const std::vector<std::uint32_t>& fields) {
        const DWORD head[2] = {type, claimed};
        append(head, sizeof head);
        append(fields.data(), fields.size() * 4);
        ++records_;
        return *this;
    }

    // The bytes with an end record and the header's totals filled in.
    std::vector<BYTE> finish() {
        add(EMR_EOF, {0, 0x10, 0x14});
        ENHMETAHEADER h;
        std::memcpy(&h, bytes_.data(), sizeof h);
        h.nBytes = static_cast<DWORD>(bytes_.size());
        h.nRecords = records_ + 1;
        std::memcpy(bytes_.data(), &h, sizeof h);
        return bytes_;
    }

private:
    void append(const void* data, std::size_t size) {
        const auto* p = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }

    std::vector<BYTE> bytes_;
    DWORD records_ = 0;
};

inline std::uint32_t bits_of(LONG v) { return static_cast<std::uint32_t>(v); }

}  // namespace emf_test
