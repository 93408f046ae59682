// The simulated printer against the device library: every command the PCL and VRY writers send
// is read and acted on, and the device id it composes decodes to the state it was given.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devaccess/bit_set.h"
#include "devaccess/device_id.h"
#include "devaccess/device_lang.h"
#include "devaccess/device_lang_vry.h"
#include "devaccess/device_port.h"
#include "devaccess/device_status.h"
#include "devaccess/feature_info.h"
#include "simulated_printer.h"

namespace sim {
namespace {

using testing::ElementsAreArray;

// A port straight onto a simulated printer.
class PrinterPort : public ADevicePort {
public:
    // Keeps a reference, so the printer must outlive the port. The test declares printer, port and
    // language object in that order, and C++ destroys them in reverse.
    explicit PrinterPort(SimulatedPrinter& printer) : printer_(printer) {}
    bool Open() override { return true; }
    bool Close() override { return true; }
    // Asks the printer for its id at each call, so the text reflects the printer's state at that
    // moment. The id is cut to maxLength characters, and an empty result counts as a failed read.
    bool ReadDeviceId(std::string& text, unsigned maxLength) override {
        text = printer_.device_id().substr(0, maxLength);
        return !text.empty();
    }
    // Fails without touching the buffer or the count, so what the library learns about this
    // printer has to come from ReadDeviceId.
    bool Read(void*, DWORD*) override { return false; }
    // Hands over each write as one receive call of exactly length bytes and reports success
    // whatever the printer makes of them. A bad command therefore shows up in the printer's log,
    // not in this result.
    bool Write(const void* bytes, DWORD length) override {
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        printer_.receive(Bytes(b, b + length));
        return true;
    }

private:
    SimulatedPrinter& printer_;
};

// One writer call and the complete log it should leave. send is a plain function pointer, so the
// lambdas in the tables below must not capture; their arguments are literals or arrays at
// namespace scope.
struct Command {
    const char* what;
    bool (*send)(ADeviceLang&);
    std::vector<std::string> log;
};

// The bool selects the language: true for a VRY printer, false for the default PCL one.
class WriterCommands : public testing::TestWithParam<std::tuple<bool, Command>> {};

// Every command of a writer leaves the printer's log saying what it did, and nothing malformed.
TEST_P(WriterCommands, AreReadAndActedOn) {
    const auto& [vry, command] = GetParam();
    auto state = default_printer_state();
    // Has to happen before the printer is built from this state. The library picks its writer from
    // what the port tells it, and the assertion on IsVRYLanguage confirms that the changed command
    // set had that effect.
    if (vry) state.identity.command_set = "DYN,VRY";
    SimulatedPrinter printer(state);
    PrinterPort port(printer);
    // The object came from the library's own factory, so it goes back through DestroyDeviceLang
    // rather than delete. Being declared last, it is released while the port it was given still
    // exists.
    std::unique_ptr<ADeviceLang, void (*)(ADeviceLang*)> lang(CreateDeviceLang(&port), DestroyDeviceLang);
    ASSERT_NE(lang, nullptr);
    // Stops here on the wrong writer; otherwise the log comparison would fail for a misleading
    // reason.
    ASSERT_EQ(lang->IsVRYLanguage(), vry);
    // The returned bool is not looked at, since the log decides whether the command arrived.
    command.send(*lang);
    // Compares the whole log in order, so an extra entry, such as a report of malformed input,
    // fails the test just as a missing one does.
    EXPECT_THAT(printer.log(), ElementsAreArray(command.log)) << command.what;
}

// Sent by both languages with different outcomes: PCL logs one row per value, numbered from 1,
// while VRY logs all three values in a single data line.
const int alignment[] = {5, 6, 7};
const int table[] = {1, 2, 3, 4, 5, 6};

// Commands whose log text is the same in either language. Clean(9) shows the fallback for an
// unknown level, which is level 1. Numbers are logged in decimal: 0x1234 is 18 * 256 + 52 = 4660,
// and 0x34 is 52.
const Command both_languages[] = {
    {"configuration page", [](ADeviceLang& l) { return l.PrintConfigurationPage(); }, {"printed configuration page"}},
    {"alignment page", [](ADeviceLang& l) { return l.PrintAlignmentPage(); }, {"printed alignment page"}},
    {"service 1100", [](ADeviceLang& l) { return l.RequestService1100(); }, {"printed alignment page"}},
    {"validation page", [](ADeviceLang& l) { return l.PrintValidationPage(); }, {"printed validation page"}},
    {"service 1152", [](ADeviceLang& l) { return l.RequestService1152(); }, {"ran service 1152"}},
    {"clean 1", [](ADeviceLang& l) { return l.Clean(1); }, {"cleaned level 1"}},
    {"clean 3", [](ADeviceLang& l) { return l.Clean(3); }, {"cleaned level 3"}},
    {"clean 9", [](ADeviceLang& l) { return l.Clean(9); }, {"cleaned level 1"}},
    {"setting A", [](ADeviceLang& l) { return l.SetSettingA(0x1234); }, {"set setting A to 4660"}},
    {"setting B", [](ADeviceLang& l) { return l.SetSettingB(0x34); }, {"set setting B to 52"}},
};

// Commands expected of the PCL writer alone, or with a result specific to it. One call can produce
// several entries: the value table gives one per element, and the Bluetooth name gives one for the
// name and one for the code, 0x3F = 63. The colour calibration argument 3 * 256 + 4 is split into
// its high byte 3 and low byte 4.
const Command pcl_only[] = {
    {"service 4", [](ADeviceLang& l) { return l.RequestService4(); }, {"ran service 4"}},
    {"value D", [](ADeviceLang& l) { return l.SetValueD(); }, {"set value D to 1"}},
    {"alignment values", [](ADeviceLang& l) { return l.SendAlignmentValues(alignment, 3, 2); },
     {"alignment row 1 = 5 (pattern 2)", "alignment row 2 = 6 (pattern 2)", "alignment row 3 = 7 (pattern 2)"}},
    {"colour calibration page", [](ADeviceLang& l) { return l.PrintColorCalibrationPage(); },
     {"printed colour calibration page"}},
    {"colour calibration", [](ADeviceLang& l) { return l.SetColorCalibration(3 * 256 + 4); },
     {"set colour calibration to 3, 4"}},
    {"value table", [](ADeviceLang& l) { return l.SetValueTable(table); },
     {"set value table 1 to 1", "set value table 2 to 2", "set value table 3 to 3", "set value table 4 to 4",
      "set value table 5 to 5", "set value table 6 to 6"}},
    {"service 259", [](ADeviceLang& l) { return l.RequestService259(); }, {"ran service 259"}},
    {"Bluetooth name", [](ADeviceLang& l) { return l.SetBluetoothName("AB", 0x3F); },
     {"set Bluetooth name to \"AB\"", "set Bluetooth code to 63"}},
    {"Bluetooth command", [](ADeviceLang& l) { return l.SendBluetoothCommand(); }, {"ran Bluetooth command FF"}},
    {"Bluetooth text", [](ADeviceLang& l) { return l.SetBluetoothText("x"); }, {"set Bluetooth text to \"x\""}},
    {"setting C", [](ADeviceLang& l) { return l.SetSettingC(3); }, {"set setting C to 3"}},
    {"setting D", [](ADeviceLang& l) { return l.ClearSettingD(); }, {"set setting D to 0"}},
    {"setting E", [](ADeviceLang& l) { return l.SetSettingE(-2); }, {"set setting E to -2"}},
    {"setting F", [](ADeviceLang& l) { return l.SetSettingF(6); }, {"set setting F to 6"}},
    {"setting G", [](ADeviceLang& l) { return l.SetSettingG(7); }, {"set setting G to 7"}},
    {"setting H", [](ADeviceLang& l) { return l.SetSettingH(8); }, {"set setting H to 8"}},
    {"wireless test page", [](ADeviceLang& l) { return l.PrintWirelessTestPage(); }, {"printed wireless test page"}},
    {"service 262", [](ADeviceLang& l) { return l.RequestService262(); }, {"ran service 262"}},
    {"service 263", [](ADeviceLang& l) { return l.RequestService263(); }, {"ran service 263"}},
    {"service 1408", [](ADeviceLang& l) { return l.RequestService1408(); }, {"ran service 1408"}},
};

// The leading 7 selects the layout and the other elements are its values. They are not logged in
// array order: element 4 comes first as value 1.2, and element 5, 0x0102 = 258, comes last as the
// closing value.
const int alignment_type_7[] = {7, 1, 2, 3, 4, 0x0102, 6, 7};

// RequestService4 appears here as well as in the PCL table because VRY answers it with an
// alignment page instead of running service 4. For alignment values, the first element and the
// last argument steer the form: 7 with 0 gives named values, 5 with 1 gives a raw data line.
const Command vry_only[] = {
    {"service 4", [](ADeviceLang& l) { return l.RequestService4(); }, {"printed alignment page"}},
    {"language service", [](ADeviceLang& l) { return l.RequestLangService(); }, {"ran the language service"}},
    {"alignment type 7", [](ADeviceLang& l) { return l.SendAlignmentValues(alignment_type_7, 8, 0); },
     {"alignment value 1.2 = 4", "alignment value 2.2 = 3", "alignment value 2.0 = 1", "alignment value 2.1 = 2",
      "second alignment value 0 = 6", "second alignment value 1 = 7", "closing alignment value = 258"}},
    {"alignment data", [](ADeviceLang& l) { return l.SendAlignmentValues(alignment, 3, 1); },
     {"alignment data 70: 5 6 7"}},
};

std::vector<std::tuple<bool, Command>> cases() {
    std::vector<std::tuple<bool, Command>> list;
    for (const auto& c : both_languages) {
        // A shared command runs once per language, against the same expected log.
        list.emplace_back(false, c);
        list.emplace_back(true, c);
    }
    for (const auto& c : pcl_only) list.emplace_back(false, c);
    for (const auto& c : vry_only) list.emplace_back(true, c);
    return list;
}

// Test names may hold only letters, digits and underscores, so other characters are replaced:
// "clean 1" becomes pcl_clean_1 and vry_clean_1. The prefix keeps shared commands distinct, and
// the descriptions within one language must stay distinct too, since duplicate names are rejected.
INSTANTIATE_TEST_SUITE_P(Writers, WriterCommands, testing::ValuesIn(cases()), [](const auto& param_info) {
    std::string name = std::string(std::get<0>(param_info.param) ? "vry_" : "pcl_") + std::get<1>(param_info.param).what;
    for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The supply status the device library derives from a decoded pen record and entry 14.
int derived_status(const ADevicePenInfo& pen, const std::string& features, int index, int pens) {
    // The order of the tests matters: a pen type of 0 means a missing pen and outranks health, and
    // a nonzero health of 1 to 3 outranks the condition.
    if (pen.GetPenType() == 0) return 8;
    switch (pen.GetHealth()) {
    case 1: return 5;
    case 2: return 4;
    case 3: return 7;
    default: break;
    }
    switch (pen.GetCondition()) {
    case 0: case 1: case 2: case 4: return 0;
    case 5: return 1;
    case 6: return 2;
    case 7: return 3;
    case 8: return 9;
    // Condition 3 does not settle the status alone. Entry 14 of the features carries 16 bits per
    // pen as hex text, and those bits decide between 0, 1 and 10.
    case 3: {
        std::string words;
        FindFeatureEntry(words, features.c_str(), 14);
        CBitSet bits(words.c_str(), static_cast<unsigned>(words.size()), CBitSet::HEX);
        // An entry that is absent or too short for this many pens leaves the status at 0 rather
        // than reading past the end.
        if (bits.GetSize() < 16u * pens) return 0;
        // The words are stored last pen first. With 13 pens, pen 12 starts at bit 0 and pen 4 at
        // (13 - 4 - 1) * 16 = 128. Only 8 of the 16 bits are taken.
        const auto v = bits.GetRange(static_cast<unsigned>((pens - index - 1) * 16), 8);
        // 4, 16 and 64 give status 1; 8, 12, 32 and 48 give status 10; other values give 0.
        return v == 4 || v == 16 || v == 64 ? 1 : v == 8 || v == 12 || v == 32 || v == 48 ? 10 : 0;
    }
    default: return 8;
    }
}

class ComposedStatus : public testing::TestWithParam<int> {};

// Each status layout decodes to the printer's pens: kind, colours, level and status.
TEST_P(ComposedStatus, DecodesToThePrintersPens) {
    const int version = GetParam();
    auto state = default_printer_state();
    state.status_version = version;
    // Layout 2 says condition 8 (status 9) but neither a missing pen (8) nor condition 3 (10).
    const std::vector<int> statuses = version == 2 ? std::vector<int>{0, 1, 2, 3, 4, 5, 7, 9}
                                                   : std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 10};
    // Drops the default pens so that indexes in the decoded status match the pens added here.
    state.pens.clear();
    // Printheads come first, one for each state from 0 to 3, and are checked through GetHealth2
    // instead of the derived supply status.
    for (int head_state : {0, 1, 2, 3}) {
        Pen head;
        head.kind = PenKind::printhead;
        head.pen_type = 1;
        head.status = head_state;
        state.pens.push_back(head);
    }
    // The limit keeps the list at 15 pens or fewer. The four heads with nine statuses make 13, and
    // with layout 2's eight statuses 12, so each listed status gets its supply.
    for (std::size_t i = 0; i < statuses.size() && state.pens.size() < 15; ++i) {
        Pen supply;
        // Cycles through types 4, 5 and 6, so neighbouring supplies differ in type and a shifted
        // index is more likely to show up in the colour mask.
        supply.pen_type = 4 + static_cast<int>(i % 3);
        supply.status = statuses[i];
        // The same nonzero level for all supplies, so a decoded 0 can only come from the status.
        supply.level = 60;
        state.pens.push_back(supply);
    }
    SimulatedPrinter printer(state);
    std::unique_ptr<ADeviceId, void (*)(ADeviceId*)> id(CreateDeviceId(printer.device_id().c_str()), DestroyDeviceId);
    ASSERT_NE(id, nullptr);
    std::unique_ptr<ADeviceStatus, void (*)(ADeviceStatus*)> status(ParseDeviceStatus(id->GetStatus().c_str()),
                                                                     DestroyDeviceStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetVersion(), version);
    // Must hold before the loop, which uses the decoded count to index state.pens.
    ASSERT_EQ(status->GetPenCount(), static_cast<int>(state.pens.size()));
    const int pens = status->GetPenCount();
    for (int i = 0; i < pens; ++i) {
        const auto& pen = state.pens[static_cast<std::size_t>(i)];
        const auto* decoded = status->GetPen(static_cast<unsigned>(i));
        ASSERT_NE(decoded, nullptr);
        SCOPED_TRACE("pen " + std::to_string(i));
        if (pen.kind == PenKind::printhead) {
            EXPECT_TRUE(decoded->IsPrinthead());
            EXPECT_EQ(decoded->GetHealth2(), pen.status);
            EXPECT_EQ(decoded->GetColorMask(), pen_type_color_mask(pen.pen_type));
            continue;
        }
        EXPECT_TRUE(decoded->IsSupply());
        // The total goes along with the index because entry 14 is addressed from the last pen
        // backwards.
        EXPECT_EQ(derived_status(*decoded, id->GetFeatures(), i, pens), pen.status);
        // A missing pen has no decoded type to take a colour from, so its mask is not compared.
        if (pen.status != 8) {
            EXPECT_EQ(decoded->GetColorMask(), pen_type_color_mask(pen.pen_type));
        }
        // Statuses 4 to 8 read as empty although the printer was given 60; for example, status 5
        // decodes to 0, while 3, 9 and 10 keep 60.
        EXPECT_EQ(decoded->GetLevel(), pen.status >= 4 && pen.status <= 8 ? 0 : pen.level);
    }
    // The smart print records come back in pen order.
    std::unique_ptr<ADeviceFeatureInfo, void (*)(ADeviceFeatureInfo*)> features(
        ParseFeatureInfo(id->GetFeatures().c_str()), DestroyFeatureInfo);
    ASSERT_NE(features->GetSmartPrintConfig(), nullptr);
    EXPECT_EQ(features->GetSmartPrintConfig()->GetPenCount(), pens);
    EXPECT_TRUE(features->GetSmartPrintConfig()->GetPen(0)->GetFlag3());
}

// Each layout is a test of its own, so a failure names the version.
INSTANTIATE_TEST_SUITE_P(Versions, ComposedStatus, testing::Values(0, 1, 2, 3, 4));

}  // namespace
}  // namespace sim
