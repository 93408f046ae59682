// A long run of random presses and host commands in one workbay run, on the example machine with
// faults armed at random through machine.ini (printer gone or busy, short writes, garbled device
// ids, a library or its entry missing, a failing component, a lost connection) and sections
// reached on both routes. Seeded, so a run can be repeated: no crash, no hang, the person is shown
// something at every press, the memory after the first hundred presses stays within 5 MB of the
// run's peak, and no file is left behind in the temporary folder or beside the configuration.
//
// PT_SOAK_PRESSES (default 300) and PT_SOAK_SEED (default 1) choose the run; bench/soak.sh runs
// it with 10,000 presses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asking_run.h"

namespace {

constexpr int kFirstPresses = 100;
constexpr long kGrowthLimitKb = 5 * 1024;

unsigned from_environment(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// The soak's page: the usage and support pages (web workers), dialogs, services and settings, in
// two groups; and the information plug-in's host commands.
const std::vector<std::vector<std::string>> kGroups = {
    {"USAGETALLY", "ASSISTLINE", "HARDWAREINFO", "POWERSTATUS", "PAPERHANDLING"},
    {"CLEAN", "ALIGN", "CONFIG", "DPOF"}};
const std::vector<std::string> kCommands = {"UsageTally", "TorvaneAssistline", "OVERWRITEINI",
                                            "wirelessnetworktestpage", "wirelessnotsupported"};
struct FaultKind {
    const char* section;  // the [fault ...] section's name
    const char* value;    // its error, bytes or answer
};
const FaultKind kFaultKinds[] = {
    {"CreateFileA", "2"},                  // the printer is switched off or unplugged
    {"OpenPrinterA", "1801"},              // the queue is gone
    {"DeviceIoControl", "31"},             // the device does not answer its id
    {"StartDocPrinterA", "62"},            // the queue is full: busy
    {"WritePrinter", "170"},               // busy
    {"WriteFile", "170"},                  // busy
    {"short writes", "3"},                 // writes cut short
    {"device id", "empty"},                // no device id
    {"device id", "no nul"},               // a device id without its end
    {"device id", "MFG:Torvane;MDL:;CMD:PCL;S:zz9;Z:0D"},  // a garbled device id
    {"LoadLibraryA", "126"},               // the management library is missing
    {"GetProcAddress", "127"},             // its start entry is missing
    {"KvoOpen", "0x80000001"},             // the library finds no printer
    {"KvoGetObject", "0x80000007"},        // an entry the library lacks
    {"kvolink12.dll", "0x80000000"},       // the connection is lost
    {"CoCreateInstance", "0x80004005"},    // the usage-data component fails
};
const char* const kTargets[] = {"", "Kestrel 5400 Series", "USB001", "kvolink12.dll",
                                "_KVOInitRtlProcs@12"};

// The example machine with the run's faults.
std::string MachineWithFaults(std::mt19937& random, unsigned presses) {
    std::ostringstream text;
    text << source_text("examples/machine/machine.ini") << "\n";
    const unsigned faults = presses / 5 + 5;
    for (unsigned i = 0; i < faults; ++i) {
        const FaultKind& kind = kFaultKinds[random() % std::size(kFaultKinds)];
        const std::string section = kind.section;
        const char* key = section == "short writes" ? "bytes" : section == "device id" ? "answer" : "error";
        text << "[fault " << section << "]\n" << key << " = " << kind.value << "\n";
        if (const char* target = kTargets[random() % std::size(kTargets)]; *target != '\0')
            text << "target = " << target << "\n";
        text << "skip = " << random() % (presses * 2) << "\ntimes = " << 1 + random() % 8 << "\n";
    }
    return text.str();
}

// The example configuration with the soak's page and each feature reached on a route of its own
// (the first of a repeated section counts).
std::string Configuration(std::mt19937& random) {
    std::string text = "[Reach]\n";
    for (const auto& group : kGroups)
        for (const std::string& feature : group) text += feature + " = " + std::to_string(1 + random() % 2) + "\n";
    text += "[InformationPage]\nPageName = Soak\nGroupboxes = 1\nNumOfGroupboxes = " +
            std::to_string(kGroups.size()) + "\n";
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        text += "[InformationPage.Groupboxes." + std::to_string(g) + "]\nGroupBoxName = Group " +
                std::to_string(g + 1) + "\nSupportedFeatures = ";
        for (const std::string& feature : kGroups[g]) text += feature + (&feature == &kGroups[g].back() ? "\n" : "|");
    }
    return text + source_text("examples/workbay.ini");
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The person at the screen: a step picked at random among those that answer the question (a
// button of the dialog that is shown and enabled, Escape or Enter; a button of a message box).
std::string RandomStep(const Question& question, std::mt19937& random) {
    std::vector<std::string> steps;
    if (question.box) {
        for (const std::string& name : question.box_buttons) steps.push_back("answer " + name);
    } else {
        steps = {"escape", "enter"};
        for (int id : question.buttons) steps.push_back("press " + std::to_string(id));
    }
    return steps.empty() ? "escape" : steps[random() % steps.size()];
}

std::set<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

TEST(Soak, RandomPressesUnderRandomFaults) {
    const unsigned presses = from_environment("PT_SOAK_PRESSES", 300);
    const unsigned seed = from_environment("PT_SOAK_SEED", 1);
    std::mt19937 random(seed);

    TestConfig config(Configuration(random));
    std::filesystem::copy(source_folder() / "examples/pictures", config.folder() / "pictures");
    const std::filesystem::path machine = config.add_machine(MachineWithFaults(random, presses));
    const std::filesystem::path tmp = config.folder() / "tmp";
    std::filesystem::create_directories(tmp);

    std::vector<std::string> arguments{"--machine", machine.string(), "--config", config.path(),
                                       "--virtual-clock", "--ask"};
    for (unsigned i = 0; i < presses; ++i) {
        const bool command = random() % 5 == 0;
        arguments.push_back(command ? "--command" : "--press");
        const auto& group = kGroups[random() % kGroups.size()];
        arguments.push_back(command ? kCommands[random() % kCommands.size()] : group[random() % group.size()]);
    }
    const std::set<std::string> before = FilesBelow(config.folder());

    const std::regex press_line(R"((^|your step> )press [A-Z]+  )");
    int pressed = 0;
    long rss_after_first_kb = 0;
    const AskingRun run = RunWorkbayAsking(
        arguments, tmp.string(), std::chrono::seconds(60),
        [&](const Question& question) { return RandomStep(question, random); },
        [&](const std::string& line, pid_t pid) {
            if (std::regex_search(line, press_line) && ++pressed == kFirstPresses + 1)
                rss_after_first_kb = ResidentKb(pid);
        });
    const std::string repeat = "seed " + std::to_string(seed) + ", " + std::to_string(presses) + " presses";
    const std::string end = run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    ASSERT_TRUE(run.exited) << repeat << ": workbay crashed or hung\n" << end;
    // 1: the plug-in told of a failure, as the faults make it do. Under the sanitizer tree a leak
    // ends the run with an error of its own.
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << repeat << ": exit " << run.exit_code << "\n" << end;

    // Every press shows the person something (a dialog, a box, a page): a feature that fails
    // says so. A usage or support page is built by a worker of its own, which may answer after
    // the next press has begun: those presses are not judged here.
    const std::regex web_press(R"(press (USAGETALLY|ASSISTLINE)  )");
    std::istringstream lines(run.output);
    std::string line;
    std::string press;  // the press that has shown nothing yet
    int silent = 0;
    const auto ends_press = [&] {
        if (press.empty()) return;
        ++silent;
        ADD_FAILURE() << repeat << ": nothing shown after " << press;
    };
    while (std::getline(lines, line)) {
        if (std::regex_search(line, press_line)) {
            ends_press();
            press = std::regex_search(line, web_press) ? "" : line;
        } else if (line.find("command ") != std::string::npos) {
            ends_press();
            press.clear();
        } else if (line.find("dialog \"") != std::string::npos ||
                   line.find("message box \"") != std::string::npos ||
                   line.find("page ") != std::string::npos) {
            press.clear();
        }
    }
    ends_press();
    EXPECT_EQ(silent, 0);

    // The sanitizer tree holds freed memory back to catch its later use: memory is measured in
    // the default tree.
    const bool sanitized = std::getenv("PT_EXPECT_SANITIZER") != nullptr;
    if (presses > kFirstPresses && !sanitized) {
        std::cout << "resident after " << kFirstPresses << " presses: " << rss_after_first_kb
                  << " KB, peak: " << run.peak_rss_kb << " KB\n";
        EXPECT_GT(rss_after_first_kb, 0);
        EXPECT_LE(run.peak_rss_kb - rss_after_first_kb, kGrowthLimitKb) << repeat;
    }

    // Nothing is left behind: the temporary folder holds at most the web pages the browser was
    // given (their names are fixed, each written over by the next), beside the configuration only
    // what was there.
    std::set<std::string> after = FilesBelow(config.folder());
    for (auto it = after.begin(); it != after.end();)
        it = it->rfind("tmp/", 0) == 0 && it->ends_with(".html") ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before) << repeat;
}

}  // namespace
