// The reference host's run.
#include "host/session.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "host/machine_printers.h"
#include "host/setup_check.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "machine/shell.h"
#include "machine/user.h"
#include "printer_description.h"
#include "res/resource.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/thread.h"
#include "win/user32/controls.h"
#include "win/user32/message_box.h"
#include "win/user32/window.h"
#include "win/user32/window_picture.h"

namespace workbay {
namespace {

// How long a press waits for the plug-in's workers before it takes their messages again.
constexpr DWORD kWorkerPollMs = 10;

// Puts the separator only before a part that finds text already there, so {"a", "b"} with "; "
// gives "a; b", one part stands alone and an empty list gives "". Empty parts at the front leave
// no separator behind: {"", "a"} gives "a".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// A missing export comes back as null, which callers test before calling. The cast checks nothing:
// `Proc` has to match the real signature and calling convention of the export that `name` picks.
template <class Proc>
Proc entry_point(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

}  // namespace

// What the person saw happen outside the dialogs, said once each as it comes to light: how long
// each wait cursor showed once it went away, and each page, help file and program the shell was
// handed. Every report and every question counts as something the plug-in did.
struct Session::Happenings {
    // Keeps a reference, so the stream has to outlive this object and everyone who shares it.
    explicit Happenings(std::ostream& out) : out_(out) {}
    // The line that counts a wait down, taken away before anything else is written.
    void set_progress(WaitProgress* progress) { progress_ = progress; }
    // Writes what is new since the last call and moves both marks on, so a second call with
    // nothing new writes and counts nothing. The countdown line goes first, as it would otherwise
    // stay in front of the text written here.
    void flush() {
        if (progress_ != nullptr) progress_->clear();
        auto& machine = machine::current();
        // A cursor's time is known only when the next one replaces it, so the newest cursor is
        // left for a later flush. With number 5 "wait" at 1000 ms and number 6 "arrow" at 3500 ms,
        // this says 2500 ms, sets the mark to 6 and adds one event. A wait cursor still showing is
        // neither said nor counted yet.
        const auto cursors = machine.part<machine::User>().cursors_from(cursors_seen_);
        for (std::size_t i = 0; i + 1 < cursors.size(); ++i) {
            // Only wait cursors get a line, but the mark and the event count move for the other
            // cursors too: a change of cursor is also a reaction of the plug-in.
            if (cursors[i].cursor == "wait")
                out_ << "wait cursor for " << cursors[i + 1].time_ms - cursors[i].time_ms << " ms\n";
            cursors_seen_ = cursors[i].number + 1;
            ++events_;
        }
        const auto openings = machine.part<machine::Shell>().openings();
        // The mark is both the number of openings told so far and the index of the next one. It
        // moves together with the event count, so each opening counts once.
        for (; openings_seen_ < openings.size(); ++openings_seen_, ++events_)
            out_ << describe(openings[openings_seen_]) << "\n";
    }
    // A box or dialog comes up: what happened before it is said first, and it counts too.
    void question_seen() {
        // The flush has to come before the caller writes the question, or a wait that ended before
        // the dialog would be told after it.
        flush();
        ++events_;
    }
    // Flushes first so that the count takes in what has not been told yet. The number never goes
    // back; a caller compares two readings to learn whether something happened in between.
    std::uint64_t events() {
        flush();
        return events_;
    }

private:
    // One line without its line end. For pages and programs `started` picks the ending: really
    // opened on this machine, or only handed over.
    static std::string describe(const machine::ShellOpening& opening) {
        using Kind = machine::ShellOpening::Kind;
        switch (opening.kind) {
            case Kind::page:
                return "page " + opening.path + " written at " + opening.host_path +
                       (opening.started ? ", opened in the browser" : ", handed to the shell");
            case Kind::help:
                return "help file " + opening.path + " opened (" + opening.host_path + ", context " +
                       std::to_string(opening.help_data) + ")";
            case Kind::program:
                return "program " + opening.path + (opening.parameters.empty() ? "" : " " + opening.parameters) +
                       (opening.started ? " started" : " handed to the shell (not run on this machine)");
            // Leaves the switch for the error line below, which also serves a kind outside the
            // list.
            case Kind::refused:
                break;
        }
        return "the shell could not open " + opening.path + " (error " + std::to_string(opening.result) + ")";
    }

    std::ostream& out_;
    // Not owned, and null when no countdown is shown. The session sets it back to null before the
    // countdown object is destroyed, because the persons share this object and may keep it longer.
    WaitProgress* progress_ = nullptr;
    std::uint64_t cursors_seen_ = 0;  // the number of the first cursor not yet reported
    std::size_t openings_seen_ = 0;
    std::uint64_t events_ = 0;
};

namespace {

// A person at the terminal, asked when the scripted answers run out.
class TerminalPerson final : public machine::Person {
public:
    explicit TerminalPerson(std::shared_ptr<Session::Happenings> happenings)
        : happenings_(std::move(happenings)) {}
    // Tells pending happenings first, then prompts with a flush, as the prompt has no line end.
    // End of input gives no answer at all, while a bare Enter gives an empty string, which is an
    // answer.
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        happenings_->question_seen();
        std::cout << machine::describe(question) << "\nyour step> " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) return std::nullopt;
        return line;
    }
    void refuse(const std::string& why) override { std::cout << "  (" << why << ")\n"; }
    void show(const machine::UserQuestion& question) override {
        happenings_->question_seen();
        std::cout << machine::describe(question) << "\n";
    }

private:
    // The same object the session reads, so a question shown here raises the count that `press`
    // compares.
    std::shared_ptr<Session::Happenings> happenings_;
};

// Shows what a box or a dialog asked when it answered itself or was answered by the script,
// after what happened before it.
class QuietPerson final : public machine::Person {
public:
    QuietPerson(std::ostream& out, std::ostream& err, std::shared_ptr<Session::Happenings> happenings,
                std::string pictures)
        : out_(out), err_(err), happenings_(std::move(happenings)), pictures_(std::move(pictures)) {}
    // There is nobody to ask: once the script has no answer, the question stays without one.
    std::optional<std::string> ask(const machine::UserQuestion&) override { return std::nullopt; }
    void show(const machine::UserQuestion& question) override {
        happenings_->question_seen();
        out_ << machine::describe(question) << "\n";
    }
    // The order of output follows the person's view: earlier happenings, the question, its
    // picture, then the step taken. The picture must be made here, while the dialog is still in
    // the state the question describes.
    void answered(const machine::UserQuestion& question, const machine::UserStep& step) override {
        happenings_->question_seen();
        out_ << machine::describe(question) << "\n";
        // Pictures are made only when a folder was given, and only for dialogs; message boxes get
        // their text alone.
        if (!pictures_.empty() && question.kind == machine::UserQuestion::Kind::dialog) picture_dialog();
        out_ << "  <- " << step.written << "\n";
    }

private:
    // The dialog as the person sees it before their step, the active window of the modal run.
    void picture_dialog() {
        // The number goes up before the write, so the names run dialog-1.png, dialog-2.png and so
        // on, and a picture that fails still uses up its number. A failed picture is told on the
        // error stream and does not stop the run.
        const std::string file =
            (std::filesystem::path(pictures_) / ("dialog-" + std::to_string(++pictured_) + ".png")).string();
        if (win::save_window_picture(GetActiveWindow(), file))
            out_ << "  picture " << file << "\n";
        else
            err_ << "workbay: " << file << ": the picture could not be written\n";
    }

    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<Session::Happenings> happenings_;
    std::string pictures_;
    int pictured_ = 0;
};

// Texts the plug-in shows, without a warning icon, when an action failed: no two-way link, not
// connected by USB or wireless, no wireless, the usage service not set up.
constexpr UINT kFailureTexts[] = {IDS_NO_TWO_WAY_LINK, IDS_NOT_USB_OR_WIRELESS, 7595, 8548};

}  // namespace

// The printer kinds have to be registered before the folder is read, since the machine's printers
// are made from them. A mistake in the description is turned into a SetupError, so that callers
// have one kind of exception to catch for the whole set-up.
void install_machine(const Options& options) {
    sim::register_printer_kinds();
    try {
        machine::install(machine::Machine::from_folder(options.machine_folder));
    } catch (const machine::DescriptionError& e) {
        throw SetupError(e.what());
    }
}

// The order matters: the machine comes first because the clock, the checks and the scripted
// answers all work on the current machine. Mistakes are collected and thrown together, so a person
// sees them in one go. `options` is kept by reference and has to outlive the session.
Session::Session(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err), happenings_(std::make_shared<Happenings>(out)) {
    install_machine(options);
    if (options.virtual_clock) {
        machine::current().use_virtual_clock();
    } else {
        machine::current().use_real_clock();
        // A log keeps the waits' lengths; a person at a terminal sees them count down.
        if (isatty(STDOUT_FILENO)) {
            // The cast holds only because the real clock was put in just above; under the virtual
            // clock no countdown is made.
            progress_ = std::make_unique<WaitProgress>(
                static_cast<machine::RealClock&>(machine::current().clock()), out_);
            happenings_->set_progress(progress_.get());
        }
    }
    // A printer from the command line replaces the one in the file, so the check is told not to
    // look at the file's printer and port.
    const SetupFindings findings = check_setup(options.config_file, !options.printer.empty());
    // Warnings are written even when errors follow and the constructor throws.
    for (const auto& warning : findings.warnings) err_ << warning << "\n";
    std::vector<std::string> errors = findings.errors;
    std::optional<MachinePrinter> chosen;
    // Looks the printer up and keeps it in the same condition. Without the option the lookup is
    // skipped and `chosen` stays empty, which later leaves the host on the printer of its
    // configuration.
    if (!options.printer.empty() && !(chosen = machine_printer(options.printer)))
        errors.push_back("--printer: the machine has no printer '" + options.printer +
                         "' (workbay --printers lists them)");
    if (!options.dialog_pictures.empty() && !std::filesystem::is_directory(options.dialog_pictures))
        errors.push_back("--dialog-pictures: " + options.dialog_pictures + " is not a folder");
    auto& user = machine::current().part<machine::User>();
    // Each answer is tried even after a bad one, so each bad one gets its own line.
    for (const std::string& answer : options.answers) {
        std::string error;
        if (!user.add_script(answer, &error)) errors.push_back("--answer: " + error);
    }
    // Nothing past this point runs with a bad set-up: the host object is made only from a
    // configuration that passed the checks.
    if (!errors.empty()) throw SetupError(joined(errors, "\n"));
    // Makes the path independent of the current folder and tidies it: "conf/../a.ini" in /work
    // becomes "/work/a.ini".
    host_ = std::make_unique<IniWorkbayHost>(
        std::filesystem::absolute(options.config_file).lexically_normal().string());
    // Must follow the making of the host, whose printer, port, port type and reach it replaces.
    if (chosen) host_->use_printer(chosen->name, chosen->port, chosen->port_type, chosen->reach);
    if (options.interactive)
        user.set_person(std::make_shared<TerminalPerson>(happenings_));
    else
        user.set_person(std::make_shared<QuietPerson>(out_, err_, happenings_, options.dialog_pictures));
}

// Takes things down in the reverse order of their making. The sheet goes first, as its page runs
// code of the plug-in; then the plug-in object is ended by the plug-in's own function; only then
// may the module that holds this code be unloaded. The tests for null cover a `load_plugin` that
// stopped halfway.
Session::~Session() {
    happenings_->set_progress(nullptr);
    sheet_.reset();
    if (plugin_ != nullptr && terminate_ != nullptr) terminate_(plugin_);
    if (plugin_module_ != nullptr) FreeLibrary(plugin_module_);
}

// Goes from module to entry points to object to page, stopping at the first failure. What was
// reached by then stays in the members, and the destructor cleans it up.
bool Session::load_plugin(const std::string& program_folder) {
    const std::string path = options_.plugin_path.empty()
                                 ? (std::filesystem::path(program_folder) / "kavplugin.dll").string()
                                 : options_.plugin_path;
    plugin_module_ = LoadLibraryA(path.c_str());
    if (plugin_module_ == nullptr) {
        err_ << "workbay: " << path << ": the plug-in does not load (error " << GetLastError()
             << ")\n";
        return false;
    }
    // The plug-in has one pair of entry points for each page. Both names follow the same option,
    // so an object is ended by the partner of the function that made it.
    const char* initialize = options_.services_page ? "InitializeKAVServicesPlugin"
                                                    : "InitializeKAVPlugin";
    const char* terminate = options_.services_page ? "TerminateKAVServicesPlugin"
                                                   : "TerminateKAVPlugin";
    auto init = entry_point<InitializePluginProc>(plugin_module_, initialize);
    terminate_ = entry_point<TerminatePluginProc>(plugin_module_, terminate);
    // Both are asked for before an object is made, so none can exist without a way to end it.
    if (init == nullptr || terminate_ == nullptr) {
        err_ << "workbay: " << path << " has no " << initialize << " or " << terminate << "\n";
        return false;
    }
    const std::string name = options_.services_page ? "Services" : "Information";
    plugin_ = init(host_.get(), name.c_str());
    if (plugin_ == nullptr) {
        err_ << "workbay: the plug-in made no object\n";
        return false;
    }
    // Comes before `open_page`, which asks the object for its page.
    plugin_->Init();
    // The host reads the page's texts where the plug-in takes them from.
    const std::string module = std::filesystem::path(path).replace_extension(".rsc").string();
    // For "/opt/x/kavplugin.dll" the file tried is "/opt/x/kavplugin.rsc", and the plug-in itself
    // is the second choice. Loading as a data file gives access to the resources without running
    // code. If neither loads, the handle stays null and the run goes on.
    resources_ = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (resources_ == nullptr)
        resources_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return open_page();
}

// The sheet is made without a parent window and titled with the printer's name. The page is added
// before it is opened by its index, 0, as it is the only one. `page_` is the window that the later
// steps read and press.
bool Session::open_page() {
    sheet_ = std::make_unique<win::PropertySheet>(nullptr, host_->GetPrinterName());
    HPROPSHEETPAGE page = plugin_->CreatePage();
    if (page == nullptr) {
        err_ << "workbay: the plug-in gave no page\n";
        return false;
    }
    sheet_->add_page(page);
    page_ = sheet_->open_page(0);
    if (page_ == nullptr) {
        err_ << "workbay: the page's window could not be made\n";
        return false;
    }
    return true;
}

// Empties the queue of this thread for all its windows and returns at once when nothing is left;
// it does not wait for messages still to come. Callers that expect a worker's message have to wait
// for the worker themselves.
void Session::pump_messages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Reads the page afresh for each step, so the text shows changes made by earlier presses. The
// title comes from the sheet.
bool Session::show_page() {
    PageView view = read_page(page_, resources_);
    view.title = sheet_->title(0);
    out_ << page_text(view);
    return true;
}

// Clicks the button and judges by three counts, taken before and after, whether anything came of
// it. An unknown feature fails the step; a press without effect is only told, and the step still
// counts as taken.
bool Session::press(const std::string& key_or_row) {
    const PageView view = read_page(page_, resources_);
    const PageRow* row = find_row(view, key_or_row);
    if (row == nullptr) {
        err_ << "workbay: the page has no feature " << key_or_row << "\n";
        return false;
    }
    // A row without a key is named by its index in the output.
    const std::string name = row->key.empty() ? std::to_string(row->index) : row->key;
    out_ << "press " << name << "  " << row->label << "\n";
    // The counts have to be read before the click, as the click itself may run whole dialogs.
    const std::uint64_t events = happenings_->events();
    auto& user = machine::current().part<machine::User>();
    const std::size_t failures = user.failures().size();
    const std::size_t logged = printer_actions();
    // Button ids follow the row index from IDC_FEATURE_BUTTON1 on, so row 2 has that id plus 2.
    // The message is sent, not posted: the call returns when the handler has finished, along with
    // the dialogs it ran.
    SendMessageA(GetDlgItem(page_, IDC_FEATURE_BUTTON1 + row->index), BM_CLICK, 0, 0);
    // A web page is built on a worker, whose result (and the usage survey) comes as a message.
    do {
        pump_messages();
    } while (!win::wait_for_started_threads(kWorkerPollMs));
    // A worker may post its result after the last pump and end before the wait looks at it. This
    // pump takes such a message, so that its effect counts for this press.
    pump_messages();
    // A feature without a tool behind it answers the press with nothing at all.
    // (Every box and dialog the person saw counts among the events; one nobody answered fails.)
    if (happenings_->events() == events && user.failures().size() == failures &&
        printer_actions() == logged)
        out_ << "press " << name << ": nothing happened (the plug-in has no tool for it)\n";
    return true;
}

std::size_t Session::printer_actions() const {
    const auto printer = machine::current().part<machine::Printers>().endpoint_of_printer(
        host_->GetPrinterName());
    // Without a simulated printer both readings are 0, so the other two counts decide alone.
    if (!printer) return 0;
    // The page's own device check asks the printer questions before any tool runs.
    const auto log = printer->log();
    // The search is tied to position 0, so it leaves out lines that begin with the words and keeps
    // those that merely contain them further on.
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("was asked for", 0) != 0;
    }));
}

// Counts the step before it is carried out, so a step that fails is in the count too. A failure is
// remembered for `finish`, whatever the caller does with the result.
bool Session::run(const Step& step) {
    if (steps_run_ == 0 && options_.tour) print_header();
    ++steps_run_;
    const bool taken = [&] {
        switch (step.kind) {
            case Step::Kind::command:
                return run_command(step.argument);
            case Step::Kind::log:
                return print_log();
            case Step::Kind::show:
                return show_page();
            case Step::Kind::press:
                return press(step.argument);
            case Step::Kind::cartridge:
                return open_cartridge(step.argument);
            case Step::Kind::screenshot:
                return screenshot(step.argument);
        }
        return false;
    }();
    // Told here, so that what a step caused stands under that step and not under the next one.
    happenings_->flush();
    if (!taken) step_not_taken_ = true;
    return taken;
}

// Asks the host and not the options, so the lines show the printer in use after a choice on the
// command line.
void Session::print_header() {
    const int reach = host_->QueryReach(nullptr, host_->GetConfigFile());
    const int port_type = host_->GetPortType();
    out_ << "workbay tour\n"
         << "  machine        " << machine::current().folder() << "\n"
         << "  configuration  " << host_->GetConfigFile() << "\n"
         << "  printer        " << host_->GetPrinterName() << " on " << host_->GetPortName() << " ("
         << port_type << " " << port_type_name(port_type) << ")\n"
         << "  route          " << reach << " " << reach_name(reach) << "\n";
}

// A box tells of a failure by its icon or by its exact text. The texts are loaded from the
// plug-in's resources, so the match holds in whatever language those are. The first such box, in
// the machine's order, is the one returned.
std::string Session::failure_shown() const {
    std::vector<std::string> failure_texts;
    for (UINT id : kFailureTexts) {
        char text[512] = "";
        // A text that is not there gives length 0 and is left out; otherwise an empty string would
        // match a box without text.
        if (resources_ != nullptr && LoadStringA(resources_, id, text, sizeof text) > 0)
            failure_texts.push_back(text);
    }
    for (const auto& box : machine::current().part<machine::User>().message_boxes()) {
        // The type also holds the buttons, so the icon bits are cut out first: MB_YESNO with
        // MB_ICONEXCLAMATION is 0x34, and the mask leaves 0x30.
        const UINT icon = box.type & MB_ICONMASK;
        if (icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION ||
            std::find(failure_texts.begin(), failure_texts.end(), box.text) != failure_texts.end())
            return box.text;
    }
    return {};
}

// A step that could not be taken outranks a failure the plug-in told of, so a run with both ends
// with 2. Unanswered questions and scripted answers left over count as steps not taken, even when
// each step of the command line succeeded.
ExitCode Session::finish() {
    auto& user = machine::current().part<machine::User>();
    const auto left = user.steps_not_taken();
    if (!left.empty()) err_ << "workbay: --answer steps never used: " << joined(left, "; ") << "\n";
    const std::string failure = failure_shown();
    if (step_not_taken_ || !user.failures().empty() || !left.empty()) {
        out_ << "workbay: exit 2: a step could not be taken\n";
        return kStepNotTaken;
    }
    if (!failure.empty()) {
        out_ << "workbay: exit 1: the plug-in told of a failure: " << failure << "\n";
        return kFailureReported;
    }
    out_ << "workbay: exit 0: " << steps_run_ << (steps_run_ == 1 ? " step" : " steps")
         << " ran, the plug-in told of no failure\n";
    return kAllStepsRan;
}

bool Session::screenshot(const std::string& file) {
    // The sheet's window holds the page: its picture is what the user sees.
    if (!win::save_window_picture(sheet_->window(), file)) {
        err_ << "workbay: " << file << ": the screenshot could not be written\n";
        return false;
    }
    out_ << "screenshot " << file << "\n";
    return true;
}

// Only these two names are let through, because the export found is called with the signature of
// CustomCartridgeInfoProc; another export would be called with the wrong arguments.
bool Session::open_cartridge(const std::string& entry) {
    if (entry != "CustomCartridgeInfo" && entry != "CustomCartridgeInfo2") {
        err_ << "workbay: " << entry << " is not a cartridge entry point\n";
        return false;
    }
    auto open = entry_point<CustomCartridgeInfoProc>(plugin_module_, entry.c_str());
    if (open == nullptr) {
        err_ << "workbay: the plug-in has no " << entry << "\n";
        return false;
    }
    // The entry point's name is the dialog's own section: its caption, reach and shop-online
    // settings are read there.
    out_ << "cartridge " << entry << ": "
         << (open(host_.get(), 0, 0, entry.c_str()) ? "shown" : "refused") << "\n";
    // A refusal by the plug-in is a result to print, not a failed step; only a wrong or absent
    // entry point fails it.
    pump_messages();
    return true;
}

// Handles the messages the command left in the queue before the step ends. The step counts as
// taken once the command has been handed over.
bool Session::run_command(const std::string& command) {
    out_ << "command " << command << "\n";
    plugin_->ExecuteCommand(command.c_str());
    pump_messages();
    return true;
}

// Prints the whole log since the start, questions included, unlike the count in `printer_actions`.
bool Session::print_log() {
    auto printer = machine::current().part<machine::Printers>().endpoint_of_printer(
        host_->GetPrinterName());
    out_ << "printer log of " << host_->GetPrinterName() << ":\n";
    if (!printer) {
        err_ << "workbay: no simulated printer answers the queue " << host_->GetPrinterName() << "\n";
        return false;
    }
    for (const auto& line : printer->log()) out_ << "  " << line << "\n";
    return true;
}

}  // namespace workbay
