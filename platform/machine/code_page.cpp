// The tables of the two code pages.
#include "machine/code_page.h"

#include <array>
#include <string>
#include <string_view>

namespace machine {
namespace {

// Windows-1252: Latin-1 with printable characters in 0x80-0x9F. The five bytes Windows leaves
// undefined there stand for the C1 control of the same value, as Windows converts them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class Cp1252 final : public CodePage {
public:
    // Runs in this constructor because the base's would not yet dispatch to the overrides that
    // classify_bytes() calls.
    Cp1252() { classify_bytes(); }
    unsigned number() const override { return 1252; }
    bool is_lead_byte(unsigned char) const override { return false; }
    bool is_trail_byte(unsigned char) const override { return false; }

    unsigned char to_upper(unsigned char b) const override {
        if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 0x20);
        // Accented letters lie 0x20 above their capitals. 0xF7 is the division sign, not a letter,
        // and 0xFF stays out of the range because subtracting would give 0xDF, the sharp s.
        if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 0x20);
        switch (b) {
            case 0x9A: return 0x8A;  // s with caron
            case 0x9C: return 0x8C;  // ligature oe
            case 0x9E: return 0x8E;  // z with caron
            case 0xFF: return 0x9F;  // y with diaeresis
            default: return b;
        }
    }

    unsigned char to_lower(unsigned char b) const override {
        if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
        // The mirror of to_upper: 0xD7 is the multiplication sign, and 0xDF has no capital here,
        // so both stay as they are.
        if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
        switch (b) {
            case 0x8A: return 0x9A;
            case 0x8C: return 0x9C;
            case 0x8E: return 0x9E;
            case 0x9F: return 0xFF;
            default: return b;
        }
    }

    std::optional<char16_t> decode(unsigned char b) const override {
        if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
        return static_cast<char16_t>(b);
    }
    std::optional<char16_t> decode(unsigned char, unsigned char) const override {
        return std::nullopt;
    }

    std::optional<std::uint16_t> encode(char16_t unit) const override {
        // Outside 0x80-0x9F the byte equals the code unit, so only the remaining units need the
        // search.
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
        // The position in the table gives the byte: U+2122 is at index 25, so it becomes 0x99.
        // U+0081 finds itself and stays 0x81, while U+0080 is not in the table and has no
        // encoding.
        for (unsigned i = 0; i < kCp1252High.size(); ++i)
            if (kCp1252High[i] == unit) return static_cast<std::uint16_t>(0x80 + i);
        return std::nullopt;
    }
};

// Code page 932 as this platform has it: ASCII, half-width katakana in 0xA1-0xDF, and double-byte
// characters whose lead byte is 0x81-0x9F or 0xE0-0xFC and trail byte 0x40-0x7E or 0x80-0xFC.
// The double-byte characters are numbered in order (lead, then trail) onto the CJK ideographs
// from U+4E00; the tests need the byte structure, not the Japanese character set.
class Cp932 final : public CodePage {
public:
    // The trail bytes of one lead: 63 from 0x40-0x7E and 125 from 0x80-0xFC, 188 in all. decode
    // and encode must share this stride to stay inverses.
    static constexpr unsigned kTrails = 63 + 125;
    static constexpr char16_t kFirstIdeograph = 0x4E00;
    static constexpr char16_t kFirstKatakana = 0xFF61;

    Cp932() { classify_bytes(); }
    unsigned number() const override { return 932; }

    bool is_lead_byte(unsigned char b) const override {
        // The gap between the ranges holds the katakana bytes, so none of them can start a pair.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    }
    bool is_trail_byte(unsigned char b) const override { return trail_index(b).has_value(); }

    unsigned char to_upper(unsigned char b) const override {
        return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 0x20) : b;
    }
    unsigned char to_lower(unsigned char b) const override {
        return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 0x20) : b;
    }

    std::optional<char16_t> decode(unsigned char b) const override {
        if (b < 0x80) return static_cast<char16_t>(b);
        if (b >= 0xA1 && b <= 0xDF) return static_cast<char16_t>(kFirstKatakana + (b - 0xA1));
        // A lead byte without its trail ends here, as do 0x80, 0xA0 and 0xFD-0xFF.
        return std::nullopt;
    }

    std::optional<char16_t> decode(unsigned char lead, unsigned char trail) const override {
        const auto li = lead_index(lead);
        const auto ti = trail_index(trail);
        if (!li || !ti) return std::nullopt;
        // For 0xE0 0x80 the lead index is 31 and the trail index 63, so the offset is 31 * 188 +
        // 63 = 5891 and the result U+6503.
        return static_cast<char16_t>(kFirstIdeograph + *li * kTrails + *ti);
    }

    std::optional<std::uint16_t> encode(char16_t unit) const override {
        if (unit < 0x80) return unit;
        // Must come before the ideograph arithmetic: the katakana units lie above U+4E00 too, and
        // would be turned away there as beyond the last lead.
        if (unit >= kFirstKatakana && unit <= kFirstKatakana + (0xDF - 0xA1))
            return static_cast<std::uint16_t>(0xA1 + (unit - kFirstKatakana));
        if (unit < kFirstIdeograph) return std::nullopt;
        const unsigned index = unit - kFirstIdeograph;
        const unsigned li = index / kTrails;
        const unsigned ti = index % kTrails;
        // There are 31 leads in 0x81-0x9F and 29 in 0xE0-0xFC, so an index of 60 or more has no
        // lead byte.
        if (li >= 31 + 29) return std::nullopt;
        // Undoes the numbering across both gaps: U+6503 has offset 5891, which splits into 31 and
        // 63 and gives back 0xE0 0x80.
        const unsigned lead = li < 31 ? 0x81 + li : 0xE0 + (li - 31);
        const unsigned trail = ti < 63 ? 0x40 + ti : 0x80 + (ti - 63);
        // The lead goes in the high byte, so a double-byte result is always above 0xFF and a
        // single-byte one never is.
        return static_cast<std::uint16_t>(lead << 8 | trail);
    }

private:
    static std::optional<unsigned> lead_index(unsigned char b) {
        if (b >= 0x81 && b <= 0x9F) return b - 0x81;
        if (b >= 0xE0 && b <= 0xFC) return 31 + (b - 0xE0);
        return std::nullopt;
    }
    static std::optional<unsigned> trail_index(unsigned char b) {
        if (b >= 0x40 && b <= 0x7E) return b - 0x40;
        // Continues from 62, the index of 0x7E, because 0x7F is not a trail byte.
        if (b >= 0x80 && b <= 0xFC) return 63 + (b - 0x80);
        return std::nullopt;
    }
};

}  // namespace

void CodePage::classify_bytes() {
    for (unsigned b = 0; b < byte_kinds_.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        byte_kinds_[b] = static_cast<std::uint8_t>((is_lead_byte(byte) ? kLead : 0) |
                                                   (is_trail_byte(byte) ? kTrail : 0));
        has_lead_bytes_ = has_lead_bytes_ || is_lead_byte(byte);
    }
}

// Each page is built on the first call and lives until the program ends, so callers may keep the
// pointer and must not delete it. Other numbers give null.
const CodePage* find_code_page(unsigned number) {
    static const Cp1252 cp1252;
    static const Cp932 cp932;
    switch (number) {
        case 1252: return &cp1252;
        case 932: return &cp932;
        default: return nullptr;
    }
}

namespace {

// Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and miss the
// range tests.
unsigned char byte_at(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

}  // namespace

std::size_t CodePage::char_length(std::string_view text, std::size_t pos) const {
    // The last byte of the text counts as one character even when it is a lead byte, so nothing
    // past the end is read.
    return pos + 1 < text.size() && is_pair(byte_at(text, pos), byte_at(text, pos + 1)) ? 2 : 1;
}

std::string CodePage::change_case(std::string_view text, bool upper) const {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t length = char_length(out, i);
        // Double-byte characters are left whole. A trail byte can equal an ASCII letter: raising
        // the 0x61 in 0x83 0x61 to 0x41 would make another character.
        if (length == 1) {
            const auto b = byte_at(out, i);
            out[i] = static_cast<char>(upper ? to_upper(b) : to_lower(b));
        }
        i += length;
    }
    return out;
}

int CodePage::compare_no_case(std::string_view a, std::string_view b, std::size_t count) const {
    // Each character as one number, case folded: a double-byte character is lead * 256 + trail.
    auto folded = [this](std::string_view text, std::size_t pos, std::size_t length) -> unsigned {
        // A pair's number exceeds any single byte's, so double-byte characters sort after
        // single-byte ones.
        if (length == 2) return byte_at(text, pos) << 8 | byte_at(text, pos + 1);
        // Folding to lower case affects order as well as equality: '_' (0x5F) sorts before 'A',
        // which counts as 0x61.
        return to_lower(byte_at(text, pos));
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // `count` is in characters, not bytes, so the two positions advance separately by their own
    // character lengths.
    for (std::size_t n = 0; n < count; ++n) {
        // Gives 0 when both texts have ended, -1 when only `a` has and 1 when only `b` has, so a
        // prefix sorts first.
        if (i >= a.size() || j >= b.size()) return (i < a.size()) - (j < b.size());
        const std::size_t la = char_length(a, i);
        const std::size_t lb = char_length(b, j);
        const unsigned ca = folded(a, i, la);
        const unsigned cb = folded(b, j, lb);
        if (ca != cb) return ca < cb ? -1 : 1;
        i += la;
        j += lb;
    }
    return 0;
}

}  // namespace machine
