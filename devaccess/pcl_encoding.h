// The printer's PCL byte formats that the device library and the command jobs share: a management
// request wrapped in PCL, the alignment record, the counter request and the closing UEL.
#pragma once

#include <cstddef>
#include <vector>

using ByteVector = std::vector<unsigned char>;

// The universal exit language sequence: ESC "%-12345X".
inline constexpr unsigned char PCL_UEL[] = {0x1B, '%', '-', '1', '2', '3', '4', '5', 'X'};
inline constexpr std::size_t PCL_UEL_LENGTH = sizeof PCL_UEL;

// The longest identifier or value a request can carry: both lengths are 10-bit fields.
inline constexpr std::size_t KVO_REQUEST_MAX_FIELD = 1023;

// ESC "&b<n>W", "KVO ", version 4, the identifier, value type and length, the value, the UEL.
// For the integer types (1, 2, 3, 6, 8) the value is given least significant byte first and goes
// out most significant byte first; other values go out as given. Empty for no identifier or value,
// or for an identifier or value longer than KVO_REQUEST_MAX_FIELD.
ByteVector EncodeKvoRequest(const char* oid, const void* value, std::size_t valueLength,
                            int valueType);

// A 4-byte integer in the order EncodeKvoRequest takes it (least significant byte first).
ByteVector IntValueBytes(int value);
// A text value: its 16-bit prefix, high byte first, then the text's bytes without a NUL.
ByteVector TextValueBytes(const char* text, unsigned short prefix);

// One alignment record: ESC "*o5W", 0x1A, record number (index + 1), 0, pattern, value, 0.
inline constexpr std::size_t PCL_ALIGNMENT_RECORD_LENGTH = 11;
void EncodeAlignmentRecord(unsigned char (&record)[PCL_ALIGNMENT_RECORD_LENGTH], int index,
                           int pattern, int value);

// The counter request ESC "*o5W" C0 01 00 idHi idLo 00, and the trailer that closes a counter
// exchange: ESC "*o5W" C0 01 00 00 00, the UEL and a 00 byte.
ByteVector EncodeCounterRequest(unsigned short counterId);
ByteVector EncodeCounterTrailer();
