// The workbay command line.
#include "host/options.h"

#include <sstream>

namespace workbay {
namespace {

// Turns the argument list into an Options value: settings go into its fields, actions into `steps`
// and scripted replies into `answers`, the last two in the order given. parse_options goes through
// the arguments once and stops at the first it cannot use, with the reason in `error`. add_tour
// adds to the same two lists, so --tour can stand among other steps and takes its place by
// position. split_answers cuts a script at semicolons, trims spaces and drops blank pieces.
bool split_answers(const std::string& script, std::vector<std::string>& out) {
    std::istringstream in(script);
    std::string step;
    while (std::getline(in, step, ';')) {
        const auto first = step.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        // The length counts both end characters: in " press 2 " the text runs from 1 to 7, which
        // makes 7 characters.
        out.push_back(step.substr(first, step.find_last_not_of(' ') - first + 1));
    }
    // The constant result lets the call follow value() in the && expression of parse_options. An
    // empty script is accepted and adds no answers.
    return true;
}

// The example machine and configuration of the tree workbay was built from.
constexpr const char* kDefaultMachineFolder = WORKBAY_EXAMPLES "/machine";
// WORKBAY_EXAMPLES has to be a string literal set by the build, as the compiler joins it to the
// literal beside it.
constexpr const char* kDefaultConfigFile = WORKBAY_EXAMPLES "/workbay.ini";

}  // namespace

std::string usage_line() { return "Usage: workbay [options] [steps]; workbay --help for more\n"; }

// The raw string is printed exactly as typed, line breaks and quotes included, and a closing
// parenthesis followed by a quote would end it. Options are recognised in parse_options, so a new
// one has to be entered in both places.
std::string usage_text() {
    return R"(workbay: the reference host of the printer-tools plug-in.

Usage: workbay [options] [steps]

Options:
  --machine DIR      the simulated machine's folder (default: examples/machine of the source
                     tree workbay was built from)
  --config FILE      the host's configuration file (default: that tree's examples/workbay.ini);
                     see docs/workbay.md for its sections and how values are written
  --printers         list the machine's printers: name, port, port type, model, language and
                     the route the host reaches it by, then stop
  --printer NAME     use that printer of the machine: its name, port, port type and route
                     stand in for the configuration's Printer, Port, PortType and Reach
  --plugin PATH      the plug-in library (default kavplugin.dll beside workbay)
  --services         use the services plug-in and its page (default: the information page)
  --virtual-clock    waits take no time (tests and the tour)
  --answer STEPS     what the person at the screen does, in order, steps separated by ';':
                       press ID | press "TEXT" | pick ID N | tick ID | untick ID |
                       type ID TEXT | spin ID POS | escape | enter | close |
                       answer ok|cancel|yes|no|... | choose PRINTER | shot FILE
                     (press "TEXT" presses the control of that text, '&' left out; shot FILE
                     saves the dialog on the screen as a picture, .png or .bmp)
  --ask              ask in the terminal when the scripted answers run out (else a dialog
                     that waits for an answer fails the run and shows what it holds)
  --dialog-pictures DIR
                     write each dialog the script answers, as the person saw it before the
                     step, as DIR/dialog-N.png (N from 1)
  --tour             a short tour: the services page, clean the printheads, print a
                     configuration page, and the printer's log
  --help             this text

Steps, taken in the order given:
  --show             print the page as text: its group boxes, rows and their labels
  --press KEY|ROW    press the button of a feature, by keyword (CLEAN) or row number (0-8)
  --command TEXT     send a host command to the plug-in (e.g. UsageTally, OVERWRITEINI)
  --cartridge ENTRY  open a cartridge dialog: CustomCartridgeInfo or CustomCartridgeInfo2
  --screenshot FILE  write the page as a picture (.png or .bmp)
  --log              print what the simulated printer did

Exit codes (the last line printed says which):
  0  every step ran and the plug-in told of no failure
  1  the plug-in told the person of a failure: a message with a warning or error icon, or
     one of its failure texts (no two-way communication, not connected by USB or wireless,
     no wireless, the usage service not set up)
  2  a step could not be taken: a feature the page lacks, a dialog no answer fitted, or
     --answer steps left over
  3  a set-up error: the command line, the machine, the configuration, or the plug-in
)";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Reading starts at index 0, so `args` must not hold the program's name; it would be refused
    // as an unknown option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves `i` past it, so the loop does not read it
        // again as an option. Whatever follows is taken as it stands, even text that begins with
        // dashes. At the end of the list it sets `error` and returns false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto step = [&](Step::Kind kind, bool has_argument) {
            Step s{kind, {}};
            // The argument is read before the step is queued, so a step that lacks its value does
            // not reach the list.
            if (has_argument && !value(s.argument)) return false;
            options.steps.push_back(s);
            return true;
        };
        std::string text;
        bool ok = true;
        // Each branch either sets a flag or hands its outcome to `ok`. When an option with a
        // single value is repeated the last one counts, whereas --answer and the steps add up over
        // the command line. No option clears a flag that an earlier one has set.
        if (arg == "--machine") ok = value(options.machine_folder);
        else if (arg == "--config") ok = value(options.config_file);
        else if (arg == "--plugin") ok = value(options.plugin_path);
        else if (arg == "--services") options.services_page = true;
        else if (arg == "--virtual-clock") options.virtual_clock = true;
        else if (arg == "--ask") options.interactive = true;
        else if (arg == "--dialog-pictures") ok = value(options.dialog_pictures);
        else if (arg == "--answer") ok = value(text) && split_answers(text, options.answers);
        else if (arg == "--tour") add_tour(options);
        else if (arg == "--printers") options.list_printers = true;
        else if (arg == "--printer") ok = value(options.printer);
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--show") ok = step(Step::Kind::show, false);
        else if (arg == "--press") ok = step(Step::Kind::press, true);
        else if (arg == "--command") ok = step(Step::Kind::command, true);
        else if (arg == "--cartridge") ok = step(Step::Kind::cartridge, true);
        else if (arg == "--screenshot") ok = step(Step::Kind::screenshot, true);
        else if (arg == "--log") ok = step(Step::Kind::log, false);
        else {
            error = "unknown option " + arg + " (see --help)";
            return std::nullopt;
        }
        // `error` is already filled in here: a false `ok` can come only from value(), directly or
        // through step().
        if (!ok) return std::nullopt;
    }
    // The defaults are filled in after the loop, so an option given an empty value falls back to
    // them as well. plugin_path has no default here and stays empty when it is not given.
    if (options.machine_folder.empty()) options.machine_folder = kDefaultMachineFolder;
    if (options.config_file.empty()) options.config_file = kDefaultConfigFile;
    return options;
}

// Appends to the lists and leaves what is already there: with "--log --tour" the log step runs
// before the tour's steps. The flags it sets stay on whatever options follow.
void add_tour(Options& options) {
    options.tour = true;
    options.services_page = true;
    options.virtual_clock = true;
    options.steps.push_back({Step::Kind::show, {}});
    // The printhead cleaning through its three stages, Done on the last result; then Print on
    // the configuration page's dialog.
    options.steps.push_back({Step::Kind::press, "CLEAN"});
    // Answers are used up in order across all steps. These four belong to the CLEAN press and the
    // one further down to CONFIG, so a dialog added to or dropped from the cleaning would shift
    // every answer after it.
    for (const char* step : {"press 8593", "press 8593", "press 8593", "press 2"})
        options.answers.push_back(step);
    options.steps.push_back({Step::Kind::press, "CONFIG"});
    options.answers.push_back("press 8593");
    // The log comes last so that it covers both the cleaning and the configuration page.
    options.steps.push_back({Step::Kind::log, {}});
}

}  // namespace workbay
