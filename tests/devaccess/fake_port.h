// A port that keeps what the writers do to it, for tests of the byte formats alone.
#pragma once

#include <string>
#include <vector>

#include "devaccess/device_port.h"
#include "test_bytes.h"

namespace devtest {

// Opens and closes are counted, written blocks are kept one by one in order, and the refuse
// switches make the matching calls fail.
class FakePort : public ADevicePort {
public:
    std::string deviceId;
    bool refuseOpen = false;
    bool refuseWrites = false;
    int opens = 0;
    int closes = 0;
    bool open = false;
    std::vector<Bytes> writes;

    bool Open() override {
        if (refuseOpen) return false;
        ++opens;
        open = true;
        return true;
    }
    bool Close() override {
        // Closing a port that is not open succeeds but is not counted, so closes can be compared
        // with opens.
        if (open) ++closes;
        open = false;
        return true;
    }
    bool ReadDeviceId(std::string& text, unsigned maxLength) override {
        text = deviceId.substr(0, maxLength);
        return !text.empty();
    }
    bool Read(void*, DWORD*) override { return false; }
    bool Write(const void* bytes, DWORD length) override {
        if (!open || refuseWrites) return false;
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        // The bytes are copied, so a test can inspect them after the writer's buffer is gone. A
        // refused write leaves no trace.
        writes.emplace_back(b, b + length);
        return true;
    }
    std::vector<std::string> Dumps() const {
        std::vector<std::string> out;
        for (const auto& w : writes) out.push_back(Dump(w));
        return out;
    }
};

}  // namespace devtest
