// The resource script's tokens, with the preprocessor lines handled on the way: #include of
// headers and scripts, #define of symbols (a header of ids shared with C++), #pragma once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rc/diagnostic.h"

namespace rc {

// The contents of a file, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

struct Token {
    enum class Kind { identifier, number, string, punctuation, end };
    Kind kind = Kind::end;
    std::string text;         // identifier name, string contents (escapes resolved), punctuation
    std::uint32_t value = 0;  // number
    int file = 0;             // index into Tokens::files
    int line = 0;
};

struct Tokens {
    std::vector<Token> tokens;  // ends with one Token::Kind::end
    std::vector<std::string> files;  // every file read, the script first
    std::map<std::string, std::vector<Token>> defines;  // symbol -> its value's tokens
};

struct SourceOptions {
    std::vector<std::string> include_dirs;
    FileReader read_file;
};

// Reads the script and everything it includes; the first problem ends the reading.
bool tokenize(const std::string& script, const SourceOptions& options, Tokens& out, Diagnostic& error);

// The file a script names: absolute as given, else beside `from_file`, else in an include folder.
std::optional<std::string> find_input(const std::string& name, const std::string& from_file,
                                      const SourceOptions& options, std::string* contents);

}  // namespace rc
