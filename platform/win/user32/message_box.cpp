// Message boxes and cursors, answered and recorded by the person at the screen.
#include "win/user32/message_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "win/user32/window_system.h"

namespace {

using machine::UserStep;

// Puts a message box to the machine's user as a question and turns the answering step into a
// button id, and keeps the one cursor of the screen. The box type becomes a list of buttons, and
// the same translation first decides whether a step fits the box and then yields its result, so an
// accepted step cannot come out as 0. The box is recorded whether it was answered, acknowledged or
// failed. The cursor is kept in the window system under its lock, and a stored null reads back as
// the arrow.
std::vector<int> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE:
            return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default:
            return {IDOK};
    }
}

bool offers(const std::vector<int>& buttons, int result) {
    return std::find(buttons.begin(), buttons.end(), result) != buttons.end();
}

// The result a step gives in a box, or 0 when it gives none there. Escape and the close box
// give Cancel, and OK in a box that has only OK.
int result_of(const UserStep& step, const std::vector<int>& buttons, UINT type) {
    switch (step.action) {
        case UserStep::Action::answer:
            return offers(buttons, step.value) ? step.value : 0;
        case UserStep::Action::enter: {
            // The default-button bits are a zero-based index shifted up by eight. MB_DEFBUTTON2 is
            // 0x100, which gives 1, so Enter in a Yes/No box gives IDNO. An index past the list,
            // as MB_DEFBUTTON3 with two buttons, falls back to the first.
            const auto index = static_cast<std::size_t>((type & MB_DEFMASK) >> 8);
            return index < buttons.size() ? buttons[index] : buttons.front();
        }
        case UserStep::Action::escape:
        case UserStep::Action::close:
            if (offers(buttons, IDCANCEL)) return IDCANCEL;
            // A Yes/No box has neither a Cancel nor a lone OK, so Escape gives 0 there and does
            // not fit the box.
            return buttons.size() == 1 && buttons.front() == IDOK ? IDOK : 0;
        default:
            return 0;
    }
}

struct Cursor {
    const char* name;
    ULONG_PTR id;
};
constexpr Cursor kCursors[] = {
    {"arrow", 32512}, {"text", 32513}, {"wait", 32514}, {"cross", 32515}, {"busy", 32650}};
// System cursors are fixed handles of their own, outside every table.
constexpr ULONG_PTR kCursorBase = 0x70000;

std::string cursor_name(HCURSOR cursor) {
    const auto value = reinterpret_cast<ULONG_PTR>(cursor);
    for (const auto& known : kCursors)
        if (value == kCursorBase + known.id) return known.name;
    return cursor ? std::to_string(value) : "none";
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    machine::MessageBoxRecord box{owner, text ? text : "", caption ? caption : "Error", type, 0};
    machine::UserQuestion question;
    question.kind = machine::UserQuestion::Kind::message_box;
    question.caption = box.caption;
    question.text = box.text;
    question.buttons = buttons_of(type);
    auto& user = machine::current().part<machine::User>();
    std::string why;
    // Comparing the list rather than the type also covers unknown types, which buttons_of turns
    // into a lone OK.
    const bool only_ok = question.buttons == std::vector<int>{IDOK};
    const auto fits = [&](const UserStep& step) {
        return machine::answers_message_box(step) && result_of(step, question.buttons, type) != 0;
    };
    // An OK box waits for no answer: when the next step is not for it, it is acknowledged.
    const auto step = user.next_step(question, fits, why);
    if (step) {
        box.result = result_of(*step, question.buttons, type);
    } else if (only_ok) {
        user.show(question);
        box.result = IDOK;
    } else {
        user.fail(question, why);
    }
    user.record_message_box(box);
    return box.result;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // The name must be an integer id packed into a pointer; a real string is refused before the
    // cast below.
    if (instance || !IS_INTRESOURCE(name)) return nullptr;
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    for (const auto& known : kCursors)
        if (known.id == id) return reinterpret_cast<HCURSOR>(kCursorBase + id);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& system = win::ui::windows();
    HCURSOR previous = nullptr;
    {
        // The lock covers just the exchange, so the recording below runs without it.
        std::lock_guard guard(system.mutex());
        previous = std::exchange(system.cursor, cursor);
    }
    // With nothing set before, the arrow counts as the previous cursor, so setting the arrow first
    // is no change and is not recorded.
    if (!previous) previous = LoadCursorA(nullptr, IDC_ARROW);
    if (previous != cursor)
        machine::current().part<machine::User>().record_cursor(cursor_name(cursor));
    return previous;
}

HCURSOR GetCursor() {
    auto& system = win::ui::windows();
    std::lock_guard guard(system.mutex());
    return system.cursor ? system.cursor : LoadCursorA(nullptr, IDC_ARROW);
}
