// The host's set-up check.
#include "host/setup_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "machine/ini_file.h"
#include "machine/machine.h"
#include "machine/printer_endpoint.h"
#include "machine/printers.h"
#include "plugin/constant_tables.h"
#include "printer_description.h"
#include "win/kernel32/module.h"

namespace workbay {
namespace {

using machine::IniFile;
using machine::IniSection;

std::string at(const std::string& file, int line, const std::string& problem) {
    return file + ":" + std::to_string(line) + ": " + problem;
}

// Brings a keyword into the form in which the feature table is searched. For "  ink " the first
// letter is at 2 and the last at 4, so 3 characters are kept and the result is "INK". Text of
// blanks and tabs alone gives "".
std::string trimmed_upper(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // `toupper` is undefined for negative values, which a plain char above 127 can have, hence the
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Looks at the current machine, which has to be installed before. A printer without a model, or
// with an empty one, passes; only a model that no registered kind can make is an error.
void check_machine(SetupFindings& findings) {
    const IniFile& description = machine::current().description();
    const std::string& machine_ini = description.file_name();
    const auto printers = description.sections_with_prefix("Printer ");
    if (printers.empty()) findings.errors.push_back(at(machine_ini, 0, "describes no printer"));
    for (const IniSection* printer : printers) {
        const machine::IniEntry* model = printer->find("model");
        if (model != nullptr && !model->value.empty() && !machine::find_printer_factory(model->value))
            findings.errors.push_back(at(machine_ini, model->line,
                                         "model: no simulated printer of the kind '" + model->value +
                                             "' (" + sim::kPclInkjet + " or " + sim::kVryInkjet + ")"));
    }
}

// The configuration file parsed, or nothing when it is not one (and why, in the findings).
std::optional<IniFile> read_configuration(const std::string& file, SetupFindings& findings) {
    // With an error code these questions do not throw. A path that cannot be looked at answers
    // false to both and is reported as not existing.
    std::error_code error;
    // Asked before `exists`, which is true for a folder as well, so that a folder gets its own
    // message.
    if (std::filesystem::is_directory(file, error)) {
        findings.errors.push_back(at(file, 0, "is a folder, not a configuration file"));
        return std::nullopt;
    }
    if (!std::filesystem::exists(file, error)) {
        findings.errors.push_back(at(file, 0, "the configuration file does not exist"));
        return std::nullopt;
    }
    try {
        IniFile ini = IniFile::load(file);
        if (ini.sections().empty()) {
            findings.errors.push_back(at(file, 0, "is empty"));
            return std::nullopt;
        }
        return ini;
    } catch (const machine::DescriptionError& e) {
        // The parser's message is taken as it stands, without a place added in front.
        findings.errors.push_back(e.what());
        return std::nullopt;
    }
}

// The keys are checked in either case, but with a chosen printer the values of Printer and Port
// are not, since they will not be used.
void check_host_section(const IniFile& ini, const IniSection& host, bool printer_chosen,
                        SetupFindings& findings) {
    static const char* const kKeys[] = {"Printer", "Port",          "PortType",
                                        "ProductKey", "DeviceSection", "Reach"};
    // Keys are compared without regard to case, and each unknown one gives an error at its own
    // line, so a misspelt key stops the run instead of being passed over.
    for (const auto& entry : host.entries)
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&](const char* key) { return machine::equal_no_case(entry.key, key); }))
            findings.errors.push_back(at(ini.file_name(), entry.line, entry.key + ": unknown key of [Workbay]"));
    if (printer_chosen) return;
    auto& printers = machine::current().part<machine::Printers>();
    if (const auto* printer = host.find("Printer")) {
        if (!printers.printer(printer->value))
            findings.errors.push_back(at(ini.file_name(), printer->line,
                                         "Printer: the machine has no printer '" + printer->value + "'"));
    } else {
        findings.errors.push_back(at(ini.file_name(), host.line, "[Workbay]: names no Printer"));
    }
    // Port may be absent or empty; only a name the machine does not know is an error.
    const auto* port = host.find("Port");
    if (port != nullptr && !port->value.empty() && !printers.port(port->value))
        findings.errors.push_back(
            at(ini.file_name(), port->line, "Port: the machine has no port '" + port->value + "'"));
}

// The management library the device section names loads as the plug-in would load it.
void check_library(const IniFile& ini, const IniSection& host, SetupFindings& findings) {
    // Follows DeviceSection to the section it names and from there to KVOLibrary. Where a link of
    // this chain is absent or the value is empty, there is no library to try and nothing is
    // reported.
    const auto device_section = host.get("DeviceSection");
    const IniSection* device = device_section ? ini.section(*device_section) : nullptr;
    const auto* library = device ? device->find("KVOLibrary") : nullptr;
    if (library == nullptr || library->value.empty()) return;
    const HMODULE module = LoadLibraryA(library->value.c_str());
    if (module == nullptr) {
        findings.errors.push_back(at(ini.file_name(), library->line,
                                     "KVOLibrary: the machine has no library '" + library->value + "'"));
        return;
    }
    // The load was only a trial; this gives back the one reference it took.
    FreeLibrary(module);
}

// The plug-in leaves out a keyword it does not know; the person is told, as the page will not.
void check_feature_keywords(const IniFile& ini, SetupFindings& findings) {
    // Goes through all sections, not just the one the host uses, so a wrong keyword in an unused
    // device section is told too.
    for (const IniSection& section : ini.sections()) {
        for (const auto& entry : section.entries) {
            if (!machine::equal_no_case(entry.key, "SupportedFeatures")) continue;
            std::istringstream words(entry.value);
            // Splits at each bar, so "a| b ||c" gives the words A, B and C: blanks around a word
            // are cut off and the empty one between two bars is skipped.
            for (std::string word; std::getline(words, word, '|');) {
                const std::string keyword = trimmed_upper(word);
                if (keyword.empty()) continue;
                // The comparison with the table is exact, which is why the word was put in upper
                // case first.
                if (std::none_of(std::begin(g_FeatureTable), std::end(g_FeatureTable),
                                 [&](const FeatureInfo& row) { return keyword == row.key; }))
                    findings.warnings.push_back(at(ini.file_name(), entry.line,
                                                   "SupportedFeatures: unknown feature keyword '" + keyword +
                                                       "' (the page leaves it out)"));
            }
        }
    }
}

}  // namespace

// Collects as much as it can in one pass. The machine's mistakes are kept even when the
// configuration cannot be read, but the later checks need a parsed file and its [Workbay] section,
// so without these it returns early. `host` points into `ini`, which has to stay alive until the
// last check.
SetupFindings check_setup(const std::string& config_file, bool printer_chosen) {
    SetupFindings findings;
    check_machine(findings);
    const auto ini = read_configuration(config_file, findings);
    if (!ini) return findings;
    const IniSection* host = ini->section("Workbay");
    if (host == nullptr) {
        findings.errors.push_back(at(config_file, 0, "has no [Workbay] section"));
        return findings;
    }
    check_host_section(*ini, *host, printer_chosen, findings);
    check_library(*ini, *host, findings);
    check_feature_keywords(*ini, findings);
    return findings;
}

}  // namespace workbay
