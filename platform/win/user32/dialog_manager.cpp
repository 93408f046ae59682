// Dialogs from templates: their windows, fonts and controls, the modal run and EndDialog.
#include "win/user32/dialog_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "win/error.h"
#include "win/gdi32/gdi_font.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/text.h"
#include "win/user32/controls.h"

namespace win::ui {

namespace {

// value * numerator / denominator, rounded half away from zero.
int scale(int value, int numerator, int denominator) {
    // The product is widened so that it cannot overflow an int. Half the denominator is added away
    // from zero because division truncates: scale(7, 6, 4) is (42 + 2) / 4 = 11, and scale(-7, 6,
    // 4) is -11.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace

// Converts in two calls, the first only to learn the size. The length is passed explicitly, so no
// terminator is counted, and a failed conversion gives an empty string.
std::string narrow_text(const std::u16string& wide) {
    if (wide.empty()) return {};
    const auto* units = reinterpret_cast<LPCWSTR>(wide.data());
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, units, length, text.data(), size, nullptr, nullptr);
    return text;
}

namespace {

// The class of a template item: a predefined control by its ordinal, or a name.
std::string item_class(const NameOrOrdinal& field) {
    if (!field.is_ordinal) return narrow_text(field.text);
    switch (field.ordinal) {
        case kButtonClassOrdinal:
            return WC_BUTTONA;
        case kEditClassOrdinal:
            return WC_EDITA;
        case kStaticClassOrdinal:
            return WC_STATICA;
        case kListBoxClassOrdinal:
            return "ListBox";
        case kScrollBarClassOrdinal:
            return "ScrollBar";
        case kComboBoxClassOrdinal:
            return WC_COMBOBOXA;
        // An unknown ordinal gives an empty name, which create_dialog takes to mean the standard
        // dialog class.
        default:
            return {};
    }
}

LOGFONTA template_font(const DialogTemplate& dialog_template) {
    LOGFONTA font{};
    // Points become pixels at 96 per inch: 8 points give 10.67, rounded to 11, so lfHeight is -11.
    // The minus sign asks for that character height rather than a cell height.
    font.lfHeight = -scale(dialog_template.point_size, 96, 72);
    font.lfWeight = static_cast<LONG>(dialog_template.weight);
    font.lfItalic = dialog_template.italic;
    font.lfCharSet = dialog_template.charset;
    const std::string face = narrow_text(dialog_template.typeface);
    // The copy stops one byte short of the field, and the zeroed structure supplies the
    // terminator, so a longer face name is cut.
    std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
    return font;
}

// Where a top-level dialog goes: its template place from the owner's client area (or the
// screen with DS_ABSALIGN), centred with DS_CENTER, and kept on the screen.
POINT popup_place(const DialogTemplate& dialog_template, HWND owner, POINT place, SIZE size) {
    if (owner && !(dialog_template.style & DS_ABSALIGN)) ClientToScreen(owner, &place);
    const RECT screen = windows().screen();
    if (dialog_template.style & DS_CENTER) {
        RECT around = screen;
        if (owner) GetWindowRect(owner, &around);
        // Centring replaces the template's place altogether. An owner from 100 to 500 and a dialog
        // 200 wide give 100 + (400 - 200) / 2 = 200.
        place.x = around.left + (around.right - around.left - size.cx) / 2;
        place.y = around.top + (around.bottom - around.top - size.cy) / 2;
    }
    // The left and top limits are applied last, so they win when the dialog is larger than the
    // screen: with a screen from 0 to 800 and a width of 1000, min gives -200 and max brings it
    // back to 0.
    place.x = std::max(screen.left, std::min(place.x, screen.right - size.cx));
    place.y = std::max(screen.top, std::min(place.y, screen.bottom - size.cy));
    return place;
}

// Stops at the first control that cannot be made, unless the template has DS_NOFAILCREATE. On
// false the caller destroys the dialog, and the controls already made go with it.
bool create_controls(HWND dialog, HINSTANCE instance, const DialogTemplate& dialog_template,
                     SIZE units, HFONT font, DialogData& data) {
    for (const auto& item : dialog_template.items) {
        const std::string class_name = item_class(item.window_class);
        const std::string title =
            item.title.is_ordinal ? std::string() : narrow_text(item.title.text);
        // A title that is a number names a picture resource (an icon of a static, for example).
        const LPCSTR text =
            item.title.is_ordinal ? MAKEINTRESOURCEA(item.title.ordinal) : title.c_str();
        // At base units of 6 x 13, an item 50 wide and 14 high becomes 75 x 23 pixels.
        // WS_EX_NOPARENTNOTIFY keeps the dialog from getting WM_PARENTNOTIFY for its controls.
        const HWND control = CreateWindowExA(
            item.ex_style | WS_EX_NOPARENTNOTIFY, class_name.c_str(), text, item.style | WS_CHILD,
            scale(item.x, units.cx, 4), scale(item.y, units.cy, 8), scale(item.cx, units.cx, 4),
            scale(item.cy, units.cy, 8), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
            item.creation_data.empty() ? nullptr : const_cast<BYTE*>(item.creation_data.data()));
        if (!control) {
            if (dialog_template.style & DS_NOFAILCREATE) continue;
            return false;
        }
        // FALSE asks for no redraw, as the dialog is still hidden.
        if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The compiler may name a predefined class as text in any case, as class names match.
        const bool default_button = mb_equal_no_case(class_name, WC_BUTTONA) &&
                                    (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        // The first default push button in the template keeps the role; later ones do not replace
        // it.
        if (default_button && !data.default_id) data.default_id = static_cast<WORD>(item.id);
    }
    return true;
}

// Runs the dialog's messages until it ends; while nothing is queued, the person acts.
INT_PTR modal_loop(HWND dialog) {
    for (;;) {
        // Fetched again on every turn, because handling a message may have destroyed the dialog.
        // The shared pointer keeps the data alive for the rest of the turn.
        const auto data = dialog_data(dialog);
        if (!data) return -1;  // destroyed while it ran
        // Checked before the next message is taken, so whatever is still queued when the dialog
        // ends is left for the caller's loop.
        if (data->ended) return data->result;
        MSG message;
        // The null window takes messages for the thread's other windows too, so they keep working
        // during the run.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Posted again, because the message has been removed here and the outer loop must
                // also see it to stop.
                PostQuitMessage(static_cast<int>(message.wParam));
                return -1;
            }
            // FALSE means the message belongs to another window and has not been dispatched yet;
            // after TRUE, dispatching here would handle it twice.
            if (!IsDialogMessageA(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            continue;
        }
        // This only marks the dialog as ended; the next turn of the loop returns the -1.
        if (!let_person_act(dialog)) EndDialog(dialog, -1);
    }
}

}  // namespace

// The dynamic cast also gives null for a window whose class data is of another kind, so callers
// can use this to test whether a handle is a dialog.
std::shared_ptr<DialogData> dialog_data(HWND dialog) {
    auto data =
        with_window(dialog, std::shared_ptr<ClassData>(), [](Window& w) { return w.class_data; });
    return std::dynamic_pointer_cast<DialogData>(data);
}

// Works from the font's description alone, without a window, because create_dialog needs the units
// to size the window before it exists.
SIZE dialog_base_units(const DialogTemplate& dialog_template) {
    LOGFONTA font{};
    if (dialog_template.has_font) font = template_font(dialog_template);
    else GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    const auto& metrics = gdi::face_for(font).metrics();
    return SIZE{metrics.average_width, metrics.height};
}

// The order matters: styles are settled before the frame is measured, the window is made hidden,
// and its procedure, font and controls are in place before WM_INITDIALOG. Showing comes last.
// Answers null on failure, or when the dialog is destroyed while it initialises.
HWND create_dialog(HINSTANCE instance, std::span<const BYTE> template_bytes, HWND parent,
                   DLGPROC procedure, LPARAM init_param, DialogShape shape) {
    const auto decoded = decode_dialog_template(template_bytes);
    if (!decoded) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const DialogTemplate& dialog_template = *decoded;
    DWORD style = dialog_template.style;
    DWORD ex_style = dialog_template.ex_style;
    // A page lives inside another window, so it loses its own frame, caption and popup style and
    // becomes a child. Removing WS_VISIBLE also means that it is not shown here.
    if (shape == DialogShape::page) {
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                           WS_VISIBLE | DS_CENTER)) |
                WS_CHILD | DS_CONTROL;
        ex_style &= ~WS_EX_DLGMODALFRAME;
    }
    if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        // Lets tab_order go down into this dialog's controls when it sits inside another dialog.
        ex_style |= WS_EX_CONTROLPARENT;
    }
    const SIZE units = dialog_base_units(dialog_template);
    RECT frame{0, 0, scale(dialog_template.cx, units.cx, 4),
               scale(dialog_template.cy, units.cy, 8)};
    // The template gives the client size, so the frame is added around it. FALSE means there is no
    // menu bar to allow for.
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    POINT place{scale(dialog_template.x, units.cx, 4), scale(dialog_template.y, units.cy, 8)};
    if (shape == DialogShape::page) place = POINT{0, 0};
    if (!(style & WS_CHILD)) {
        // Only a top-level window can own a popup, so a control passed as parent is replaced by
        // its root window.
        if (parent) parent = GetAncestor(parent, GA_ROOT);
        place = popup_place(dialog_template, parent, place, size);
    }
    std::string class_name = item_class(dialog_template.window_class);
    if (class_name.empty()) class_name = WC_DIALOGA;
    const std::string title = narrow_text(dialog_template.title);
    // WS_VISIBLE is held back so that no half-built dialog appears; the local style keeps the bit
    // for the decision at the end.
    const HWND dialog =
        CreateWindowExA(ex_style, class_name.c_str(), title.c_str(), style & ~WS_VISIBLE, place.x,
                        place.y, size.cx, size.cy, parent, nullptr, instance, nullptr);
    if (!dialog) return nullptr;
    // Set only after creation, so the dialog procedure does not see messages sent while the window
    // is being created, such as WM_CREATE.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    auto data = class_data_of<DialogData>(dialog);
    // A template may name a class whose windows carry no DialogData; such a window cannot run as a
    // dialog and is given up.
    if (!data) {
        DestroyWindow(dialog);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    data->base_units = units;
    HFONT font = nullptr;
    if (dialog_template.has_font) {
        const LOGFONTA description = template_font(dialog_template);
        font = CreateFontIndirectA(&description);
        // Recorded with the dialog because WM_SETFONT passes on only the handle: the font has to
        // last as long as the controls that draw with it.
        data->own_font = font;
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (!create_controls(dialog, instance, dialog_template, units, font, *data)) {
        DestroyWindow(dialog);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focus_wanted =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param);
    // The procedure may have destroyed the dialog during WM_INITDIALOG, and then there is no
    // window left to focus or show.
    if (!IsWindow(dialog)) return nullptr;
    // TRUE asks for the focus on the first tab stop, as the dialog stands after initialising.
    if (focus_wanted) {
        if (const HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE)) SetFocus(focus);
    }
    // A dialog that called EndDialog while initialising stays hidden. A child is shown without
    // being activated.
    if ((style & WS_VISIBLE) && !data->ended)
        ShowWindow(dialog, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
    return dialog;
}

INT_PTR run_modal_dialog(HINSTANCE instance, std::span<const BYTE> template_bytes, HWND owner,
                         DLGPROC procedure, LPARAM init_param) {
    const HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    // Created before the owner is disabled, so a failure leaves the owner as it was.
    const HWND dialog = create_dialog(instance, template_bytes, top, procedure, init_param);
    if (!dialog) return -1;
    auto data = dialog_data(dialog);
    if (!data->ended) {
        // The owner is recorded only if this run disabled it. One that was already disabled, by an
        // outer modal dialog for instance, stays so when this run ends.
        if (top && IsWindowEnabled(top)) {
            EnableWindow(top, FALSE);
            data->disabled_owner = top;
        }
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    const INT_PTR result = modal_loop(dialog);
    if (IsWindow(dialog)) {
        // Needed when the loop stopped on WM_QUIT, since EndDialog is what enables the owner
        // again. After a normal end the repeated call finds no recorded owner and stores the same
        // result.
        EndDialog(dialog, result);
        DestroyWindow(dialog);
    }
    if (top && IsWindowVisible(top) && IsWindowEnabled(top)) SetActiveWindow(top);
    return result;
}

// Answers a view of the module's resource without copying it. A missing resource gives an empty
// span, which both callers treat as failure.
std::span<const BYTE> find_dialog_template(HINSTANCE instance, LPCSTR name) {
    const HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource) return {};
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    if (!bytes) return {};
    return std::span<const BYTE>(bytes, SizeofResource(instance, resource));
}

}  // namespace win::ui

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param) {
    const auto bytes = win::ui::find_dialog_template(instance, template_name);
    if (bytes.empty()) return -1;
    return win::ui::run_modal_dialog(instance, bytes, owner, procedure, init_param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param) {
    const auto bytes = win::ui::find_dialog_template(instance, template_name);
    if (bytes.empty()) return nullptr;
    return win::ui::create_dialog(instance, bytes, parent, procedure, init_param);
}

// Does not destroy the window: it sets the flag that modal_loop reads on its next turn, so the
// dialog procedure can finish the message it is handling.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    const auto data = win::ui::dialog_data(dialog);
    if (!data) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    data->ended = true;
    data->result = result;
    // Taking the owner out of the data makes a second call leave it alone. It is enabled before
    // the dialog is hidden, so that Windows can activate it next.
    if (const HWND owner = std::exchange(data->disabled_owner, nullptr)) EnableWindow(owner, TRUE);
    const HWND focus = GetFocus();
    // Otherwise the keyboard focus would stay on a control inside the hidden dialog.
    if (focus && IsChild(dialog, focus)) SetFocus(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return TRUE;
}
