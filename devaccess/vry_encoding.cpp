/*
 * Builds VRY packets by appending to the caller's byte vector, so several commands can follow one
 * another in one buffer; the short overload and the counter request both end in the overload that
 * lays out the bytes.
 */
#include "devaccess/vry_encoding.h"

namespace {
constexpr unsigned char kFrame = '$';
constexpr unsigned char kCounterCode = 5;
}  // namespace

void AppendVryPacket(ByteVector& out, unsigned char kind, unsigned char code,
                     const unsigned char (&data)[4], const ByteVector& extra) {
    // The total counts both '$' bytes: 15 head bytes plus the closing one make 16. With 3 extra
    // bytes it is 19, written high byte first as 00 13.
    const std::size_t length = VRY_PACKET_LENGTH + extra.size();
    const unsigned char head[] = {kFrame,
                                  static_cast<unsigned char>(length >> 8),
                                  static_cast<unsigned char>(length),
                                  0x00, 0x00, kind, 0x00, 0x01, 0x00, 0x00, code,
                                  data[0], data[1], data[2], data[3]};
    out.insert(out.end(), head, head + sizeof head);
    out.insert(out.end(), extra.begin(), extra.end());
    out.push_back(kFrame);
}

void AppendVryPacket(ByteVector& out, unsigned char kind, unsigned char code, unsigned char d0,
                     unsigned char d1, unsigned char d2, unsigned char d3) {
    AppendVryPacket(out, kind, code, {d0, d1, d2, d3}, {});
}

ByteVector EncodeVryCounterRequest(unsigned short counterId) {
    ByteVector out;
    // Id 0x0102 goes out as data 00 00 01 02.
    AppendVryPacket(out, VRY_KIND_SETTINGS, kCounterCode, 0x00, 0x00,
                    static_cast<unsigned char>(counterId >> 8), static_cast<unsigned char>(counterId));
    return out;
}
