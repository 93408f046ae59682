// The "Step" dialog the dialog tests open: a label, a drop-down list, a read-only edit with its
// spin, Print, the default OK and a hidden Cancel, with a test's further controls after the spin.
#pragma once

#include <string>

namespace pt_test {

inline constexpr int kStepDialog = 100;

inline std::string step_dialog(const std::string& more_controls = "") {
    return R"(
100 DIALOGEX 10, 20, 200, 120
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
CAPTION "Step"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Line one", 982, 10, 10, 100, 8
    COMBOBOX        450, 10, 30, 80, 100, CBS_DROPDOWNLIST | WS_TABSTOP
    EDITTEXT        3692, 10, 50, 30, 12, ES_READONLY
    CONTROL         "", 3735, "msctls_updown32", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 40, 50, 10, 12
)" + more_controls +
           R"(    PUSHBUTTON      "&Print", 8593, 10, 100, 50, 14
    DEFPUSHBUTTON   "&OK", 1, 70, 100, 50, 14
    PUSHBUTTON      "&Cancel", 2, 130, 100, 50, 14, NOT WS_VISIBLE
END
)";
}

}  // namespace pt_test
