// The system code page: lead bytes, conversions, multibyte-aware search, case and comparison,
// and the decimal reader.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "machine/machine.h"
#include "machine/system.h"
#include "win/error.h"
#include "win/text.h"

namespace {

// Checks text handling under code page 1252, where each byte is a character, and 932, where a lead
// byte and a valid trail byte form one. SetUp installs a fresh machine for each test, so the page
// starts at 1252 and a change made through use() does not carry over. Most tables hold the same
// kind of input under both pages, to show that a trail byte which looks like a letter or a
// separator is not taken for one. The decimal reader's tests need no machine and stand apart from
// the fixture.
class CodePageTest : public testing::Test {
protected:
    void SetUp() override { machine::install(std::make_unique<machine::Machine>()); }
    // A failed ASSERT leaves only this function, so the calling test would go on under the old
    // code page.
    static void use(unsigned number) {
        ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(number));
    }
};

// Lead bytes in 932 are 0x81 to 0x9F and 0xE0 to 0xFC. A backslash can be a trail byte but never
// leads. Page 1251 is refused.
TEST_F(CodePageTest, LeadBytesOnlyInTheDoubleByteCodePage) {
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x81));
    use(932);
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0xFC));
    EXPECT_FALSE(IsDBCSLeadByte('\\'));
    EXPECT_FALSE(IsDBCSLeadByte(0xA1));  // half-width katakana: one byte
    EXPECT_FALSE(machine::current().part<machine::System>().set_code_page(1251));
}

// Both results are byte offsets to the start of a match, the first and the last one, or npos when
// there is none.
struct SearchCase {
    unsigned code_page;
    std::string text;
    std::string what;
    std::size_t first;
    std::size_t last;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.code_page << ": '" << c.what << "' in " << testing::PrintToString(c.text);
}

class Search : public CodePageTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(Search, SkipsTrailBytes) {
    const auto& c = GetParam();
    use(c.code_page);
    EXPECT_EQ(win::mb_find(c.text, c.what), c.first);
    EXPECT_EQ(win::mb_rfind(c.text, c.what), c.last);
}

// In the first case the bytes are 81 5C 5C 78. Under 932 the first two form one character, so the
// only backslash is at 2; under 1252 it is found at 1 and 2. A lead byte followed by something
// outside 40 to 7E and 80 to FC stands alone, so the next byte can match. An empty search text
// matches at 0 and at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Search,
    testing::Values(SearchCase{932, "\x81\x5C\\x", "\\", 2, 2},
                    SearchCase{1252, "\x81\x5C\\x", "\\", 1, 2},
                    SearchCase{932, "A\x81|B|", "|", 4, 4},
                    SearchCase{932, "\x81\x7C", "|", win::npos, win::npos},
                    SearchCase{932, "C:\\d\\\x95\x5C", "\\", 2, 4},
                    SearchCase{932, "MDL:a;\x81\x40;key:1;", ";key:", 8, 8},
                    SearchCase{932, "\x81;key:", ";key:", 1, 1},  // ';' is no trail byte
                    SearchCase{932, "\x81\x7F<\x9F\xFD'", "<", 2, 2},
                    SearchCase{932, "\x81\x7F<\x9F\xFD'", "'", 5, 5},
                    SearchCase{932, "\x81\x22", "\"", 1, 1},
                    // a match that starts inside a character, then one that starts a character
                    SearchCase{932, "\x81\x81x\x81x", "\x81x", 3, 3},
                    SearchCase{1252, "(&F)ile(&G)", "(&", 0, 7},
                    SearchCase{1252, "abc", "", 0, 3},
                    SearchCase{1252, "", "x", win::npos, win::npos}));

// The bytes are a, |, 81, |, b, comma, c, so the comma is at 5. A start past the end finds
// nothing, and a start inside a pair moves on to the next character.
TEST_F(CodePageTest, SearchFromAndAnyOf) {
    use(932);
    const std::string text = "a|\x81|b,c";
    EXPECT_EQ(win::mb_find(text, "|", 2), win::npos);  // the only later '|' is a trail byte
    EXPECT_EQ(win::mb_find(text, "b", 99), win::npos);
    EXPECT_EQ(win::mb_find("\x81\x40", "", 1), 2u);  // the next character's start, or the end
    EXPECT_EQ(win::mb_find_any(text, ",|", 2), 5u);
    EXPECT_EQ(win::mb_find_any(text, ",|"), 1u);
}

struct CaseCase {
    unsigned code_page;
    std::string text;
    std::string upper;
    std::string lower;
};

void PrintTo(const CaseCase& c, std::ostream* out) {
    *out << c.code_page << ": " << testing::PrintToString(c.text);
}

class Case : public CodePageTest, public testing::WithParamInterface<CaseCase> {};

TEST_P(Case, OfSingleByteLettersOnly) {
    const auto& c = GetParam();
    use(c.code_page);
    EXPECT_EQ(win::mb_upper(c.text), c.upper);
    EXPECT_EQ(win::mb_lower(c.text), c.lower);
}

// Upper case in 1252 is not a fixed distance: E9 becomes C9, but FF becomes 9F and 9A becomes 8A,
// while DF and F7 have no partner and stay. In 932 the 61 after 81 is a trail byte and must not
// become 41, or the character would change.
INSTANTIATE_TEST_SUITE_P(
    Cases, Case,
    testing::Values(CaseCase{1252, "Usb 1|x", "USB 1|X", "usb 1|x"},
                    CaseCase{1252, "\xE9\xFF\x9A\xDF\xF7", "\xC9\x9F\x8A\xDF\xF7",
                             "\xE9\xFF\x9A\xDF\xF7"},
                    CaseCase{932, "a\x81\x61z\x82\x41", "A\x81\x61Z\x82\x41", "a\x81\x61z\x82\x41"},
                    CaseCase{932, "\xE9x", "\xE9x", "\xE9x"},  // 0xE9 leads: x is its trail byte
                    CaseCase{932, "\xA1x", "\xA1X", "\xA1x"},
                    CaseCase{932, "Q\x81", "Q\x81", "q\x81"}));

// The count is in characters, not bytes. For 81 40 X against 81 40 Y under 932, one character
// covers the pair and is equal, and two reach the X and Y. Under 1252 two characters cover only 81
// and 40, so the result is equal.
struct CompareCase {
    unsigned code_page;
    std::string a;
    std::string b;
    std::size_t count;  // npos: whole texts
    int sign;
};

void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << c.code_page << ": " << testing::PrintToString(c.a) << " vs "
         << testing::PrintToString(c.b);
}

class Compare : public CodePageTest, public testing::WithParamInterface<CompareCase> {};

TEST_P(Compare, WithoutRegardToCase) {
    const auto& c = GetParam();
    use(c.code_page);
    const int result = c.count == win::npos ? win::mb_compare_no_case(c.a, c.b)
                                            : win::mb_compare_no_case(c.a, c.b, c.count);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Compare,
    testing::Values(CompareCase{1252, "UsageTally", "usagetally", win::npos, 0},
                    CompareCase{1252, "abc", "abd", win::npos, -1},
                    CompareCase{1252, "ab", "abc", win::npos, -1},
                    CompareCase{1252, "b", "A", win::npos, 1},
                    CompareCase{1252, "\xC9T\xC9", "\xE9t\xE9", win::npos, 0},
                    CompareCase{1252, "\x81\x61", "\x81\x41", win::npos, 0},
                    CompareCase{932, "\x81\x61", "\x81\x41", win::npos, 1},
                    CompareCase{1252, "USB001", "usb002", 5, 0},
                    CompareCase{1252, "USB001", "usb002", 6, -1},
                    CompareCase{932, "\x81\x40X", "\x81\x40Y", 1, 0},
                    CompareCase{932, "\x81\x40X", "\x81\x40Y", 2, -1},
                    CompareCase{1252, "\x81\x40X", "\x81\x40Y", 2, 0},
                    CompareCase{1252, "", "", win::npos, 0}));

TEST_F(CodePageTest, CharNextAndPreviousStepOverPairs) {
    use(932);
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    // The offsets are a at 0, the pair at 1 and 2, b at 3 and the terminator at 4, where CharNextA
    // stays put.
    const char text[] = "a\x81\x5C" "b";
    EXPECT_EQ(CharNextA(text), text + 1);
    EXPECT_EQ(CharNextA(text + 1), text + 3);
    EXPECT_EQ(CharNextA(text + 4), text + 4);
    const char quote[] = "\x81\"x";
    EXPECT_EQ(CharNextA(quote), quote + 1);  // '"' cannot be a trail byte
    EXPECT_EQ(CharPrevA(text, text + 4), text + 3);
    EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
    EXPECT_EQ(CharPrevA(text, text), text);
    EXPECT_EQ(win::mb_previous(text, 3), 1u);
}

TEST_F(CodePageTest, NarrowToWideAndBack1252) {
    const char text[] = "\x80 caf\xE9";
    WCHAR wide[16] = {};
    // A length of -1 includes the terminator, so six characters give 7, and a buffer size of 0
    // only asks for that count. Room for 6 is therefore one too few.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 7);
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 16), 7);
    EXPECT_EQ(std::u16string(wide), u"\u20AC caf\u00E9");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 6), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, wide, 16), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    char back[16] = {};
    // Starts as TRUE so that FALSE afterwards proves the call wrote it.
    BOOL defaulted = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 16, nullptr, &defaulted), 7);
    EXPECT_STREQ(back, text);
    EXPECT_FALSE(defaulted);
    const WCHAR foreign[] = u"\u4E00x";
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, foreign, 2, back, 16, nullptr, &defaulted), 2);
    EXPECT_EQ(std::string(back, 2), "?x");
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, foreign, 2, back, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(WideCharToMultiByte(1251, 0, foreign, 2, back, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CodePageTest, DoubleByteConversions) {
    use(932);
    WCHAR wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\x81\x40\xB1", 4, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide, 3), u"a\u4E00\uFF71");
    // A lead byte without its trail byte stands for no character.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\x81", 2, wide, 8), 2);
    EXPECT_EQ(wide[1], u'?');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\x81", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    // Nor does one followed by a byte that cannot be a trail byte; that byte stays itself.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x81<", 2, wide, 8), 2);
    EXPECT_EQ(std::u16string(wide, 2), u"?<");
    char back[8] = {};
    // The pair takes two bytes and the letter that 932 lacks becomes the caller's own default
    // character, which makes 3.
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u4E00\u00E9", 2, back, 8, "*", nullptr), 3);
    EXPECT_EQ(std::string(back, 3), "\x81\x40*");

    // Every double-byte character comes back as the same two bytes.
    int pairs = 0;
    // Leads number 31 + 29 = 60, and trails 40 to FC without 7F number 188. The final count keeps
    // the test from passing when the lead byte check skips too much. Strict conversion is used so
    // that an unmapped pair fails instead of turning into a question mark.
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR unit = 0;
            ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1), 1);
            char again[2] = {};
            ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &unit, 1, again, 2, nullptr, nullptr), 2);
            ASSERT_EQ(std::string(again, 2), std::string(pair, 2));
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 60 * 188);
}

struct DecimalCase {
    std::string text;
    std::int32_t value;
};

void PrintTo(const DecimalCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class Decimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(Decimal, ReadsLikeTheCLibraryAndWraps) {
    EXPECT_EQ(win::parse_decimal(GetParam().text), GetParam().value);
}

// Values wrap modulo 2^32 into a signed result: 99999999999 less 23 * 4294967296 leaves
// 1215752191. Reading stops at the first byte that is no digit, and a sign must touch its digits.
// The last literal is split so that the zero escape does not swallow the 3, and its explicit
// length keeps the bytes after the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decimal,
    testing::Values(DecimalCase{"42", 42}, DecimalCase{"  -17x", -17}, DecimalCase{"+5", 5},
                    DecimalCase{"\t\n 7", 7}, DecimalCase{"", 0}, DecimalCase{"abc", 0},
                    DecimalCase{"- 5", 0}, DecimalCase{"5000", 5000},
                    DecimalCase{"4294967295", -1}, DecimalCase{"4294967296", 0},
                    DecimalCase{"2147483648", INT_MIN}, DecimalCase{"-2147483648", INT_MIN},
                    DecimalCase{"99999999999", 1215752191},
                    DecimalCase{std::string("12\0" "34", 5), 12}));

// The cast gives the null the type of a character pointer, so the call takes the pointer form and
// not a string object.
TEST(Decimal, NullReadsAsZero) { EXPECT_EQ(win::parse_decimal(static_cast<const char*>(nullptr)), 0); }

}  // namespace
