// The dialog manager's inside: making dialogs from template bytes, the modal run, and the person
// at the screen acting in a dialog (for the platform layer's units: the framework, the property
// sheet, tests that build templates in memory).
#pragma once

#include <span>
#include <string>

#include "win/user32/dialog.h"
#include "win/user32/dialog_template.h"
#include "win/user32/window_system.h"

namespace win::ui {

// What the dialog class keeps for each dialog.
struct DialogData final : ClassData {
    bool ended = false;
    INT_PTR result = 0;
    WORD default_id = 0;
    HFONT own_font = nullptr;  // the template's font, deleted with the dialog
    SIZE base_units{6, 13};
    HWND saved_focus = nullptr;
    HWND disabled_owner = nullptr;  // the owner a modal run disabled, until it ends
};

// The dialog state of a window; null for a window that is not a dialog.
std::shared_ptr<DialogData> dialog_data(HWND dialog);

// The base units of a template's font (its average character width and its height).
SIZE dialog_base_units(const DialogTemplate& dialog_template);

// How a dialog's window is made: as its template says, or as a page of a property sheet (a
// child without a frame of its own at the parent's corner).
enum class DialogShape { as_template, page };

// A dialog from template bytes; null when the bytes are not a template or a control cannot be
// made (unless the template says DS_NOFAILCREATE).
HWND create_dialog(HINSTANCE instance, std::span<const BYTE> template_bytes, HWND parent,
                   DLGPROC procedure, LPARAM init_param,
                   DialogShape shape = DialogShape::as_template);
// A modal run of a dialog from template bytes: the owner (its top-level window) is disabled
// while it runs; answers the EndDialog result, or -1.
INT_PTR run_modal_dialog(HINSTANCE instance, std::span<const BYTE> template_bytes, HWND owner,
                         DLGPROC procedure, LPARAM init_param);
// A template's text in the system code page.
std::string narrow_text(const std::u16string& text);

// The template bytes of a dialog resource; empty when the module has none of that name.
std::span<const BYTE> find_dialog_template(HINSTANCE instance, LPCSTR name);

// What a window and its controls show, one control a line, as the person at the screen reads it.
std::string describe_window(HWND window);
// The person takes their next step in the dialog; false (and the test fails) when there is none
// or it cannot be taken.
bool let_person_act(HWND dialog);

}  // namespace win::ui
