// Message boxes over the machine's person at the screen.
#include "win/message_box.h"

#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "win/window_messages.h"

namespace {

// Turns a message box call into a question for the machine's user and the user's step back into a
// button id. The type flags give the list of buttons, and that list decides both which steps the
// box accepts and which id a step yields. A box with one button can answer itself; a wider box
// without a step fails with 0.
std::vector<int> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default: return {IDOK};
    }
}

bool offers(const std::vector<int>& buttons, int result) {
    for (int b : buttons)
        if (b == result) return true;
    return false;
}

// The result a step gives on this box, or 0 when the box does not take it.
int result_of(const machine::UserStep& step, const std::vector<int>& buttons, UINT type) {
    using Action = machine::UserStep::Action;
    switch (step.action) {
        case Action::answer:
            return offers(buttons, step.value) ? step.value : 0;
        case Action::enter: {
            // The default button's index sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100, so index 1,
            // which is IDNO on an MB_YESNO box. An index past the last button falls back to the
            // first.
            const std::size_t index = (type & MB_DEFMASK) >> 8;
            return buttons[index < buttons.size() ? index : 0];
        }
        case Action::escape:
        case Action::close:
            // A box without Cancel closes with its only button; others need Cancel.
            if (offers(buttons, IDCANCEL)) return IDCANCEL;
            // Escape on an MB_YESNO box thus gives 0, while on a plain OK box it gives IDOK.
            return buttons.size() == 1 ? buttons[0] : 0;
        default:
            return 0;
    }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    auto& user = machine::current().part<machine::User>();
    machine::UserQuestion question;
    question.kind = machine::UserQuestion::Kind::message_box;
    question.caption = caption != nullptr ? caption : "Error";
    question.text = text != nullptr ? text : "";
    question.buttons = buttons_of(type);

    int result = 0;
    std::string why;
    auto step = user.next_step(
        question,
        [&](const machine::UserStep& s) {
            // Uses the same result_of as the code below, so a step is accepted only if it yields a
            // real button.
            return machine::answers_message_box(s) && result_of(s, question.buttons, type) != 0;
        },
        why);
    if (step) {
        result = result_of(*step, question.buttons, type);
        if (result == 0) user.fail(question, "the step '" + step->written + "' does not answer it");
    } else if (question.buttons.size() == 1) {
        user.show(question);
        result = question.buttons[0];
    } else {
        user.fail(question, why);
    }
    // Reached on every path, so an unanswered box is recorded too, with result 0.
    user.record_message_box({owner, question.text, question.caption, type, result});
    return result;
}
