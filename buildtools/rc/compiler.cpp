// The resource script parser and the resources it builds.
#include "rc/compiler.h"

#include <cctype>
#include <cstring>

#include "win/window_styles.h"

namespace rc {
namespace {

using win::DialogItemTemplate;
using win::DialogTemplate;
using win::NameOrOrdinal;
using win::ResourceKey;

// Compiles the text of a resource script into one binary table, stopping at the first problem.
// compile_script() tokenizes the script and gives the tokens to a Parser, which reads one
// statement at a time through a forward-moving Cursor. Dialogs and data files become entries at
// once, while strings collect in string_blocks_ until finish() encodes them, because separate
// string tables may share a block. Numbers go through value(), which also evaluates the tokens of
// a #define. A parsing method that returns false has already stored the error in the shared result
// through fail(), so its callers only pass the false upwards.
constexpr int kMaxSymbolDepth = 32;

// Only whole words match, so "ICONS" is not taken for "ICON". The casts matter because
// std::toupper is undefined for the negative values that a plain char may hold for non-ASCII
// bytes.
bool equal_no_case(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct StyleName {
    const char* name;
    DWORD value;
};
#define PT_STYLE_NAME(name, value) {#name, value},
constexpr StyleName kStyleNames[] = {PT_ALL_STYLES(PT_STYLE_NAME)};
#undef PT_STYLE_NAME

// A control statement: its class, the styles it starts with, and the shape of its arguments.
struct ControlKind {
    enum class Form { text, no_text, icon, generic };
    const char* keyword;
    WORD class_ordinal;
    DWORD style;
    Form form;
};
// control() ors WS_CHILD | WS_VISIBLE into these styles, so they are left out here. CONTROL has
// class 0 because control() overwrites it with the class the script names.
constexpr ControlKind kControls[] = {
    {"LTEXT", win::kStaticClassOrdinal, SS_LEFT | WS_GROUP, ControlKind::Form::text},
    {"CTEXT", win::kStaticClassOrdinal, SS_CENTER | WS_GROUP, ControlKind::Form::text},
    {"RTEXT", win::kStaticClassOrdinal, SS_RIGHT | WS_GROUP, ControlKind::Form::text},
    {"PUSHBUTTON", win::kButtonClassOrdinal, BS_PUSHBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"DEFPUSHBUTTON", win::kButtonClassOrdinal, BS_DEFPUSHBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"GROUPBOX", win::kButtonClassOrdinal, BS_GROUPBOX, ControlKind::Form::text},
    {"CHECKBOX", win::kButtonClassOrdinal, BS_CHECKBOX | WS_TABSTOP, ControlKind::Form::text},
    {"AUTOCHECKBOX", win::kButtonClassOrdinal, BS_AUTOCHECKBOX | WS_TABSTOP, ControlKind::Form::text},
    {"RADIOBUTTON", win::kButtonClassOrdinal, BS_RADIOBUTTON, ControlKind::Form::text},
    {"AUTORADIOBUTTON", win::kButtonClassOrdinal, BS_AUTORADIOBUTTON, ControlKind::Form::text},
    {"EDITTEXT", win::kEditClassOrdinal, ES_LEFT | WS_BORDER | WS_TABSTOP, ControlKind::Form::no_text},
    {"COMBOBOX", win::kComboBoxClassOrdinal, CBS_SIMPLE | WS_TABSTOP, ControlKind::Form::no_text},
    {"ICON", win::kStaticClassOrdinal, SS_ICON, ControlKind::Form::icon},
    {"CONTROL", 0, 0, ControlKind::Form::generic},
};

// The predefined classes that a CONTROL names by string and a template stores as ordinals.
struct ClassName {
    const char* name;
    WORD ordinal;
};
constexpr ClassName kClassNames[] = {
    {"Button", win::kButtonClassOrdinal},       {"Edit", win::kEditClassOrdinal},
    {"Static", win::kStaticClassOrdinal},       {"ListBox", win::kListBoxClassOrdinal},
    {"ScrollBar", win::kScrollBarClassOrdinal}, {"ComboBox", win::kComboBoxClassOrdinal},
};

// A token stream being read: the script's own, or the value of a #define.
struct Cursor {
    // The tokens and the end token are held by reference, so both must outlive the cursor.
    const std::vector<Token>& tokens;
    std::size_t pos = 0;
    const Token& end_token;

    const Token& peek() const { return pos < tokens.size() ? tokens[pos] : end_token; }
    const Token& take() {
        const Token& t = peek();
        // An end token is not stepped over, so repeated calls at the end return it again, and a
        // loop that waits for END meets it and can report the failure.
        if (pos < tokens.size() && t.kind != Token::Kind::end) ++pos;
        return t;
    }
    bool at_punctuation(char c) const {
        return peek().kind == Token::Kind::punctuation && peek().text[0] == c;
    }
    bool at_keyword(const char* keyword) const {
        return peek().kind == Token::Kind::identifier && equal_no_case(peek().text, keyword);
    }
};

class Parser {
public:
    Parser(const Tokens& tokens, const SourceOptions& options, CompileResult& result)
        : tokens_(tokens), options_(options), result_(result), script_{tokens.tokens, 0, tokens.tokens.back()} {}

    bool run() {
        while (script_.peek().kind != Token::Kind::end)
            if (!statement()) return false;
        return finish();
    }

private:
    // Always returns false, so that a caller can store the error and leave in one statement. A
    // later call would overwrite the error, so callers return at once to keep the first problem.
    bool fail(const Token& at, const std::string& problem) {
        result_.error = Diagnostic{tokens_.files[static_cast<std::size_t>(at.file)], at.line, problem};
        return false;
    }

    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Token::Kind::end: return t.text.empty() ? "the end of the file" : t.text;
            case Token::Kind::string: return "a string";
            case Token::Kind::number: return std::to_string(t.value);
            default: return "'" + t.text + "'";
        }
    }

    bool expect_punctuation(Cursor& c, char p) {
        if (!c.at_punctuation(p)) return fail(c.peek(), std::string("expected '") + p + "', found " + describe(c.peek()));
        c.take();
        return true;
    }
    bool comma() { return expect_punctuation(script_, ','); }
    bool begin_block() {
        if (script_.at_keyword("BEGIN") || script_.at_punctuation('{')) {
            script_.take();
            return true;
        }
        return fail(script_.peek(), "expected BEGIN, found " + describe(script_.peek()));
    }
    bool at_block_end() {
        if (script_.at_keyword("END") || script_.at_punctuation('}')) {
            script_.take();
            return true;
        }
        return false;
    }

    // ---- expressions: or := sum ('|' sum)*; sum := unary (('+' | '-') unary)*;
    //      unary := '-' unary | '(' or ')' | number | symbol

    bool value(Cursor& c, std::uint32_t& out, int depth = 0) {
        // A sum binds tighter than '|', so 1 | 2 + 4 is 1 | 6, which is 7. depth counts the
        // #defines being expanded, and only symbol() raises it.
        if (!sum(c, out, depth)) return false;
        while (c.at_punctuation('|')) {
            c.take();
            std::uint32_t rhs = 0;
            if (!sum(c, rhs, depth)) return false;
            out |= rhs;
        }
        return true;
    }
    bool sum(Cursor& c, std::uint32_t& out, int depth) {
        if (!unary(c, out, depth)) return false;
        while (c.at_punctuation('+') || c.at_punctuation('-')) {
            const bool plus = c.take().text[0] == '+';
            std::uint32_t rhs = 0;
            if (!unary(c, rhs, depth)) return false;
            // Works left to right in unsigned 32-bit arithmetic, which wraps: 10 - 3 - 2 is 5, and
            // 2 - 3 is 0xFFFFFFFF, which coordinate() reads back as -1.
            out = plus ? out + rhs : out - rhs;
        }
        return true;
    }
    bool unary(Cursor& c, std::uint32_t& out, int depth) {
        const Token& t = c.take();
        if (t.kind == Token::Kind::number) {
            out = t.value;
            return true;
        }
        if (t.kind == Token::Kind::punctuation && t.text[0] == '-') {
            if (!unary(c, out, depth)) return false;
            out = 0u - out;
            return true;
        }
        if (t.kind == Token::Kind::punctuation && t.text[0] == '(') {
            if (!value(c, out, depth)) return false;
            return expect_punctuation(c, ')');
        }
        if (t.kind == Token::Kind::identifier) return symbol(t, out, depth);
        return fail(t, "expected a number, found " + describe(t));
    }
    // Style names are tried first, so a #define of the same name does not change them. A #define
    // is evaluated as an expression of its own, not pasted in: with A defined as 1 + 2, 5 - A is
    // 2, where pasted text would give 6.
    bool symbol(const Token& t, std::uint32_t& out, int depth) {
        for (const auto& s : kStyleNames)
            if (t.text == s.name) {
                out = s.value;
                return true;
            }
        const auto found = tokens_.defines.find(t.text);
        if (found == tokens_.defines.end()) return fail(t, "unknown symbol " + t.text);
        // Ends the recursion when a symbol leads back to itself. A symbol in the script has depth
        // 0 and each nested #define adds one, so a chain of 32 symbols resolves and the 33rd
        // fails, even without a loop.
        if (depth >= kMaxSymbolDepth) return fail(t, "symbol " + t.text + " is defined in terms of itself");
        if (found->second.empty()) return fail(t, "symbol " + t.text + " has no value");
        // Copies the last token for its file and line, so that an expression that breaks off, such
        // as 5 +, is reported at the #define. inner refers to this local, so it has to be declared
        // first.
        Token line_end = found->second.back();
        line_end.kind = Token::Kind::end;
        line_end.text = "the end of the #define";
        Cursor inner{found->second, 0, line_end};
        if (!value(inner, out, depth + 1)) return false;
        if (inner.pos != found->second.size())
            return fail(inner.peek(), "symbol " + t.text + " is not a number");
        return true;
    }

    // style := ['NOT'] sum ('|' ['NOT'] sum)*, applied to `base`.
    bool style(DWORD base, DWORD& out) {
        // Terms apply left to right, so a later one can undo an earlier one. From a base of
        // WS_CHILD | WS_VISIBLE, 0x50000000, NOT WS_VISIBLE leaves 0x40000000 and WS_BORDER then
        // makes it 0x40800000.
        out = base;
        while (true) {
            const bool clear = script_.at_keyword("NOT");
            if (clear) script_.take();
            std::uint32_t v = 0;
            // Reads a sum rather than a value, because value() would swallow the '|' and NOT would
            // then clear the terms after it as well. Parentheses still group: NOT (A | B) clears
            // both.
            if (!sum(script_, v, 0)) return false;
            out = clear ? out & ~v : out | v;
            if (!script_.at_punctuation('|')) return true;
            script_.take();
        }
    }

    bool coordinate(short& out) {
        const Token& at = script_.peek();
        std::uint32_t v = 0;
        if (!value(script_, v)) return false;
        // A negative number arrives as a wrapped unsigned value: -5 is 0xFFFFFFFB, and the cast
        // turns it back into -5 before the range check.
        const auto s = static_cast<std::int32_t>(v);
        if (s < -32768 || s > 32767) return fail(at, "coordinate " + std::to_string(s) + " out of range");
        out = static_cast<short>(s);
        return true;
    }
    bool rectangle(short& x, short& y, short& cx, short& cy) {
        return coordinate(x) && comma() && coordinate(y) && comma() && coordinate(cx) && comma() && coordinate(cy);
    }

    bool utf16(const Token& at, std::u16string& out) {
        auto text = utf16_from_utf8(at.text);
        if (!text) return fail(at, "text is not valid UTF-8");
        out = std::move(*text);
        return true;
    }
    bool string_argument(std::u16string& out) {
        const Token& t = script_.take();
        if (t.kind != Token::Kind::string) return fail(t, "expected a string, found " + describe(t));
        return utf16(t, out);
    }
    // A control's text: a string, or a number that stands for a resource ordinal.
    bool text_or_ordinal(NameOrOrdinal& out) {
        if (script_.peek().kind == Token::Kind::string) return utf16(script_.take(), out.text);
        const Token& at = script_.peek();
        std::uint32_t v = 0;
        if (!value(script_, v)) return false;
        if (v > 0xFFFF) return fail(at, "resource ordinal " + std::to_string(v) + " out of range");
        out.is_ordinal = true;
        out.ordinal = static_cast<WORD>(v);
        return true;
    }

    // ---- statements

    bool statement() {
        // STRINGTABLE has no name in front of it, so it is tested before resource_key() would look
        // the word up as a symbol.
        if (script_.at_keyword("STRINGTABLE")) return string_table();
        const Token& at = script_.peek();
        ResourceKey name;
        if (!resource_key(name)) return false;
        const Token& type = script_.take();
        if (type.kind == Token::Kind::identifier) {
            if (equal_no_case(type.text, "DIALOGEX")) return dialog(at, std::move(name));
            // Refused by name, since any other identifier is taken as a custom type further down
            // and DIALOG would then be expected to name a file.
            if (equal_no_case(type.text, "DIALOG")) return fail(type, "only DIALOGEX templates are supported");
            if (equal_no_case(type.text, "BITMAP")) return file_resource(at, ResourceKey::of(win::kTypeBitmap), std::move(name));
            if (equal_no_case(type.text, "ICON")) return file_resource(at, ResourceKey::of(win::kTypeGroupIcon), std::move(name));
            if (equal_no_case(type.text, "HTML")) return file_resource(at, ResourceKey::of(win::kTypeHtml), std::move(name));
            if (equal_no_case(type.text, "RCDATA")) return file_resource(at, ResourceKey::of(win::kTypeRcData), std::move(name));
            // Upper case makes custom types match whatever case the script uses: pcldata and
            // PCLDATA give the same key and meet in the duplicate check in add(). Ordinal 0 marks
            // a key that has a name.
            return file_resource(at, ResourceKey{0, upper(type.text)}, std::move(name));
        }
        if (type.kind == Token::Kind::string) {
            auto key = checked_name(type);
            return key && file_resource(at, std::move(*key), std::move(name));
        }
        if (type.kind == Token::Kind::number) {
            if (type.value == 0 || type.value > 0xFFFF) return fail(type, "resource type must be 1 to 65535");
            return file_resource(at, ResourceKey::of(static_cast<WORD>(type.value)), std::move(name));
        }
        return fail(type, "expected a resource type, found " + describe(type));
    }

    static std::string upper(std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    }

    std::optional<ResourceKey> checked_name(const Token& t) {
        for (unsigned char ch : t.text)
            if (ch < 0x20 || ch > 0x7E) {
                fail(t, "a resource name must be printable ASCII");
                return std::nullopt;
            }
        auto key = ResourceKey::of(t.text);
        if (!key) fail(t, "malformed resource name \"" + t.text + "\"");
        return key;
    }

    bool resource_key(ResourceKey& out) {
        const Token& at = script_.peek();
        if (at.kind == Token::Kind::string) {
            auto key = checked_name(script_.take());
            if (!key) return false;
            out = std::move(*key);
            return true;
        }
        std::uint32_t v = 0;
        if (!value(script_, v)) return false;
        // 0 is shut out because encode_table() takes an ordinal of 0 as the sign of a named key.
        if (v == 0 || v > 0xFFFF) return fail(at, "resource id must be 1 to 65535, not " + std::to_string(v));
        out = ResourceKey::of(static_cast<WORD>(v));
        return true;
    }

    // Type and name must be unique as a pair, so one id may serve both a dialog and a bitmap.
    // Entries keep this order in the table.
    bool add(const Token& at, ResourceKey type, ResourceKey name, Bytes data) {
        for (const auto& e : entries_)
            if (e.type == type && e.name == name) return fail(at, "resource defined twice");
        entries_.push_back({std::move(type), std::move(name), std::move(data)});
        return true;
    }

    bool string_table() {
        script_.take();
        if (!begin_block()) return false;
        while (!at_block_end()) {
            const Token& at = script_.peek();
            if (at.kind == Token::Kind::end) return fail(at, "STRINGTABLE not closed with END");
            std::uint32_t id = 0;
            if (!value(script_, id)) return false;
            if (id > 0xFFFF) return fail(at, "string id must be 0 to 65535, not " + std::to_string(id));
            if (script_.at_punctuation(',')) script_.take();
            const Token& text_token = script_.peek();
            std::u16string text;
            if (!string_argument(text)) return false;
            // encode_string_block() writes the length in 16 bits, counted in UTF-16 units rather
            // than characters.
            if (text.size() > 0xFFFF) return fail(text_token, "string too long");
            // Blocks count from 1 and slots from 0. With 16 strings to a block, id 40 goes to
            // block 40 / 16 + 1 = 3, slot 8. The map outlives the statement, so several tables can
            // fill one block, and a repeated id is caught across them because emplace() leaves a
            // taken slot alone and says so.
            auto& block = string_blocks_[id / win::kStringsPerBlock + 1];
            if (!block.emplace(static_cast<int>(id % win::kStringsPerBlock), std::move(text)).second)
                return fail(at, "string " + std::to_string(id) + " defined twice");
        }
        return true;
    }

    bool dialog(const Token& at, ResourceKey name) {
        DialogTemplate dlg;
        if (!rectangle(dlg.x, dlg.y, dlg.cx, dlg.cy)) return false;
        if (script_.at_punctuation(',')) {
            script_.take();
            if (!value(script_, dlg.help_id)) return false;
        }
        // The style of a dialog without a STYLE statement. STYLE starts again from 0, so it
        // replaces these bits instead of adding to them.
        DWORD style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool has_caption = false;
        while (!script_.at_keyword("BEGIN") && !script_.at_punctuation('{')) {
            const Token& t = script_.take();
            if (t.kind == Token::Kind::identifier && equal_no_case(t.text, "STYLE")) {
                if (!this->style(0, style)) return false;
            } else if (t.kind == Token::Kind::identifier && equal_no_case(t.text, "EXSTYLE")) {
                if (!this->style(0, dlg.ex_style)) return false;
            } else if (t.kind == Token::Kind::identifier && equal_no_case(t.text, "CAPTION")) {
                if (!string_argument(dlg.title)) return false;
                has_caption = true;
            } else if (t.kind == Token::Kind::identifier && equal_no_case(t.text, "FONT")) {
                if (!font(dlg)) return false;
            } else {
                return fail(t, "expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN, found " + describe(t));
            }
        }
        // Done after the loop so that STYLE, which resets the style, may stand before or after
        // FONT and CAPTION. DS_SETFONT has to accompany a font, since encode_dialog() writes the
        // font fields on that bit alone.
        dlg.style = style | (dlg.has_font ? DS_SETFONT : 0) | (has_caption ? WS_CAPTION : 0);
        if (!begin_block()) return false;
        while (!at_block_end()) {
            const Token& t = script_.take();
            const ControlKind* kind = nullptr;
            for (const auto& k : kControls)
                if (t.kind == Token::Kind::identifier && equal_no_case(t.text, k.keyword)) kind = &k;
            if (t.kind == Token::Kind::end) return fail(t, "dialog not closed with END");
            if (kind == nullptr) return fail(t, "expected a control, found " + describe(t));
            // The template counts its controls in 16 bits, so 65535 is the most it can state.
            if (dlg.items.size() == 0xFFFF) return fail(t, "too many controls");
            DialogItemTemplate item;
            if (!control(*kind, item)) return false;
            dlg.items.push_back(std::move(item));
        }
        return add(at, ResourceKey::of(win::kTypeDialog), std::move(name), encode_dialog(dlg));
    }

    // A negative number counts as too large: -1 is 4294967295 in unsigned form and exceeds the
    // limits used here.
    bool small_value(const char* what, std::uint32_t limit, std::uint32_t& out) {
        const Token& at = script_.peek();
        if (!value(script_, out)) return false;
        if (out > limit) return fail(at, std::string(what) + " " + std::to_string(out) + " out of range");
        return true;
    }

    bool font(DialogTemplate& dlg) {
        std::uint32_t points = 0;
        if (!small_value("font size", 0xFFFF, points) || !comma() || !string_argument(dlg.typeface)) return false;
        dlg.has_font = true;
        dlg.point_size = static_cast<WORD>(points);
        dlg.charset = 1;  // DEFAULT_CHARSET
        std::uint32_t v = 0;
        if (!script_.at_punctuation(',')) return true;
        script_.take();
        if (!small_value("font weight", 1000, v)) return false;
        dlg.weight = static_cast<WORD>(v);
        if (!script_.at_punctuation(',')) return true;
        script_.take();
        if (!small_value("italic flag", 1, v)) return false;
        dlg.italic = static_cast<BYTE>(v);
        if (!script_.at_punctuation(',')) return true;
        script_.take();
        if (!small_value("character set", 0xFF, v)) return false;
        dlg.charset = static_cast<BYTE>(v);
        return true;
    }

    // Reads the arguments strictly in script order. A missing optional one ends the method with
    // true and leaves the remaining fields as they were, so the caller passes a new item for each
    // control.
    bool control(const ControlKind& kind, DialogItemTemplate& item) {
        using Form = ControlKind::Form;
        const DWORD base = WS_CHILD | WS_VISIBLE | kind.style;
        item.style = base;
        item.window_class = {true, kind.class_ordinal, {}};
        if (kind.form != Form::no_text && !(text_or_ordinal(item.title) && comma())) return false;
        if (!value(script_, item.id) || !comma()) return false;
        if (kind.form == Form::generic) {
            const Token& t = script_.take();
            if (t.kind != Token::Kind::string) return fail(t, "expected a class name, found " + describe(t));
            // Drops the ordinal set above, because is_ordinal then tells whether a predefined
            // class matched. Any other class name is kept as UTF-16 text.
            item.window_class = {};
            for (const auto& c : kClassNames)
                if (equal_no_case(t.text, c.name)) item.window_class = {true, c.ordinal, {}};
            if (!item.window_class.is_ordinal && !utf16(t, item.window_class.text)) return false;
            if (!comma() || !style(base, item.style) || !comma()) return false;
        }
        if (kind.form == Form::icon) {
            if (!coordinate(item.x) || !comma() || !coordinate(item.y)) return false;
            if (!script_.at_punctuation(',')) return true;
            script_.take();
            if (!coordinate(item.cx) || !comma() || !coordinate(item.cy)) return false;
        } else if (!rectangle(item.x, item.y, item.cx, item.cy)) {
            return false;
        }
        // The optional tail: [style,] exstyle, help id (a generic control has had its style).
        if (kind.form != Form::generic) {
            if (!script_.at_punctuation(',')) return true;
            script_.take();
            // The terms work on base and not on 0, so a PUSHBUTTON with the tail NOT WS_TABSTOP
            // keeps its other default bits. The extended style below has no defaults and starts
            // from 0.
            if (!style(base, item.style)) return false;
        }
        if (!script_.at_punctuation(',')) return true;
        script_.take();
        if (!style(0, item.ex_style)) return false;
        if (!script_.at_punctuation(',')) return true;
        script_.take();
        return value(script_, item.help_id);
    }

    bool file_resource(const Token& at, ResourceKey type, ResourceKey name) {
        const Token& file = script_.take();
        if (file.kind != Token::Kind::string) return fail(file, "expected a file name, found " + describe(file));
        std::string contents;
        auto path = find_input(file.text, tokens_.files[static_cast<std::size_t>(file.file)], options_, &contents);
        if (!path) return fail(file, "cannot read '" + file.text + "'");
        result_.inputs.push_back(*path);
        Bytes data(contents.begin(), contents.end());
        // Compares keys, not keywords, so a bitmap or icon type given by its number is checked in
        // the same way.
        if (type == ResourceKey::of(win::kTypeBitmap)) {
            if (!is_bmp(data)) return fail(file, "'" + file.text + "' is not a BMP file");
            // A bitmap resource starts at the info header, so the file header is cut off. is_bmp()
            // has made sure that more than 14 bytes are there.
            data.erase(data.begin(), data.begin() + kBmpFileHeaderSize);
        } else if (type == ResourceKey::of(win::kTypeGroupIcon) && !is_ico(data)) {
            return fail(file, "'" + file.text + "' is not an ICO file");
        }
        return add(at, std::move(type), std::move(name), std::move(data));
    }

    static constexpr std::size_t kBmpFileHeaderSize = 14;

    // Reads from the highest byte down, shifting each time: the bytes 36 00 00 00 give 0x36, or
    // 54. There is no bounds check, so callers test the size first.
    static std::uint32_t le(const Bytes& d, std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | d[at + static_cast<std::size_t>(k)];
        return v;
    }
    // "BM", a file header, then an info header of a size it names.
    static bool is_bmp(const Bytes& d) {
        // 14 bytes of file header plus the 12 of the smallest info header make 26, which covers
        // the reads below.
        if (d.size() < kBmpFileHeaderSize + 12 || d[0] != 'B' || d[1] != 'M') return false;
        const std::uint32_t info = le(d, kBmpFileHeaderSize, 4);
        // The pixel offset counts from the start of the file, so it is held against the full size.
        // With a 40-byte info header and no palette it is 14 + 40 = 54.
        const std::uint32_t bits = le(d, 10, 4);
        return info >= 12 && info <= d.size() - kBmpFileHeaderSize && bits <= d.size();
    }
    // An icon directory whose entries' images lie inside the file.
    static bool is_ico(const Bytes& d) {
        if (d.size() < 6 || le(d, 0, 2) != 0 || le(d, 2, 2) != 1) return false;
        const std::uint32_t count = le(d, 4, 2);
        // The directory has 6 bytes of header and 16 for each image, so two images need at least
        // 38 bytes. This must hold before the loop reads the entries.
        if (count == 0 || d.size() < 6 + 16 * std::size_t{count}) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t e = 6 + 16 * std::size_t{i};
            // Held in 64 bits so that offset + size cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10
            // in 32 bits and pass the check.
            const std::uint64_t size = le(d, e + 8, 4);
            const std::uint64_t offset = le(d, e + 12, 4);
            if (size == 0 || offset + size > d.size()) return false;
        }
        return true;
    }

    // Runs once, after the last statement, since a block can be encoded only when no more strings
    // can join it. The blocks follow the other entries, in rising order because the map is sorted.
    bool finish() {
        for (const auto& [block, strings] : string_blocks_)
            entries_.push_back({ResourceKey::of(win::kTypeString), ResourceKey::of(static_cast<WORD>(block)),
                                encode_string_block(strings)});
        auto table = encode_table(entries_);
        if (!table) return fail(tokens_.tokens.back(), "resource table too large");
        result_.table = std::move(*table);
        return true;
    }

    const Tokens& tokens_;
    const SourceOptions& options_;
    CompileResult& result_;
    Cursor script_;
    std::vector<TableEntry> entries_;
    std::map<std::uint32_t, std::map<int, std::u16string>> string_blocks_;
};

}  // namespace

// The parser holds references to the locals here, so it must not outlive this call. The script and
// its includes go into the inputs first, and the parser adds data files behind them as it reads
// them. If parsing fails, the table is emptied but the inputs stay.
CompileResult compile_script(const std::string& script, const SourceOptions& options) {
    CompileResult result;
    Tokens tokens;
    Diagnostic error;
    if (!tokenize(script, options, tokens, error)) {
        result.error = error;
        return result;
    }
    result.inputs = tokens.files;
    Parser parser(tokens, options, result);
    if (!parser.run()) result.table.clear();
    return result;
}

}  // namespace rc
