// One run of the reference host: the machine it works on, the plug-in it loaded and the page it
// shows, and the steps of the command line carried out on them.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "host/ini_host.h"
#include "host/options.h"
#include "host/page_view.h"
#include "plugin/workbay_plugin.h"
#include "win/property_sheet.h"

namespace workbay {

class Session {
public:
    // Reads the machine and the configuration; throws std::runtime_error with one line that says
    // what could not be used.
    Session(const Options& options, std::ostream& out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the plug-in and makes the plug-in object; false (and a line on `out`) on failure.
    bool load_plugin(const std::string& program_folder);
    // Carries out one step; false when it failed (and says why on `out`).
    bool run(const Step& step);

    // Dialogs that waited for an answer nobody gave, as reported.
    std::vector<std::string> failures() const;

    // Says how long each wait cursor showed, once it went away.
    struct WaitReport;

private:
    bool open_page();
    bool show_page();
    bool press(const std::string& key_or_row);
    bool open_cartridge(const std::string& entry);
    bool screenshot(const std::string& file);
    bool print_log();
    bool run_command(const std::string& command);
    // Lets the page handle what was posted to it (the web features' completion).
    void pump_messages();

    const Options& options_;
    std::ostream& out_;
    std::unique_ptr<IniWorkbayHost> host_;
    HMODULE plugin_module_ = nullptr;
    HMODULE resources_ = nullptr;
    std::unique_ptr<win::PropertySheet> sheet_;
    HWND page_ = nullptr;
    AWorkbayPlugin* plugin_ = nullptr;
    TerminatePluginProc terminate_ = nullptr;
    std::shared_ptr<WaitReport> waits_;
};

}  // namespace workbay
