// The person at the screen in a dialog: what they read off it and the steps they take in it.
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "win/comctl32/common_controls.h"
#include "win/user32/control_actions.h"
#include "win/user32/controls.h"
#include "win/user32/dialog_manager.h"
#include "win/user32/window_picture.h"

namespace win::ui {

namespace {

using machine::UserStep;

// Turns a dialog into lines of text for a scripted person and carries out the step that person
// takes next. let_person_act sends the description to the machine's User, saves a picture for each
// shot step, and passes the step after them to take. take finds the control, checks that it can be
// used and hands over to the helper for that action. Helpers answer an empty string when the step
// was taken and a reason otherwise, which ends up in user.fail. No state is kept here between
// calls: everything is read afresh from the windows.
std::string class_of(HWND window) {
    char buffer[64];
    const int length = GetClassNameA(window, buffer, sizeof buffer);
    // GetClassNameA answers 0 on failure, so a dead handle reads as an empty class name, which
    // matches none of the known kinds.
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The bits under BS_TYPEMASK hold one number, not separate flags, so they are compared as a whole.
// A three-state box in its middle state reads as not ticked, because only BST_CHECKED counts.
std::string button_kind(HWND button) {
    switch (style_of(button) & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON:
            return "default button";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? "check box, ticked"
                                                                          : "check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? "radio button, ticked"
                                                                          : "radio button";
        case BS_GROUPBOX:
            return "group box";
        case BS_OWNERDRAW:
            return "picture button";
        default:
            return "button";
    }
}

// A list view's columns (header and width), and a line for each of its rows: the picture's
// index and the texts of its columns.
std::string list_view_columns(HWND list, int& columns) {
    std::string text;
    // The list is probed column by column until it refuses an index, and that index is then the
    // count the caller gets. With two columns, 0 and 1 succeed, 2 fails and columns ends as 2.
    for (columns = 0;; ++columns) {
        char header[256] = "";
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = header;
        column.cchTextMax = sizeof header;
        if (!SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(columns),
                          reinterpret_cast<LPARAM>(&column)))
            break;
        // Two columns come out as "Name" 120 | "Size" 60, the bar standing before every column but
        // the first.
        text += std::string(columns ? " |" : "") + " \"" + header + "\" " + std::to_string(column.cx);
    }
    return text;
}

// Needs the column count that list_view_columns found. With a count of 0 each row still gets its
// line, with the picture's index and no texts.
std::string list_view_rows(HWND list, int columns) {
    std::string text;
    const auto rows = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = static_cast<int>(row);
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        text += "\n    row " + std::to_string(row) + ", picture " + std::to_string(item.iImage) + ":";
        for (int column = 0; column < columns; ++column) {
            char cell[1024] = "";
            LVITEMA sub{};
            sub.iSubItem = column;
            // The list writes the text into this buffer, so a cell longer than 1023 characters is
            // cut short.
            sub.pszText = cell;
            sub.cchTextMax = sizeof cell;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
            text += std::string(column ? " |" : "") + " \"" + cell + "\"";
        }
    }
    return text;
}

// One line for a control: its id, what it is, its text and its state; a list view's rows follow
// on lines of their own.
std::string describe_control(HWND control) {
    // The comparisons below are exact and case-sensitive. A control of any other class, one
    // derived from a button for instance, lands in the last branch and is shown by its class name
    // and text.
    const std::string kind = class_of(control);
    std::string line = "  [" + std::to_string(GetDlgCtrlID(control)) + "] ";
    std::string rows;
    if (kind == WC_BUTTONA) {
        line += button_kind(control) + " \"" + window_text(control) + "\"";
    } else if (kind == WC_COMBOBOXA) {
        line += "list \"" + window_text(control) + "\" of";
        const auto entries = combo_entries(control);
        for (std::size_t i = 0; i < entries.size(); ++i) line += (i ? " | " : " ") + entries[i];
    } else if (kind == WC_EDITA) {
        line += std::string((style_of(control) & ES_READONLY) ? "read-only " : "") + "edit \"" +
                window_text(control) + "\"";
    } else if (kind == UPDOWN_CLASSA) {
        int lower = 0, upper = 0, position = 0;
        up_down_state(control, lower, upper, position);
        line += "spin at " + std::to_string(position) + " of " + std::to_string(lower) + ".." +
                std::to_string(upper);
    } else if (kind == WC_STATICA) {
        line += ((style_of(control) & SS_NOTIFY) ? "clickable text \"" : "text \"") +
                window_text(control) + "\"";
    } else if (kind == WC_LISTVIEWA) {
        int columns = 0;
        // This call sets columns, so it has to come before list_view_rows uses the number.
        line += "list view of" + list_view_columns(control, columns);
        rows = list_view_rows(control, columns);
    } else {
        line += kind + " \"" + window_text(control) + "\"";
    }
    // IsWindowVisible also looks at the parents, so a control on a hidden page is marked hidden.
    // IsWindowEnabled looks at the control alone: one inside a disabled parent gets no mark here,
    // though usable turns it down.
    if (!IsWindowVisible(control)) line += " (hidden)";
    if (!IsWindowEnabled(control)) line += " (disabled)";
    return line + rows;
}

// The windows inside a dialog: its children and theirs, in the order EnumChildWindows lists them.
std::vector<HWND> controls_of(HWND dialog) {
    std::vector<HWND> controls;
    EnumChildWindows(
        dialog,
        [](HWND control, LPARAM lparam) -> BOOL {
            // The vector travels through the LPARAM because a callback cannot capture.
            // EnumChildWindows makes its calls before it returns, so the pointer to the local
            // stays valid.
            reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(control);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// The control with that id: a child of the dialog, or further down.
HWND find_control(HWND dialog, int id) {
    // GetDlgItem sees direct children only, so a direct child wins over a deeper window with the
    // same id. The loop then reaches controls that sit inside a child, such as those of a page.
    if (const HWND child = GetDlgItem(dialog, id)) return child;
    for (const HWND control : controls_of(dialog))
        if (GetDlgCtrlID(control) == id) return control;
    return nullptr;
}

// A control's text as the person reads it: without the '&' that marks its access key.
std::string read_text(HWND control) {
    std::string text;
    const std::string written = window_text(control);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '&') {
            if (i + 1 == written.size()) break;  // a lone marker at the end shows nothing
            // A single marker is dropped and a doubled one gives one '&': "&Save" reads "Save" and
            // "Q&&A" reads "Q&A".
            if (written[i + 1] != '&') continue;
            ++i;
        }
        text += written[i];
    }
    return text;
}

// The visible control whose text reads `text`, or any control that reads it.
HWND find_control(HWND dialog, const std::string& text) {
    HWND found = nullptr;
    for (const HWND control : controls_of(dialog)) {
        if (read_text(control) != text) continue;
        if (IsWindowVisible(control)) return control;
        // The first hidden match is kept as a fallback, so that take can say the control is hidden
        // instead of missing. Among several visible matches the first one listed wins.
        if (!found) found = control;
    }
    return found;
}

// Walks up through the parents, since a control in a disabled page or dialog takes no input even
// when its own style says enabled.
bool usable(HWND control) {
    for (HWND window = control; window; window = GetAncestor(window, GA_PARENT))
        if (!IsWindowEnabled(window)) return false;
    return true;
}

// Any button but a group box can be pressed, check boxes and radio buttons included. A static
// control takes a click only with SS_NOTIFY, and gets the mouse messages directly.
std::string press(HWND control, const std::string& kind) {
    if (kind == WC_BUTTONA && (style_of(control) & BS_TYPEMASK) != BS_GROUPBOX) {
        // The click is sent, not posted, so its handlers have run when this returns and may have
        // destroyed the control. Nothing after this point may use the handle.
        SendMessageA(control, BM_CLICK, 0, 0);
        return {};
    }
    if (kind == WC_STATICA && (style_of(control) & SS_NOTIFY)) {
        SendMessageA(control, WM_LBUTTONDOWN, 0, 0);
        SendMessageA(control, WM_LBUTTONUP, 0, 0);
        return {};
    }
    return "it cannot be clicked";
}

std::string tick(HWND control, const std::string& kind, bool ticked) {
    if (kind != WC_BUTTONA) return "it is not a check box";
    const DWORD type = style_of(control) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX ||
        type == BS_OWNERDRAW)
        return "it is not a check box";
    const bool now = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // A step that would change nothing is refused. Clicking anyway would flip the box away from
    // the wanted state.
    if (now == ticked) return ticked ? "it is ticked already" : "it is not ticked";
    // The box is clicked rather than set with BM_SETCHECK, so that its own click handling and
    // notification run.
    SendMessageA(control, BM_CLICK, 0, 0);
    return {};
}

std::string type_into(HWND control, const std::string& kind, const std::string& text) {
    if (kind != WC_EDITA) return "it is not an edit";
    if (style_of(control) & ES_READONLY) return "it is read-only";
    // The focus moves first, as it would for someone typing, and a later Enter or Escape step then
    // starts from this edit. Selecting from 0 to -1 covers the whole content, so the new text
    // replaces it and an empty text clears it.
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
    SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    return {};
}

// The key is posted so that it passes through the message loop, where dialog keys are translated;
// a sent message would bypass that. It goes to the focused window if that belongs to the dialog,
// else to the dialog itself. The step counts as taken once the key is posted.
void press_key(HWND dialog, WPARAM key) {
    HWND target = GetFocus();
    if (!target || (target != dialog && !IsChild(dialog, target))) target = dialog;
    PostMessageA(target, WM_KEYDOWN, key, 0);
}

// Takes one step; "" when it was taken, else why it could not be.
std::string take(HWND dialog, const UserStep& step) {
    // These three actions concern the dialog as a whole and return here; the others need a control
    // and go on below.
    switch (step.action) {
        case UserStep::Action::escape:
            press_key(dialog, VK_ESCAPE);
            return {};
        case UserStep::Action::enter:
            press_key(dialog, VK_RETURN);
            return {};
        case UserStep::Action::close:
            if (!(style_of(dialog) & WS_SYSMENU)) return "the dialog has no close box";
            // By default SC_CLOSE becomes WM_CLOSE, which the dialog class turns into a posted
            // Cancel command, so the dialog may still be open when this returns.
            SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return {};
        default:
            break;
    }
    // Only a press step with id 0 is looked up by its text. Any other action with id 0 means the
    // control whose id is 0.
    const bool named = step.action == UserStep::Action::press && step.id == 0;
    const HWND control = named ? find_control(dialog, step.text) : find_control(dialog, step.id);
    const std::string name =
        named ? "control \"" + step.text + "\"" : "control " + std::to_string(step.id);
    // The checks run from missing to hidden to disabled, and the first that applies gives the
    // reason.
    if (!control) return "the dialog has no " + name;
    if (!IsWindowVisible(control)) return name + " is hidden";
    if (!usable(control)) return name + " is disabled";
    const std::string kind = class_of(control);
    std::string problem;
    switch (step.action) {
        case UserStep::Action::press:
            problem = press(control, kind);
            break;
        case UserStep::Action::tick:
            problem = tick(control, kind, true);
            break;
        case UserStep::Action::untick:
            problem = tick(control, kind, false);
            break;
        case UserStep::Action::type:
            problem = type_into(control, kind, step.text);
            break;
        case UserStep::Action::pick:
            problem = kind == WC_COMBOBOXA ? combo_pick(control, step.value) : "it is not a list";
            break;
        case UserStep::Action::spin:
            problem =
                kind == UPDOWN_CLASSA ? up_down_spin(control, step.value) : "it is not a spin";
            break;
        default:
            problem = "it is not a step for a dialog";
            break;
    }
    // A reason gets the control's name in front, as in "control 5: it is read-only"; an empty one
    // stays empty, since that means success.
    return problem.empty() ? problem : name + ": " + problem;
}

}  // namespace

// The window's own caption is not part of the text; let_person_act passes it separately. A window
// without controls gives an empty string.
std::string describe_window(HWND window) {
    std::string text;
    for (const HWND control : controls_of(window)) {
        if (!text.empty()) text += "\n";
        text += describe_control(control);
    }
    return text;
}

// The question is built once, before any step, and serves every next_step and fail call. It holds
// copies of the texts, so a failure can still be reported after a step has destroyed the dialog.
bool let_person_act(HWND dialog) {
    machine::UserQuestion question;
    question.kind = machine::UserQuestion::Kind::dialog;
    question.caption = window_text(dialog);
    question.contents = describe_window(dialog);
    auto& user = machine::current().part<machine::User>();
    std::string why;
    // Tells next_step which steps suit a dialog. Other unsuitable actions pass this filter and are
    // turned down in take.
    const auto fits = [](const UserStep& candidate) {
        return candidate.action != UserStep::Action::answer &&
               candidate.action != UserStep::Action::choose;
    };
    auto step = user.next_step(question, fits, why);
    // Pictures are taken of the dialog as it stands; the step after them answers it.
    while (step && step->action == UserStep::Action::shot) {
        if (!save_window_picture(dialog, step->text)) {
            user.fail(question, "the step '" + step->written + "' cannot be taken: the picture " +
                                    "cannot be written");
            return false;
        }
        step = user.next_step(question, fits, why);
    }
    // Also reached when pictures were taken but no step follows them: a shot alone does not answer
    // the dialog.
    if (!step) {
        user.fail(question, why);
        return false;
    }
    const std::string problem = take(dialog, *step);
    if (!problem.empty()) {
        user.fail(question, "the step '" + step->written + "' cannot be taken: " + problem);
        return false;
    }
    return true;
}

}  // namespace win::ui
