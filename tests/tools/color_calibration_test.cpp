// The colour calibration: every cell of the two tables that turn the chosen patches into the
// calibration value, and the flow as one table: the pens, the port type, the route and the
// person's choices give the dialogs, the printer's colour page and the value it is given.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/faults.h"
#include "plugin/constant_tables.h"
#include "service_fixture.h"
#include "tools/align_dialogs.h"
#include "tools/ves.h"

namespace {

using devtest::DeviceMachine;
using tools_test::ServiceMachine;

// Rows by the position of spin F (row A), columns by the position of spin G (row B).
const int kFirstTable[21][21] = {
    {167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167},
    {167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167},
    {167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167},
    {167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167},
    {143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143, 143},
    {125, 122, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125},
    {119, 122, 119, 116, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119},
    {114, 114, 114, 116, 114, 111, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114},
    {109, 109, 109, 109, 109, 111, 109, 106, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109},
    {104, 104, 104, 104, 104, 104, 104, 106, 104, 102, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 102, 100,  98, 100, 100, 100, 100, 100, 100, 100, 100, 100},
    { 96,  96,  96,  96,  96,  96,  96,  96,  96,  96,  96,  98,  96,  94,  96,  96,  96,  96,  96,  96,  96},
    { 93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  94,  93,  91,  93,  93,  93,  93,  93},
    { 89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  91,  89,  88,  89,  89,  89},
    { 86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  88,  86,  85,  86},
    { 83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  85,  83},
    { 81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81,  81},
    { 80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80,  80},
    { 78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78,  78},
    { 74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74,  74},
    { 71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71},
};
// Same layout as the first table, but the values rise with F where the first table's fall. G
// changes the result only for F 6 to 16, and there only at some even positions, where two
// neighbouring rows share a value between their own: at G 2 both F 6 and F 7 give 85, between 83
// and 86.
const int kSecondTable[21][21] = {
    { 71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71},
    { 71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71},
    { 71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71},
    { 71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71,  71},
    { 77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77},
    { 83,  85,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83,  83},
    { 86,  85,  86,  88,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86,  86},
    { 89,  89,  89,  88,  89,  91,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89,  89},
    { 93,  93,  93,  93,  93,  91,  93,  94,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93,  93},
    { 96,  96,  96,  96,  96,  96,  96,  94,  96,  98,  96,  96,  96,  96,  96,  96,  96,  96,  96,  96,  96},
    {100, 100, 100, 100, 100, 100, 100, 100, 100,  98, 100, 102, 100, 100, 100, 100, 100, 100, 100, 100, 100},
    {104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104, 102, 104, 106, 104, 104, 104, 104, 104, 104, 104},
    {109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 109, 106, 109, 111, 109, 109, 109, 109, 109},
    {114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 114, 111, 114, 116, 114, 114, 114},
    {119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 116, 119, 122, 119},
    {125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 122, 125},
    {132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132, 132},
    {139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139, 139},
    {147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147, 147},
    {156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156, 156},
    {167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167, 167},
};

// Walks the full range of both spins, 21 by 21 positions. Positions outside 1 to 21 are not
// covered here.
TEST(ColorTables, EveryCellOfBothTables) {
    for (int f = 1; f <= 21; ++f) {
        for (int g = 1; g <= 21; ++g) {
            // Spin positions start at 1 and the arrays at 0: F 6, G 2 is kFirstTable[5][1], which
            // is 122, and kSecondTable[5][1], which is 85.
            EXPECT_EQ(ColorTableFirst(f, g), kFirstTable[f - 1][g - 1]) << "F " << f << ", G " << g;
            EXPECT_EQ(ColorTableSecond(f, g), kSecondTable[f - 1][g - 1]) << "F " << f << ", G " << g;
        }
    }
}

const FeatureInfo kColorCal{6, "COLORCAL", 6506, 0};

// One row of the flow test. Rows are filled by position, so a row that needs a late field has to
// spell out the ones before it, while a short row takes the defaults: route 2, port type 2, not
// VRY, no failing call, jobs unchecked.
struct CalibrationCase {
    const char* what;
    std::vector<int> pens;  // pen types; kNoPenList: the printer gives none
    // One answer for each view of a dialog. Moving a spin brings up a new view with the new
    // position, so it adds a line to the transcript too.
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    // Handed to Route. Rows with 2 expect the page and the value with no wait before them; rows
    // with 1 expect a wait before each and may check the job bytes.
    int reach = 2;
    // Copied to the host. The one row that changes it, to 5, shows that a lone tri-colour
    // cartridge is then accepted, while with 2 the same pens are turned away.
    int portType = 2;
    bool vry = false;
    // A plain name makes the page's job fail; with "@1" the page goes out and the next call, the
    // value's job, fails. Null arms no failure.
    const char* failingCall = nullptr;  // its first call fails
    // Left out, the jobs are not looked at; an empty list is a real expectation, that nothing was
    // written. Keep the two apart when adding rows.
    std::optional<std::vector<std::string>> jobs = std::nullopt;  // the bytes of the jobs, when checked
};

// Not the same as an empty list: an empty list leads to the message about missing cartridges, this
// one to the message about the link.
const std::vector<int>& kNoPenList = ServiceMachine::kNoPenList;
const std::vector<int> kSixColours{2, 3};  // tri-colour and photo
const std::string kAct = "press 8593";
const std::string kStart = "dialog Calibr&ate|&Cancel: 3674 7520";  // 3675 reads as 7520
std::string Patches(int f, int g) {
    return "dialog &Done|&Cancel: 3683 9032 3691 \"A" + std::to_string(f) + "\" <" + std::to_string(f) +
           " of 1..21> \"B" + std::to_string(g) + "\" <" + std::to_string(g) + " of 1..21>";
}
const std::string kPage = "printed colour calibration page";
// The wait stands before the write in the transcript, so it is there even when the write that
// follows fails.
const std::string kJob = "wait 500";
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P [0]";
const std::string kNoCartridges = "message \"No print cartridges have been detected.\" / Calibrate Color. [48]";
const std::string kSixNeeded =
    "message \"This feature requires 6 colors to perform the calibration\" / Calibrate Color. [48]";
// Both kinds of job end with these bytes, so they are kept in one place.
const std::string kUel = "1B 25 2D 31 32 33 34 35 58";

// The upper byte of the value is the cell from kSecondTable and the lower byte the one from
// kFirstTable. F 21, G 21 gives 167 and 71, so 167 * 256 + 71 = 42823. With both spins at 11 each
// table gives 100, and 100 * 256 + 100 is 0x6464, the 00 00 64 64 near the end of the value's job.
const CalibrationCase kCases[] = {
    {"the spins left at their start give 100 and 100", kSixColours, {kAct, kAct},
     {kStart, kPage, Patches(11, 11), "set colour calibration to 100, 100"}},
    {"F 6, G 2 is a cell of the even columns: 85 * 256 + 122", kSixColours,
     {kAct, "spin 3740 6", "spin 3741 2", kAct},
     {kStart, kPage, Patches(11, 11), Patches(6, 11), Patches(6, 2), "set colour calibration to 85, 122"}},
    {"F 21, G 21: 167 * 256 + 71", kSixColours, {kAct, "spin 3740 21", "spin 3741 21", kAct},
     {kStart, kPage, Patches(11, 11), Patches(21, 11), Patches(21, 21), "set colour calibration to 167, 71"}},
    {"off the library's route: the page and the value as jobs, the value's four bytes highest first",
     kSixColours, {kAct, kAct}, {kStart, kJob, kPage, Patches(11, 11), kJob, "set colour calibration to 100, 100"},
     1, 2, false, nullptr,
     std::vector<std::string>{
         "1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 05 02 04 04 00 00 04 4E " + kUel,
         "1B 26 62 31 39 57 4B 56 4F 20 04 00 06 01 04 01 05 01 09 08 04 00 00 64 64 " + kUel}},
    {"a job value: F 1, G 1 is 71 * 256 + 167", kSixColours, {kAct, "spin 3740 1", "spin 3741 1", kAct},
     {kStart, kJob, kPage, Patches(11, 11), Patches(1, 11), Patches(1, 1), kJob, "set colour calibration to 71, 167"},
     1},
    {"Cancel on the first dialog asks for nothing", kSixColours, {"press 2"}, {kStart}, 1, 2, false, nullptr,
     std::vector<std::string>{}},
    {"Cancel on the patch dialog writes nothing", kSixColours, {kAct, "spin 3740 4", "press 2"},
     {kStart, kJob, kPage, Patches(11, 11), Patches(4, 11)}, 1, 2, false, nullptr,
     std::vector<std::string>{"1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 05 02 04 04 00 00 04 4E " + kUel}},
    {"escape on the patch dialog writes nothing", kSixColours, {kAct, "escape"}, {kStart, kPage, Patches(11, 11)}},
    {"one tri-colour cartridge is not six colours", {2}, {kAct}, {kStart, kSixNeeded}},
    {"over WIDCOMM Bluetooth every pen set is taken", {2}, {kAct, kAct},
     {kStart, kPage, Patches(11, 11), "set colour calibration to 100, 100"}, 2, 5},
    {"a printer without pens", {}, {kAct}, {kStart, kNoCartridges}},
    {"a printer that gives no pen list has no two-way link", kNoPenList, {kAct}, {kStart, kNoLink}, 1},
    {"a colour page that could not be asked for is reported; no patch dialog", kSixColours, {kAct},
     {kStart, kJob, kNoLink}, 1, 2, false, "WritePrinter"},
    {"a value the printer was not sent is reported", kSixColours, {kAct, kAct},
     {kStart, kJob, kPage, Patches(11, 11), kJob, kNoLink}, 1, 2, false, "WritePrinter@1"},
    {"a VRY printer off the library's route has no form for the page: nothing is sent", kSixColours, {kAct},
     {kStart, kNoLink}, 1, 2, true, nullptr, std::vector<std::string>{}},
    {"a VRY printer through the library calibrates", kSixColours, {kAct, kAct},
     {kStart, kPage, Patches(11, 11), "set colour calibration to 100, 100"}, 2, 2, true},
};

// The framework finds this by argument-dependent lookup, so it has to stay in the namespace of
// CalibrationCase. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const CalibrationCase& c, std::ostream* out) { *out << c.what; }

// Holds no state: the machine is built in the test body, so one row cannot affect the next.
class ColorCalibration : public ::testing::TestWithParam<CalibrationCase> {};

// Route, port type, pens, failure and answers are all in place before the service is built,
// because RunColorCalibration goes through its dialogs in one call and leaves no later moment to
// change them.
TEST_P(ColorCalibration, DialogsPageAndValue) {
    const CalibrationCase& c = GetParam();
    ServiceMachine m;
    m.Route(c.reach);
    m.host.portType = c.portType;
    m.GivePens(c.pens, c.vry);
    if (c.failingCall != nullptr) m.FailOnce(c.failingCall);
    m.showChoices = true;
    m.Answer(c.answers);

    CVes2 service(7102, &m.host, kColorCal, nullptr);
    service.RunColorCalibration();

    // The transcript holds dialogs, waits, prints and messages in one list, so an extra, missing
    // or misplaced step fails the row, even where the final value is right.
    EXPECT_EQ(m.Transcript(), c.transcript);
    // Asks whether a list was given, not whether it has entries, so the cancelled rows do check
    // that no job was written.
    if (c.jobs) {
        EXPECT_EQ(DeviceMachine::Written("WritePrinter"), *c.jobs);
    }
    // A row can match its transcript and still fail here when the machine reported a problem; the
    // reports are printed with the failure.
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorCalibration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CalibrationCase>& test) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores: "F 21, G 21: 167 * 256 + 71" turns
                             // into F_21__G_21__167___256___71.
                             std::string name;
                             // The cast matters, because isalnum is undefined for a negative char.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             // The framework needs each name to be unique within the suite, so the
                             // first 80 characters of a new row's text must differ from those of
                             // the other rows.
                             return name.substr(0, 80);
                         });

}  // namespace
