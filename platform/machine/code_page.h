// The 8-bit code pages a machine can run with: Windows-1252, and a double-byte code page 932
// whose lead and trail bytes lie where Japanese Windows has them, so that multibyte-aware routines
// can be tested on trail bytes such as '\' (0x5C) and '|' (0x7C).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

class CodePage {
public:
    virtual ~CodePage() = default;
    virtual unsigned number() const = 0;
    virtual bool is_lead_byte(unsigned char byte) const = 0;
    // Whether the byte can follow a lead byte as its second half. A lead byte followed by any
    // other byte is a character of its own, and that byte starts the next one.
    virtual bool is_trail_byte(unsigned char byte) const = 0;
    // Case of single-byte characters; a byte that is no letter comes back unchanged.
    virtual unsigned char to_upper(unsigned char byte) const = 0;
    virtual unsigned char to_lower(unsigned char byte) const = 0;
    // The UTF-16 unit for a single byte, or for a lead byte followed by `trail`; nothing when the
    // byte (or pair) stands for no character.
    virtual std::optional<char16_t> decode(unsigned char byte) const = 0;
    virtual std::optional<char16_t> decode(unsigned char lead, unsigned char trail) const = 0;
    // The bytes for a UTF-16 unit: one (high byte 0) or two (lead byte first, in bits 8-15);
    // nothing when the code page has no such character.
    virtual std::optional<std::uint16_t> encode(char16_t unit) const = 0;

    // The same answers as is_lead_byte and is_trail_byte from a table, without a call: what the
    // text routines ask of every byte. A code page without lead bytes has no trail bytes either.
    bool leads(unsigned char byte) const { return (byte_kinds_[byte] & kLead) != 0; }
    bool trails(unsigned char byte) const { return (byte_kinds_[byte] & kTrail) != 0; }
    // Whether any byte leads a double-byte character; without one every byte is a character.
    bool has_lead_bytes() const { return has_lead_bytes_; }
    // Whether two bytes are one double-byte character: a lead byte and a byte that can follow it.
    bool is_pair(unsigned char lead, unsigned char next) const { return leads(lead) && trails(next); }

    // Bytes of the character at `pos`: two for a lead byte followed by a byte that can trail it,
    // else one.
    std::size_t char_length(std::string_view text, std::size_t pos) const;
    // The text with its single-byte letters in upper (or lower) case; double-byte characters stay.
    std::string change_case(std::string_view text, bool upper) const;
    // Up to `count` characters of two texts compared without regard to case: <0, 0 or >0.
    int compare_no_case(std::string_view a, std::string_view b, std::size_t count) const;

protected:
    // Fills the table; each code page calls it once it is made.
    void classify_bytes();

private:
    static constexpr std::uint8_t kLead = 1;
    static constexpr std::uint8_t kTrail = 2;
    std::array<std::uint8_t, 256> byte_kinds_{};
    bool has_lead_bytes_ = false;
};

// The code page of that number (1252 or 932), or null.
const CodePage* find_code_page(unsigned number);

}  // namespace machine
