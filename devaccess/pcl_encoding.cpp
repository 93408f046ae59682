/*
 * Builds the byte sequences for the printer in memory and does no I/O. IntValueBytes and
 * TextValueBytes lay out a value, and EncodeKvoRequest wraps it with its identifier in a PCL
 * escape sequence. The alignment record and the counter messages start with a different escape
 * sequence, which they share. No state is kept between calls.
 */
#include "devaccess/pcl_encoding.h"

#include <cstring>

#include "devaccess/format_bounded.h"

namespace {

constexpr unsigned char kKvoMarker[] = {'K', 'V', 'O', ' '};
constexpr unsigned char kKvoVersion = 0x04;
constexpr unsigned char kRecordEscape[] = {0x1B, '*', 'o', '5', 'W'};

bool IsIntegerType(int valueType) {
    return valueType == 1 || valueType == 2 || valueType == 3 || valueType == 6 || valueType == 8;
}

void Append(ByteVector& out, const unsigned char* bytes, std::size_t length) {
    out.insert(out.end(), bytes, bytes + length);
}

// ESC "*o5W" C0 01 00 idHi idLo: the part the counter request and trailer share.
ByteVector CounterRecordHead(unsigned short counterId) {
    ByteVector out(kRecordEscape, kRecordEscape + sizeof kRecordEscape);
    const unsigned char body[] = {0xC0, 0x01, 0x00, static_cast<unsigned char>(counterId >> 8),
                                  static_cast<unsigned char>(counterId)};
    Append(out, body, sizeof body);
    return out;
}

}  // namespace

ByteVector EncodeKvoRequest(const char* oid, const void* value, std::size_t valueLength,
                            int valueType) {
    if (oid == nullptr || value == nullptr) return {};
    const std::size_t oidLength = std::strlen(oid);
    // Both lengths must fit 10 bits: a value length of 1024 has the high part 4, which would spill
    // into the type bits in the same byte. An empty value is accepted.
    if (oidLength > KVO_REQUEST_MAX_FIELD || valueLength > KVO_REQUEST_MAX_FIELD) return {};

    // The 9 covers the marker's 4 bytes, the version, 2 bytes of identifier length and 2 of type
    // and value length. A 10-byte identifier with a 4-byte value gives 23; the closing UEL is not
    // counted.
    const std::size_t count = oidLength + valueLength + 9;
    char header[260] = {};
    const int headerLength = FormatBounded(header, sizeof header, "\x1B&b%zuW", count);

    ByteVector out;
    out.reserve(static_cast<std::size_t>(headerLength) + count + PCL_UEL_LENGTH);
    Append(out, reinterpret_cast<const unsigned char*>(header), static_cast<std::size_t>(headerLength));
    Append(out, kKvoMarker, sizeof kKvoMarker);
    out.push_back(kKvoVersion);
    out.push_back(static_cast<unsigned char>(oidLength >> 8));
    out.push_back(static_cast<unsigned char>(oidLength));
    Append(out, reinterpret_cast<const unsigned char*>(oid), oidLength);
    // The type sits above bits 8 and 9 of the length: type 4 with 300 bytes gives 0x11, then 0x2C.
    out.push_back(static_cast<unsigned char>((valueType << 2) | static_cast<int>(valueLength >> 8)));
    out.push_back(static_cast<unsigned char>(valueLength));
    const auto* bytes = static_cast<const unsigned char*>(value);
    if (IsIntegerType(valueType)) {
        // Sent from the last byte back, so 500, given as F4 01 00 00, goes out as 00 00 01 F4.
        for (std::size_t i = valueLength; i-- > 0;) out.push_back(bytes[i]);
    } else {
        Append(out, bytes, valueLength);
    }
    Append(out, PCL_UEL, PCL_UEL_LENGTH);
    return out;
}

ByteVector IntValueBytes(int value) {
    const auto bits = static_cast<unsigned>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

ByteVector TextValueBytes(const char* text, unsigned short prefix) {
    // Prefix 65000 becomes FD E8; a null text leaves just these two bytes.
    ByteVector out{static_cast<unsigned char>(prefix >> 8), static_cast<unsigned char>(prefix)};
    if (text != nullptr) Append(out, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    return out;
}

// Index 0 gives record number 1. Pattern and value keep only their low byte, so -3 is stored as
// FD.
void EncodeAlignmentRecord(unsigned char (&record)[PCL_ALIGNMENT_RECORD_LENGTH], int index,
                           int pattern, int value) {
    std::memcpy(record, kRecordEscape, sizeof kRecordEscape);
    record[5] = 0x1A;
    record[6] = static_cast<unsigned char>(index + 1);
    record[7] = 0x00;
    record[8] = static_cast<unsigned char>(pattern);
    record[9] = static_cast<unsigned char>(value);
    record[10] = 0x00;
}

ByteVector EncodeCounterRequest(unsigned short counterId) {
    ByteVector out = CounterRecordHead(counterId);
    out.push_back(0x00);
    return out;
}

ByteVector EncodeCounterTrailer() {
    ByteVector out = CounterRecordHead(0);
    Append(out, PCL_UEL, PCL_UEL_LENGTH);
    out.push_back(0x00);
    return out;
}
