// The reference host's run.
#include "host/session.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "machine/machine.h"
#include "machine/printers.h"
#include "machine/user.h"
#include "printer_description.h"
#include "win/controls.h"
#include "win/error.h"
#include "win/module.h"
#include "win/thread.h"
#include "win/window.h"
#include "win/window_picture.h"

namespace workbay {
namespace {

// How long a press waits for the plug-in's workers before it takes their messages again.
constexpr DWORD kWorkerPollMs = 10;

template <class Proc>
Proc entry_point(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// A person at the terminal, asked when the scripted answers run out.
class TerminalPerson final : public machine::Person {
public:
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        std::cout << machine::describe(question) << "\nyour step> " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) return std::nullopt;
        return line;
    }
    void refuse(const std::string& why) override { std::cout << "  (" << why << ")\n"; }
    void show(const machine::UserQuestion& question) override {
        std::cout << machine::describe(question) << "\n";
    }
};

}  // namespace

// How long the user looked at the wait cursor: each time it went away again, said once.
struct Session::WaitReport {
    explicit WaitReport(std::ostream& out) : out_(out) {}
    void flush() {
        const auto cursors = machine::current().part<machine::User>().cursors_from(seen_);
        for (std::size_t i = 0; i + 1 < cursors.size(); ++i) {
            if (cursors[i].cursor == "wait")
                out_ << "wait cursor for " << cursors[i + 1].time_ms - cursors[i].time_ms << " ms\n";
            seen_ = cursors[i].number + 1;
        }
    }

private:
    std::ostream& out_;
    std::uint64_t seen_ = 0;  // the number of the first cursor not yet reported
};

namespace {

// Shows what a box or a dialog asked when it answered itself or was answered by the script,
// after the waits that came before it.
class QuietPerson final : public machine::Person {
public:
    QuietPerson(std::ostream& out, std::shared_ptr<Session::WaitReport> waits, std::string pictures)
        : out_(out), waits_(std::move(waits)), pictures_(std::move(pictures)) {}
    std::optional<std::string> ask(const machine::UserQuestion&) override { return std::nullopt; }
    void show(const machine::UserQuestion& question) override {
        waits_->flush();
        out_ << machine::describe(question) << "\n";
    }
    void answered(const machine::UserQuestion& question, const machine::UserStep& step) override {
        waits_->flush();
        out_ << machine::describe(question) << "\n";
        if (!pictures_.empty() && question.kind == machine::UserQuestion::Kind::dialog) picture_dialog();
        out_ << "  <- " << step.written << "\n";
    }

private:
    // The dialog as the person sees it before their step, the active window of the modal run.
    void picture_dialog() {
        const std::string file =
            (std::filesystem::path(pictures_) / ("dialog-" + std::to_string(++pictured_) + ".png")).string();
        if (win::save_window_picture(GetActiveWindow(), file))
            out_ << "  picture " << file << "\n";
        else
            out_ << "workbay: " << file << ": the picture could not be written\n";
    }

    std::ostream& out_;
    std::shared_ptr<Session::WaitReport> waits_;
    std::string pictures_;
    int pictured_ = 0;
};

}  // namespace

Session::Session(const Options& options, std::ostream& out)
    : options_(options), out_(out), waits_(std::make_shared<WaitReport>(out)) {
    // The simulated printers of the machine's description are made by the simulators' kinds.
    sim::register_printer_kinds();
    try {
        machine::install(machine::Machine::from_folder(options.machine_folder));
    } catch (const machine::DescriptionError& e) {
        throw std::runtime_error(e.what());
    }
    if (options.virtual_clock)
        machine::current().use_virtual_clock();
    else
        machine::current().use_real_clock();
    if (!std::filesystem::exists(options.config_file))
        throw std::runtime_error(options.config_file + ": the configuration file does not exist");
    host_ = std::make_unique<IniWorkbayHost>(
        std::filesystem::absolute(options.config_file).lexically_normal().string());
    auto& user = machine::current().part<machine::User>();
    for (const std::string& answer : options.answers) {
        std::string error;
        if (!user.add_script(answer, &error))
            throw std::runtime_error("--answer: " + error);
    }
    if (options.interactive)
        user.set_person(std::make_shared<TerminalPerson>());
    else
        user.set_person(std::make_shared<QuietPerson>(out_, waits_, options.dialog_pictures));
}

std::vector<std::string> Session::failures() const {
    return machine::current().part<machine::User>().failures();
}

Session::~Session() {
    sheet_.reset();
    if (plugin_ != nullptr && terminate_ != nullptr) terminate_(plugin_);
    if (plugin_module_ != nullptr) FreeLibrary(plugin_module_);
}

bool Session::load_plugin(const std::string& program_folder) {
    const std::string path = options_.plugin_path.empty()
                                 ? (std::filesystem::path(program_folder) / "kavplugin.dll").string()
                                 : options_.plugin_path;
    plugin_module_ = LoadLibraryA(path.c_str());
    if (plugin_module_ == nullptr) {
        out_ << "workbay: " << path << ": the plug-in does not load (error " << GetLastError()
             << ")\n";
        return false;
    }
    const char* initialize = options_.services_page ? "InitializeKAVServicesPlugin"
                                                    : "InitializeKAVPlugin";
    const char* terminate = options_.services_page ? "TerminateKAVServicesPlugin"
                                                   : "TerminateKAVPlugin";
    auto init = entry_point<InitializePluginProc>(plugin_module_, initialize);
    terminate_ = entry_point<TerminatePluginProc>(plugin_module_, terminate);
    if (init == nullptr || terminate_ == nullptr) {
        out_ << "workbay: " << path << " has no " << initialize << " or " << terminate << "\n";
        return false;
    }
    const std::string name = options_.services_page ? "Services" : "Information";
    plugin_ = init(host_.get(), name.c_str());
    if (plugin_ == nullptr) {
        out_ << "workbay: the plug-in made no object\n";
        return false;
    }
    plugin_->Init();
    // The host reads the page's texts where the plug-in takes them from.
    const std::string module = std::filesystem::path(path).replace_extension(".rsc").string();
    resources_ = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (resources_ == nullptr)
        resources_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return open_page();
}

bool Session::open_page() {
    sheet_ = std::make_unique<win::PropertySheet>(nullptr, host_->GetPrinterName());
    HPROPSHEETPAGE page = plugin_->CreatePage();
    if (page == nullptr) {
        out_ << "workbay: the plug-in gave no page\n";
        return false;
    }
    sheet_->add_page(page);
    page_ = sheet_->open_page(0);
    if (page_ == nullptr) {
        out_ << "workbay: the page's window could not be made\n";
        return false;
    }
    return true;
}

void Session::pump_messages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Session::show_page() {
    PageView view = read_page(page_, resources_);
    view.title = sheet_->title(0);
    out_ << page_text(view);
    return true;
}

bool Session::press(const std::string& key_or_row) {
    const PageView view = read_page(page_, resources_);
    const PageRow* row = find_row(view, key_or_row);
    if (row == nullptr) {
        out_ << "workbay: the page has no feature " << key_or_row << "\n";
        return false;
    }
    out_ << "press " << (row->key.empty() ? std::to_string(row->index) : row->key) << "  "
         << row->label << "\n";
    SendMessageA(GetDlgItem(page_, 3317 + row->index), BM_CLICK, 0, 0);
    // A web page is built on a worker, whose result (and the usage survey) comes as a message.
    do {
        pump_messages();
    } while (!win::wait_for_started_threads(kWorkerPollMs));
    pump_messages();
    waits_->flush();
    return true;
}

bool Session::run(const Step& step) {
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
}

bool Session::screenshot(const std::string& file) {
    // The sheet's window holds the page: its picture is what the user sees.
    if (!win::save_window_picture(sheet_->window(), file)) {
        out_ << "workbay: " << file << ": the screenshot could not be written\n";
        return false;
    }
    out_ << "screenshot " << file << "\n";
    return true;
}

bool Session::open_cartridge(const std::string& entry) {
    if (entry != "CustomCartridgeInfo" && entry != "CustomCartridgeInfo2") {
        out_ << "workbay: " << entry << " is not a cartridge entry point\n";
        return false;
    }
    auto open = entry_point<CustomCartridgeInfoProc>(plugin_module_, entry.c_str());
    if (open == nullptr) {
        out_ << "workbay: the plug-in has no " << entry << "\n";
        return false;
    }
    // The entry point's name is the dialog's own section: its caption, reach and shop-online
    // settings are read there.
    out_ << "cartridge " << entry << ": "
         << (open(host_.get(), 0, 0, entry.c_str()) ? "shown" : "refused") << "\n";
    pump_messages();
    return true;
}

bool Session::run_command(const std::string& command) {
    out_ << "command " << command << "\n";
    plugin_->ExecuteCommand(command.c_str());
    pump_messages();
    return true;
}

bool Session::print_log() {
    auto printer = machine::current().part<machine::Printers>().endpoint_of_printer(
        host_->GetPrinterName());
    out_ << "printer log of " << host_->GetPrinterName() << ":\n";
    if (!printer) {
        out_ << "  (no simulated printer answers this queue)\n";
        return false;
    }
    for (const auto& line : printer->log()) out_ << "  " << line << "\n";
    return true;
}

}  // namespace workbay
