// Which printers speak VRY, and what a request comes to on one: the VRY operation that stands for
// it, or nothing at all when it has no VRY form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/kvo_object_ids.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "plugin/host_device.h"
#include "service_fixture.h"
#include "tools/service_route.h"

namespace {

using tools_test::ServiceMachine;
using namespace KvoObjectIds;

// VRY in the command set is not enough: a printer that lists PCL as well counts as a PCL printer,
// so "DYN,VRY" gives true and "DYN,PCL,VRY" false.
TEST(PrinterSpeaksVry, ByTheCommandSetOfTheDeviceIdReadThroughThePort) {
    struct Case {
        const char* commandSet;
        bool vry;
    };
    for (const Case c : {Case{"DYN,VRY", true}, Case{"VRY", true}, Case{"DYN,PCL,VRY", false},
                         Case{"DYN,PCL,PJL", false}, Case{"DYN", false}}) {
        // A new machine for each command set, so that no device id read for one case can answer
        // for the next.
        ServiceMachine m;
        m.printer->update([&](sim::PrinterState& s) { s.identity.command_set = c.commandSet; });
        EXPECT_EQ(PrinterSpeaksVry(&m.host), c.vry) << c.commandSet;
    }
}

TEST(PrinterSpeaksVry, NotWhenTheDeviceIdCannotBeReadOrThereIsNoHost) {
    ServiceMachine m(false, sim::kVryInkjet);
    // Shows first that this printer is recognised, so the false that follows can only come from
    // the emptied device id.
    EXPECT_TRUE(PrinterSpeaksVry(&m.host));
    m.devices.Faults().break_device_id("", {machine::DeviceIdAnswer::Kind::Empty, ""});
    EXPECT_FALSE(PrinterSpeaksVry(&m.host));
    EXPECT_FALSE(PrinterSpeaksVry(nullptr));
}

// An answer of noVryForm goes with an empty list: the caller is told that nothing was sent, which
// is a different result from a failed write.
struct RequestCase {
    const char* what;
    KvoOid oid;
    int value;
    VryAnswer answer;
    std::vector<std::string> printed;  // what the printer did
};

// The clean levels 100, 200 and 300 become levels 1, 2 and 3, but 150 has no form, so the value is
// matched and not divided. A missing object is answered like an unknown request, not as a failure.
const RequestCase kRequests[] = {
    {"configuration page", OID_SERVICE_REQUEST, 1000, VryAnswer::sent, {"printed configuration page"}},
    {"alignment page", OID_SERVICE_REQUEST, 1100, VryAnswer::sent, {"printed alignment page"}},
    {"validation page", OID_SERVICE_REQUEST, 1150, VryAnswer::sent, {"printed validation page"}},
    {"first clean stage", OID_CLEAN_LEVEL, 300, VryAnswer::sent, {"cleaned level 3"}},
    {"intermediate clean stage", OID_CLEAN_LEVEL, 100, VryAnswer::sent, {"cleaned level 1"}},
    {"advanced clean stage", OID_CLEAN_LEVEL, 200, VryAnswer::sent, {"cleaned level 2"}},
    {"diagnostic page", OID_SERVICE_REQUEST, 1409, VryAnswer::noVryForm, {}},
    {"linefeed calibration", OID_SERVICE_REQUEST, 1407, VryAnswer::noVryForm, {}},
    {"network page", OID_SERVICE_REQUEST, 1200, VryAnswer::noVryForm, {}},
    {"colour page", OID_SERVICE_REQUEST, 1102, VryAnswer::noVryForm, {}},
    {"wireless page", OID_SERVICE_REQUEST, 1202, VryAnswer::noVryForm, {}},
    {"a clean level the stages never ask", OID_CLEAN_LEVEL, 150, VryAnswer::noVryForm, {}},
    {"colour value", OID_COLOR_CALIBRATION, 0x0102, VryAnswer::noVryForm, {}},
    {"a setting", OID_SETTING_A, 5, VryAnswer::noVryForm, {}},
    {"no object", nullptr, 1000, VryAnswer::noVryForm, {}},
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.what; }

// Keeps the log lines that PrinterEvent recognises, in their order, and drops the others. An empty
// result therefore does not prove that the printer's log is empty.
std::vector<std::string> Printed(const sim::SimulatedPrinter& printer) {
    std::vector<std::string> out;
    for (const std::string& line : printer.log())
        if (auto event = tools_test::PrinterEvent(line)) out.push_back(*event);
    return out;
}

class VryRequests : public ::testing::TestWithParam<RequestCase> {};

// Without a device object of its own, and with one of the management route (which the request
// must not use), the operation goes to a device-id device object made for it.
TEST_P(VryRequests, TheVryOperationOrNothing) {
    const RequestCase& c = GetParam();
    for (const bool holdsManagementDevice : {false, true}) {
        ServiceMachine m(true, sim::kVryInkjet);
        // Reach 2 is the management route, set before the device is created so that the second
        // round holds a device of that kind.
        m.host.set_reach("CLEAN", 2);
        ADevice* held = holdsManagementDevice ? CreateHostDevice(&m.host, "CLEAN") : nullptr;
        EXPECT_EQ(SendVryRequest(&m.host, held, c.oid, c.value), c.answer);
        EXPECT_EQ(Printed(*m.printer), c.printed);
        if (c.printed.empty()) {
            // Looks at the unfiltered log, so that even a line Printed leaves out, whatever it
            // reports, fails a request that has no VRY form.
            EXPECT_TRUE(m.printer->log().empty()) << ::testing::PrintToString(m.printer->log());
        }
        // The printer's log alone would not tell which way an operation came; the call log shows
        // that the management library was not used to set anything.
        EXPECT_TRUE(machine::current().part<machine::CallLog>().calls_to("KvoSetObject").empty());
        // The device stays the test's own: SendVryRequest uses it at most for the call and does
        // not take it over.
        DestroyHostDevice(held);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VryRequests, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase>& test) {
                             std::string name;
                             // Test names allow only letters, digits and underscores. The cast
                             // matters because isalnum is undefined for a negative char.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(VryRequests, TheServicesDeviceIdDeviceCarriesTheOperationAndAFailedWriteFails) {
    ServiceMachine m(false, sim::kVryInkjet);
    ADevice* held = CreateHostDeviceIdDevice(&m.host);
    EXPECT_EQ(SendVryRequest(&m.host, held, OID_CLEAN_LEVEL, 300), VryAnswer::sent);
    // Set after the first request has gone through, and it stays in force: both the request on the
    // held device and the one that makes its own device fail after it.
    m.devices.Faults().fail({"WriteFile", "", 5, 0, 0});
    EXPECT_EQ(SendVryRequest(&m.host, held, OID_CLEAN_LEVEL, 100), VryAnswer::failed);
    EXPECT_EQ(SendVryRequest(&m.host, nullptr, OID_SERVICE_REQUEST, 1000), VryAnswer::failed);
    // Only the clean sent before the fault is there, so a failed answer left nothing half done on
    // the printer.
    EXPECT_EQ(Printed(*m.printer), std::vector<std::string>{"cleaned level 3"});
    DestroyHostDevice(held);
}

TEST(VryRequests, AlignmentValuesGoAsOneVryCommand) {
    ServiceMachine m(false, sim::kVryInkjet);
    const int values[] = {7, 9};
    EXPECT_EQ(SendVryAlignmentValues(&m.host, nullptr, values, 2, 4), VryAnswer::sent);
    // The whole log is compared, so a command for each value, in place of one carrying both, would
    // show as a second line.
    EXPECT_EQ(m.printer->log(), std::vector<std::string>{"alignment data 01: 7 9"});
}

TEST(OffRouteRequests, AJobForAPclPrinterTheVryFormForAVryPrinter) {
    struct Case {
        const char* kind;
        int value;
        bool sent;
        std::vector<std::string> log;
    };
    // 1409 works on the PCL printer but gives false and an empty log on the VRY one: without a VRY
    // form there is no falling back to a PCL job. The 32 bytes are a 23-byte request with a
    // four-byte value and the 9-byte UEL.
    const Case cases[] = {
        {sim::kPclInkjet, 1409, true,
         {"took job \"Test Page\" (RAW, 32 bytes)", "printed print-quality diagnostic page"}},
        {sim::kVryInkjet, 1000, true, {"printed configuration page"}},
        {sim::kVryInkjet, 1409, false, {}},
    };
    for (const Case& c : cases) {
        ServiceMachine m(false, c.kind);
        // The result is a plain bool, so a request without a VRY form and a failed write look the
        // same to this caller.
        EXPECT_EQ(SendOffRouteRequest(&m.host, nullptr, OID_SERVICE_REQUEST, c.value, 1), c.sent)
            << c.kind;
        EXPECT_EQ(m.printer->log(), c.log) << c.kind;
    }
}

}  // namespace
