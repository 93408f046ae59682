// What the services' tests share: a machine with a simulated printer on a USB port and on a
// network port, a host that names one of them, and the person at the screen, who answers the
// step dialogs from a list and keeps a transcript of what they saw, what the printer did and the
// waits, in the order they happened, in words a reader can check against the flow.
#pragma once

#include <cstdint>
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
                        7520u, 7523u, 7524u, 7525u, 1053u, 1054u, 1055u, 9009u, 9014u, 9015u, 9016u,
                        3674u, 3683u, 3691u, 9032u}) {
            char text[600] = "";
            LoadStringA(nullptr, id, text, sizeof text);
            out[text] = id;
        }
        return out;
    }();
    return ids;
}

// A dialog as the transcript shows it: "action|cancel: line ids" with its visible buttons in
// template order and its visible texts by string id. With `choices`, also the visible lists by
// their first and last entries ("[A1..A23]"), radios and check boxes by their text and mark
// ("(x) Pattern &1", "[ ]"), spins by their position and range ("<11 of 1..21>") and the texts
// of group boxes.
inline std::string DescribeDialog(const std::string& contents, bool choices = false) {
    static const std::regex line(R"re(\s*\[(\d+)\] (.*?) "(.*)"( \(hidden\))?( \(disabled\))?)re");
    static const std::regex list(R"re(\s*\[\d+\] list "(.*)" of(.*?)( \(hidden\))?( \(disabled\))?)re");
    static const std::regex spin(R"re(\s*\[\d+\] spin at (\d+) of (\d+)\.\.(\d+)( \(hidden\))?( \(disabled\))?)re");
    std::vector<std::string> buttons;
    std::string texts;
    std::istringstream in(contents);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (choices && std::regex_match(row, m, list)) {
            if (m[3].matched) continue;
            std::string entries = m[2];
            if (!entries.empty()) entries.erase(0, 1);
            const auto last = entries.rfind(" | ");
            texts += " [" + entries.substr(0, entries.find(" | ")) +
                     (last != std::string::npos ? ".." + entries.substr(last + 3) : "") + "]";
            continue;
        }
        if (choices && std::regex_match(row, m, spin)) {
            if (!m[4].matched) texts += " <" + std::string(m[1]) + " of " + std::string(m[2]) + ".." + std::string(m[3]) + ">";
            continue;
        }
        if (!std::regex_match(row, m, line) || m[4].matched) continue;
        const std::string kind = m[2];
        const std::string text = m[3];
        if (kind == "button" || kind == "default button") {
            buttons.push_back(text);
        } else if (choices && (kind.rfind("radio button", 0) == 0 || kind.rfind("check box", 0) == 0)) {
            const bool ticked = kind.find("ticked") != std::string::npos;
            texts += kind[0] == 'r' ? std::string(ticked ? " (x) " : " ( ) ") + text : std::string(ticked ? " [x]" : " [ ]");
        } else if ((kind == "text" || (choices && kind == "group box")) && !text.empty()) {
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
    RecordingPerson(std::vector<std::string> answers, Flush flush, bool choices = false)
        : answers_(answers.begin(), answers.end()), flush_(std::move(flush)), choices_(choices) {}

    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        flush_(transcript);
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            transcript.push_back("message \"" + question.text + "\" / " + question.caption);
            return "answer ok";
        }
        transcript.push_back(DescribeDialog(question.contents, choices_));
        captions.push_back(question.caption);
        if (whileShown) whileShown(captions.size());
        if (answers_.empty()) return std::nullopt;
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void show(const machine::UserQuestion&) override {}

    std::vector<std::string> transcript;
    std::vector<std::string> captions;
    // What happens to the printer while the nth dialog (from 1) is up, before the person answers.
    std::function<void(std::size_t)> whileShown;

private:
    std::deque<std::string> answers_;
    Flush flush_;
    bool choices_;
};

// What the printer did, kept: requests and pages; the rest of its log (jobs taken, PJL lines)
// is how those reached it.
inline std::optional<std::string> PrinterEvent(const std::string& line) {
    for (const char* kept : {"cleaned level", "printed", "refused", "calibrated", "ran service", "alignment",
                             "second alignment", "closing alignment", "set colour calibration", "malformed"}) {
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
        // A wait goes into the transcript where it happened: after what the printer did before it.
        devtest::DeviceMachine::Clock().on_sleep([this](std::uint32_t ms) {
            if (person_ == nullptr) return;
            Flush(person_->transcript);
            if (ms >= 500) person_->transcript.push_back("wait " + std::to_string(ms));
        });
    }
    ~ServiceMachine() { devtest::DeviceMachine::Clock().on_sleep({}); }
    ServiceMachine(const ServiceMachine&) = delete;
    ServiceMachine& operator=(const ServiceMachine&) = delete;

    // Every section reached through the management library (2), or through the device id (1).
    void Route(int reach) { host.defaultReach = reach; }

    // The printer's pens by pen type (1 black, 2 tri-colour, 3 photo ...), none for an empty
    // list; kNoPenList: a device id without a pen list. With `vry` it speaks VRY and not PCL.
    void GivePens(const std::vector<int>& types, bool vry = false) {
        if (types == kNoPenList) {
            printer->set_device_id_text("MFG:Torvane;MDL:Torvane Inkjet 3300;CMD:PCL;");
            return;
        }
        printer->update([&](sim::PrinterState& state) {
            state.pens.clear();
            for (int type : types) {
                sim::Pen pen;
                pen.pen_type = type;
                state.pens.push_back(pen);
            }
            if (vry) state.identity.command_set = "VRY";
        });
    }
    static inline const std::vector<int> kNoPenList{-1};

    // One call fails: the first of `call`, or with "call@n" the one after n that went through.
    void FailOnce(std::string call) {
        unsigned after = 0;
        if (const auto at = call.find('@'); at != std::string::npos) {
            after = static_cast<unsigned>(std::stoi(call.substr(at + 1)));
            call.resize(at);
        }
        devices.Faults().fail({call, "", 5, after, 1});
    }

    // The person answers the dialogs with `answers`; the transcript gets, in the order they
    // happened, the dialogs and messages, what the printer did and the waits of half a second or
    // longer.
    RecordingPerson& Answer(std::vector<std::string> answers) {
        person_ = std::make_shared<RecordingPerson>(
            std::move(answers), [this](std::vector<std::string>& out) { Flush(out); }, showChoices);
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
    bool showChoices = false;  // the transcript shows the dialogs' lists, radios and spins

private:
    // What the printer did since the last look.
    void Flush(std::vector<std::string>& out) {
        const auto log = printer->log();
        for (; logged_ < log.size(); ++logged_)
            if (auto event = PrinterEvent(log[logged_])) out.push_back(*event);
    }

    std::shared_ptr<RecordingPerson> person_;
    std::size_t logged_ = 0;
};

}  // namespace tools_test
