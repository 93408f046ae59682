// The pen-set code (every transition, and folds over pen lists the printer reports) and the
// checks the services make before they talk to the printer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/device_machine.h"
#include "plugin/fake_host.h"
#include "tools/pen_set.h"

namespace {

using devtest::DeviceMachine;
using DevicePtr = std::unique_ptr<ADevice, decltype(&DestroyDevice)>;

// The whole transition table: the code after each recognised mask, and after any other (3).
struct Row {
    // The code before the pen is added; each later field holds the code expected after it.
    int code;
    int mask8, mask7, mask11, mask392, mask64, mask3080, other;
};
// Codes 0 and 1 lead to the same results, and the columns for masks 11 and 392 agree in every row.
// Some codes are final: 2, 8 to 12, 16, 22 to 24 and -1 keep their value whatever follows. Order
// can matter: from 1, mask 8 gives 3 and a following 3080 leaves it there, while 3080 first gives
// 14 and a following 8 leaves that.
constexpr Row kTable[] = {
    {0, 3, 4, 5, 5, 18, 14, 1},    {1, 3, 4, 5, 5, 18, 14, 1},    {2, 2, 2, 2, 2, 2, 2, 2},
    {3, 3, 6, 13, 13, 20, 3, 3},   {4, 6, 4, 7, 7, 19, 15, 4},    {5, 13, 7, 5, 5, 5, 17, 5},
    {6, 6, 6, 8, 8, 22, 6, 6},     {7, 8, 7, 7, 7, 7, 16, 7},     {8, 8, 8, 8, 8, 8, 8, 8},
    {9, 9, 9, 9, 9, 9, 9, 9},      {10, 10, 10, 10, 10, 10, 10, 10}, {11, 11, 11, 11, 11, 11, 11, 11},
    {12, 12, 12, 12, 12, 12, 12, 12}, {13, 13, 8, 13, 13, 13, 13, 13}, {14, 14, 15, 17, 17, 21, 14, 14},
    {15, 15, 15, 16, 16, 23, 15, 15}, {16, 16, 16, 16, 16, 16, 16, 16}, {17, 17, 16, 17, 17, 17, 17, 17},
    {18, 20, 19, 18, 18, 18, 21, 18}, {19, 22, 19, 19, 19, 19, 23, 19}, {20, 20, 22, 20, 20, 20, 20, 20},
    {21, 21, 23, 21, 21, 21, 21, 21}, {22, 22, 22, 22, 22, 22, 22, 22}, {23, 23, 23, 23, 23, 23, 23, 23},
    {24, 24, 24, 24, 24, 24, 24, 24}, {-1, -1, -1, -1, -1, -1, -1, -1},
};

TEST(PenSetCode, EveryTransition) {
    for (const Row& row : kTable) {
        // Must keep the order of the expected array below, as both are read with one index; a new
        // mask also needs the loop bound of 7 raised. Mask 3 stands for the unrecognised ones.
        const int masks[] = {8, 7, 11, 392, 64, 3080, 3};
        const int expected[] = {row.mask8, row.mask7, row.mask11, row.mask392, row.mask64, row.mask3080, row.other};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(NextPenSetCode(row.code, masks[i]), expected[i]) << "code " << row.code << ", mask " << masks[i];
    }
}

TEST(PenSetCode, MasksAreComparedWhole) {
    // Code 4 is a telling start because 8, 11, 392, 64 and 3080 would all move it. 15 and 393
    // contain the bits of 8, so a bitwise test would give 6 instead of leaving 4.
    for (int mask : {0, 1, 15, 392 | 1, 0x40000, -1}) EXPECT_EQ(NextPenSetCode(4, mask), 4) << mask;
}

sim::Pen Supply(int type, int status = 0) {
    sim::Pen pen;
    pen.pen_type = type;
    pen.status = status;
    return pen;
}
// The state goes into the same status field a supply uses; the kind decides which rule it is
// judged by.
sim::Pen Printhead(int type, int state) {
    sim::Pen pen;
    pen.kind = sim::PenKind::printhead;
    pen.pen_type = type;
    pen.status = state;
    return pen;
}

// A printer with `pens` on USB, reached through its device id.
class PrinterWithPens {
public:
    // The simulated printer must be on the machine before CreateDevice is called, because the
    // device is opened by the name "P".
    explicit PrinterWithPens(const std::vector<sim::Pen>& pens) {
        sim::PrinterState state = sim::default_printer_state();
        state.pens = pens;
        printer = machine.AddSimulatedPrinter("P", "USB001", state);
        device.reset(CreateDevice(DEVICE_KIND_DEVICEID, "P", PORT_TYPE_USB, DeviceOptions{}, INVALID_HANDLE_VALUE));
    }
    DeviceMachine machine;
    std::shared_ptr<sim::SimulatedPrinter> printer;
    // Declared after the machine so that it is destroyed first, while the machine it talks to
    // still exists. The deleter is a function pointer, so it has to be given here even though the
    // device comes later.
    DevicePtr device{nullptr, DestroyDevice};
};

struct FoldCase {
    std::vector<int> penTypes;  // 1 black (8), 2 tri-colour (7), 3 photo (392), 10 (3080), 11 (64), 4 cyan (1)
    int code;
};

TEST(PenSetCode, FoldsThePrintersPensInOrder) {
    // The fold starts at code 1, which is why an empty list gives 1. Pens 10 and 2 have masks 3080
    // and 7: 1 becomes 14, then 15. Pens 11, 1, 2 go through 18 and 20 to 22.
    const FoldCase cases[] = {
        {{}, 1},        {{2, 3}, 7},       {{3, 2}, 7},       {{1}, 3},          {{1, 2}, 6},
        {{1, 2, 3}, 8}, {{10, 2}, 15},     {{11, 1, 2}, 22},  {{2, 11}, 19},     {{4}, 1},
        {{1, 4}, 3},    {{4, 1}, 3},
    };
    for (const FoldCase& c : cases) {
        std::vector<sim::Pen> pens;
        for (int type : c.penTypes) pens.push_back(Supply(type));
        PrinterWithPens p(pens);
        // -5 is neither a code in the table nor a possible count, so a value left unwritten shows
        // up.
        int code = -5, count = -5;
        ASSERT_TRUE(ReadPenSetCode(p.device.get(), code, count));
        EXPECT_EQ(code, c.code) << ::testing::PrintToString(c.penTypes);
        // Pens whose mask changes nothing are still counted: {1, 4} keeps code 3 but has a count
        // of 2.
        EXPECT_EQ(count, static_cast<int>(c.penTypes.size()));
    }
}

TEST(PenSetCode, NoPenListGivesZeroAndNoDeviceLeavesTheOutputs) {
    PrinterWithPens p({Supply(1)});
    p.printer->set_device_id_text("MFG:Torvane;MDL:Inkjet;CMD:PCL;");  // no status value at all
    int code = -5, count = -5;
    ASSERT_TRUE(ReadPenSetCode(p.device.get(), code, count));
    // Differs from the 1 of an empty list, so a caller can tell a printer that reports no list
    // from one that reports no pens. Both count as a successful read.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, 0);
    code = count = -5;
    EXPECT_FALSE(ReadPenSetCode(nullptr, code, count));
    EXPECT_EQ(code, -5);
    EXPECT_EQ(count, -5);
}

TEST(TwoWayCheck, TheFirmwareVersionMustAnswer) {
    PrinterWithPens p({Supply(1)});
    EXPECT_TRUE(TwoWayLinkAnswers(p.device.get()));
    EXPECT_FALSE(TwoWayLinkAnswers(nullptr));
    // Set only after the check has succeeded once, which shows that the answer follows the actual
    // exchange and not merely an open device.
    DeviceMachine::Faults().fail({"DeviceIoControl", "", 31, 0, 0});
    EXPECT_FALSE(TwoWayLinkAnswers(p.device.get()));
}

struct FitCase {
    const char* what;
    int numOfPrintheads;
    std::vector<sim::Pen> pens;
    bool fit;
};

TEST(PrintheadsAndPens, FitRules) {
    // Printhead states 0 and 1 pass and 2 fails. The row with count 0 and a printhead in state 3
    // also shows that printheads are not held to the pen rule, under which status 3 fails.
    const FitCase cases[] = {
        {"good and monitor printheads pass", 2, {Printhead(1, 0), Printhead(2, 1), Supply(1)}, true},
        {"a printhead to replace fails", 2, {Printhead(1, 0), Printhead(2, 2), Supply(1)}, false},
        {"only the first NumOfPrintheads count", 1, {Printhead(1, 0), Printhead(2, 3)}, true},
        {"no printhead test when NumOfPrintheads is 0", 0, {Printhead(1, 3)}, true},
        {"nor when it is negative", -2, {Printhead(1, 3)}, true},
        {"a printhead the printer does not report fails", 3, {Printhead(1, 0), Printhead(2, 0)}, false},
        {"pen status 3 fails", 0, {Supply(1, 3)}, false},
        {"pen status 4 fails", 0, {Supply(1, 4)}, false},
        {"pen status 7 fails", 0, {Supply(1, 7)}, false},
        {"pen status 8 fails", 0, {Supply(1, 8)}, false},
        {"pen statuses 0, 1, 2, 5 and 10 pass", 0, {Supply(1, 0), Supply(4, 1), Supply(5, 2), Supply(6, 5), Supply(2, 10)}, true},
        {"no pens pass", 0, {}, true},
    };
    for (const FitCase& c : cases) {
        // A new printer and host for each case keep pens and settings from carrying over.
        PrinterWithPens p(c.pens);
        FakeHost host;
        host.set("PRINTHEADHEALTH", "NumOfPrintheads", std::to_string(c.numOfPrintheads));
        EXPECT_EQ(PrintheadsAndPensFit(&host, p.device.get()), c.fit) << c.what;
    }
}

TEST(PrintheadsAndPens, APrinterWithoutPenListPassesThePenPart) {
    // Status 3 would fail the fit if it were reported; replacing the device id text below hides
    // it, so the pen part has nothing to reject.
    PrinterWithPens p({Supply(1, 3)});
    p.printer->set_device_id_text("MFG:Torvane;MDL:Inkjet;CMD:PCL;");
    FakeHost host;
    // No NumOfPrintheads is set on this host yet, and a missing count asks for no printhead, like
    // 0.
    EXPECT_TRUE(PrintheadsAndPensFit(&host, p.device.get()));
    host.set("PRINTHEADHEALTH", "NumOfPrintheads", "1");
    EXPECT_FALSE(PrintheadsAndPensFit(&host, p.device.get()));  // its printhead is not reported
}

}  // namespace
