// Simulated printers from their machine.ini entries: the keys reach the device id and the
// management objects, and a bad value names its line.
#include "printer_description.h"

#include <algorithm>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device_id_composer.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "object_catalog.h"

namespace sim {
namespace {

using testing::HasSubstr;

machine::IniSection section_of(const std::string& text) {
    static machine::IniFile ini;
    ini = machine::IniFile::parse(text, "machine.ini");
    return ini.sections().front();
}

TEST(PrinterDescription, KeysSetIdentityPensPowerRadioCountersAndSettings) {
    const auto printer = printer_from_section(kVryInkjet, section_of(R"([Printer Kestrel 7700 Series]
port = IP_10.0.0.7
driver = Kestrel 7700 Series
model = inkjet-vry
default = yes
serial number = CN12345
status version = 4
pen 2 = supply type=4 level=40 status=1
pen 1 = printhead type=2 status=3
battery level = 100
power = external, charging
bluetooth address = 00:1B:DC:0F:2A:33
bluetooth name = AB
bluetooth code = 0x3F
counter 303 = 12345
default tray = 2
control-panel language = 7
object 01.01.01.23 = 2 -5
object 01.01.03.07 = 4 a text
object 01.01.02.08 = none
)"));
    const auto id = printer->device_id();
    EXPECT_THAT(id, HasSubstr("MDL:Kestrel 7700 Series;CMD:DYN,VRY;"));
    EXPECT_THAT(id, HasSubstr(";SN:CN12345;"));
    EXPECT_THAT(id, HasSubstr(";S:04" + std::string(18, '0') + "002" + "8200C000" + "44050028;"));
    EXPECT_THAT(id, HasSubstr(",0D64A0;"));  // level 100, external power and charging
    EXPECT_THAT(id, HasSubstr(";BT:001BDC0F2A33,4142,0000003F;"));
    EXPECT_EQ(printer->int_object(oids::default_tray), 2);
    EXPECT_EQ(printer->int_object({1, 1, 2, 1}), 7);
    EXPECT_EQ(printer->int_object({1, 1, 1, 0x23}), -5);
    EXPECT_EQ(printer->text_object({1, 1, 3, 7}), "a text");
    EXPECT_EQ(printer->text_object({1, 1, 2, 8}), std::nullopt);  // the date code it lacks
    EXPECT_EQ(printer->int_object(oids::power_state), 5);
    EXPECT_TRUE(printer->log().empty());
}

struct BadEntry {
    const char* line;
    const char* problem;
};

class PrinterDescriptionBad : public testing::TestWithParam<BadEntry> {};

TEST_P(PrinterDescriptionBad, NamesTheLineAndTheProblem) {
    const auto section = section_of(std::string("[Printer P]\nport = USB001\n") + GetParam().line + "\n");
    try {
        printer_from_section(kPclInkjet, section);
        FAIL() << "accepted " << GetParam().line;
    } catch (const machine::DescriptionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("machine.ini:3: "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().problem));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterDescriptionBad,
    testing::Values(BadEntry{"colour = red", "not a key of a simulated printer"},
                    BadEntry{"status version = 5", "outside 0 to 4"},
                    BadEntry{"pen 1 = cartridge", "\"supply\" or \"printhead\""},
                    BadEntry{"pen 1 = supply level=lots", "is not a number"},
                    BadEntry{"pen 16 = supply", "outside 1 to 15"},
                    BadEntry{"bluetooth address = 00:11", "six hexadecimal pairs"},
                    BadEntry{"object 01.00.02 = 1 5", "outside 1 to 255"},
                    BadEntry{"object 01.02 = 7 5", "value type 7"},
                    BadEntry{"duplexer = maybe", "neither yes nor no"},
                    BadEntry{"default tray = 99999999999", "outside"}));

// Every kind's own pens are ones its status layout carries: none vanishes from its device id.
TEST(PrinterDescription, EachKindsPensFitItsStatusLayout) {
    for (const char* kind : {kPclInkjet, kVryInkjet}) {
        const PrinterState state = kind_defaults(kind);
        ASSERT_FALSE(state.pens.empty()) << kind;
        for (const Pen& pen : state.pens)
            EXPECT_EQ(pen_layout_problem(state.status_version, pen), std::nullopt) << kind;
    }
    const PrinterState vry = kind_defaults(kVryInkjet);
    EXPECT_EQ(std::count_if(vry.pens.begin(), vry.pens.end(),
                            [](const Pen& p) { return p.kind == PenKind::printhead; }),
              4);
}

// A pen its layout cannot carry is refused on its own line, or, for the kind's own pens, on the
// line of the layout that cannot carry them.
TEST(PrinterDescription, PensTheStatusLayoutCannotCarryAreRefused) {
    struct Case {
        const char* kind;
        const char* lines;  // from line 3
        const char* problem;
    };
    const Case cases[] = {
        {kVryInkjet, "pen 1 = printhead type=2",
         "pen 1: a printhead of pen type 2 has no record in status version 2"},
        {kVryInkjet, "pen 1 = supply type=3", "pen 1: a supply of pen type 3 has no record in status version 2"},
        {kVryInkjet, "pen 1 = supply type=1 level=200", "pen 1: a supply of pen type 1 at level 200 has no record"},
        {kPclInkjet, "status version = 2",
         "status version: default pen 2: a printhead of pen type 2 has no record"},
    };
    for (const Case& c : cases) {
        try {
            const std::string text = std::string("[Printer P]\nport = USB001\n") + c.lines + "\n";
            printer_from_section(c.kind, section_of(text));
            ADD_FAILURE() << "accepted " << c.lines;
        } catch (const machine::DescriptionError& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("machine.ini:3: ") + c.problem));
        }
    }
    // The same pens in a layout that carries them, and the layout with pens it carries, are taken.
    EXPECT_NO_THROW(printer_from_section(kPclInkjet, section_of("[Printer P]\npen 1 = printhead type=2\n")));
    EXPECT_NO_THROW(printer_from_section(
        kPclInkjet, section_of("[Printer P]\nstatus version = 2\npen 1 = supply type=5 level=127\n")));
}

TEST(PrinterDescription, AVerbatimDeviceIdReplacesTheComposedOne) {
    const auto printer = printer_from_section(kPclInkjet, section_of("[Printer P]\ndevice id = MFG:X;MDL\n"));
    EXPECT_EQ(printer->device_id(), "MFG:X;MDL");
}

}  // namespace
}  // namespace sim

namespace sim {
namespace {

// The bundled example machine builds its printers with this library's kinds.
TEST(PrinterDescription, TheExampleMachineGetsItsPrinters) {
    auto example =
        machine::Machine::from_folder(std::string(PT_SOURCE_TREE) + "/examples/machine");
    auto& printers = example->part<machine::Printers>();
    for (const auto& description : printers.printers()) {
        auto printer = std::dynamic_pointer_cast<SimulatedPrinter>(printers.endpoint_of_printer(description.name));
        ASSERT_NE(printer, nullptr) << description.name;
        // A driver is named after its model: the model the printer reports starts its name.
        const std::string id = printer->device_id();
        ASSERT_THAT(id, HasSubstr("MDL:"));
        const std::size_t at = id.find("MDL:") + 4;
        const std::string model = id.substr(at, id.find(';', at) - at);
        EXPECT_FALSE(model.empty()) << description.name;
        EXPECT_EQ(description.driver.rfind(model, 0), 0u) << model;
    }
}

}  // namespace
}  // namespace sim
