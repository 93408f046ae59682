// The value rules of the management-protocol client.
#include "devaccess/kvo_value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

KvoStatus KvoDecodeInt(const BYTE* buffer, DWORD bufferSize, BYTE type, DWORD length,
                       bool network, int* value, BYTE* valueType) {
    switch (type) {
        case KvoTypeEnum:
        case KvoTypeSignedInt:
        case KvoTypeBinary: {
            BYTE bytes[4] = {};
            if (bufferSize > 0) {
                std::memcpy(bytes, buffer, std::min<DWORD>(bufferSize, sizeof bytes));
            }
            std::int32_t hostOrder = 0;
            std::memcpy(&hostOrder, bytes, sizeof hostOrder);
            *value = hostOrder;
            if (valueType != nullptr) {
                *valueType = type;
            }
            return KVO_S_OK;
        }
        case KvoTypeString:
            // A network printer answers some integers as a short octet string, most
            // significant byte first. A local session, or a longer string, holds no integer.
            if (network && length <= 4 && length <= bufferSize) {
                DWORD bigEndian = 0;
                for (DWORD i = 0; i < length; ++i) {
                    bigEndian = (bigEndian << 8) | buffer[i];
                }
                *value = static_cast<int>(bigEndian);
                if (valueType != nullptr) {
                    *valueType = KvoTypeBinary;
                }
                return KVO_S_OK;
            }
            return KVO_E_TYPE;
        default:
            return KVO_E_TYPE;
    }
}

void KvoDecodeString(const BYTE* buffer, DWORD bufferSize, DWORD length, std::string* out,
                     WORD* prefix) {
    // The library reports the value's full length even when the buffer held less of it.
    const DWORD stored = std::min(length, bufferSize);
    if (stored == 0) {
        out->clear();
        return;
    }
    DWORD begin = 0;
    if (stored >= 2 && (buffer[0] < 0x20 || buffer[0] >= 0x80)) {
        if (prefix != nullptr) {
            *prefix = static_cast<WORD>((buffer[0] << 8) | buffer[1]);
        }
        begin = 2;
    }
    out->assign(reinterpret_cast<const char*>(buffer) + begin, stored - begin);
}
