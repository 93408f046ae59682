// kvolink12.dll over the simulated printers: sessions by port name and host address, objects
// read and written on the same printer that PCL reaches, the device id, and its fault switches.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kvolink.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine_with_printers.h"
#include "management_library.h"
#include "object_catalog.h"
#include "tvbtapi.h"
#include "printer_bytes.h"
#include "win/winspool/spooler.h"

namespace sim {
namespace {

using namespace sim::test;
using testing::ElementsAre;
using testing::HasSubstr;

// Drives the management library through its entry table against the two printers of the fixture
// and checks results on both sides, in the returned statuses and in the printers' own logs and
// objects. SetUp finds the initialising entry, start fills the table, and open must then succeed
// before get, set or device_id, because these use the handles it leaves in session_ and channel_.
// Raw spooler jobs reach the same printers by queue name. Later tests switch on faults or remove a
// printer, and a second fixture reads device ids through the Bluetooth library.
class Kvolink12 : public MachineWithPrinters {
protected:
    void SetUp() override {
        MachineWithPrinters::SetUp();
        init_ = entry<KvoInitRtlProcsProc>(KVO_LIBRARY_NAME, KVO_INIT_RTL_PROCS_NAME);
        ASSERT_NE(init_, nullptr);
    }

    // The table starts zeroed and its size is passed in, which the library checks. EXPECT is used
    // because ASSERT cannot return from a function that yields a value.
    KvoRtlProcs start() {
        KvoRtlProcs procs{};
        EXPECT_EQ(init_(&procs, sizeof procs, 0), KVO_S_OK);
        return procs;
    }

    // A session and channel to a target; 0 for a failed open.
    KvoStatus open(const KvoRtlProcs& procs, const char* target, DWORD mode) {
        KvoOpenRequest request{};
        request.size = sizeof request;
        request.mode = mode;
        request.target = target;
        // A failed open returns at once, leaving channel_ as it was. Success overwrites the
        // handles without closing the earlier session, so later calls go to the target opened
        // last.
        if (auto status = procs.KvoOpen(&request, &session_)) return status;
        return procs.KvoOpenChannel(session_, 0, 0, 0, 0, &channel_);
    }

    // size is the room offered to the library, which a test can make smaller than the value to
    // provoke truncation.
    KvoStatus get(const KvoRtlProcs& procs, const Oid& oid, Bytes& value, BYTE& type, DWORD size = 64) {
        value.assign(size, 0);
        DWORD length = 0;
        const auto status = procs.KvoGetObject(session_, channel_, oid.data(), static_cast<DWORD>(oid.size()),
                                               value.data(), size, &type, &length);
        // The reported length is the full length of the value, so for a cut value this grows the
        // vector again and fills the tail with zeros. With length starting at 0, a call that does
        // not set it gives an empty value.
        value.resize(length);
        return status;
    }

    // The call also wants a buffer for a reply; it gets one as large as the value, and its
    // contents are ignored.
    KvoStatus set(const KvoRtlProcs& procs, const Oid& oid, const Bytes& value, BYTE type) {
        Bytes scratch(value.size());
        DWORD length = 0;
        return procs.KvoSetObject(session_, channel_, oid.data(), static_cast<DWORD>(oid.size()),
                                  value.data(), type, static_cast<DWORD>(value.size()), scratch.data(),
                                  static_cast<DWORD>(scratch.size()), &length);
    }

    // Reads the id of the open session and needs no channel. The id is built from the reported
    // length, so it has to fit the 1024 byte buffer.
    std::string device_id(const KvoRtlProcs& procs) {
        char buffer[1024] = {};
        DWORD length = 0;
        EXPECT_EQ(procs.KvoGetDeviceId(session_, buffer, sizeof buffer, &length, 1), KVO_S_OK);
        return std::string(buffer, length);
    }

    // Sends bytes to a printer as a raw spooler job.
    void print_raw(const char* queue, const Bytes& data) {
        HANDLE printer = nullptr;
        // ASSERT in a helper leaves only the helper, so the calling test carries on and fails at
        // its next check.
        ASSERT_TRUE(OpenPrinterA(queue, &printer, nullptr));
        DOC_INFO_1A doc{const_cast<char*>("Command"), nullptr, const_cast<char*>("RAW")};
        ASSERT_NE(StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
        DWORD written = 0;
        ASSERT_TRUE(WritePrinter(printer, const_cast<std::uint8_t*>(data.data()),
                                 static_cast<DWORD>(data.size()), &written));
        ASSERT_TRUE(EndDocPrinter(printer));
        ClosePrinter(printer);
    }

    // Handles are 0 until open succeeds.
    KvoInitRtlProcsProc init_ = nullptr;
    KvoHandle session_ = 0;
    KvoHandle channel_ = 0;
};

TEST_F(Kvolink12, PclAndTheLibraryChangeTheSameObjectOfTheSamePrinter) {
    const auto procs = start();
    ASSERT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_S_OK);
    // Service 1100 makes the printer print an alignment page, the first entry in the log below.
    ASSERT_EQ(set(procs, oids::service_request, int_bytes(1100), KvoTypeEnum), KVO_S_OK);
    print_raw("Kestrel 5400 Series", configuration_page_request);
    Bytes value;
    BYTE type = 0;
    ASSERT_EQ(get(procs, oids::service_request, value, type), KVO_S_OK);
    EXPECT_EQ(type, KvoTypeEnum);
    // The value is what the PCL job wrote, 1000, and no longer the 1100 set through the library,
    // so both routes reach one object.
    EXPECT_EQ(value, int_bytes(1000));
    // Writing the value the object already holds still triggers the action, hence the second
    // configuration page in the log.
    ASSERT_EQ(set(procs, oids::service_request, int_bytes(1000), KvoTypeEnum), KVO_S_OK);
    EXPECT_THAT(usb_printer->log(),
                ElementsAre("printed alignment page", "took job \"Command\" (RAW, 32 bytes)",
                            "printed configuration page", "printed configuration page"));
    // The other printer must see none of this, which shows that both routes chose their target
    // correctly.
    EXPECT_TRUE(net_printer->log().empty());
}

TEST_F(Kvolink12, OpensByPortNameOrHostAddressAndRefusesUnknownTargets) {
    const auto procs = start();
    EXPECT_EQ(open(procs, "IP_10.0.0.7", KVO_TARGET_PORT_NAME), KVO_S_OK);
    EXPECT_EQ(open(procs, "10.0.0.7", KVO_TARGET_HOST_ADDRESS), KVO_S_OK);
    // Goes to the session opened by host address, the latest of the two.
    ASSERT_EQ(set(procs, oids::default_tray, int_bytes(2), KvoTypeEnum), KVO_S_OK);
    EXPECT_EQ(net_printer->int_object(oids::default_tray), 2);
    // A name is looked up only in the way the mode says: an address is no port name, and a port
    // name is no address.
    EXPECT_EQ(open(procs, "10.0.0.7", KVO_TARGET_PORT_NAME), KVO_E_NOTARGET);
    EXPECT_EQ(open(procs, "USB001", KVO_TARGET_HOST_ADDRESS), KVO_E_NOTARGET);
    EXPECT_EQ(open(procs, "", KVO_TARGET_PORT_NAME), KVO_E_NOTARGET);
    // An unknown mode is a bad argument, unlike a known mode with a target that cannot be found.
    EXPECT_EQ(open(procs, "USB001", 7), KVO_E_INVALIDARG);
    EXPECT_EQ(procs.KvoOpen(nullptr, &session_), KVO_E_INVALIDARG);
}

TEST_F(Kvolink12, ReportsMissingObjectsAndTheFullLengthOfAValueTooLongForTheBuffer) {
    const auto procs = start();
    ASSERT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_S_OK);
    Bytes value;
    BYTE type = 0;
    EXPECT_EQ(get(procs, {1, 2, 3}, value, type), KVO_E_NOOBJECT);
    EXPECT_EQ(set(procs, {1, 2, 3}, int_bytes(1), KvoTypeEnum), KVO_E_NOOBJECT);
    // The model name with its prefix 00 04 is longer than five bytes.
    ASSERT_EQ(get(procs, oids::model_name, value, type, 5), KVO_S_OK);
    EXPECT_EQ(type, KvoTypeString);
    EXPECT_EQ(value.size(), 2 + std::strlen("Torvane Inkjet 5100"));
    EXPECT_EQ(Bytes(value.begin(), value.begin() + 5), join({bytes({0, 4}), text("Tor")}));
    EXPECT_EQ(std::count(value.begin() + 5, value.end(), 0), static_cast<long>(value.size() - 5));
    // Handles that are not open.
    DWORD length = 0;
    // No session was handed out under this number, so the handle is refused even though the
    // channel is valid.
    EXPECT_EQ(procs.KvoGetObject(session_ + 100, channel_, oids::model_name.data(), 4, value.data(), 4,
                                 &type, &length),
              KVO_E_HANDLE);
    EXPECT_EQ(procs.KvoGetObject(session_, channel_, nullptr, 4, value.data(), 4, &type, &length),
              KVO_E_INVALIDARG);
}

TEST_F(Kvolink12, DeviceIdCarriesTheAnswerToACounterRequestSentInPcl) {
    const auto procs = start();
    ASSERT_EQ(open(procs, "10.0.0.7", KVO_TARGET_HOST_ADDRESS), KVO_S_OK);
    print_raw("Kestrel 7700 Series", pcl_counter_request(249));
    EXPECT_THAT(device_id(procs), HasSubstr(";CTR:249 03876501;"));
    char small[8] = {};
    DWORD length = 0;
    ASSERT_EQ(procs.KvoGetDeviceId(session_, small, sizeof small, &length, 1), KVO_S_OK);
    // The eight characters fill the buffer completely with no NUL, so the string is built from the
    // size, not by searching for an end.
    EXPECT_EQ(std::string(small, sizeof small), "MFG:Torv");
    EXPECT_GT(length, sizeof small);
}

TEST_F(Kvolink12, LosesTheConnectionOnTheNthCall) {
    const auto procs = start();
    ASSERT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_S_OK);  // calls 1 and 2
    // Set after the open so that opening is not affected. From here one call goes through and the
    // next one fails.
    machine::current().part<machine::Faults>().fail({"kvolink12.dll", "", KVO_E_CONNECTION, 1, 1});
    Bytes value;
    BYTE type = 0;
    EXPECT_EQ(get(procs, oids::model_name, value, type), KVO_S_OK);
    EXPECT_EQ(get(procs, oids::model_name, value, type), KVO_E_CONNECTION);
    EXPECT_EQ(get(procs, oids::model_name, value, type), KVO_E_HANDLE);  // the session is gone
    // The lost connection closed the session inside the library, so the old handles stay useless
    // until a new open.
    EXPECT_EQ(machine::current().part<ManagementLibrary>().open_sessions(), 0u);
    EXPECT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_S_OK);
    EXPECT_EQ(get(procs, oids::model_name, value, type), KVO_S_OK);
    const auto gets = machine::current().part<machine::CallLog>().calls_to("KvoGetObject");
    // Failed calls are logged too: one success, the lost connection, the dead handle and the
    // success after reopening.
    ASSERT_EQ(gets.size(), 4u);
    EXPECT_EQ(gets[1].error, KVO_E_CONNECTION);
    EXPECT_EQ(gets[0].target, "USB001");
    EXPECT_EQ(gets[0].detail, "01 01 03 02");
}

TEST_F(Kvolink12, APrinterSwitchedOffLosesItsConnection) {
    const auto procs = start();
    ASSERT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_S_OK);
    // Takes the queue name, not the port through which the session was opened.
    machine::current().part<machine::Printers>().set_absent("Kestrel 5400 Series", true);
    Bytes value;
    BYTE type = 0;
    // An existing session reports a lost connection, whereas a new open does not find the target
    // at all.
    EXPECT_EQ(get(procs, oids::model_name, value, type), KVO_E_CONNECTION);
    EXPECT_EQ(open(procs, "USB001", KVO_TARGET_PORT_NAME), KVO_E_NOTARGET);
}

TEST_F(Kvolink12, StartFailsOrLeavesEntriesOutAsTheSwitchesSay) {
    // Must come before start, because the table is filled when the library is initialised. Only
    // the named slot is null; its neighbours stay filled.
    machine::current().part<ManagementLibrary>().leave_out("KvoGetObject");
    auto procs = start();
    EXPECT_EQ(procs.KvoGetObject, nullptr);
    EXPECT_NE(procs.KvoSetObject, nullptr);
    EXPECT_NE(procs.Reserved2, nullptr);
    machine::current().part<machine::Faults>().fail({"KVOInitRtlProcs", "", KVO_E_INIT, 0, 0});
    EXPECT_EQ(init_(&procs, sizeof procs, 0), KVO_E_INIT);
    // Without clearing, the forced KVO_E_INIT could hide the argument checks that follow.
    machine::current().part<machine::Faults>().clear();
    // A table even one byte too small is refused.
    EXPECT_EQ(init_(&procs, sizeof procs - 1, 0), KVO_E_INVALIDARG);
    EXPECT_EQ(init_(nullptr, sizeof procs, 0), KVO_E_INVALIDARG);
}

// Looks up the single entry of the Bluetooth library, which takes a port name and a buffer
// directly, with no session to open first.
class Tvbtapi : public MachineWithPrinters {
protected:
    void SetUp() override {
        MachineWithPrinters::SetUp();
        get_ = entry<BtWdcomGetDeviceIdProc>(BT_WDCOM_LIBRARY_NAME, BT_WDCOM_GET_DEVICE_ID_NAME);
        ASSERT_NE(get_, nullptr);
    }
    BtWdcomGetDeviceIdProc get_ = nullptr;
};

TEST_F(Tvbtapi, ReadsTheDeviceIdOfThePrinterOnThePort) {
    char buffer[BT_WDCOM_DEVICE_ID_MAX + 1] = {};
    ASSERT_TRUE(get_("USB001", buffer));
    // Compares only as much of the printer's id as was returned, since the buffer may hold less
    // than the whole id.
    EXPECT_EQ(std::string(buffer), usb_printer->device_id().substr(0, std::strlen(buffer)));
    EXPECT_THAT(std::string(buffer), HasSubstr("MDL:Torvane Inkjet 5100;"));
    // A port that does not exist and a printer that is switched off both give a plain false.
    EXPECT_FALSE(get_("COM7", buffer));
    machine::current().part<machine::Printers>().set_absent("Kestrel 5400 Series", true);
    EXPECT_FALSE(get_("USB001", buffer));
}

TEST_F(Tvbtapi, ABrokenDeviceIdFillsTheBufferWithoutItsNul) {
    machine::current().part<machine::Faults>().break_device_id(
        "USB001", {machine::DeviceIdAnswer::Kind::NoNul, ""});
    char buffer[BT_WDCOM_DEVICE_ID_MAX + 1];
    // A nonzero pattern makes it visible which bytes the call wrote and which it left alone.
    std::memset(buffer, 0x55, sizeof buffer);
    ASSERT_TRUE(get_("USB001", buffer));
    // Searches by length because there is no terminator to stop strlen. The call succeeds with the
    // full maximum of bytes, and the extra byte behind them keeps its 0x55, so nothing was written
    // past the limit.
    EXPECT_EQ(std::memchr(buffer, 0, BT_WDCOM_DEVICE_ID_MAX), nullptr);
    EXPECT_EQ(buffer[BT_WDCOM_DEVICE_ID_MAX], 0x55);
}

}  // namespace
}  // namespace sim
