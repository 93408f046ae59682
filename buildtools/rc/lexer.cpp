// Tokens of resource scripts and the preprocessor lines.
#include "rc/lexer.h"

#include <cctype>
#include <set>

namespace rc {
namespace {

constexpr int kMaxIncludeDepth = 16;

// The folder part of a path, with its '/' ("" for a bare name).
std::string folder_of(const std::string& path) {
    // "res/app.rc" gives "res/", so a name appended to the result lands beside the file; "app.rc"
    // gives "" and the name is used as it stands.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The cast is needed because the cctype functions are undefined for negative values, which a
// signed char holds for bytes above 0x7F.
bool is_identifier_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
public:
    Lexer(const SourceOptions& options, Tokens& out, Diagnostic& error)
        : options_(options), out_(out), error_(error) {}

    // Reads one file to its end, appending to out_. Included files are read by a nested call from
    // directive(), so their tokens land where the #include stood. File keeps `text` by reference,
    // so the caller's string must outlive the call.
    bool read_file(const std::string& path, const std::string& text, int depth) {
        if (depth > kMaxIncludeDepth) return fail(path, 1, "files include each other too deeply");
        // Taken before the push, so it is the index of the entry about to be added. A file read
        // twice gets two entries.
        const int file = static_cast<int>(out_.files.size());
        out_.files.push_back(path);
        File f{path, file, text, 0, 1, true};
        while (true) {
            if (!skip_blanks(f)) return false;
            if (f.at >= f.text.size()) return true;
            // Only blanks and comments may come before a directive's '#'; anywhere else next_token
            // rejects it as an unexpected character.
            if (f.text[f.at] == '#' && f.line_start) {
                if (!directive(f, depth)) return false;
                continue;
            }
            Token token;
            if (!next_token(f, token)) return false;
            out_.tokens.push_back(std::move(token));
        }
    }

private:
    struct File {
        std::string path;
        int index;
        const std::string& text;
        std::size_t at;
        int line;
        bool line_start;  // only blanks so far on this line
    };

    bool fail(const std::string& file, int line, const std::string& problem) {
        error_ = {file, line, problem};
        return false;
    }
    bool fail(const File& f, const std::string& problem) { return fail(f.path, f.line, problem); }

    // Skips blanks, line ends and comments; false for a comment that never closes.
    bool skip_blanks(File& f, bool stop_at_line_end = false) {
        // With stop_at_line_end the '\n' is left unread, so the directive ends there and the next
        // plain call counts the line and sets line_start again.
        while (f.at < f.text.size()) {
            const char c = f.text[f.at];
            if (c == '\n') {
                if (stop_at_line_end) return true;
                ++f.line;
                ++f.at;
                f.line_start = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++f.at;
            } else if (f.text.compare(f.at, 2, "//") == 0) {
                while (f.at < f.text.size() && f.text[f.at] != '\n') ++f.at;
            } else if (f.text.compare(f.at, 2, "/*") == 0) {
                const int start = f.line;
                const auto end = f.text.find("*/", f.at + 2);
                if (end == std::string::npos) return fail(f.path, start, "comment not closed");
                // Keeps the line numbers right after a long comment. line_start stays as it was,
                // and inside a directive these line ends do not end it.
                for (std::size_t i = f.at; i < end; ++i)
                    if (f.text[i] == '\n') ++f.line;
                f.at = end + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    bool next_token(File& f, Token& token) {
        f.line_start = false;
        token.file = f.index;
        token.line = f.line;
        const char c = f.text[f.at];
        if (is_identifier_start(c)) {
            token.kind = Token::Kind::identifier;
            const std::size_t start = f.at;
            while (f.at < f.text.size() && is_identifier_char(f.text[f.at])) ++f.at;
            token.text = f.text.substr(start, f.at - start);
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return number(f, token);
        if (c == '"') return string(f, token);
        // A sign is a token of its own: "-1" becomes '-' and then the number 1.
        if (std::string_view(",|()+-{}").find(c) != std::string_view::npos) {
            token.kind = Token::Kind::punctuation;
            token.text = std::string(1, c);
            ++f.at;
            return true;
        }
        if (std::isprint(static_cast<unsigned char>(c)))
            return fail(f, std::string("unexpected character '") + c + "'");
        return fail(f, "unexpected byte in the script");
    }

    // Reads decimal or 0x digits; a leading zero does not mean octal, so "010" is 10. The result
    // goes into token.value and token.text stays empty.
    bool number(File& f, Token& token) {
        token.kind = Token::Kind::number;
        int base = 10;
        if (f.text.compare(f.at, 2, "0x") == 0 || f.text.compare(f.at, 2, "0X") == 0) {
            base = 16;
            f.at += 2;
        }
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; f.at < f.text.size(); ++f.at, ++digits) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f.text[f.at])));
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Checked after each digit, so the value is at most 0xFFFFFFFF before the next step
            // and the 64-bit sum cannot overflow. "0x1F" goes from 1 to 1 * 16 + 15 = 31.
            if (value > 0xFFFFFFFFu) return fail(f, "number too large");
        }
        if (digits == 0) return fail(f, "hexadecimal number without digits");
        // C suffixes as in 100UL are accepted and dropped, since headers shared with C++ may carry
        // them.
        while (f.at < f.text.size() && std::string_view("lLuU").find(f.text[f.at]) != std::string_view::npos)
            ++f.at;
        // Makes "12ab" an error instead of the number 12 followed by the identifier ab.
        if (f.at < f.text.size() && is_identifier_char(f.text[f.at])) return fail(f, "malformed number");
        token.value = static_cast<std::uint32_t>(value);
        return true;
    }

    // Appends to token.text, which must come in empty. A line end inside the quotes is an error,
    // so a missing quote is reported on its own line.
    bool string(File& f, Token& token) {
        token.kind = Token::Kind::string;
        ++f.at;
        while (true) {
            if (f.at >= f.text.size() || f.text[f.at] == '\n') return fail(f, "string not closed");
            const char c = f.text[f.at++];
            if (c == '"') return true;
            if (c != '\\') {
                token.text += c;
                continue;
            }
            if (f.at >= f.text.size()) return fail(f, "string not closed");
            const char e = f.text[f.at++];
            switch (e) {
                case 'n': token.text += '\n'; break;
                case 't': token.text += '\t'; break;
                case 'r': token.text += '\r'; break;
                case '\\': token.text += '\\'; break;
                case '"': token.text += '"'; break;
                case 'x': {
                    int value = 0;
                    int digits = 0;
                    // Takes two digits at most: "\x41B" is the byte 4 * 16 + 1 = 65, 'A', followed
                    // by a plain B.
                    while (digits < 2 && f.at < f.text.size() &&
                           std::isxdigit(static_cast<unsigned char>(f.text[f.at]))) {
                        const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(f.text[f.at++])));
                        value = value * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
                        ++digits;
                    }
                    if (digits == 0) return fail(f, "\\x without hexadecimal digits");
                    token.text += static_cast<char>(value);
                    break;
                }
                default: return fail(f, std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    // The rest of a directive's line as tokens.
    bool line_tokens(File& f, std::vector<Token>& tokens) {
        while (true) {
            if (!skip_blanks(f, true)) return false;
            if (f.at >= f.text.size() || f.text[f.at] == '\n') return true;
            Token token;
            if (!next_token(f, token)) return false;
            tokens.push_back(std::move(token));
        }
    }

    bool directive(File& f, int depth) {
        // Kept because a block comment within the directive can move f.line on; the errors below
        // should point at the '#'.
        const int line = f.line;
        ++f.at;
        std::vector<Token> tokens;
        if (!line_tokens(f, tokens)) return false;
        if (tokens.empty() || tokens[0].kind != Token::Kind::identifier)
            return fail(f.path, line, "expected a directive after '#'");
        const std::string& name = tokens[0].text;
        if (name == "pragma") {
            if (tokens.size() == 2 && tokens[1].text == "once") once_.insert(f.path);
            return true;
        }
        if (name == "define") {
            if (tokens.size() < 2 || tokens[1].kind != Token::Kind::identifier)
                return fail(f.path, line, "expected a symbol after #define");
            std::vector<Token> value(tokens.begin() + 2, tokens.end());
            // emplace keeps an existing entry, so repeating a definition with the same tokens is
            // harmless, as when a header is included twice. An empty value is allowed. Uses of the
            // symbol are not replaced here; they stay identifiers in out_.tokens.
            auto [place, added] = out_.defines.emplace(tokens[1].text, value);
            if (!added && !same_tokens(place->second, value))
                return fail(f.path, line, "symbol " + tokens[1].text + " defined again differently");
            return true;
        }
        if (name == "include") {
            if (tokens.size() != 2 || tokens[1].kind != Token::Kind::string)
                return fail(f.path, line, "expected #include \"file\"");
            std::string contents;
            auto path = find_input(tokens[1].text, f.path, options_, &contents);
            if (!path) return fail(f.path, line, "cannot read '" + tokens[1].text + "'");
            if (once_.count(*path) != 0) return true;
            return read_file(*path, contents, depth + 1);
        }
        return fail(f.path, line, "unknown directive #" + name);
    }

    // File and line are left out of the comparison, and numbers match by value: 0x10 and 16 are
    // the same definition.
    static bool same_tokens(const std::vector<Token>& a, const std::vector<Token>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].value != b[i].value) return false;
        return true;
    }

    const SourceOptions& options_;
    Tokens& out_;
    Diagnostic& error_;
    std::set<std::string> once_;
};

}  // namespace

// The first candidate that can be read wins, with include_dirs tried in their given order. The
// returned path is the candidate as built, not normalized. `contents` must not be null and is left
// alone when nothing is found.
std::optional<std::string> find_input(const std::string& name, const std::string& from_file,
                                      const SourceOptions& options, std::string* contents) {
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/') {
        candidates.push_back(name);
    } else {
        candidates.push_back(folder_of(from_file) + name);
        for (const auto& dir : options.include_dirs)
            candidates.push_back(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name);
    }
    for (const auto& candidate : candidates) {
        if (auto text = options.read_file(candidate)) {
            *contents = std::move(*text);
            return candidate;
        }
    }
    return std::nullopt;
}

// The script's path is used as given, without a search of the include folders. On failure `out`
// keeps what was read so far and has no end token.
bool tokenize(const std::string& script, const SourceOptions& options, Tokens& out, Diagnostic& error) {
    std::string contents;
    auto text = options.read_file(script);
    if (!text) {
        error = {script, 0, "cannot read the script"};
        return false;
    }
    contents = std::move(*text);
    Lexer lexer(options, out, error);
    if (!lexer.read_file(script, contents, 0)) return false;
    Token end;
    end.line = out.tokens.empty() ? 1 : out.tokens.back().line;
    end.file = out.tokens.empty() ? 0 : out.tokens.back().file;
    out.tokens.push_back(end);
    return true;
}

}  // namespace rc
