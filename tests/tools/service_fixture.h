// What the services' tests share: a machine with a simulated printer on a USB port and on a
// network port, a host that names one of them, and the person at the screen, who answers the
// step dialogs from a list and keeps a transcript of what they saw and what the printer did in
// between, in words a reader can check against the flow.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "devaccess/device_machine.h"
#include "machine/user.h"
#include "plugin/fake_host.h"
#include "printer_description.h"
#include "win/resource.h"

namespace tools_test {

// The texts of the step dialogs, by string id, so that a transcript names the lines by id.
inline const std::map<std::string, UINT>& TextIds() {
    static const std::map<std::string, UINT> ids = [] {
        std::map<std::string, UINT> out;
        for (UINT id : {3652u, 3653u, 3654u, 3655u, 3657u, 3658u, 3659u, 3662u, 3663u, 3665u, 3671u, 3743u,
                        5522u, 5523u, 5527u, 7527u, 7531u, 7532u, 7604u, 7605u, 7511u, 7512u, 7513u, 7519u,
                        7520u, 7523u, 7524u, 7525u}) {
            char text[600] = "";
            LoadStringA(nullptr, id, text, sizeof text);
            out[text] = id;
        }
        return out;
    }();
    return ids;
}

// A dialog as the transcript shows it: "action|cancel: line ids" with its visible buttons in
// template order and its visible texts by string id.
inline std::string DescribeDialog(const std::string& contents) {
    static const std::regex line(R"re(\s*\[(\d+)\] (.*?) "(.*)"( \(hidden\))?( \(disabled\))?)re");
    std::vector<std::string> buttons;
    std::string texts;
    std::istringstream in(contents);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (!std::regex_match(row, m, line) || m[4].matched) continue;
        const std::string kind = m[2];
        const std::string text = m[3];
        if (kind == "button" || kind == "default button") {
            buttons.push_back(text);
        } else if (kind == "text" && !text.empty()) {
            const auto it = TextIds().find(text);
            texts += " " + (it != TextIds().end() ? std::to_string(it->second) : "\"" + text + "\"");
        }
    }
    std::string out = "dialog ";
    for (std::size_t i = 0; i < buttons.size(); ++i) out += (i ? "|" : "") + buttons[i];
    return out + ":" + texts;
}

// The person at the screen: answers each dialog with the next of `answers` (steps as the
// scripts write them), acknowledges every message box, and writes the transcript.
class RecordingPerson final : public machine::Person {
public:
    using Flush = std::function<void(std::vector<std::string>&)>;
    RecordingPerson(std::vector<std::string> answers, Flush flush)
        : answers_(answers.begin(), answers.end()), flush_(std::move(flush)) {}

    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        flush_(transcript);
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            transcript.push_back("message \"" + question.text + "\" / " + question.caption);
            return "answer ok";
        }
        transcript.push_back(DescribeDialog(question.contents));
        captions.push_back(question.caption);
        if (answers_.empty()) return std::nullopt;
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void show(const machine::UserQuestion&) override {}

    std::vector<std::string> transcript;
    std::vector<std::string> captions;

private:
    std::deque<std::string> answers_;
    Flush flush_;
};

// What the printer did, kept: requests and pages; the rest of its log (jobs taken, PJL lines)
// is how those reached it.
inline std::optional<std::string> PrinterEvent(const std::string& line) {
    for (const char* kept : {"cleaned level", "printed", "refused", "calibrated", "ran service"}) {
        if (line.rfind(kept, 0) != 0) continue;
        if (line.rfind("printed a page", 0) == 0) return "printed a page";
        if (line.rfind("printed \"", 0) == 0) return "printed a picture";  // a document of pages
        return line;
    }
    return std::nullopt;
}

// A machine with printer "P" on USB001 (a USB printer interface) and "N" on a network port,
// both of the simulated kind `kind`, and a host that shows one of them.
class ServiceMachine {
public:
    explicit ServiceMachine(bool network = false, const std::string& kind = sim::kPclInkjet) {
        sim::PrinterState state = sim::kind_defaults(kind);
        usb = devices.AddSimulatedPrinter("P", "USB001", state);
        state.identity.network_host = "10.0.0.7";
        net = devices.AddSimulatedPrinter("N", "IP_10.0.0.7", state);
        host.printer = network ? "N" : "P";
        host.port = network ? "IP_10.0.0.7" : "USB001";
        host.portType = network ? 3 : 2;
        printer = network ? net : usb;
    }

    // Every section reached through the management library (2), or through the device id (1).
    void Route(int reach) { host.defaultReach = reach; }

    // The person answers the dialogs with `answers`; the transcript gets what the printer did
    // and the waits of half a second or longer before each dialog and at the end.
    RecordingPerson& Answer(std::vector<std::string> answers) {
        person_ = std::make_shared<RecordingPerson>(std::move(answers),
                                                    [this](std::vector<std::string>& out) { Flush(out); });
        auto& user = machine::current().part<machine::User>();
        user.set_person(person_);
        user.set_failure_handler([this](const std::string& report) { failures.push_back(report); });
        return *person_;
    }
    // What the person saw and the printer did; each message ends with its box's type.
    std::vector<std::string> Transcript() {
        Flush(person_->transcript);
        std::vector<std::string> out = person_->transcript;
        const auto boxes = Boxes();
        std::size_t box = 0;
        for (std::string& line : out) {
            if (line.rfind("message", 0) == 0 && box < boxes.size())
                line += " [" + std::to_string(boxes[box++].type) + "]";
        }
        return out;
    }
    std::vector<machine::MessageBoxRecord> Boxes() const {
        return machine::current().part<machine::User>().message_boxes();
    }

    devtest::DeviceMachine devices;
    std::shared_ptr<sim::SimulatedPrinter> usb;
    std::shared_ptr<sim::SimulatedPrinter> net;
    std::shared_ptr<sim::SimulatedPrinter> printer;
    FakeHost host;
    std::vector<std::string> failures;

private:
    void Flush(std::vector<std::string>& out) {
        const auto log = printer->log();
        for (; logged_ < log.size(); ++logged_)
            if (auto event = PrinterEvent(log[logged_])) out.push_back(*event);
        const auto sleeps = devtest::DeviceMachine::Clock().sleeps();
        for (; slept_ < sleeps.size(); ++slept_)
            if (sleeps[slept_] >= 500) out.push_back("wait " + std::to_string(sleeps[slept_]));
    }

    std::shared_ptr<RecordingPerson> person_;
    std::size_t logged_ = 0;
    std::size_t slept_ = 0;
};

}  // namespace tools_test
