// What the settings dialogs' tests share: the services' machine with its simulated printers, and
// a person who answers each dialog from a list, reads its lists and quality buttons off it, can
// keep its picture, and acknowledges every message box; the transcript adds what the printer
// set or refused in between.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "devaccess/kvo_object_ids.h"
#include "machine/user.h"
#include "service_fixture.h"
#include "win/user32/window.h"
#include "win/user32/window_picture.h"

namespace settings_test {

// A dialog as the transcript shows it: its caption, then each list as `id "selected" of a|b`
// and the ticked quality button.
inline std::string DescribeSettingsDialog(const machine::UserQuestion& question) {
    static const std::regex list(R"re(\s*\[(\d+)\] list "(.*)" of ?(.*))re");
    static const std::regex ticked(R"re(\s*\[(\d+)\] radio button, ticked "(.*)")re");
    std::string out = "dialog " + question.caption + ":";
    std::istringstream in(question.contents);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (std::regex_match(row, m, list)) {
            std::string entries = m[3];
            for (std::size_t at; (at = entries.find(" | ")) != std::string::npos;) entries.replace(at, 3, "|");
            out += " " + std::string(m[1]) + " \"" + std::string(m[2]) + "\" of " + entries + ";";
        } else if (std::regex_match(row, m, ticked)) {
            out += " " + std::string(m[2]) + ";";
        }
    }
    return out;
}

class SettingsPerson final : public machine::Person {
public:
    using Flush = std::function<void(std::vector<std::string>&)>;
    SettingsPerson(std::vector<std::string> answers, std::string picture, Flush flush)
        : answers_(answers.begin(), answers.end()), picture_(std::move(picture)), flush_(std::move(flush)) {}

    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        flush_(transcript);
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            transcript.push_back("message \"" + question.text + "\" / " + question.caption);
            return "answer ok";
        }
        transcript.push_back(DescribeSettingsDialog(question));
        if (!picture_.empty()) {
            pictureSaved = win::save_window_picture(GetActiveWindow(), picture_);
            picture_.clear();
        }
        if (answers_.empty()) return std::nullopt;
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void show(const machine::UserQuestion& question) override {
        transcript.push_back("message \"" + question.text + "\" / " + question.caption);
    }

    std::vector<std::string> transcript;
    bool pictureSaved = false;

private:
    std::deque<std::string> answers_;
    std::string picture_;
    Flush flush_;
};

// What the printer set or refused, as its log says it.
inline bool IsSettingEvent(const std::string& line) {
    return line.rfind("set ", 0) == 0 || line.rfind("refused", 0) == 0;
}

inline sim::Oid Oid(KvoOid oid) { return sim::Oid(oid, oid + std::strlen(oid)); }

class SettingsMachine : public tools_test::ServiceMachine {
public:
    using ServiceMachine::ServiceMachine;

    // The printer's stored value of a setting, without a line in its log.
    void PrinterValue(KvoOid oid, int value) {
        printer->set_object(Oid(oid), KvoTypeEnum, sim::int_bytes(value));
        printer->clear_log();
    }
    // A printer that keeps the setting as a signed number, so it refuses the list's value type.
    void RefuseWrites(KvoOid oid) { printer->define_object(Oid(oid), KvoTypeSignedInt, sim::int_bytes(0), true); }
    void SpeakVry() {
        printer->update([](sim::PrinterState& state) { state.identity.command_set = "DYN,VRY"; });
    }

    // The route changes to `reach` when the person is first asked, after the dialog opened.
    void RouteOnceShown(int reach) { routeOnceShown_ = reach; }

    // The person answers with `answers`; the first dialog's picture goes to `picture` when given.
    SettingsPerson& Answer(std::vector<std::string> answers, std::string picture = {}) {
        person_ = std::make_shared<SettingsPerson>(std::move(answers), std::move(picture),
                                                   [this](std::vector<std::string>& out) { Flush(out); });
        auto& user = machine::current().part<machine::User>();
        user.set_person(person_);
        user.set_failure_handler([this](const std::string& report) { failures.push_back(report); });
        return *person_;
    }
    // What the person saw and the printer set or refused, in order; the waits of half a second
    // and longer are counted where they fell between two things the person saw.
    std::vector<std::string> Transcript() {
        Flush(person_->transcript);
        return person_->transcript;
    }

private:
    void Flush(std::vector<std::string>& out) {
        if (routeOnceShown_) Route(*std::exchange(routeOnceShown_, std::nullopt));
        const auto log = printer->log();
        for (; logged_ < log.size(); ++logged_)
            if (IsSettingEvent(log[logged_])) out.push_back(log[logged_]);
        const auto sleeps = devtest::DeviceMachine::Clock().sleeps();
        int waits = 0;
        for (; slept_ < sleeps.size(); ++slept_) {
            if (sleeps[slept_] < 500) continue;
            EXPECT_EQ(sleeps[slept_], 500u);
            ++waits;
        }
        if (waits > 0) out.push_back(std::to_string(waits) + " x 500 ms");
    }

    std::shared_ptr<SettingsPerson> person_;
    std::size_t logged_ = 0;
    std::size_t slept_ = 0;
    std::optional<int> routeOnceShown_;
};

}  // namespace settings_test
