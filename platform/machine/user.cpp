// The person at the screen: script steps, the person who is asked, and the record.
#include "machine/user.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "machine/machine.h"

namespace machine {

namespace {

// Supplies the answers to boxes and dialogs, first from a queue of scripted steps and, once that
// is empty, from an optional Person. Script text passes through add_script() and parse_user_step()
// into script_, from which next_step() takes a step if the caller's `fits` accepts it. Failures,
// message boxes and cursors go into histories that drop their oldest record beyond kHistory. The
// queue, the histories, the person and the failure handler share lock_, which is released before
// the person or the handler is called.
template <class T>
void keep_newest(std::deque<T>& records, T record) {
    records.push_back(std::move(record));
    if (records.size() > User::kHistory) records.pop_front();
}

// Used in both directions: parse_user_step() turns a name into its number, result_name() a number
// into its name.
struct NamedResult {
    const char* name;
    int result;
};
// The results of a message box by name, in the order of their numbers.
constexpr NamedResult kResults[] = {{"ok", 1},     {"cancel", 2}, {"abort", 3},    {"retry", 4},
                                    {"ignore", 5}, {"yes", 6},    {"no", 7},       {"close", 8},
                                    {"help", 9},   {"try", 10},   {"continue", 11}};

// The result is a view into the same characters. Dropping '\r' matters for scripts with CRLF line
// ends, which add_script() cuts only at '\n'.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps what follows it, leading blanks removed.
std::string_view first_word(std::string_view text, std::string_view& rest) {
    // Without a blank, `end` is npos and the whole text is the word; "pick 5 2" gives "pick" and
    // leaves "5 2".
    const auto end = text.find_first_of(" \t");
    const auto word = text.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(text.substr(end));
    return word;
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" and an empty text are refused, and "-3" is
    // accepted.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string result_name(int result) {
    for (const auto& named : kResults)
        if (named.result == result) return named.name;
    return std::to_string(result);
}

}  // namespace

// `rest` holds what is still unread. Each stage takes its part off the front: the verb, a quoted
// control or numbers, then text or an answer; whatever remains at the end is an error. `error` is
// written only on failure.
std::optional<UserStep> parse_user_step(std::string_view text, std::string& error) {
    using Action = UserStep::Action;
    struct Verb {
        const char* name;
        Action action;
        int numbers;  // how many numbers follow the verb (the text of `type` comes after them)
    };
    // `answer`, `choose` and `shot` count no numbers because their argument is read by the
    // branches further down.
    static constexpr Verb kVerbs[] = {
        {"press", Action::press, 1},   {"pick", Action::pick, 2},    {"tick", Action::tick, 1},
        {"untick", Action::untick, 1}, {"type", Action::type, 1},    {"spin", Action::spin, 2},
        {"escape", Action::escape, 0}, {"enter", Action::enter, 0},  {"close", Action::close, 0},
        {"answer", Action::answer, 0}, {"choose", Action::choose, 0}, {"shot", Action::shot, 0}};

    text = trim(text);
    std::string_view rest;
    const auto word = first_word(text, rest);
    const Verb* verb = nullptr;
    for (const auto& candidate : kVerbs)
        if (word == candidate.name) verb = &candidate;
    if (!verb) {
        error = "unknown step '" + std::string(text) + "'";
        return std::nullopt;
    }
    UserStep step;
    step.action = verb->action;
    step.written = std::string(text);
    // The first number goes to `id`, the second to `value`, so "pick 5 2" sets 5 and 2. A verb
    // with more than two numbers would need more slots.
    int* const slots[] = {&step.id, &step.value};
    // `press "OK"` names the control by its text instead of its number; the loop for numbers is
    // then skipped.
    const bool named_control = verb->action == Action::press && !rest.empty() && rest[0] == '"';
    if (named_control) {
        const auto close = rest.find('"', 1);
        // A closing quote at position 1 means the text between the quotes is empty.
        if (close == std::string_view::npos || close == 1) {
            error = "step '" + std::string(text) + "' needs a control's text in double quotes";
            return std::nullopt;
        }
        step.text = std::string(rest.substr(1, close - 1));
        rest = trim(rest.substr(close + 1));
    }
    for (int i = 0; i < (named_control ? 0 : verb->numbers); ++i) {
        std::string_view after;
        const auto value = number(first_word(rest, after));
        if (!value) {
            error = "step '" + std::string(text) + "' needs a number";
            return std::nullopt;
        }
        *slots[i] = *value;
        rest = after;
    }
    if (verb->action == Action::type || verb->action == Action::choose ||
        verb->action == Action::shot) {
        // The remainder is taken whole, inner blanks included. "type 5" has an empty text and is
        // accepted; `choose` and `shot` are refused without one.
        step.text = std::string(rest);
        rest = {};
    } else if (verb->action == Action::answer) {
        std::string_view after;
        const auto name = first_word(rest, after);
        // A box's answer may be a name or a number: "answer yes" and "answer 6" both store 6.
        std::optional<int> result = number(name);
        for (const auto& named : kResults)
            if (name == named.name) result = named.result;
        if (!result || !after.empty()) {
            error = "step '" + std::string(text) + "' needs a box's answer";
            return std::nullopt;
        }
        step.value = *result;
        rest = {};
    }
    if ((verb->action == Action::choose || verb->action == Action::shot) && step.text.empty()) {
        error = "step '" + std::string(text) + "' needs a name";
        return std::nullopt;
    }
    // Catches extra words, as in "escape now" or "press 5 6".
    if (!rest.empty()) {
        error = "step '" + std::string(text) + "' has more than it needs";
        return std::nullopt;
    }
    return step;
}

bool answers_message_box(const UserStep& step) {
    using Action = UserStep::Action;
    // `answer` carries the result in `value`; the other three steps carry none.
    return step.action == Action::answer || step.action == Action::escape ||
           step.action == Action::enter || step.action == Action::close;
}

std::string describe(const UserQuestion& question) {
    std::string text;
    switch (question.kind) {
        case UserQuestion::Kind::message_box:
            text = "message box \"" + question.caption + "\": " + question.text + "\n  buttons:";
            // The buttons are printed by the names that an `answer` step accepts, so the output
            // shows what a script could say.
            for (int result : question.buttons) text += " " + result_name(result);
            break;
        case UserQuestion::Kind::dialog:
            text = "dialog \"" + question.caption + "\"";
            break;
        case UserQuestion::Kind::common_dialog:
            text = question.text + " dialog \"" + question.caption + "\"";
            break;
    }
    if (!question.contents.empty()) text += "\n" + question.contents;
    return text;
}

User::User(Machine& machine) : machine_(machine) {}

bool User::add_script(std::string_view script, std::string* error) {
    // Steps are gathered here first, so a script with one bad piece adds nothing at all.
    std::vector<UserStep> steps;
    while (!script.empty()) {
        // The cut ignores quotes, so neither ';' nor a line break can be part of a step's text.
        const auto end = script.find_first_of(";\n");
        const auto piece = trim(script.substr(0, end));
        script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
        if (piece.empty()) continue;
        std::string why;
        auto step = parse_user_step(piece, why);
        if (!step) {
            if (error) *error = why;
            return false;
        }
        steps.push_back(std::move(*step));
    }
    // All steps are appended under one lock, so two scripts added at once do not mix.
    std::lock_guard guard(lock_);
    script_.insert(script_.end(), steps.begin(), steps.end());
    return true;
}

std::size_t User::steps_left() const {
    std::lock_guard guard(lock_);
    return script_.size();
}

std::vector<std::string> User::steps_not_taken() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> steps;
    for (const auto& step : script_) steps.push_back(step.written);
    return steps;
}

void User::clear_script() {
    std::lock_guard guard(lock_);
    script_.clear();
}

void User::set_person(std::shared_ptr<Person> person) {
    std::lock_guard guard(lock_);
    person_ = std::move(person);
}

std::optional<UserStep> User::next_step(const UserQuestion& question,
                                        const std::function<bool(const UserStep&)>& fits,
                                        std::string& why) {
    std::shared_ptr<Person> person;
    std::optional<UserStep> scripted;
    {
        std::lock_guard guard(lock_);
        // This copy keeps the person alive even if set_person() replaces it during the question.
        person = person_;
        if (!script_.empty()) {
            // A step that does not fit stays at the front of the queue, and the person is not
            // asked in its place. `fits` runs with the lock held here, so it should not call back
            // into this object.
            if (!fits(script_.front())) {
                why = "the next step '" + script_.front().written + "' does not answer it";
                return std::nullopt;
            }
            scripted = std::move(script_.front());
            script_.pop_front();
        }
    }
    if (scripted) {
        // A person who is present is told about scripted answers too.
        if (person) person->answered(question, *scripted);
        return scripted;
    }
    // The person is asked outside the lock: other threads may show boxes meanwhile.
    while (person) {
        const auto answer = person->ask(question);
        // Only a missing answer ends the questions; one that cannot be parsed or does not fit is
        // refused, and the person is asked again.
        if (!answer) break;
        std::string error;
        auto step = parse_user_step(*answer, error);
        if (step && fits(*step)) return step;
        person->refuse(step ? "'" + *answer + "' does not answer it" : error);
    }
    why = "no step answers it";
    return std::nullopt;
}

void User::show(const UserQuestion& question) {
    std::shared_ptr<Person> person;
    {
        std::lock_guard guard(lock_);
        person = person_;
    }
    if (person) person->show(question);
}

void User::fail(const UserQuestion& question, const std::string& why) {
    const std::string report =
        "The person at the screen was asked, but " + why + ":\n" + describe(question);
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard guard(lock_);
        keep_newest(failures_, report);
        // Copied so that it runs after the lock is released; a handler can then call failures() or
        // set another handler.
        handler = failure_handler_;
    }
    // Printed before the handler runs, so the report is out even if the handler throws.
    std::fprintf(stderr, "%s\n", report.c_str());
    if (handler) handler(report);
}

void User::set_failure_handler(std::function<void(const std::string& report)> handler) {
    std::lock_guard guard(lock_);
    failure_handler_ = std::move(handler);
}

std::vector<std::string> User::failures() const {
    std::lock_guard guard(lock_);
    return {failures_.begin(), failures_.end()};
}

void User::record_message_box(const MessageBoxRecord& box) {
    std::lock_guard guard(lock_);
    keep_newest(boxes_, box);
}

std::vector<MessageBoxRecord> User::message_boxes() const {
    std::lock_guard guard(lock_);
    return {boxes_.begin(), boxes_.end()};
}

void User::record_cursor(const std::string& cursor) {
    // The clock is read before lock_ is taken, so the two are not nested. With several threads,
    // the numbers given under the lock show the order of the records, not the times.
    const auto now = machine_.clock().now_ms();
    std::lock_guard guard(lock_);
    // The count goes on when old records are dropped, so a number is not reused for a later
    // cursor.
    keep_newest(cursors_, CursorRecord{now, cursor, cursors_set_++});
}

std::vector<CursorRecord> User::cursors() const {
    std::lock_guard guard(lock_);
    return {cursors_.begin(), cursors_.end()};
}

// A caller can pass the last number it saw plus one to get only newer cursors; those already
// dropped from the history are absent.
std::vector<CursorRecord> User::cursors_from(std::uint64_t first) const {
    std::lock_guard guard(lock_);
    std::vector<CursorRecord> found;
    for (const auto& c : cursors_)
        if (c.number >= first) found.push_back(c);
    return found;
}

}  // namespace machine
