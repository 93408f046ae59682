// The framework's string: parts, search, replace and case in the system code page, formatting
// and the checked index.
#include <gtest/gtest.h>

#include <cstring>

#include "fw/exception.h"
#include "fw/string.h"
#include "machine/machine.h"
#include "machine/system.h"

namespace {

class FrameworkString : public ::testing::Test {
protected:
    // Installs a new machine before each test, so a code page set by one test does not reach the
    // next.
    void SetUp() override { machine::install(std::make_unique<machine::Machine>()); }
    // Code page 932 is the double-byte Japanese one. A failed ASSERT leaves only this helper, and
    // the test body would carry on.
    void use_double_byte() { ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(932)); }
};

TEST_F(FrameworkString, PartsAreHeldToTheText) {
    const CString s("Print (&A)");
    struct Case {
        // Out-of-range arguments are clamped, not refused. Mid(-3, 5) starts at 0 and still takes
        // five characters, a negative count gives an empty string, and a count past the end stops
        // there.
        CString got;
        const char* expected;
    } cases[] = {{s.Mid(6), "(&A)"},    {s.Mid(6, 2), "(&"}, {s.Mid(-3, 5), "Print"}, {s.Mid(20), ""},
                 {s.Mid(2, -1), ""},    {s.Left(5), "Print"}, {s.Left(99), "Print (&A)"}, {s.Left(-1), ""},
                 {s.Right(3), "&A)"},   {s.Right(99), "Print (&A)"}};
    for (const Case& c : cases) EXPECT_STREQ(c.got, c.expected);
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(s.Find("(&"), 6);
    EXPECT_EQ(s.Find('r', 2), -1);
    // An empty search text is never found, unlike std::string::find, which would answer 0.
    EXPECT_EQ(s.Find("", 0), -1);
    EXPECT_EQ(s.Find('P', 11), -1);
    EXPECT_EQ(s.ReverseFind(')'), 9);
    // Answers the earliest position in the text, not the first character of the set: '(' is at 6
    // and '&' at 7.
    EXPECT_EQ(s.FindOneOf("&("), 6);
}

TEST_F(FrameworkString, ReplaceRemoveAndCase) {
    CString s("a|b||c");
    EXPECT_EQ(s.Replace("|", ", "), 3);
    EXPECT_STREQ(s, "a, b, , c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace("zz", "x"), 0);
    CString label("&Clean && &Print");
    // Every ampersand goes, the doubled pair included, which leaves two spaces in a row.
    EXPECT_EQ(label.Remove('&'), 4);
    EXPECT_STREQ(label, "Clean  Print");
    label.MakeUpper();
    EXPECT_STREQ(label, "CLEAN  PRINT");
    label.MakeLower();
    EXPECT_STREQ(label, "clean  print");
    EXPECT_EQ(CString("RTOL").CompareNoCase("rtol"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABCD"), 0);
    EXPECT_GT(CString("b").Compare("a"), 0);
    CString t("  x y \t");
    EXPECT_STREQ(t.Trim(), "x y");
}

// In a double-byte code page a trail byte equal to '\' or '|' is part of its character: search,
// replace, removal and case never touch it.
TEST_F(FrameworkString, TrailBytesAreNotCharacters) {
    use_double_byte();
    // The characters start at bytes 0, 2, 3, 4 and 6. Bytes 1 and 5 equal '|' and '\' but are
    // trail bytes, so a plain byte search would wrongly answer 1 and 5 instead of 2 and 6.
    CString s("\x81\x7C|a\x83\x5C\\");
    EXPECT_EQ(s.Find('|'), 2);
    EXPECT_EQ(s.Find("\\"), 6);
    EXPECT_EQ(s.ReverseFind('|'), 2);
    CString r = s;
    EXPECT_EQ(r.Replace("|", "/"), 1);
    EXPECT_STREQ(r, "\x81\x7C/a\x83\x5C\\");
    CString c = s;
    EXPECT_EQ(c.Replace('\\', '/'), 1);
    EXPECT_STREQ(c, "\x81\x7C|a\x83\x5C/");
    CString m = s;
    EXPECT_EQ(m.Remove('|'), 1);
    // The literal is split because the 'a' would otherwise be read as another digit of the hex
    // escape.
    EXPECT_STREQ(m, "\x81\x7C" "a\x83\x5C\\");
    CString u("\x82\x61" "b");  // a double-byte character whose trail byte is 'a'
    u.MakeUpper();
    EXPECT_STREQ(u, "\x82\x61" "B");
    CString trailing("x\x83\x5C");
    // The last byte equals '\' but belongs to a double-byte character, so nothing is trimmed.
    EXPECT_STREQ(trailing.TrimRight("\\"), "x\x83\x5C");
}

TEST_F(FrameworkString, FormatAndBuffers) {
    CString s;
    s.Format("%s.%s %05d %x", "a", "b", 42, 255u);
    EXPECT_STREQ(s, "a.b 00042 ff");
    s.AppendFormat("!%c", 'z');
    EXPECT_STREQ(s, "a.b 00042 ff!z");
    CString long_text;
    long_text.Format("%0600d", 7);
    EXPECT_EQ(long_text.GetLength(), 600);
    char* buffer = s.GetBuffer(64);
    std::strcpy(buffer, "written");
    // Without a count the length is found from the terminating NUL; with 3, as below, the text is
    // cut to "wri".
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 7);
    s.GetBuffer(10);
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "wri");
    EXPECT_EQ(s.Insert(0, ">"), 4);
    // Insert and Delete both return the new length: ">wri" has 4, and removing "wr" leaves 2.
    EXPECT_EQ(s.Delete(1, 2), 2);
    EXPECT_STREQ(s, ">i");
    EXPECT_STREQ(CString('-', 3) + "x" + CString("y"), "---xy");
}

TEST_F(FrameworkString, IndexOutsideRaisesTheInvalidArgumentException) {
    CString s("ab");
    EXPECT_EQ(s.GetAt(1), 'b');
    EXPECT_EQ(s[2], '\0');  // the terminating NUL may be read
    for (int index : {-1, 3}) {
        try {
            (void)s.GetAt(index);
            ADD_FAILURE() << index;
        } catch (CException* e) {
            char message[64];
            EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
            EXPECT_STREQ(message, "An invalid argument was encountered.");
            e->Delete();
        }
    }
    try {
        // Index 2 holds the terminating NUL, which may be read but not overwritten.
        s.SetAt(2, 'x');
        ADD_FAILURE();
    } catch (CInvalidArgException* e) {
        // Eight bytes hold seven characters and the NUL, so the message is cut to "An inva".
        char small[8];
        e->GetErrorMessage(small, sizeof small);
        EXPECT_STREQ(small, "An inva");
        e->Delete();
    }
}

}  // namespace
