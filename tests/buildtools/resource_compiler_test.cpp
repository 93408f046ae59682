// The resource compiler: what scripts compile to, read back with the platform's own readers, and
// the one line that names a script's first problem.
#include <gtest/gtest.h>

#include <map>

#include "rc/compiler.h"
#include "win/dialog_template.h"
#include "win/resource_table.h"
#include "win/window_styles.h"

namespace {

using win::ResourceKey;

// Scripts and the files they name, in memory.
struct Sources {
    // Compiles small scripts held in memory and checks the result through the platform's resource
    // and dialog readers, so that a wrong byte layout shows as a wrong field. Sources takes the
    // place of the disk: compile() stores the script as /src/main.rc and hands the compiler a
    // reader over the map. table_of and dialog_of then lead from the result to a table and to one
    // decoded dialog. The tests of bad scripts compare the error, which is expected in place of a
    // table.
    std::map<std::string, std::string> files;

    // The script replaces that of an earlier call while the other files stay, so one Sources can
    // serve many scripts.
    rc::CompileResult compile(const std::string& script, std::vector<std::string> include_dirs = {}) {
        files["/src/main.rc"] = script;
        rc::SourceOptions options;
        options.include_dirs = std::move(include_dirs);
        // An absent path answers nullopt, which is how the compiler learns that a file cannot be
        // read.
        options.read_file = [this](const std::string& path) -> std::optional<std::string> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second;
        };
        return rc::compile_script("/src/main.rc", options);
    }
};

// The table points into `result`, which must outlive it.
win::ResourceTable table_of(const rc::CompileResult& result) {
    EXPECT_FALSE(result.error) << result.error->text();
    auto table = win::ResourceTable::parse(result.table);
    EXPECT_TRUE(table);
    // The expectations above do not stop the test, so a failed parse answers an empty table
    // instead of dereferencing nothing.
    return table ? *table : win::ResourceTable();
}

win::DialogTemplate dialog_of(const win::ResourceTable& table, WORD id) {
    const auto* entry = table.find(ResourceKey::of(win::kTypeDialog), ResourceKey::of(id));
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return {};
    auto dlg = win::decode_dialog_template(entry->data);
    EXPECT_TRUE(dlg);
    return dlg ? *dlg : win::DialogTemplate();
}

TEST(ResourceCompiler, DialogTemplateFieldsAndAlignment) {
    Sources s;
    s.files["/src/ids.h"] = "// ids\n#pragma once\n#define IDD_PAGE 7101\n#define IDC_BASE 3308\n";
    auto result = s.compile(
        "#include \"ids.h\"\n"
        "#include \"ids.h\"\n"
        "IDD_PAGE DIALOGEX 0, 0, 324, 270, 77\n"
        "STYLE DS_SETFONT | DS_FIXEDSYS | WS_CHILD | WS_CAPTION\n"
        "CAPTION \"Servic\xc3\xa9s\"\n"
        "FONT 8, \"MS Shell Dlg\", 400, 1, 0xEE\n"
        "{\n"
        "  GROUPBOX \"\", 1010, 13, 10, 290, 234\n"
        "  LTEXT \"Static\", IDC_BASE + 2, 55, 22 + 24, 166, 8, NOT WS_VISIBLE | WS_GROUP, WS_EX_RTLREADING, 9\n"
        "  PUSHBUTTON \"\", 3317, 26, -20, 12, 12, NOT WS_VISIBLE\n"
        "}\n");
    const auto dlg = dialog_of(table_of(result), 7101);
    // A STYLE statement replaces the default style: neither WS_POPUP nor WS_SYSMENU is left in it.
    EXPECT_EQ(dlg.style, DS_SETFONT | DS_FIXEDSYS | WS_CHILD | WS_CAPTION);
    EXPECT_EQ(dlg.help_id, 77u);
    // The script's two UTF-8 bytes C3 A9 become the one character U+00E9.
    EXPECT_EQ(dlg.title, u"Servic\u00e9s");
    EXPECT_TRUE(dlg.has_font);
    EXPECT_EQ(dlg.point_size, 8);
    EXPECT_EQ(dlg.weight, 400);
    EXPECT_EQ(dlg.italic, 1);
    EXPECT_EQ(dlg.charset, 0xEE);
    EXPECT_EQ(dlg.typeface, u"MS Shell Dlg");
    ASSERT_EQ(dlg.items.size(), 3u);
    // Constant expressions are worked out: 3308 + 2 is 3310, and 22 + 24 below is 46.
    EXPECT_EQ(dlg.items[1].id, 3310u);
    EXPECT_EQ(dlg.items[1].y, 46);
    // NOT takes away WS_VISIBLE, which controls have by default, and binds to that one name:
    // WS_GROUP after the '|' stays set.
    EXPECT_EQ(dlg.items[1].style, WS_CHILD | WS_GROUP | SS_LEFT);
    EXPECT_EQ(dlg.items[1].ex_style, WS_EX_RTLREADING);
    EXPECT_EQ(dlg.items[1].help_id, 9u);
    EXPECT_EQ(dlg.items[1].title.text, u"Static");
    EXPECT_EQ(dlg.items[2].y, -20);
    EXPECT_EQ(dlg.items[2].style, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON);
    EXPECT_EQ(result.inputs, (std::vector<std::string>{"/src/main.rc", "/src/ids.h"}));
}

// Each control statement: its class and the styles it starts with.
TEST(ResourceCompiler, ControlKindsAndTheirDefaults) {
    // The styles listed leave out WS_CHILD and WS_VISIBLE, which the loop adds for each case. A
    // predefined class is expected as an ordinal, even where CONTROL spells it out as "static";
    // other classes are expected by name. The EDITTEXT case removes its default WS_BORDER with
    // NOT, and the last case gives its style as the number 0x1, equal to PBS_SMOOTH.
    const struct {
        const char* statement;
        win::NameOrOrdinal window_class;
        DWORD style;
    } cases[] = {
        {"LTEXT \"t\", 5, 1, 2, 3, 4", {true, win::kStaticClassOrdinal, {}}, SS_LEFT | WS_GROUP},
        {"CTEXT \"t\", 5, 1, 2, 3, 4", {true, win::kStaticClassOrdinal, {}}, SS_CENTER | WS_GROUP},
        {"RTEXT \"t\", 5, 1, 2, 3, 4", {true, win::kStaticClassOrdinal, {}}, SS_RIGHT | WS_GROUP},
        {"PUSHBUTTON \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_PUSHBUTTON | WS_TABSTOP},
        {"DEFPUSHBUTTON \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"GROUPBOX \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_GROUPBOX},
        {"CHECKBOX \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_CHECKBOX | WS_TABSTOP},
        {"AUTOCHECKBOX \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_AUTOCHECKBOX | WS_TABSTOP},
        {"RADIOBUTTON \"t\", 5, 1, 2, 3, 4", {true, win::kButtonClassOrdinal, {}}, BS_RADIOBUTTON},
        {"AUTORADIOBUTTON \"t\", 5, 1, 2, 3, 4, WS_GROUP", {true, win::kButtonClassOrdinal, {}},
         BS_AUTORADIOBUTTON | WS_GROUP},
        {"EDITTEXT 5, 1, 2, 3, 4, ES_READONLY | NOT WS_BORDER", {true, win::kEditClassOrdinal, {}},
         ES_READONLY | WS_TABSTOP},
        {"COMBOBOX 5, 1, 2, 3, 4, CBS_DROPDOWNLIST | WS_VSCROLL", {true, win::kComboBoxClassOrdinal, {}},
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {"ICON 3201, 5, 1, 2, 3, 4", {true, win::kStaticClassOrdinal, {}}, SS_ICON},
        {"CONTROL \"t\", 5, \"static\", SS_OWNERDRAW, 1, 2, 3, 4", {true, win::kStaticClassOrdinal, {}},
         SS_OWNERDRAW},
        {"CONTROL \"t\", 5, \"SysListView32\", LVS_REPORT | LVS_SINGLESEL | WS_BORDER, 1, 2, 3, 4",
         {false, 0, u"SysListView32"}, LVS_REPORT | LVS_SINGLESEL | WS_BORDER},
        {"CONTROL \"t\", 5, \"msctls_progress32\", 0x1, 1, 2, 3, 4", {false, 0, u"msctls_progress32"}, PBS_SMOOTH},
    };
    for (const auto& c : cases) {
        Sources s;
        auto result = s.compile(std::string("1 DIALOGEX 0, 0, 10, 10\nBEGIN\n") + c.statement + "\nEND\n");
        const auto dlg = dialog_of(table_of(result), 1);
        ASSERT_EQ(dlg.items.size(), 1u) << c.statement;
        const auto& item = dlg.items[0];
        EXPECT_EQ(item.window_class, c.window_class) << c.statement;
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | c.style) << c.statement;
        // The statements share the numbers 5, 1, 2, 3, 4 for id, x, y, width and height; ICON has
        // its image's id in front.
        EXPECT_EQ(item.id, 5u);
        EXPECT_EQ(item.x, 1);
        EXPECT_EQ(item.cy, 4);
    }
}

TEST(ResourceCompiler, DialogDefaultsAndManyItemsStayAligned) {
    Sources s;
    std::string script = "\"PAGE\" DIALOGEX 1, 2, 3, 4\nBEGIN\n";
    // The text lengths cycle through 0 to 4 characters, so the items end at differing offsets.
    // Each item must start on a 4-byte boundary; one wrong padding would shift the items after it.
    for (int i = 0; i < 40; ++i) script += "  LTEXT \"" + std::string(static_cast<std::size_t>(i % 5), 'x') + "\", " + std::to_string(i) + ", 0, 0, 1, 1\n";
    const auto result = s.compile(script + "END\n");
    auto table = table_of(result);
    const auto* entry = table.find(ResourceKey::of(win::kTypeDialog), ResourceKey{0, "PAGE"});
    ASSERT_NE(entry, nullptr);
    auto dlg = win::decode_dialog_template(entry->data);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_FALSE(dlg->has_font);
    ASSERT_EQ(dlg->items.size(), 40u);
    EXPECT_EQ(dlg->items[39].id, 39u);
    // 39 % 5 is 4, hence four letters. The last item comes out right only if those before it were
    // read with the right lengths.
    EXPECT_EQ(dlg->items[39].title.text, u"xxxx");
    // A template cut anywhere is refused, not read past its end.
    for (std::size_t cut = 0; cut < entry->data.size(); cut += 7)
        EXPECT_FALSE(win::decode_dialog_template(entry->data.first(cut))) << cut;
}

TEST(ResourceCompiler, StringTablesInBlocksOfSixteen) {
    Sources s;
    // The two tables share a block: 16 from the first and 20 from the second both belong to block
    // 2. The comma after an id is optional, and braces serve as BEGIN and END.
    const auto result = s.compile(
        "#define IDS_LAST 65535\n"
        "STRINGTABLE\nBEGIN\n  0 \"zero\"\n  15, \"fifteen\"\n  16 \"sixteen\"\nEND\n"
        "STRINGTABLE { IDS_LAST \"last\\nline\" 20 \"\" }\n");
    auto table = table_of(result);
    EXPECT_EQ(win::find_string(table, 0), u"zero");
    EXPECT_EQ(win::find_string(table, 15), u"fifteen");
    EXPECT_EQ(win::find_string(table, 16), u"sixteen");
    EXPECT_EQ(win::find_string(table, 65535), u"last\nline");
    // String 1 lies in a block that exists, because of 0 and 15; for 100 there is no block at all.
    EXPECT_EQ(win::find_string(table, 1), std::nullopt);
    EXPECT_EQ(win::find_string(table, 20), std::nullopt);  // empty counts as missing
    EXPECT_EQ(win::find_string(table, 100), std::nullopt);
    // A block's id is the string id / 16 + 1: 0 and 15 give 1, 16 gives 2, and 65535 gives 4095 +
    // 1 = 4096.
    EXPECT_NE(table.find(ResourceKey::of(win::kTypeString), ResourceKey::of(1)), nullptr);
    EXPECT_NE(table.find(ResourceKey::of(win::kTypeString), ResourceKey::of(2)), nullptr);
    EXPECT_NE(table.find(ResourceKey::of(win::kTypeString), ResourceKey::of(4096)), nullptr);
}

TEST(ResourceCompiler, FilesFromBesideTheScriptOrTheIncludeFolders) {
    Sources s;
    s.files["/src/page.html"] = "<p>[KEY,7550]</p>";
    s.files["/gen/job.emf"] = std::string("\x01\x00\x00\x00", 4);
    // A file header of 14 bytes (BM and 12 zeros), then 40 bytes that begin with their own size,
    // 0x28.
    s.files["/src/pic.bmp"] = std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4) + std::string(36, 'p');
    s.files["/src/bad.bmp"] = "not a bitmap";
    auto result = s.compile("115 HTML \"page.html\"\n1043 EMFDATA \"job.emf\"\n7 BITMAP \"pic.bmp\"\n", {"/gen"});
    auto table = table_of(result);
    auto bytes = [&](const ResourceKey& type, WORD id) {
        const auto* e = table.find(type, ResourceKey::of(id));
        // A missing resource yields a text that fails the comparison instead of a null
        // dereference.
        return e ? std::string(e->data.begin(), e->data.end()) : std::string("<missing>");
    };
    EXPECT_EQ(bytes(ResourceKey::of(win::kTypeHtml), 115), s.files["/src/page.html"]);
    EXPECT_EQ(bytes(ResourceKey{0, "EMFDATA"}, 1043), s.files["/gen/job.emf"]);
    // A BITMAP resource is stored without the 14-byte file header; the HTML and EMFDATA ones are
    // stored unchanged.
    EXPECT_EQ(bytes(ResourceKey::of(win::kTypeBitmap), 7), s.files["/src/pic.bmp"].substr(14));
    // Inputs come in order of use, each with the path where it was found: job.emf is not beside
    // the script, so it comes from /gen.
    EXPECT_EQ(result.inputs, (std::vector<std::string>{"/src/main.rc", "/src/page.html", "/gen/job.emf", "/src/pic.bmp"}));
}

struct BadScript {
    const char* script;
    const char* error;
};

TEST(ResourceCompiler, FirstProblemNamesFileLineAndWhat) {
    Sources s;
    s.files["/src/ids.h"] = "// ids\n#define IDD_BAD (1 +\n";
    s.files["/src/bad.bmp"] = "not a bitmap";
    s.files["/src/p.html"] = "x";
    const BadScript cases[] = {
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", 5, 1, 2, 3\nEND\n", "/src/main.rc:4: expected ',', found 'END'"},
        {"IDD_MISSING DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", "/src/main.rc:1: unknown symbol IDD_MISSING"},
        {"\n1 HTML \"p.html\n", "/src/main.rc:2: string not closed"},
        {"1 HTML \"none.html\"\n", "/src/main.rc:1: cannot read 'none.html'"},
        {"STRINGTABLE BEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", "/src/main.rc:3: string 5 defined twice"},
        {"1 HTML \"p.html\"\n1 HTML \"p.html\"\n", "/src/main.rc:2: resource defined twice"},
        {"70000 HTML \"p.html\"\n", "/src/main.rc:1: resource id must be 1 to 65535, not 70000"},
        {"0 HTML \"p.html\"\n", "/src/main.rc:1: resource id must be 1 to 65535, not 0"},
        {"1 DIALOGEX 0, 0, 40000, 1\nBEGIN\nEND\n", "/src/main.rc:1: coordinate 40000 out of range"},
        {"#include \"nope.h\"\n", "/src/main.rc:1: cannot read 'nope.h'"},
        {"#include \"ids.h\"\nIDD_BAD HTML \"p.html\"\n", "/src/ids.h:2: expected a number, found the end of the #define"},
        {"#ifdef X\n", "/src/main.rc:1: unknown directive #ifdef"},
        {"#define A A\n1 DIALOGEX A, 0, 1, 1\n{ }\n", "/src/main.rc:1: symbol A is defined in terms of itself"},
        {"#define A 1\n#define A 2\n", "/src/main.rc:2: symbol A defined again differently"},
        {"STRINGTABLE BEGIN 1 \"\xc3\x28\" END\n", "/src/main.rc:1: text is not valid UTF-8"},
        {"1 BITMAP \"bad.bmp\"\n", "/src/main.rc:1: 'bad.bmp' is not a BMP file"},
        {"1 ICON \"p.html\"\n", "/src/main.rc:1: 'p.html' is not an ICO file"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 1\n", "/src/main.rc:3: dialog not closed with END"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  BUTTONX \"x\"\nEND\n", "/src/main.rc:3: expected a control, found 'BUTTONX'"},
        {"1 DIALOG 0, 0, 1, 1\n", "/src/main.rc:1: only DIALOGEX templates are supported"},
        {"1 DIALOGEX 0, 0, 1, 1\nMENU 5\nBEGIN\nEND\n", "/src/main.rc:2: expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN, found 'MENU'"},
        {"1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_CHILD | WS_BOGUS\nBEGIN\nEND\n", "/src/main.rc:2: unknown symbol WS_BOGUS"},
        {"1 DIALOGEX 0, 0, 1, 1\nFONT 8, \"x\", 5000\nBEGIN\nEND\n", "/src/main.rc:2: font weight 5000 out of range"},
        {"1 PCLDATA { 1, 2 }\n", "/src/main.rc:1: expected a file name, found '{'"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n", "/src/main.rc:2: STRINGTABLE not closed with END"},
        {"/* never closed\n\n", "/src/main.rc:1: comment not closed"},
        {"1 HTML @\n", "/src/main.rc:1: unexpected character '@'"},
        {"1 DIALOGEX 0, 0, 2 * 3, 1\n", "/src/main.rc:1: unexpected character '*'"},
        {"0x HTML \"p.html\"\n", "/src/main.rc:1: hexadecimal number without digits"},
        {"99999999999 HTML \"p.html\"\n", "/src/main.rc:1: number too large"},
        {"\"BAD\x01NAME\" HTML \"p.html\"\n", "/src/main.rc:1: a resource name must be printable ASCII"},
        {"STRINGTABLE BEGIN 1 \"\\q\" END\n", "/src/main.rc:1: unknown escape '\\q'"},
    };
    for (const auto& c : cases) {
        const auto result = s.compile(c.script);
        ASSERT_TRUE(result.error) << c.script;
        EXPECT_EQ(result.error->text(), c.error) << c.script;
        // A failed compile hands back no partial table.
        EXPECT_TRUE(result.table.empty());
    }
}

TEST(ResourceCompiler, IncludesThatNeverEnd) {
    Sources s;
    s.files["/src/loop.rc"] = "#include \"loop.rc\"\n";
    const auto result = s.compile("#include \"loop.rc\"\n");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->problem, "files include each other too deeply");
}

}  // namespace
