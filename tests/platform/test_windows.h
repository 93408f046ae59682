// Windows for a test: resources compiled from a script into a module of the test's machine, and
// the person at the screen, who fails the test when asked without an answer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "platform/test_machine.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/window.h"

namespace pt_test {

// The test fixtures' folder, for pictures a script names.
inline std::string fixture_path(const std::string& name) {
    return std::string(PT_SOURCE_TREE) + "/tests/platform/fixtures/" + name;
}

// Compiles a resource script with windres (the style names come with it) into a .res file in the
// machine's folder and opens it as a module of data. Files the script names are read from their
// paths.
inline HMODULE compile_resources(TestMachine& machine, const std::string& script,
                                 const std::string& name = "dialogs.rsc") {
    machine.write(name + ".rc", "#include <winresrc.h>\n" + script);
    const std::string command = std::string(PT_WINDRES_COMMAND) + " -O res -o '" + machine.path(name) +
                                "' '" + machine.path(name + ".rc") + "' 2>'" + machine.path(name + ".log") + "'";
    if (std::system(command.c_str()) != 0) {
        std::ifstream log(machine.path(name + ".log"));
        std::ostringstream problems;
        problems << log.rdbuf();
        ADD_FAILURE() << problems.str();
        return nullptr;
    }
    return LoadLibraryExA(machine.path(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

inline machine::User& user() { return machine::current().part<machine::User>(); }

// The person at the screen follows `script`; a question without an answer fails the test.
inline machine::User& scripted_user(const std::string& script) {
    auto& person = user();
    person.set_failure_handler([](const std::string& report) { ADD_FAILURE() << report; });
    std::string error;
    EXPECT_TRUE(person.add_script(script, &error)) << error;
    return person;
}

// A person who is expected to be asked without an answer: the failure is only recorded.
inline machine::User& silent_user() {
    auto& person = user();
    person.set_failure_handler([](const std::string&) {});
    return person;
}

inline std::string text_of(HWND window) {
    char buffer[512];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// A message a window procedure received.
struct Received {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// Commands as "id:code" for readable comparisons.
inline std::string command_text(WPARAM wparam) {
    return std::to_string(LOWORD(wparam)) + ":" + std::to_string(HIWORD(wparam));
}

// A top-level window that records the commands, notifications and scrolls its controls send.
class RecordingParent {
  public:
    RecordingParent() {
        WNDCLASSA parent{};
        parent.lpfnWndProc = procedure;
        parent.lpszClassName = "TestParent";
        RegisterClassA(&parent);  // once per machine; later calls find it there
        window_ = CreateWindowExA(0, "TestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND window() const { return window_; }
    HWND add(const char* class_name, int id, DWORD style, const char* text = "",
             RECT place = RECT{10, 10, 110, 40}) {
        return CreateWindowExA(0, class_name, text, WS_CHILD | WS_VISIBLE | style, place.left,
                               place.top, place.right - place.left, place.bottom - place.top,
                               window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }

    std::vector<std::string> commands;  // WM_COMMAND as "id:code"
    std::vector<LRESULT> checks_seen;   // a button's check as the parent saw it in WM_COMMAND
    std::vector<Received> others;       // WM_NOTIFY, WM_HSCROLL and WM_VSCROLL
    std::vector<NMUPDOWN> moves;        // what UDN_DELTAPOS proposed
    bool refuse_moves = false;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == WM_COMMAND) {
            self->commands.push_back(command_text(wparam));
            self->checks_seen.push_back(
                SendMessageA(reinterpret_cast<HWND>(lparam), BM_GETCHECK, 0, 0));
        }
        if (self && (message == WM_NOTIFY || message == WM_HSCROLL || message == WM_VSCROLL))
            self->others.push_back({window, message, wparam, lparam});
        if (self && message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->code == UDN_DELTAPOS) {
                self->moves.push_back(*reinterpret_cast<const NMUPDOWN*>(lparam));
                return self->refuse_moves ? TRUE : FALSE;
            }
        }
        return DefWindowProcA(window, message, wparam, lparam);
    }
    HWND window_ = nullptr;
};

// What a test's dialog does: its procedure records every command and ends the dialog on the
// clicks of `ending_ids` (the dialog procedure's LPARAM at WM_INITDIALOG is the behaviour).
struct DialogBehaviour {
    std::vector<int> ending_ids{IDOK, IDCANCEL};
    std::function<BOOL(HWND dialog)> on_init;  // answers WM_INITDIALOG; default TRUE
    std::function<bool(HWND dialog, WPARAM wparam)> on_command;  // true: handled
    std::vector<std::string> commands;
    HWND window = nullptr;

    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            auto* self = reinterpret_cast<DialogBehaviour*>(lparam);
            self->window = dialog;
            return self->on_init ? self->on_init(dialog) : TRUE;
        }
        auto* self = reinterpret_cast<DialogBehaviour*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (!self || message != WM_COMMAND) return FALSE;
        self->commands.push_back(command_text(wparam));
        if (self->on_command && self->on_command(dialog, wparam)) return TRUE;
        const int id = LOWORD(wparam);
        if (HIWORD(wparam) == BN_CLICKED &&
            std::find(self->ending_ids.begin(), self->ending_ids.end(), id) !=
                self->ending_ids.end())
            EndDialog(dialog, id);
        return TRUE;
    }
    INT_PTR run(HMODULE module, int template_id, HWND owner = nullptr) {
        return DialogBoxParamA(module, MAKEINTRESOURCEA(template_id), owner, procedure,
                               reinterpret_cast<LPARAM>(this));
    }
};

}  // namespace pt_test
