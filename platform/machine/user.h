// The person at the screen: answers message boxes, dialogs that wait for input and common dialogs
// from a script of steps (tests, the host's command line) or from a person who is asked (the
// host's terminal), and keeps the record of the boxes and cursors shown. Thread-safe.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace machine {

class Machine;

// One thing the person does.
struct UserStep {
    enum class Action {
        press,
        pick,
        tick,
        untick,
        type,
        spin,
        escape,
        enter,
        close,
        answer,
        choose,
        shot
    };
    Action action = Action::press;
    int id = 0;        // the control (press, pick, tick, untick, type, spin); 0: named by `text`
    int value = 0;     // the entry (pick, from 0), the position (spin), the box's result (answer)
    std::string text;  // what is typed (type), chosen (choose), the file (shot), or the text of
                       // the control pressed (press "TEXT")
    std::string written;  // the step as the script has it
};

// Reads one step:
//   press ID        click a button, check box, radio button or notifying static
//   press "TEXT"    the same for the control of that text ('&' marks are not written)
//   pick ID N       choose entry N (from 0) of a combo box
//   tick ID         click a check box that is not ticked; untick ID: one that is
//   type ID TEXT    replace the text of an edit (TEXT runs to the end of the step)
//   spin ID POS     click an up-down control's arrows until it stands at POS
//   escape, enter   press the key in the dialog
//   close           click the dialog's close box
//   answer R        answer a message box: ok, cancel, abort, retry, ignore, yes, no, try,
//                   continue, or the result's number
//   choose NAME     choose NAME in a common dialog (a printer)
//   shot FILE       save the dialog as the person sees it as a picture (.png or .bmp); the
//                   next step then answers it
// Null, with `error` set, when the text is not a step.
std::optional<UserStep> parse_user_step(std::string_view text, std::string& error);

// Whether a step is one of those that answer a message box (answer, escape, enter, close).
bool answers_message_box(const UserStep& step);

// What the person is shown when asked.
struct UserQuestion {
    enum class Kind { message_box, dialog, common_dialog };
    Kind kind = Kind::dialog;
    std::string caption;
    std::string text;          // a box's message, or the kind of common dialog ("print")
    std::vector<int> buttons;  // the results a box offers, in order
    std::string contents;      // a dialog's controls, one a line
};
// The question as a person reads it, several lines.
std::string describe(const UserQuestion& question);

// Someone who is asked when the script has no step left.
class Person {
  public:
    virtual ~Person() = default;
    // The step the person takes, as text; null when they give no answer.
    virtual std::optional<std::string> ask(const UserQuestion& question) = 0;
    // A step of theirs could not be read or taken; they are asked again.
    virtual void refuse(const std::string& why) { (void)why; }
    // A box that answered itself (an OK box while no answer was due), for them to see.
    virtual void show(const UserQuestion& question) { (void)question; }
    // A question the script answered, and the step it took, for them to see.
    virtual void answered(const UserQuestion& question, const UserStep& step) {
        (void)question;
        (void)step;
    }
};

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int result = 0;
};

struct CursorRecord {
    std::uint64_t time_ms = 0;
    std::string cursor;      // "wait", "arrow", or the cursor's id
    std::uint64_t number = 0;  // how many cursors were set before it on this machine
};

class User {
  public:
    explicit User(Machine& machine);

    // Appends steps, separated by ';' or new lines (blank steps are skipped). False, with
    // `error` naming the step, when one cannot be read; nothing is added then.
    bool add_script(std::string_view script, std::string* error = nullptr);
    std::size_t steps_left() const;
    // The steps not yet taken, as the script has them.
    std::vector<std::string> steps_not_taken() const;
    void clear_script();
    void set_person(std::shared_ptr<Person> person);

    // The person's next step for a question: the script's next step when `fits` takes it, else
    // the person's answer; null, with `why` set, when there is none.
    std::optional<UserStep> next_step(const UserQuestion& question,
                                      const std::function<bool(const UserStep&)>& fits,
                                      std::string& why);
    // Shows a box that needs no answer to the person (see Person::show).
    void show(const UserQuestion& question);

    // A question that got no answer, or a step that could not be taken: recorded, written to the
    // error output with what the window shows, and handed to the failure handler.
    void fail(const UserQuestion& question, const std::string& why);
    void set_failure_handler(std::function<void(const std::string& report)> handler);
    std::vector<std::string> failures() const;

    // The records keep the newest kHistory boxes, cursors and failures, so that a long run
    // does not grow without end.
    static constexpr std::size_t kHistory = 256;

    void record_message_box(const MessageBoxRecord& box);
    std::vector<MessageBoxRecord> message_boxes() const;
    // Records a cursor that was set, at the machine's time.
    void record_cursor(const std::string& cursor);
    std::vector<CursorRecord> cursors() const;
    // The cursors kept whose number is `first` or more.
    std::vector<CursorRecord> cursors_from(std::uint64_t first) const;

  private:
    Machine& machine_;
    mutable std::mutex lock_;
    std::deque<UserStep> script_;
    std::shared_ptr<Person> person_;
    std::function<void(const std::string&)> failure_handler_;
    std::deque<std::string> failures_;
    std::deque<MessageBoxRecord> boxes_;
    std::deque<CursorRecord> cursors_;
    std::uint64_t cursors_set_ = 0;
};

}  // namespace machine
