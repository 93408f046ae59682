// The edit class: one line of text, read-only or not, that tells its parent of every change.
#include <algorithm>

#include "win/user32/control_paint.h"
#include "win/user32/controls.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// The text itself is kept in the window, not here. The selection is a pair of byte positions with
// start never after end, and an empty selection has both equal.
struct EditData final : ClassData {
    std::size_t limit = 30000;
    bool modified = false;
    std::size_t selection_start = 0;
    std::size_t selection_end = 0;
};

// Returns a copy, so a caller can edit it freely; the window changes only when the result goes
// through change_text.
std::string text_of(HWND edit) {
    return with_window(edit, std::string(), [](Window& w) { return w.text; });
}

// Stores the text and tells the parent: EN_UPDATE before the screen changes, EN_CHANGE after.
void change_text(HWND edit, const std::string& text) {
    with_window(edit, 0, [&](Window& w) {
        w.text = text;
        return 0;
    });
    InvalidateRect(edit, nullptr, TRUE);
    // The callers set the selection and the modified flag before calling change_text, so that a
    // parent that queries the control on these notifications gets values that fit the new text.
    notify_parent(edit, EN_UPDATE);
    notify_parent(edit, EN_CHANGE);
}

// The selection as byte positions within `length`; an end of -1 stands for the end.
void select(EditData& data, LONG_PTR start, LONG_PTR end, std::size_t length) {
    auto clamp = [&](LONG_PTR value) {
        return value < 0 ? length : std::min(static_cast<std::size_t>(value), length);
    };
    // A start of -1 leaves nothing selected and puts both positions at the end value: in a text of
    // 5 bytes, -1 and 2 give 2 and 2.
    if (start == -1) {
        data.selection_start = data.selection_end = clamp(end);
        return;
    }
    // The ends may come in either order: 4 and 1 are stored as 1 to 4. In a text of 5 bytes, 0 and
    // -1 give 0 to 5, the whole text.
    data.selection_start = std::min(clamp(start), clamp(end));
    data.selection_end = std::max(clamp(start), clamp(end));
}

}  // namespace

LRESULT CALLBACK edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (keep_font(edit, message, wparam, result)) return result;
    auto data = class_data_of<EditData>(edit);
    if (!data) return DefWindowProcA(edit, message, wparam, lparam);
    switch (message) {
        case WM_GETDLGCODE:
            // DLGC_HASSETSEL tells the dialog manager that the control understands EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lparam);
            // Text set by WM_SETTEXT counts as unmodified, while EM_REPLACESEL marks the text as
            // modified. The limit is not applied here.
            data->modified = false;
            data->selection_start = data->selection_end = 0;
            change_text(edit, text ? text : "");
            return TRUE;
        }
        case EM_GETSEL: {
            // Either pointer may be null. The packed result holds only 16 bits of each position,
            // so positions above 65535 come whole only through the pointers.
            if (wparam)
                *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(data->selection_start);
            if (lparam) *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(data->selection_end);
            return MAKELRESULT(data->selection_start, data->selection_end);
        }
        case EM_SETSEL:
            select(*data, static_cast<LONG_PTR>(wparam), lparam, text_of(edit).size());
            return 0;
        case EM_REPLACESEL: {
            // What a person types replaces the selection, up to the limit.
            const char* typed = reinterpret_cast<const char*>(lparam);
            std::string text = text_of(edit);
            // Both positions are held to the current length, so that the subtraction and the
            // replacement below stay within the text.
            const std::size_t start = std::min(data->selection_start, text.size());
            const std::size_t end = std::min(data->selection_end, text.size());
            std::string insert = typed ? typed : "";
            const std::size_t kept = text.size() - (end - start);
            // With a limit of 10, 8 bytes of text and 2 selected, 6 are kept and 4 may be added;
            // the rest is cut off and the parent gets EN_MAXTEXT. If the kept text already fills
            // the limit, nothing is inserted, but the selection is still removed.
            if (kept + insert.size() > data->limit) {
                insert.resize(data->limit > kept ? data->limit - kept : 0);
                notify_parent(edit, EN_MAXTEXT);
            }
            text.replace(start, end - start, insert);
            data->selection_start = data->selection_end = start + insert.size();
            data->modified = true;
            change_text(edit, text);
            return 0;
        }
        case EM_GETMODIFY:
            return data->modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            data->modified = wparam != 0;
            return 0;
        case EM_LIMITTEXT:
            // A limit of 0 asks for the largest one. Text already present is not shortened; the
            // limit counts at the next EM_REPLACESEL.
            data->limit = wparam ? static_cast<std::size_t>(wparam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(data->limit);
        case EM_SETREADONLY: {
            const DWORD style = style_of(edit);
            // The read-only state lives in the window style, where paint_text_field looks for it,
            // hence the repaint.
            SetWindowLongA(edit, GWL_STYLE,
                           static_cast<LONG>(wparam ? style | ES_READONLY : style & ~ES_READONLY));
            InvalidateRect(edit, nullptr, TRUE);
            return TRUE;
        }
        case WM_SETFOCUS:
            notify_parent(edit, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            notify_parent(edit, EN_KILLFOCUS);
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            paint_control(edit, message, wparam, [&](HDC dc, const RECT& client) {
                paint_text_field(edit, dc, client, text_of(edit), false);
            });
            return 0;
        default:
            return DefWindowProcA(edit, message, wparam, lparam);
    }
}

}  // namespace win::ui
