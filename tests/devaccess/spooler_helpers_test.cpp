// The spooler, registry and device-setup helpers, as tables of cases on a machine with two
// printers: "Office" on the USB port USB001 and "Lab" on the network port IP_10.0.0.7.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "devaccess/spooler_helpers.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/print_queues.h"
#include "machine/registry.h"
#include "machine/system.h"
#include "platform/test_printer.h"
#include "win/error.h"
#include "win/spooler.h"
#include "win/text.h"

namespace {

using testing_printer::bytes_of;

// Runs the helpers against a simulated machine and compares their answers with fixed expectations.
// Where machine state matters, a test constructs testing_printer::TwoPrinters first, then arranges
// faults, jobs or registry values through machine::current(), calls the helper, and last reads the
// answer and the recorded calls. The accessors look the current machine up on each call and keep
// no reference, so they follow whichever machine a loop has just built. Tables hold arrangements
// and lookups as functions so that they run after that construction.
machine::PrintQueues& Queues() { return machine::current().part<machine::PrintQueues>(); }
machine::Faults& Faults() { return machine::current().part<machine::Faults>(); }
machine::CallLog& Calls() { return machine::current().part<machine::CallLog>(); }
// Refused calls are counted too: the log keeps them with ok set to false, so a count says that a
// call was tried, not that it worked.
std::size_t CallsTo(const char* call) { return Calls().calls_to(call).size(); }

// The caller owns the handle and closes it. A failed open is reported with EXPECT, because ASSERT
// cannot be used in a function that returns a value; the test then goes on with a null handle.
HANDLE OpenOffice() {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>("Office"), &printer, nullptr));
    return printer;
}

// Names match without regard to case, and 0 stands both for "Unknown" and for a name that is not
// listed, so "Serial", an empty text and null give the same answer.
TEST(PortTypeNames, NameAndCodeOfEveryType) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"Unknown", 0}, {"LPT", 1}, {"usb", 2}, {"NETWORK", 3}, {"BluetoothMS", 4},
        {"bluetoothwidcomm", 5}, {"1394", 6}, {"Serial", 0}, {"", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortTypeFromName(c.name), c.code) << (c.name ? c.name : "(null)");
    }
    // Codes 0 to 6 must survive the trip to a name and back, which ties the two functions to one
    // numbering.
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(PortTypeFromName(PortTypeName(code)), code);
    }
    // Codes on both sides of the range fall back to the name of code 0. EXPECT_STREQ compares the
    // characters, not the pointers.
    EXPECT_STREQ(PortTypeName(7), "Unknown");
    EXPECT_STREQ(PortTypeName(-1), "Unknown");
}

// False means "not known to be idle": a waiting job, a refused open and a refused query are not
// told apart by the result.
TEST(IdleTest, OnlyAnEmptyQueueOfAPrinterThatOpensIsIdle) {
    struct Case {
        const char* what;
        // Called after the case's machine exists, since it changes the queues or faults of the
        // current machine.
        std::function<void()> arrange;
        const char* printer;
        bool idle;
    };
    const Case cases[] = {
        {"empty queue", [] {}, "Office", true},
        {"a job waits", [] { Queues().add_foreign_job("Office", "Report"); }, "Office", false},
        {"another printer's job", [] { Queues().add_foreign_job("Lab", "Report"); }, "Office",
         true},
        {"unknown printer", [] {}, "Nobody", false},
        {"open refused", [] { Faults().fail({"OpenPrinterA", "Office", ERROR_ACCESS_DENIED}); },
         "Office", false},
        {"information refused",
         [] { Faults().fail({"GetPrinterA", "Office", ERROR_ACCESS_DENIED}); }, "Office", false},
        {"no name", [] {}, "", false},
    };
    for (const Case& c : cases) {
        // A new machine for each case keeps jobs and faults from leaking into the next one and
        // starts the call count at zero.
        testing_printer::TwoPrinters machine;
        c.arrange();
        EXPECT_EQ(IsPrinterIdleByName(c.printer), c.idle) << c.what;
        // One test, no waiting.
        EXPECT_LE(CallsTo("OpenPrinterA"), 1u) << c.what;
    }
    // A null handle gets the same answer as a printer that cannot be opened.
    EXPECT_FALSE(IsPrinterIdle(nullptr));
}

TEST(RawJob, AnswersWhetherEveryByteWasWritten) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // How many of the five data bytes to send; 0 must be refused before a document is started.
        DWORD length;
        bool sent;
        // Whether StartDocPrinterA is called at all, not whether it succeeds: the case "document
        // not started" has true here, because the call is made and refused.
        bool documentStarted;
    };
    // The result follows the write alone. With writes limited to 2, only part of the 5 bytes is
    // taken and the answer is false, although no call need have reported an error code.
    const Case cases[] = {
        {"all written", [] {}, 5, true, true},
        {"no bytes", [] {}, 0, false, false},
        {"write refused", [] { Faults().fail({"WritePrinter", "Office", ERROR_WRITE_FAULT}); }, 5,
         false, true},
        {"short write", [] { Faults().limit_writes("Office", 2); }, 5, false, true},
        {"page not started",
         [] { Faults().fail({"StartPagePrinter", "Office", ERROR_NOT_ENOUGH_MEMORY}); }, 5, false,
         true},
        {"document not started",
         [] { Faults().fail({"StartDocPrinterA", "Office", ERROR_PRINTQ_FULL}); }, 5, false, true},
        // The bytes went; a failing end of page or document does not undo that.
        {"page end refused",
         [] { Faults().fail({"EndPagePrinter", "Office", ERROR_INVALID_PRINTER_STATE}); }, 5, true,
         true},
        {"document end refused",
         [] { Faults().fail({"EndDocPrinter", "Office", ERROR_PRINT_CANCELLED}); }, 5, true, true},
    };
    for (const Case& c : cases) {
        testing_printer::TwoPrinters machine;
        c.arrange();
        // Opened after the arrangement; the faults in the table name later calls, so this open
        // still succeeds.
        HANDLE printer = OpenOffice();
        // The literal is split because a hexadecimal escape takes all hex digits that follow it:
        // joined, E123 would become part of the escape. Split, it is the escape byte and four
        // characters, 5 bytes in all.
        EXPECT_EQ(SendRawJob(printer, "\x1B" "E123", c.length, "Clean"), c.sent) << c.what;
        EXPECT_EQ(CallsTo("StartDocPrinterA"), c.documentStarted ? 1u : 0u) << c.what;
        // A document that started is ended, whatever became of its page.
        const bool started = CallsTo("StartDocPrinterA") > 0 &&
                             Calls().calls_to("StartDocPrinterA")[0].ok;
        // Covers both directions: a refused or untried start must not be followed by
        // EndDocPrinter, while a failed page or write must still be.
        EXPECT_EQ(CallsTo("EndDocPrinter") > 0, started) << c.what;
        // The caller's handle stays open.
        EXPECT_TRUE(ClosePrinter(printer)) << c.what;
    }
}

TEST(RawJob, DocumentNamesAndDatatype) {
    testing_printer::TwoPrinters machine;
    HANDLE printer = OpenOffice();
    // A null document name is accepted and recorded as an empty one, as the check on the first job
    // shows.
    EXPECT_TRUE(SendRawJob(printer, "abc", 3, nullptr));
    ClosePrinter(printer);
    // The printer name matches without regard to case, and this form takes no document name, so
    // the job gets "Test Page".
    EXPECT_TRUE(SendRawJobByName("office", "defg", 4));
    // These three calls fail and must leave no job behind, which is why exactly two jobs are
    // expected below.
    EXPECT_FALSE(SendRawJobByName("Nobody", "x", 1));
    EXPECT_FALSE(SendRawJobByName("", "x", 1));
    EXPECT_FALSE(SendRawJobByName("Office", nullptr, 1));
    // ASSERT stops the test here if a job is missing, before the list is indexed.
    ASSERT_EQ(machine.office->jobs.size(), 2u);
    EXPECT_EQ(machine.office->jobs[0].document_name, "");
    EXPECT_EQ(machine.office->jobs[0].datatype, "RAW");
    EXPECT_EQ(machine.office->jobs[0].data, bytes_of("abc"));
    EXPECT_EQ(machine.office->jobs[1].document_name, "Test Page");
    EXPECT_EQ(machine.office->jobs[1].data, bytes_of("defg"));
}

TEST(PrinterJob, MovesBetweenNoDocumentDocumentAndPage) {
    testing_printer::TwoPrinters machine;
    HANDLE printer = OpenOffice();
    {
        // The inner block makes the job end before the counts are read and before the printer is
        // closed: its destructor still needs the open handle.
        CPrinterJob job;
        // Outside a document the four calls are refused by the job itself. The count of
        // EndPagePrinter calls below leaves no room for this early EndPage to have reached the
        // spooler.
        EXPECT_FALSE(job.StartPage());
        EXPECT_FALSE(job.Write("x", 1));
        EXPECT_FALSE(job.EndPage());
        EXPECT_FALSE(job.EndDoc());
        ASSERT_TRUE(job.StartDoc(printer, "One", nullptr, "RAW"));
        // A second start is refused and leaves the first document as it was, so the one recorded
        // job is still named "One".
        EXPECT_FALSE(job.StartDoc(printer, "Two", nullptr, "RAW"));
        ASSERT_TRUE(job.StartPage());
        EXPECT_FALSE(job.StartPage());
        EXPECT_TRUE(job.Write("abc", 3));
        // A page end the spooler refuses leaves the page open.
        Faults().fail({"EndPagePrinter", "Office", ERROR_INVALID_PRINTER_STATE, 0, 1});
        EXPECT_FALSE(job.EndPage());
        // The write succeeding is the proof that the page stayed open after the refused end.
        EXPECT_TRUE(job.Write("d", 1));
        // The job ends its open page and document when it goes.
    }
    // Two calls: the refused one and the one made by the destructor. The document is ended once,
    // by the destructor.
    EXPECT_EQ(CallsTo("EndPagePrinter"), 2u);
    EXPECT_EQ(CallsTo("EndDocPrinter"), 1u);
    ASSERT_EQ(machine.office->jobs.size(), 1u);
    EXPECT_EQ(machine.office->jobs[0].document_name, "One");
    // Both writes land in the same job, "abc" and then "d".
    EXPECT_EQ(machine.office->jobs[0].data, bytes_of("abcd"));
    ClosePrinter(printer);
}

TEST(Lookups, PrintersPortsAndMonitors) {
    struct Case {
        const char* what;
        // Wrapped in a function so that the lookup runs on the machine built in the loop, not
        // while the table is being filled.
        std::function<std::string()> lookup;
        std::string expected;
    };
    // Names are compared without regard to case, but the answer has the stored spelling:
    // "TCPMON.DLL" gives "tcpmon.dll". GetMonitorDriver takes either a monitor's name or its
    // driver file. An empty text means that nothing was found.
    const Case cases[] = {
        {"port of a printer", [] { return GetPrinterPort("Office"); }, "USB001"},
        {"port of an unknown printer", [] { return GetPrinterPort("Nobody"); }, ""},
        {"printer of a port", [] { return GetPrinterByPort("ip_10.0.0.7"); }, "Lab"},
        {"printer of a port nobody uses", [] { return GetPrinterByPort("USB002"); }, ""},
        {"monitor of a port", [] { return GetPortMonitor("USB001"); }, "USB Monitor"},
        {"driver of a monitor", [] { return GetMonitorDriver("usb monitor"); }, "usbmon.dll"},
        {"driver by its driver", [] { return GetMonitorDriver("TCPMON.DLL"); }, "tcpmon.dll"},
        {"driver of a port's monitor", [] { return GetPortMonitorDriver("IP_10.0.0.7"); },
         "tcpmon.dll"},
        {"monitor of a driver", [] { return GetMonitorByDriver("usbmon.dll"); }, "USB Monitor"},
        {"monitor of an unknown driver", [] { return GetMonitorByDriver("lprmon.dll"); }, ""},
        {"registry key of a monitor", [] { return GetMonitorRegistryKey("tcpmon.dll"); },
         "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port"},
        {"registry key of no monitor", [] { return GetMonitorRegistryKey("lprmon.dll"); }, ""},
        {"host address of a network port", [] { return GetPortHostAddress("IP_10.0.0.7"); },
         "10.0.0.7"},
        {"host address of a local port", [] { return GetPortHostAddress("USB001"); }, ""},
        {"driver of a printer", [] { return GetPrinterDriverName("Office"); },
         "Kestrel 5400 Series"},
    };
    for (const Case& c : cases) {
        testing_printer::TwoPrinters machine;
        EXPECT_EQ(c.lookup(), c.expected) << c.what;
    }
}

// The address is fetched by opening the port's data channel with OpenPrinterA and sending a
// command with XcvDataW; a failure of either step gives an empty text.
TEST(Lookups, HostAddressNeedsAnAnsweringDataChannel) {
    struct Case {
        const char* what;
        machine::Fault fault;
    };
    const Case cases[] = {
        {"channel does not open", {"OpenPrinterA", "IP_10.0.0.7", ERROR_ACCESS_DENIED}},
        {"monitor refuses the command", {"XcvDataW", "IP_10.0.0.7", ERROR_BUSY}},
    };
    for (const Case& c : cases) {
        testing_printer::TwoPrinters machine;
        Faults().fail(c.fault);
        EXPECT_EQ(GetPortHostAddress("IP_10.0.0.7"), "") << c.what;
        // A channel that opened is closed again, whatever it answered.
        const auto opens = Calls().calls_to("OpenPrinterA");
        // The channel is opened once with no second try. ASSERT also guards the reading of
        // opens[0] in the next check.
        ASSERT_EQ(opens.size(), 1u) << c.what;
        // A refused open yields no handle, so 0 closes are expected; when only the command is
        // refused, the handle exists and 1 close is expected.
        EXPECT_EQ(CallsTo("ClosePrinter"), opens[0].ok ? 1u : 0u) << c.what;
    }
}

// On Windows 95, 98 and Me the monitors' driver files and the network ports' addresses are in
// the registry; the data channel is not asked.
class OlderWindows : public testing::Test {
protected:
    // The member machine_ is constructed before this body runs, so the version and registry values
    // go to the two-printer machine.
    OlderWindows() {
        machine::WindowsVersion older;
        older.nt = false;
        older.major = 4;
        older.minor = 10;
        older.build = 2222;
        machine::current().part<machine::System>().set_version(older);
        // These file names differ from usbmon.dll and tcpmon.dll, which the lookups give on the
        // default version, so an answer with them can only have come from these keys.
        Driver("USB Monitor", "usb9x.pdr");
        Driver("Standard TCP/IP Port", "tcp9x.pdr");
    }

    static void Driver(const std::string& monitor, const std::string& driver) {
        machine::current().part<machine::Registry>().set_value(
            kMonitors + monitor, "Driver", machine::RegistryValue::text(driver));
    }
    // Sets or replaces one value of the network port's own key, below the key of its monitor.
    static void PortValue(const std::string& name, const std::string& text) {
        machine::current().part<machine::Registry>().set_value(
            kMonitors + "Standard TCP/IP Port\\Ports\\IP_10.0.0.7", name,
            machine::RegistryValue::text(text));
    }

    // Ends in a backslash so that a monitor's name can be appended directly. It carries the root
    // HKLM, which the text returned by GetMonitorRegistryKey leaves out.
    static inline const std::string kMonitors =
        "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\";
    testing_printer::TwoPrinters machine_;
};

TEST_F(OlderWindows, MonitorDriversComeFromTheMonitorsKeys) {
    EXPECT_EQ(GetMonitorDriver("Standard TCP/IP Port"), "tcp9x.pdr");
    EXPECT_EQ(GetMonitorDriver("TCP9X.PDR"), "tcp9x.pdr");
    // The driver file known on the default version is not in these keys, so it matches no monitor.
    EXPECT_EQ(GetMonitorDriver("tcpmon.dll"), "");
    EXPECT_EQ(GetPortMonitorDriver("USB001"), "usb9x.pdr");
    EXPECT_EQ(GetMonitorByDriver("usb9x.pdr"), "USB Monitor");
    EXPECT_EQ(GetMonitorRegistryKey("tcp9x.pdr"),
              "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port");
}

TEST_F(OlderWindows, HostAddressIsTheHostNameOrElseTheAddress) {
    // The port monitor keeps an IP address with an empty host name.
    EXPECT_EQ(GetPortHostAddress("IP_10.0.0.7"), "10.0.0.7");
    // An address that differs from the one in the port's name shows that the answer is read from
    // the registry and not cut out of the name.
    PortValue("IPAddress", "10.0.0.9");
    EXPECT_EQ(GetPortHostAddress("IP_10.0.0.7"), "10.0.0.9");
    // An empty host name counts as none, so the address is still used; only the non-empty name set
    // next takes its place.
    PortValue("HostName", "");
    EXPECT_EQ(GetPortHostAddress("IP_10.0.0.7"), "10.0.0.9");
    PortValue("HostName", "lab-printer");
    EXPECT_EQ(GetPortHostAddress("IP_10.0.0.7"), "lab-printer");
    EXPECT_TRUE(Calls().calls_to("XcvDataW").empty());
}

TEST(DevicePath, ByPortType) {
    testing_printer::TwoPrinters machine;
    auto& printers = machine::current().part<machine::Printers>();
    // An interface without its two values serves USB000.
    printers.add_usb_interface({});
    // A second interface of the same port comes after the first: the first is taken.
    machine::UsbInterfaceDescription second;
    // Base name and number together form the port name: "USB" and 1 serve USB001, the port that
    // already has an interface.
    second.base_name = "USB";
    second.port_number = 1;
    second.device_path = "\\\\?\\usb#second";
    printers.add_usb_interface(second);
    // The braces hold the device interface class of USB printers, which ends the path of each
    // interface of that class.
    const std::string usb001 =
        "\\\\?\\usb#vid_0000&pid_0000#USB001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    struct Case {
        const char* port;
        int type;
        std::string path;
    };
    // Type 1 returns the port name itself. Types 2 and 4 search the USB interfaces without regard
    // to case. The other types tried give an empty path even for USB001, which has an interface,
    // so the type is decided before the search.
    const Case cases[] = {
        {"LPT1:", 1, "LPT1:"},
        {"USB001", 2, usb001},
        {"usb001", 4, usb001},
        {"USB000", 2, "\\\\?\\usb#vid_0000&pid_0000#USB000#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"},
        {"USB002", 2, ""},
        {"USB001", 0, ""},
        {"USB001", 3, ""},
        {"USB001", 5, ""},
        {"USB001", 6, ""},
        {"USB001", 7, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDevicePath(c.port, c.type), c.path) << c.port << " type " << c.type;
    }
}

TEST(DevicePath, InterfaceWhoseKeyDoesNotOpenServesNoPort) {
    testing_printer::TwoPrinters machine;
    Faults().fail({"SetupDiOpenDeviceInterfaceRegKey", "", ERROR_ACCESS_DENIED});
    EXPECT_EQ(GetDevicePath("USB001", 2), "");
    // The device list is released although its interface could not be read.
    EXPECT_EQ(CallsTo("SetupDiDestroyDeviceInfoList"), 1u);
}

TEST(PortTypeFile, SectionsNamedInPortsGiveThePortType) {
    // The machine is needed because a section can match by the driver file of the port's monitor,
    // which has to be looked up.
    testing_printer::TwoPrinters machine;
    // The process id keeps test runs at the same time from sharing the file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("pt-ports-" + std::to_string(::getpid()) + ".ini"))
            .string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the lookups read it.
    std::ofstream(file) << "[Ports]\nNoType\nUsbPorts\nNetPorts\n"
                           "[NoType]\nPortName=USB\n"
                           "[UsbPorts]\nPortName=usb\nPortType=USB\n"
                           "[NetPorts]\nPortMonitorDLLName=TCPMON.DLL\nPortType=Network\n";
    // PortName matches as the beginning of the port name, ignoring case. NoType matches USB001
    // first but gives no type, so the search must go on to UsbPorts.
    EXPECT_EQ(GetPortTypeFromIni("USB001", file.c_str()), 2);
    // NetPorts has no PortName; it matches because the port's monitor uses tcpmon.dll.
    EXPECT_EQ(GetPortTypeFromIni("IP_10.0.0.7", file.c_str()), 3);
    EXPECT_EQ(GetPortTypeFromIni("LPT1:", file.c_str()), 0);
    EXPECT_EQ(GetPortTypeFromIni(nullptr, file.c_str()), 0);
    EXPECT_EQ(GetPortTypeFromIni("USB001", nullptr), 0);
    // The checks above use EXPECT, so this line is reached and the file removed even when one of
    // them fails.
    std::filesystem::remove(file);
}

TEST(ModuleAndPaths, ModuleFilePathIsTheWholePath) {
    const std::string path = GetModuleFilePath(nullptr);
    ASSERT_FALSE(path.empty());
    // Ties the test to the name of the test program: building it under another name makes this
    // fail.
    EXPECT_EQ(path.substr(path.size() - std::string("devaccess_tests").size()), "devaccess_tests");
    // The directory part comes without its trailing separator, so one is put back to rebuild the
    // path.
    EXPECT_EQ(GetDirectoryPart(path.c_str()) + "/devaccess_tests", path);
}

TEST(Lookups, EmptyInputMakesNoCall) {
    testing_printer::TwoPrinters machine;
    // GetDevicePath gets type 2, which does search interfaces, so here it is the empty port name
    // that stops it.
    const std::function<std::string()> lookups[] = {
        [] { return GetPrinterPort(""); },       [] { return GetPrinterByPort(nullptr); },
        [] { return GetPortMonitor(""); },       [] { return GetMonitorDriver(""); },
        [] { return GetPortMonitorDriver(""); }, [] { return GetMonitorByDriver(nullptr); },
        [] { return GetPortHostAddress(""); },   [] { return GetDevicePath("", 2); },
    };
    for (const auto& lookup : lookups) {
        EXPECT_EQ(lookup(), "");
    }
    // The helpers must turn empty input away before any recorded call, not just pass on a failed
    // one.
    EXPECT_TRUE(Calls().calls().empty());
}

TEST(Lookups, PortFieldListingSeveralPortsIsComparedWhole) {
    testing_printer::TwoPrinters machine;
    auto& printers = machine::current().part<machine::Printers>();
    // USB002 is made a real port, so the empty answer below is not due to an unknown port.
    printers.add_port({"USB002", "USB Monitor", "", ""});
    machine::PrinterDescription pooled;
    pooled.name = "Pool";
    // A printer pool lists its ports in one field, separated by commas.
    pooled.port = "USB002,IP_10.0.0.7";
    pooled.driver = "Kestrel 5400 Series";
    printers.add_printer(pooled, nullptr);
    // No splitting at the comma takes place: a single member of the list finds nothing, while the
    // full text finds "Pool".
    EXPECT_EQ(GetPrinterByPort("USB002"), "");
    EXPECT_EQ(GetPrinterByPort("USB002,IP_10.0.0.7"), "Pool");
}

// The lookup has two steps, from port to monitor and from monitor to driver; each loop pass breaks
// one of them.
TEST(Lookups, FailedEnumerationGivesAnEmptyText) {
    const char* calls[] = {"EnumPortsA", "EnumMonitorsA"};
    for (const char* call : calls) {
        testing_printer::TwoPrinters machine;
        Faults().fail({call, "", ERROR_NOT_ENOUGH_MEMORY});
        EXPECT_EQ(GetPortMonitorDriver("USB001"), "") << call;
    }
}

TEST(QueuedJobs, FirstQueuedJobIsCancelledAndTheQueueResumed) {
    testing_printer::TwoPrinters machine;
    // Pausing the queue keeps the jobs waiting and lets the last queue check show that cancelling
    // resumes it.
    Queues().hold("Office", true);
    const DWORD first = Queues().add_foreign_job("Office", "Report");
    Queues().add_foreign_job("Office", "Letter");

    HANDLE printer = nullptr;
    std::vector<BYTE> job;
    ASSERT_EQ(OpenFirstQueuedJob("Office", &printer, &job), 0u);
    ASSERT_NE(printer, nullptr);
    // The buffer starts with the structure and may be larger, because the texts it points to need
    // room as well.
    ASSERT_GE(job.size(), sizeof(JOB_INFO_2A));
    EXPECT_EQ(reinterpret_cast<const JOB_INFO_2A*>(job.data())->JobId, first);
    // On success the handle belongs to the caller.
    ClosePrinter(printer);

    EXPECT_EQ(CancelFirstQueuedJob("Office"), 0u);
    const auto left = Queues().jobs("Office");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].job.document_name, "Letter");
    EXPECT_FALSE(Queues().is_paused("Office"));

    // An empty queue and an unknown printer give the same code, so a caller cannot tell them
    // apart.
    EXPECT_EQ(CancelFirstQueuedJob("Lab"), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
    EXPECT_EQ(CancelFirstQueuedJob("Nobody"), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
}

TEST(QueuedJobs, OpenIsTriedSixTimesWithShortPauses) {
    testing_printer::TwoPrinters machine;
    Faults().fail({"OpenPrinterA", "Office", ERROR_ACCESS_DENIED});
    HANDLE printer = nullptr;
    std::vector<BYTE> job;
    EXPECT_EQ(OpenFirstQueuedJob("Office", &printer, &job), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(printer, nullptr);
    EXPECT_EQ(CallsTo("OpenPrinterA"), 6u);
    // Five pauses lie between six tries; there is none after the last. The virtual clock records
    // them, so the test can check their lengths.
    EXPECT_EQ(machine::current().virtual_clock()->sleeps(), (std::vector<std::uint32_t>{5, 5, 5, 5, 5}));
}

TEST(ModuleAndPaths, DirectoryPartEndsAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* directory;
    };
    // The text is cut at the last separator of either kind, and the separator itself is dropped:
    // "a\b/c" is cut at the slash and gives "a\b". Without a separator the result is empty.
    const Case cases[] = {
        {"a\\b/c", "a\\b"}, {"C:\\Tools\\kavplugin.dll", "C:\\Tools"}, {"abc", ""},
        {"", ""},           {nullptr, ""},                            {"\\", ""},
        {"a/b\\", "a/b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDirectoryPart(c.path), c.directory) << (c.path ? c.path : "(null)");
    }
    // In a double-byte code page a trail byte that looks like '\\' is no separator.
    testing_printer::TwoPrinters machine;
    // Code page 932 is Japanese Shift-JIS, where 81 5C is one character. A search byte by byte
    // would cut inside it and leave a stray 81 at the end.
    ASSERT_TRUE(machine::current().part<machine::System>().set_code_page(932));
    EXPECT_EQ(GetDirectoryPart("C:\\Tools\\\x81\x5C.dll"), "C:\\Tools");
}

TEST(TextConversions, WideAndNarrowTextsConvertBothWays) {
    // Filled beforehand so that a conversion that leaves its target alone would be noticed.
    std::string narrow = "old";
    EXPECT_TRUE(WideToNarrow(u"printer-7.local", &narrow, CP_ACP, 0));
    EXPECT_EQ(narrow, "printer-7.local");
    // An empty text is a successful conversion that clears the target; only a null pointer is a
    // failure.
    EXPECT_TRUE(WideToNarrow(u"", &narrow, CP_ACP, 0));
    EXPECT_EQ(narrow, "");
    EXPECT_FALSE(WideToNarrow(nullptr, &narrow, CP_ACP, 0));
    EXPECT_FALSE(WideToNarrow(u"x", nullptr, CP_ACP, 0));

    std::u16string wide = u"old";
    EXPECT_TRUE(NarrowToWide("Caf\xE9", &wide, CP_ACP, 0));
    EXPECT_EQ(wide, u"Caf\u00E9");
    EXPECT_TRUE(NarrowToWide("", &wide, CP_ACP, 0));
    EXPECT_EQ(wide, u"");
    EXPECT_FALSE(NarrowToWide(nullptr, &wide, CP_ACP, 0));

    // The first 5 characters agree apart from case; the sixth is 1 against 2.
    EXPECT_EQ(CompareFirstIgnoringCase("USB001", "usb002", 5), 0);
    EXPECT_NE(CompareFirstIgnoringCase("USB001", "usb002", 6), 0);
    EXPECT_EQ(EmptyText(), "");
}

TEST(HexDigits, ValueAndCharacterOfEveryDigit) {
    const char digits[] = "0123456789ABCDEF";
    for (int value = 0; value < 16; ++value) {
        EXPECT_EQ(HexDigitValue(digits[value]), value);
        EXPECT_EQ(HexDigitChar(value), digits[value]);
    }
    EXPECT_EQ(HexDigitValue('f'), 15);
    // A character that is no hex digit counts as 0, so it cannot be told from a real '0'.
    EXPECT_EQ(HexDigitValue('G'), 0);
    EXPECT_EQ(HexDigitValue(' '), 0);
    EXPECT_EQ(HexDigitChar(11), 'B');
    // Values outside 0 to 15 give a null character instead of reading past the digits.
    EXPECT_EQ(HexDigitChar(16), '\0');
    EXPECT_EQ(HexDigitChar(-1), '\0');
}

TEST(ParseHex, ReadsTheDigitsItIsGivenAndNoFurther) {
    struct Case {
        const char* text;
        // The most characters to read; -1 reads to the end of the text.
        int length;
        DWORD expected;
    };
    // Each digit shifts the value by four bits, so "1A" is 1 * 16 + 10 = 26. Nine digits exceed
    // the 32 bits of a DWORD and the first is pushed out: 123456789 leaves 0x23456789.
    const Case cases[] = {
        {"1A", -1, 26},
        {"1G", 2, 16},  // G counts as 0
        {"123456789", -1, 0x23456789},
        {"ffff", 2, 0xFF},
        {"", -1, 0},
        {nullptr, -1, 0},
        {nullptr, 4, 0},
        {"12", 8, 0x12},  // the text ends before the length does
        {"FF", 0, 0},     // a length of 0 reads nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHex(c.text, c.length), c.expected)
            << (c.text ? c.text : "(null)") << " " << c.length;
    }
}

}  // namespace
