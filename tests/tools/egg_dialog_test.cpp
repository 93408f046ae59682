// The support-code dialog, which no feature opens: when its values show, their check number,
// the check number of the codes typed (a letter O read as 0), and when OK can be pressed.
#include "tools/egg_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/user.h"
#include "res/survey_resource.h"
#include "tools/crc16.h"
#include "window_pixels.h"

namespace {

// A control as the person sees it.
struct Seen {
    // The text between the quotes of the control's row. The two flags stay false when the row
    // carries no such mark.
    std::string text;
    bool hidden = false;
    bool disabled = false;
};

// Answers each view of the dialog with the next step and keeps what each view showed, by id.
class CodePerson final : public machine::Person {
public:
    explicit CodePerson(std::vector<std::string> steps) : steps_(std::move(steps)) {}
    // Called once for each view of the dialog. It reads the rows into a map, keeps the map and the
    // caption, runs the hook and only then gives the next step, so view i is what stood on the
    // screen before step i.
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        // Compiled once, as it is static. The raw string needs its own delimiter because the
        // pattern itself contains a bracket followed by a quote, which would end a plain one. A
        // row such as [1] button "&OK" (disabled) gives id 1, text "&OK", not hidden, disabled.
        static const std::regex line(
            R"re(\s*\[(-?\d+)\] [^"]*"(.*)"( \(hidden\))?( \(disabled\))?)re");
        std::map<int, Seen> view;
        std::istringstream in(question.contents);
        for (std::string row; std::getline(in, row);) {
            std::smatch m;
            // Rows of another form are skipped. When two controls share an id, the later one
            // replaces the earlier in the map.
            if (std::regex_match(row, m, line))
                view[std::stoi(m[1])] = {m[2], m[3].matched, m[4].matched};
        }
        views.push_back(view);
        captions.push_back(question.caption);
        // Runs while the dialog is still open, so a hook can look at the real window.
        if (onView) onView();
        // Out of steps, it gives no answer; the view has been kept by then and still counts.
        if (next_ == steps_.size()) return std::nullopt;
        return steps_[next_++];
    }
    std::vector<std::map<int, Seen>> views;
    std::vector<std::string> captions;
    std::function<void()> onView;

private:
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
};

class SupportCodes : public ::testing::Test {
protected:
    // A new machine for each test; Answer works on the one installed here.
    void SetUp() override { machine::install(std::make_unique<machine::Machine>()); }
    // Puts a new person in place of the last one, so finish with the returned reference before
    // calling this again. The failures are not cleared between calls and add up over a test.
    CodePerson& Answer(std::vector<std::string> steps) {
        person_ = std::make_shared<CodePerson>(std::move(steps));
        auto& user = machine::current().part<machine::User>();
        user.set_person(person_);
        user.set_failure_handler([this](const std::string& report) { failures.push_back(report); });
        return *person_;
    }
    std::shared_ptr<CodePerson> person_;
    std::vector<std::string> failures;
};

// Makes one typing step for each code, filling the edits from the first on. There are five edits,
// so pass no more than five codes.
std::vector<std::string> type_codes(const std::vector<std::string>& codes) {
    const int edits[] = {IDC_SUPPORT_CODE1, IDC_SUPPORT_CODE2, IDC_SUPPORT_CODE3, IDC_SUPPORT_CODE4,
                         IDC_SUPPORT_CODE5};
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < codes.size(); ++i)
        steps.push_back("type " + std::to_string(edits[i]) + " " + codes[i]);
    return steps;
}

// The check number is taken over the values joined in the order 1 to 5, 8, 9, 12, 13, 6, 7, 10,
// 11, 14, with empty ones adding nothing. The rows show that 1 to 6, 10 and 14 are enough to show
// the area, and that it stays hidden without 6 or without 14.
TEST_F(SupportCodes, ValuesShowWithTheirCheckNumberOnlyWhenTheRequiredOnesAreThere) {
    const struct {
        const char* what;
        // Counted from 0 here, so value 14 is values[13].
        std::vector<const char*> values;  // value 1 to 14
        bool shown;
        std::string joined;  // the values in the order of their check
    } cases[] = {
        {"all values",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
         true,
         "1234589121367101114"},
        {"only the required ones",
         {"1", "2", "3", "4", "5", "6", "", "", "", "10", "", "", "", "14"},
         true,
         "1234561014"},
        {"value 14 missing",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", ""},
         false,
         "12345891213671011"},
        {"value 6 missing",
         {"1", "2", "3", "4", "5", "", "7", "8", "9", "10", "11", "12", "13", "14"},
         false,
         "123458912137101114"},
        {"no values", {"", "", "", "", "", "", "", "", "", "", "", "", "", ""}, false, ""},
    };
    for (const auto& c : cases) {
        CEggDialog dialog;
        dialog.caption = "For use in conjunction with support personel only";
        for (int i = 0; i < CEggDialog::kValueCount; ++i) dialog.values[i] = c.values[i];
        auto& person = Answer({"press 2"});
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(person.views.size(), 1u);
        const auto& view = person.views[0];
        // Worked out with Crc16 itself, so this checks the joining order and not the algorithm.
        // With no values the text is empty and the expected number is -1.
        const std::string expected = std::to_string(
            Crc16(reinterpret_cast<const unsigned char*>(c.joined.data()), c.joined.size()));
        EXPECT_EQ(view.at(IDC_SUPPORT_VALUES_CHECK).text, expected) << c.what;
        EXPECT_EQ(dialog.valuesCheck, expected.c_str()) << c.what;
        // The first and last value, the check number and two labels stand for the whole area. The
        // number is still worked out when they are hidden, as the check above shows.
        for (int id : {IDC_SUPPORT_VALUE1, IDC_SUPPORT_VALUE14, IDC_SUPPORT_VALUES_CHECK,
                       IDC_SUPPORT_LABEL_FIRST, IDC_SUPPORT_VALUES_CHECK_LABEL})
            EXPECT_EQ(view.at(id).hidden, !c.shown) << c.what << " " << id;
        EXPECT_EQ(view.at(IDC_SUPPORT_VALUE14).text, c.values[13]) << c.what;
        EXPECT_FALSE(view.at(IDC_SUPPORT_CODES_GROUP).hidden);
        EXPECT_EQ(view.at(IDOK).text, "&OK");
        EXPECT_EQ(view.at(IDCANCEL).text, "&Cancel");
        // No code has been typed, so OK is not available yet.
        EXPECT_TRUE(view.at(IDOK).disabled);
        EXPECT_EQ(person.captions[0], "For use in conjunction with support personel only");
    }
}

// Two runs with separate dialogs: the first stops at four codes, the second types five and then
// empties the last.
TEST_F(SupportCodes, AllFiveCodesGiveTheirCheckNumberAndEnableOk) {
    CEggDialog dialog;
    std::vector<std::string> steps = type_codes({"1O", "2", "3", "4"});
    steps.push_back("press 1");  // OK cannot be pressed yet: the run ends here
    auto& person = Answer(steps);
    // Pressing a disabled button is reported as a failure and ends the run with -1, neither OK nor
    // Cancel.
    EXPECT_EQ(dialog.DoModal(), -1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("is disabled"), std::string::npos) << failures[0];
    // Four typing steps and the press make five views. The check number reads 7241 in each of
    // them, before the first code and after the fourth alike.
    ASSERT_EQ(person.views.size(), 5u);
    for (const auto& view : person.views) {
        EXPECT_EQ(view.at(IDC_SUPPORT_CODES_CHECK).text, "7241");
        EXPECT_TRUE(view.at(IDOK).disabled);
    }

    CEggDialog typed;
    steps = type_codes({"1O", "2", "3", "4", "5"});
    // The step with nothing after the id empties the fifth edit, so OK is pressed with only four
    // codes left. Five codes and these two steps make seven views.
    steps.insert(steps.end(), {"type 3707 ", "press 1"});
    auto& again = Answer(steps);
    EXPECT_EQ(typed.DoModal(), IDOK);
    ASSERT_EQ(again.views.size(), 7u);
    // "1O" counts as "10": the codes 10, 2, 3, 4, 5.
    EXPECT_EQ(again.views[5].at(IDC_SUPPORT_CODES_CHECK).text, "17772");
    EXPECT_FALSE(again.views[5].at(IDOK).disabled);
    // A code taken away again leaves the check number and OK as they were.
    EXPECT_EQ(again.views[6].at(IDC_SUPPORT_CODES_CHECK).text, "17772");
    EXPECT_FALSE(again.views[6].at(IDOK).disabled);
    // The member keeps the letter O as typed; the reading as 0 goes into the check number only.
    EXPECT_EQ(typed.codes[0], "1O");
    EXPECT_EQ(typed.codes[4], "");
    EXPECT_EQ(typed.codesCheck, "17772");
}

// Looks at the drawn window instead of the control texts: each listed control must have left ink
// in its place, and the two groups must not overlap.
TEST_F(SupportCodes, ShowsTheValuesAreaAndTheCodeEditsInPlace) {
    CEggDialog dialog;
    // All values are filled, from 100 to 113, because the area is hidden when a required one is
    // missing.
    for (int i = 0; i < CEggDialog::kValueCount; ++i)
        dialog.values[i] = std::to_string(100 + i).c_str();
    auto& person = Answer({"press 2"});
    // An ASSERT inside the hook leaves only the hook, and a hook that is not called checks
    // nothing. The flag is set on its last line, so either case fails the test at the end.
    bool checked = false;
    person.onView = [&] {
        const HWND window = GetActiveWindow();
        const tools_test::WindowPixels picture(window);
        ASSERT_TRUE(picture.valid());
        for (int id :
             {IDC_SUPPORT_VALUE1, IDC_SUPPORT_VALUE14, IDC_SUPPORT_VALUES_CHECK, IDC_SUPPORT_CODE1,
              IDC_SUPPORT_CODE5, IDC_SUPPORT_CODES_CHECK, IDOK, IDCANCEL})
            EXPECT_TRUE(picture.inked(picture.place_of(id))) << id;
        // The values sit inside their group, the codes inside theirs, below it.
        const RECT values = picture.place_of(IDC_SUPPORT_VALUES_GROUP);
        const RECT codes = picture.place_of(IDC_SUPPORT_CODES_GROUP);
        const RECT last = picture.place_of(IDC_SUPPORT_VALUE14);
        const RECT code = picture.place_of(IDC_SUPPORT_CODE5);
        EXPECT_TRUE(last.left >= values.left && last.right <= values.right &&
                    last.bottom <= values.bottom);
        EXPECT_TRUE(code.top >= codes.top && code.bottom <= codes.bottom &&
                    codes.top >= values.bottom);
        checked = true;
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
}

}  // namespace
