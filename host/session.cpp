// The reference host's run.
#include "host/session.h"

#include <filesystem>
#include <stdexcept>

#include "machine/machine.h"
#include "machine/printers.h"
#include "win/error.h"
#include "win/module.h"

namespace workbay {
namespace {

template <class Proc>
Proc entry_point(HMODULE module, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

}  // namespace

Session::Session(const Options& options, std::ostream& out) : options_(options), out_(out) {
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
}

Session::~Session() {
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
    return true;
}

bool Session::run(const Step& step) {
    switch (step.kind) {
        case Step::Kind::command:
            return run_command(step.argument);
        case Step::Kind::log:
            return print_log();
        default:
            out_ << "workbay: this step is not available yet\n";
            return false;
    }
}

bool Session::run_command(const std::string& command) {
    out_ << "command " << command << "\n";
    plugin_->ExecuteCommand(command.c_str());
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
