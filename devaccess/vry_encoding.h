// The VRY packet: '$', total length, kind, code, data bytes, '$'; the VRY writer and the VRY
// counters build their commands from it.
#pragma once

#include <cstddef>
#include <vector>

using ByteVector = std::vector<unsigned char>;

inline constexpr std::size_t VRY_PACKET_LENGTH = 16;
inline constexpr unsigned char VRY_KIND_SETTINGS = 12;  // settings, pages, alignment, counters
inline constexpr unsigned char VRY_KIND_SERVICE = 8;    // cleaning and the language service
inline constexpr unsigned char VRY_NO_DATA = 0xFF;      // a data byte that carries nothing

// Appends one packet of the fixed 16-byte form.
void AppendVryPacket(ByteVector& out, unsigned char kind, unsigned char code, unsigned char d0,
                     unsigned char d1, unsigned char d2, unsigned char d3);
// Appends a packet with four header data bytes followed by `extra` more data bytes; its length
// grows with them.
void AppendVryPacket(ByteVector& out, unsigned char kind, unsigned char code,
                     const unsigned char (&data)[4], const ByteVector& extra);

// The counter request (kind 12, code 5, data 00 00 idHi idLo); id 0 is the trailer.
ByteVector EncodeVryCounterRequest(unsigned short counterId);
