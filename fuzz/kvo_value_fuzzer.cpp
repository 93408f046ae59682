// The management-protocol client's value rules on whatever a library might answer: a value
// type, a reported length (which may exceed the buffer) and the bytes in the buffer.
// Input: type (1 byte), flags (1 byte, bit 0: network session), reported length (4 bytes, least
// significant first), then the buffer's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "devaccess/kvo_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) {
        return 0;
    }
    const BYTE type = data[0];
    const bool network = (data[1] & 1) != 0;
    DWORD length = 0;
    std::memcpy(&length, data + 2, sizeof length);
    const BYTE* buffer = data + 6;
    const DWORD bufferSize = static_cast<DWORD>(size - 6);

    // An integer read uses a 4-byte buffer.
    int value = 0;
    BYTE typeRead = 0;
    const DWORD intBuffer = bufferSize < 4 ? bufferSize : 4;
    if (KvoDecodeInt(buffer, intBuffer, type, length, network, &value, &typeRead) == KVO_S_OK &&
        typeRead != KvoTypeEnum && typeRead != KvoTypeSignedInt && typeRead != KvoTypeBinary) {
        __builtin_trap();
    }

    std::string text;
    WORD prefix = 0;
    KvoDecodeString(buffer, bufferSize, length, &text, &prefix);
    if (text.size() > bufferSize || text.size() > length) {
        __builtin_trap();
    }
    return 0;
}
