// One run of the reference host: the machine it works on, the plug-in it loaded and the page it
// shows, the steps of the command line carried out on them, and how the run ended.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "host/ini_host.h"
#include "host/options.h"
#include "host/page_view.h"
#include "host/wait_progress.h"
#include "plugin/workbay_plugin.h"
#include "win/comctl32/property_sheet.h"

namespace workbay {

// The set-up cannot be used: what() holds one line per mistake.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the machine folder of the options and makes it the current machine, its simulated
// printers made by the simulators' kinds.
void install_machine(const Options& options);

class Session {
public:
    // Reads the machine and the configuration and checks them; warnings go to `err`. Throws
    // SetupError when they cannot be used.
    Session(const Options& options, std::ostream& out, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the plug-in and makes the plug-in object; false (and a line on `err`) on failure.
    bool load_plugin(const std::string& program_folder);
    // Carries out one step; false when it could not be taken (and says why on `err`).
    bool run(const Step& step);
    // Says how the run went, in a last line, and gives its exit code.
    ExitCode finish();

    // Reports what the plug-in did outside its dialogs since the last report: the waits the
    // person saw and what the shell opened.
    struct Happenings;

private:
    bool open_page();
    bool show_page();
    bool press(const std::string& key_or_row);
    bool open_cartridge(const std::string& entry);
    bool screenshot(const std::string& file);
    bool print_log();
    bool run_command(const std::string& command);
    void print_header();
    // Lets the page handle what was posted to it (the web features' completion).
    void pump_messages();
    // The first message the plug-in showed that tells of a failure, or "".
    std::string failure_shown() const;
    // How many things the printer did that were not answers to a question.
    std::size_t printer_actions() const;

    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<IniWorkbayHost> host_;
    HMODULE plugin_module_ = nullptr;
    HMODULE resources_ = nullptr;
    std::unique_ptr<win::PropertySheet> sheet_;
    HWND page_ = nullptr;
    AWorkbayPlugin* plugin_ = nullptr;
    TerminatePluginProc terminate_ = nullptr;
    std::shared_ptr<Happenings> happenings_;
    int steps_run_ = 0;
    bool step_not_taken_ = false;
    std::unique_ptr<WaitProgress> progress_;  // on a terminal, under the real clock
};

}  // namespace workbay
