// What the survey's tests share: a machine folder with drive C: for the stored answers, a
// simulated printer on a USB port that keeps the survey answer, a host that names it, and the
// person at the screen, who answers the survey's dialogs from a list and keeps a transcript of
// which dialog they saw (with the boxes ticked and disabled), the messages, and each answer the
// printer was given in between.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "machine/printers.h"
#include "machine/user.h"
#include "platform/test_machine.h"
#include "plugin/fake_host.h"
#include "simulated_printer.h"
#include "win/resource.h"

namespace survey_test {

inline constexpr const char* kQueue = "Kestrel 5400 Series";
inline constexpr const char* kSerial = "SN00000001";
// The printer's folder of usage data on drive C:.
inline const std::string kPrinterFolder =
    "drive_c/Documents and Settings/All Users/Application Data/Torvane/Pictavo/Kestrel 5400 "
    "Series/";

// A dialog of the survey as the transcript names it: "survey", "thanks", "no answer" or
// "opt-out", then the ids of the ticked boxes and, for the survey, how many boxes are disabled.
inline std::string DescribeSurveyDialog(const std::string& contents) {
    static const std::regex line(
        R"re(\s*\[(\d+)\] (check box|radio button)(, ticked)? "[^"]*"( \(disabled\))?)re");
    std::string name = contents.find("[987]") != std::string::npos       ? "survey"
                       : contents.find("[1059]") != std::string::npos    ? "opt-out"
                       : contents.find("Thankyou") != std::string::npos  ? "thanks"
                       : contents.find("No Answer") != std::string::npos ? "no answer"
                                                                         : "other";
    std::string ticked;
    int disabled = 0;
    std::istringstream in(contents);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (!std::regex_match(row, m, line)) continue;
        if (m[3].matched) ticked += " " + m[1].str();
        if (m[4].matched) ++disabled;
    }
    if (!ticked.empty()) name += " ticked" + ticked;
    if (disabled > 0) name += " disabled " + std::to_string(disabled);
    return name;
}

class SurveyPerson final : public machine::Person {
public:
    SurveyPerson(std::vector<std::string> answers, std::function<void()> flush)
        : answers_(answers.begin(), answers.end()), flush_(std::move(flush)) {}

    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        flush_();
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            transcript.push_back("message " + MessageId(question.text) + " / " + question.caption);
            return "answer ok";
        }
        transcript.push_back(DescribeSurveyDialog(question.contents));
        captions.push_back(question.caption);
        if (onDialog) onDialog();
        if (answers_.empty()) return std::nullopt;
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<std::string> transcript;
    std::vector<std::string> captions;
    std::function<void()> onDialog;

private:
    static std::string MessageId(const std::string& text) {
        for (UINT id : {7594u, 9044u}) {
            char known[300] = "";
            LoadStringA(nullptr, id, known, sizeof known);
            if (text == known) return std::to_string(id);
        }
        return "\"" + text + "\"";
    }

    std::deque<std::string> answers_;
    std::function<void()> flush_;
};

// The machine with the printer on USB001 (through its USB printer interface) and the host on it.
// Sections are reached through the printer's port unless a test says otherwise.
class SurveyMachine {
public:
    explicit SurveyMachine(const std::string& printerAnswer) {
        auto& printers = machine::current().part<machine::Printers>();
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = 1;
        printers.add_usb_interface(usb);
        sim::PrinterState state = sim::default_printer_state();
        state.identity.serial_number = kSerial;
        state.survey_answer = printerAnswer;
        printer = std::make_shared<sim::SimulatedPrinter>(state);
        machine::PrinterDescription queue;
        queue.name = kQueue;
        queue.port = "USB001";
        queue.driver = kQueue;
        printers.add_printer(queue, printer);
        host.printer = kQueue;
        host.defaultReach = 3;
    }

    // A stored answers file in subfolder `subfolder` of the printer's usage data, for `serial`.
    void StoreAnswers(const std::string& text, const std::string& subfolder = "Pictavo 3.0",
                      const std::string& serial = kSerial) {
        folder.write(kPrinterFolder + subfolder + "/Data/tvusage/" + serial + "/50.ini", text);
    }

    // The person answers the dialogs with `answers`; the transcript gets each answer the printer
    // was given, as "wrote <answer>".
    SurveyPerson& Answer(std::vector<std::string> answers) {
        person_ = std::make_shared<SurveyPerson>(std::move(answers), [this] { Flush(); });
        auto& user = machine::current().part<machine::User>();
        user.set_person(person_);
        user.set_failure_handler([this](const std::string& report) { failures.push_back(report); });
        return *person_;
    }
    std::vector<std::string> Transcript() {
        Flush();
        return person_->transcript;
    }

    pt_test::TestMachine folder;
    std::shared_ptr<sim::SimulatedPrinter> printer;
    FakeHost host;
    std::vector<std::string> failures;

private:
    void Flush() {
        static const std::string written = "set survey answer to \"";
        const auto log = printer->log();
        for (; logged_ < log.size(); ++logged_) {
            const std::string& entry = log[logged_];
            if (entry.rfind(written, 0) == 0)
                person_->transcript.push_back(
                    "wrote " + entry.substr(written.size(), entry.size() - written.size() - 1));
        }
    }

    std::shared_ptr<SurveyPerson> person_;
    std::size_t logged_ = 0;
};

}  // namespace survey_test
