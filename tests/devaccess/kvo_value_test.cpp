// The value rules of the management-protocol client, on the bytes a library answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devaccess/kvo_value.h"

namespace {

// Loaded into the outputs before each call. Rows that expect KVO_E_TYPE also expect these two
// values back, so a refused decode must leave the caller's variables unwritten.
constexpr int kPreset = -77;
constexpr BYTE kNoType = 0xEE;

TEST(KvoDecodeInt, TypesAndSessionsDecideHowAValueReads) {
    struct Case {
        const char* what;
        BYTE type;
        std::vector<BYTE> bytes;
        // Reported length, passed apart from the buffer size. Each row holds four bytes, so the
        // five-byte row claims more than the buffer has.
        DWORD length;
        // Decides whether a string may read as an integer: the bytes 01 02 give 258 when set and
        // KVO_E_TYPE when clear.
        bool network;
        KvoStatus status;
        int value;
        BYTE typeOut;
    };
    // Byte order depends on the type. The enum's 4C 04 00 00 is read low byte first, 0x0000044C =
    // 1100, while the network string's 01 02 is read high byte first, 0x0102 = 258.
    const Case cases[] = {
        {"enum, host order", KvoTypeEnum, {0x4C, 0x04, 0, 0}, 4, false, KVO_S_OK, 1100, 1},
        {"signed", KvoTypeSignedInt, {0xFF, 0xFF, 0xFF, 0xFF}, 4, false, KVO_S_OK, -1, 2},
        {"bit field", KvoTypeBinary, {0x05, 0, 0, 0}, 4, true, KVO_S_OK, 5, 8},
        {"network string", KvoTypeString, {0x01, 0x02, 0, 0}, 2, true, KVO_S_OK, 258, 8},
        {"network empty string", KvoTypeString, {0, 0, 0, 0}, 0, true, KVO_S_OK, 0, 8},
        {"network four bytes", KvoTypeString, {1, 2, 3, 4}, 4, true, KVO_S_OK, 0x01020304, 8},
        // A string that holds no integer is a type the caller cannot read, not a success.
        {"network five bytes", KvoTypeString, {1, 2, 3, 4}, 5, true, KVO_E_TYPE, kPreset, kNoType},
        {"local string", KvoTypeString, {0x01, 0x02, 0, 0}, 2, false, KVO_E_TYPE, kPreset, kNoType},
        {"byte", KvoTypeByte, {0xFF, 0, 0, 0}, 1, false, KVO_E_TYPE, kPreset, kNoType},
        {"type 0", 0, {1, 0, 0, 0}, 4, false, KVO_E_TYPE, kPreset, kNoType},
        {"type 3", 3, {1, 0, 0, 0}, 4, false, KVO_E_TYPE, kPreset, kNoType},
        {"type 6", 6, {1, 0, 0, 0}, 4, false, KVO_E_TYPE, kPreset, kNoType},
        {"type 9", 9, {1, 0, 0, 0}, 4, false, KVO_E_TYPE, kPreset, kNoType},
    };
    for (const Case& c : cases) {
        int value = kPreset;
        BYTE typeOut = kNoType;
        EXPECT_EQ(KvoDecodeInt(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), c.type,
                               c.length, c.network, &value, &typeOut),
                  c.status)
            << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(typeOut, c.typeOut) << c.what;
    }
}

TEST(KvoDecodeString, PrefixIsTakenOffAndLengthIsBoundedByTheBuffer) {
    struct Case {
        const char* what;
        std::string buffer;
        DWORD length;
        std::string text;
        int prefix;  // -1: none handed out
    };
    // FD E8 is read high byte first, 0xFDE8 = 65000. That literal is split because a, b and c are
    // hex digits and would extend the \xE8 escape. Literals with a NUL inside need the explicit
    // size, or std::string would stop at it.
    const Case cases[] = {
        {"prefix 65000", "\xFD\xE8"
                         "abc",
         5, "abc", 65000},
        {"prefix 4", std::string("\x00\x04x", 3), 3, "x", 4},
        {"no prefix", "ab", 2, "ab", -1},
        // The first byte decides: below 0x20 or from 0x80 on it starts a prefix.
        {"first byte 0x1F", "\x1F\x01z", 3, "z", 0x1F01},
        {"first byte 0x20", "\x20\x01z", 3, "\x20\x01z", -1},
        {"first byte 0x7F", "\x7F\x01z", 3, "\x7F\x01z", -1},
        {"first byte 0x80", "\x80\x01z", 3, "z", 0x8001},
        {"one byte below 0x20 stays", "\x03", 1, "\x03", -1},
        {"padding beyond the length is cut", std::string("ab\0\0", 4), 2, "ab", -1},
        {"embedded NULs stay", std::string("a\0b", 3), 3, std::string("a\0b", 3), -1},
        // The library reports the full length of a value that did not fit into the buffer.
        {"longer than the buffer", "abcd", 1000, "abcd", -1},
        {"empty", "", 0, "", -1},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the "empty" row proves the text is overwritten with "" and not
        // merely left alone.
        std::string text = "preset";
        WORD prefix = 0xBEEF;
        KvoDecodeString(reinterpret_cast<const BYTE*>(c.buffer.data()),
                        static_cast<DWORD>(c.buffer.size()), c.length, &text, &prefix);
        EXPECT_EQ(text, c.text) << c.what;
        // Without a prefix the caller's WORD must keep its old value, not become zero.
        EXPECT_EQ(prefix, c.prefix < 0 ? 0xBEEF : c.prefix) << c.what;
    }
}

}  // namespace
