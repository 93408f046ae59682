// The shell's "open" and the help viewer over the machine's shell record.
#include "win/shell32/shell.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/paths.h"
#include "machine/shell.h"
#include "win/kernel32/text.h"

namespace {

using machine::ShellOpening;

machine::Shell& shell() { return machine::current().part<machine::Shell>(); }

std::string text_of(LPCSTR text) { return text == nullptr ? std::string() : std::string(text); }

// A drive path ("C:\..."), or a Linux absolute path; never one that depends on the current
// folder.
bool is_absolute(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
        return std::isalpha(static_cast<unsigned char>(path[0])) != 0;
    return path.size() >= 1 && path[0] == '/';
}

enum class FileKind { missing, file, folder };

FileKind kind_of(const std::string& host_path) {
    struct stat info {};
    if (::stat(host_path.c_str(), &info) != 0) return FileKind::missing;
    return S_ISDIR(info.st_mode) ? FileKind::folder : FileKind::file;
}

// The extension of the last name of a path, with its dot, in lower case; "" for none.
std::string extension_of(const std::string& path) {
    const auto name = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return "";
    return win::mb_lower(path.substr(dot));
}

// Where an existing file of the path lies on the host: the path itself, or for the shell a name
// without an extension also with ".exe", as the shell finds a program.
std::optional<std::string> existing_file(const std::string& path, bool as_shell) {
    if (!is_absolute(path)) return std::nullopt;
    std::vector<std::string> candidates{path};
    if (as_shell && extension_of(path).empty()) candidates.push_back(path + ".exe");
    for (const std::string& candidate : candidates) {
        const auto host = machine::to_host_path(candidate);
        if (host && kind_of(*host) != FileKind::missing) return host;
    }
    return std::nullopt;
}

ShellOpening::Kind opened_as(const std::string& host_path) {
    if (kind_of(host_path) != FileKind::file) return ShellOpening::Kind::refused;
    const std::string extension = extension_of(host_path);
    if (extension == ".htm" || extension == ".html") return ShellOpening::Kind::page;
    if (extension == ".chm") return ShellOpening::Kind::help;
    if (extension == ".exe") return ShellOpening::Kind::program;
    return ShellOpening::Kind::refused;
}

// Hands the page to the browser or runs the program, when the machine says so.
bool start(machine::Shell& machine_shell, const ShellOpening& opening) {
    if (opening.kind == ShellOpening::Kind::page) {
        std::vector<std::string> command = machine_shell.browser();
        if (command.empty()) return false;
        command.push_back(opening.host_path);
        return machine_shell.start(command);
    }
    if (opening.kind == ShellOpening::Kind::program && machine_shell.run_programs()) {
        std::vector<std::string> command{opening.host_path};
        command.insert(command.end(), opening.arguments.begin(), opening.arguments.end());
        return machine_shell.start(command);
    }
    return false;
}

HINSTANCE shell_answer(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// Windows answers a value above 32 for success.
constexpr INT_PTR kOpened = 42;

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT show) {
    ShellOpening opening;
    opening.function = "ShellExecuteA";
    opening.verb = verb == nullptr ? "open" : verb;
    opening.path = text_of(file);
    opening.parameters = text_of(parameters);
    opening.arguments = machine::split_command_line(opening.parameters);
    opening.directory = text_of(directory);
    opening.show = show;
    const auto host = existing_file(opening.path, true);
    if (!host) {
        opening.result = SE_ERR_FNF;
    } else if (!win::mb_equal_no_case(opening.verb, "open")) {
        opening.result = SE_ERR_NOASSOC;
    } else {
        opening.kind = opened_as(*host);
        if (opening.kind == ShellOpening::Kind::refused) opening.result = SE_ERR_NOASSOC;
        else opening.host_path = *host;
    }
    machine::Shell& machine_shell = shell();
    opening.started = start(machine_shell, opening);
    const INT_PTR answer = opening.result != 0 ? opening.result : kOpened;
    machine_shell.add(std::move(opening));
    return shell_answer(answer);
}

HWND HtmlHelpA(HWND, LPCSTR file, UINT command, DWORD_PTR data) {
    ShellOpening opening;
    opening.function = "HtmlHelpA";
    opening.path = text_of(file);
    opening.help_command = command;
    opening.help_data = data;
    const auto host = existing_file(opening.path, false);
    const bool opens = command == HH_HELP_CONTEXT && host && kind_of(*host) == FileKind::file;
    if (opens) {
        opening.kind = ShellOpening::Kind::help;
        opening.host_path = *host;
    } else {
        opening.result = host ? SE_ERR_NOASSOC : SE_ERR_FNF;
    }
    shell().add(std::move(opening));
    // The viewer is no window of the window system; the handle only says that it opened.
    return opens ? reinterpret_cast<HWND>(static_cast<INT_PTR>(kOpened)) : nullptr;
}
