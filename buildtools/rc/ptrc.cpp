// ptrc: compiles a resource script into a binary resource table (a ".rsc" file), with a
// dependency file for the build. A bad script gives one line "file:line: problem" and exit 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rc/compiler.h"

namespace {

constexpr char kUsage[] = "usage: ptrc [-I folder]... [-d depfile] -o output.rsc script.rc\n";

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, which
// differs from the null result for one that cannot be read.
std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool write_file(const std::string& path, const std::string& contents) {
    // The contents go to a ".part" file that is renamed once complete, so a failed write does not
    // leave a half-written file under the real name. The inner block closes the stream before the
    // rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        // Flushing here brings out errors, such as a full disk, that buffering would otherwise
        // hide until the stream closes.
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Make's form: spaces in names escaped.
std::string depfile_text(const std::string& target, const std::vector<std::string>& inputs) {
    auto escape = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == ' ' || c == '#') out += '\\';
            if (c == '$') out += '$';
            out += c;
        }
        return out;
    };
    std::string text = escape(target) + ":";
    for (const auto& input : inputs) text += " \\\n  " + escape(input);
    return text + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    rc::SourceOptions options;
    options.read_file = read_whole_file;
    std::string output;
    std::string depfile;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        // An option that comes last has no value, fails these tests and ends in the usage text, as
        // does a second script name.
        if (arg == "-I" && has_value) options.include_dirs.push_back(argv[++i]);
        else if (arg == "-o" && has_value) output = argv[++i];
        else if (arg == "-d" && has_value) depfile = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && script.empty()) script = arg;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (script.empty() || output.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const rc::CompileResult result = rc::compile_script(script, options);
    if (result.error) {
        std::cerr << result.error->text() << "\n";
        return 1;
    }
    // The table is written first, and the dependency file only after that succeeded.
    if (!write_file(output, std::string(result.table.begin(), result.table.end())) ||
        (!depfile.empty() && !write_file(depfile, depfile_text(output, result.inputs)))) {
        std::cerr << "ptrc: cannot write '" << output << "'\n";
        return 1;
    }
    return 0;
}
