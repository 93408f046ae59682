// The feature actions' machine and page.
#include "action_page.h"

#include <cstring>

#include "beside_the_program.h"

namespace action_test {
namespace {

// Builds the machine that the feature tests run on, drives a feature page inside a real sheet
// window, and turns what the page did into lines of text. SetUp fills the machine and registers
// recorders that append to the one list behind tool_calls(). A test then opens the page, presses a
// feature's button, pumps messages or waits for the workers, and reads tool_calls(), openings() or
// messages(). TearDown lets the workers end while the window still exists, and only then closes it
// and removes the recorders.
template <int Id>
void record_feature_tool(AWorkbayHost*, const FeatureInfo& feature, CWnd*) {
    tool_calls().push_back("tool " + std::to_string(Id) + " " + feature.key);
}

// Makes a separate recorder for each id from 0 to FEATURE_COUNT - 1, so a record names the slot
// the tool was registered in as well as the feature it was given. Slot 5 called for CLEAN records
// "tool 5 CLEAN". With on false, each slot is set back to null.
template <int... Ids>
void set_feature_tools(std::integer_sequence<int, Ids...>, bool on) {
    (SetFeatureTool(Ids, on ? &record_feature_tool<Ids> : nullptr), ...);
}

void record_survey(AWorkbayHost*, const FeatureInfo& feature, CWnd*) {
    tool_calls().push_back(std::string("survey ") + feature.key);
}

void record_wireless_test_page(AWorkbayHost*, const FeatureInfo& feature, CWnd*) {
    tool_calls().push_back(std::string("wireless test page ") + feature.key);
}

// Attaches the test's page to the window the sheet made, as the plug-in's page procedure does.
INT_PTR CALLBACK page_procedure(HWND window, UINT message, WPARAM, LPARAM lparam) {
    if (message != WM_INITDIALOG) return FALSE;
    // At WM_INITDIALOG lparam points to the sheet page's description, whose own lParam is the page
    // pointer that open_page stored there.
    auto* page = reinterpret_cast<ActionPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lparam)->lParam);
    // The window must be attached before OnInitDialog runs, since that method works on the page's
    // controls through it.
    if (!page->SubclassWindow(window)) return FALSE;
    return page->OnInitDialog();
}

machine::PrinterDescription queue(const char* name, const char* port) {
    machine::PrinterDescription description;
    description.name = name;
    description.port = port;
    description.driver = name;
    return description;
}

}  // namespace

std::vector<std::string>& tool_calls() {
    // One list serves the whole test program, so SetUp has to clear what an earlier test left.
    static std::vector<std::string> calls;
    return calls;
}

void record_every_tool() {
    set_feature_tools(std::make_integer_sequence<int, FEATURE_COUNT>(), true);
    SetUsageSurveyTool(&record_survey);
    SetWirelessTestPageTool(&record_wireless_test_page);
}

void remove_every_tool() {
    set_feature_tools(std::make_integer_sequence<int, FEATURE_COUNT>(), false);
    SetUsageSurveyTool(nullptr);
    SetWirelessTestPageTool(nullptr);
}

void ActionTest::SetUp() {
    // Comes first, because everything below reaches its parts through machine::current().
    machine_ = std::make_unique<pt_test::TestMachine>();
    auto& all = printers();
    // Ports name their monitor and queues name their port, so each is added after what it refers
    // to.
    all.add_monitor({"USB Monitor", "usbmon.dll"});
    all.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
    all.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
    all.add_port({kNetworkPort, "Standard TCP/IP Port", "Standard TCP/IP Port", "10.0.0.7"});
    machine::UsbInterfaceDescription usb;
    usb.port_number = 1;
    all.add_usb_interface(usb);
    usb_printer = std::make_shared<sim::SimulatedPrinter>();
    // Only the model differs from the default state, which lets a test tell the two printers
    // apart.
    sim::PrinterState network = sim::default_printer_state();
    network.identity.model = "Kestrel 7700";
    net_printer = std::make_shared<sim::SimulatedPrinter>(network);
    all.add_printer(queue(kUsbQueue, "USB001"), usb_printer);
    all.add_printer(queue(kNetworkQueue, kNetworkPort), net_printer);

    auto& registry = machine::current().part<machine::Registry>();
    // COM finds a component's library through the InprocServer32 key of its class.
    registry.set_value("HKLM\\SOFTWARE\\Classes\\CLSID\\" + win::guid_text(CLSID_TvUsageData) +
                           "\\InprocServer32",
                       "", machine::RegistryValue::text(TV_USAGE_LIBRARY_NAME));
    registry.set_value("HKLM\\Software\\Torvane\\Models", "Torvane Kestrel 7700 Series",
                       machine::RegistryValue::text(kModelFolder));
    // The same folder as kModelFolder, written as a path under drive_c, which stands for drive C:.
    machine_->write("drive_c/Program Files/Torvane/Models/Kestrel/tvstub.exe", "");
    std::filesystem::create_directories(machine_->path("tmp"));
    machine::current().part<machine::System>().set_temp_root(machine_->path("tmp"));

    resources_ = plugin_test::open_data_module("kavplugin.rsc");
    // A failure here ends SetUp and skips the test body, but TearDown still runs, so it must cope
    // with a page that was never opened.
    ASSERT_NE(resources_, nullptr);
    AfxSetResourceHandle(resources_);
    host.set("Device", "KVOLibrary", "kvolink12.dll");
    tool_calls().clear();
    record_every_tool();
}

void ActionTest::TearDown() {
    // Waits for the fixture's own page only. A test that starts workers on another ActionPage must
    // call finish_workers for that page itself.
    finish_workers();
    close_page();
    remove_every_tool();
    AfxSetResourceHandle(nullptr);
}

void ActionTest::open_page(ActionPage& on) {
    sheet_ = std::make_unique<win::PropertySheet>(nullptr, "Printer");
    PROPSHEETPAGEA description;
    // Fields not set below must be zero, as the sheet would otherwise read stray values from the
    // stack.
    std::memset(&description, 0, sizeof description);
    description.dwSize = sizeof description;
    description.hInstance = resources_;
    description.pszTemplate = MAKEINTRESOURCEA(IDD_FEATURE_PAGE);
    description.pfnDlgProc = &page_procedure;
    // Only the address travels to page_procedure, so the page must outlive its window.
    description.lParam = reinterpret_cast<LPARAM>(&on);
    sheet_->add_page(CreatePropertySheetPageA(&description));
    window_ = sheet_->open_page(0);
    ASSERT_NE(window_, nullptr);
}

void ActionTest::close_page() {
    sheet_.reset();
    window_ = nullptr;
}

void ActionTest::press_on(ActionPage& on, const std::string& key) {
    const auto& features = on.Features();
    for (INT_PTR row = 0; row < features.GetSize(); ++row) {
        if (key != features[row].key) continue;
        // Button ids follow the rows, so the feature in row 2 has the id IDC_FEATURE_BUTTON1 + 2.
        const int id = IDC_FEATURE_BUTTON1 + static_cast<int>(row);
        // SendMessageA returns after the page has handled the click, so a tool that the handler
        // calls directly is already in tool_calls().
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window_, id)));
        return;
    }
    // Not fatal: the test goes on without a click, so later checks may fail too.
    ADD_FAILURE() << "the page offers no " << key;
}

// Takes only messages of the calling thread and stops when none is left; it does not wait for
// later ones.
void ActionTest::pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

void ActionTest::finish_workers(ActionPage& of) {
    // A handle is null when that worker was never started.
    for (HANDLE worker : {of.usage_worker(), of.support_worker()})
        if (worker != nullptr) WaitForSingleObject(worker, INFINITE);
    // Must follow the waits: by then whatever the workers posted is in the queue.
    pump();
}

void ActionTest::offer(const std::string& features) {
    host.set("InformationPage", "SupportedFeatures", features);
}

void ActionTest::use_network_printer() {
    host.printer = kNetworkQueue;
    host.port = kNetworkPort;
    host.portType = 3;
}

void ActionTest::install_usage_service() {
    // Uses the product key the host has at this moment, so a test that changes productKey must do
    // so first.
    machine::current().part<machine::Registry>().set_value("HKLM\\" + host.productKey,
                                                           "USTInstall",
                                                           machine::RegistryValue::text("1"));
}

void ActionTest::install_suite() {
    machine::current().part<machine::Registry>().set_value(
        "HKLM\\SOFTWARE\\Torvane\\Pictavo", "InstallFolder", machine::RegistryValue::text("C:\\Suite\\"));
    machine_->write("drive_c/Suite/Pictavo/bin/travel.chm", "");
    machine_->write("drive_c/Suite/Pictavo/help/controlpanel.chm", "");
}

std::vector<std::string> ActionTest::openings() {
    std::vector<std::string> lines;
    for (const auto& opening : machine::current().part<machine::Shell>().openings()) {
        // Help is told by the function called and is tested before the kind, so it gets its own
        // form with the context number.
        if (opening.function == "HtmlHelpA") {
            lines.push_back("help " + opening.path + " " + std::to_string(opening.help_data));
        } else if (opening.kind == machine::ShellOpening::Kind::page) {
            // The folder is cut off, so the line does not depend on where the page was written.
            lines.push_back("page " + std::filesystem::path(opening.host_path).filename().string());
        } else {
            lines.push_back(opening.verb + " " + opening.path +
                            opening.parameters);
        }
    }
    return lines;
}

std::vector<std::string> ActionTest::messages() {
    std::vector<std::string> lines;
    for (const auto& box : user().message_boxes()) lines.push_back(box.caption + ": " + box.text);
    return lines;
}

}  // namespace action_test
