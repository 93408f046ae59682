// The feature buttons: what each of the 21 features opens, the check that the printer answers
// and its message by the reach answer, the help file and the guide, the network diagnostic, and
// the wireless host commands.
#include "action_page.h"

namespace action_test {
namespace {

// Expected when the reach answer is 2 and the printer is off. The other three answers, 0, 1 and 3,
// lead to the next text instead.
const std::string kTwoWay =
    "The computer is unable to establish two-way communication with the device.";
const std::string kNotUsbOrWireless =
    "To use this feature, make sure the device is connected using USB or Wireless (802.11). "
    "This Feature is not supported in Bluetooth.";
// The literal holds two backslashes between the folders once the escapes are read, unlike the
// guide's path below, and the comparison is exact. The number after the blank is the help context.
const std::string kTravelHelp =
    "help C:\\\\Suite\\\\Pictavo\\\\bin\\\\travel.chm 5000";
const std::string kGuide = "open C:\\Suite\\Pictavo\\help\\controlpanel.chm";
// The shell's arguments joined by blanks. The address follows "ipaddress" with no blank, so both
// form one argument.
const std::string kDiagnostic = std::string("open ") + kModelFolder +
                                "\\tvstub - addadevice -usbsetup - wbx - ipaddress10.0.0.7";

// One feature with what its button must open in each of the two printer states. An empty list
// means that nothing may open.
struct Row {
    const char* key;
    // What opens when the printer answers; what opens when it does not (before the check).
    std::vector<std::string> answered;
    std::vector<std::string> unanswered;
};

// The record that one tool run leaves: tool(5, "CLEAN") gives the single entry "tool 5 CLEAN". The
// number is the feature's zero-based place in the table of the first test.
std::vector<std::string> tool(int id, const char* key) {
    return {"tool " + std::to_string(id) + " " + key};
}

class FeatureDispatch : public ActionTest {
protected:
    // Each test starts with the usage service and the suite installed, and then takes away or
    // changes the one thing it is about.
    void SetUp() override {
        ActionTest::SetUp();
        install_usage_service();
        install_suite();
    }
    // Presses the feature's button on a fresh page; what opened, the tools included, in order.
    std::vector<std::string> run(const char* key, bool printerAnswers, int reach) {
        host.set_reach("Information", reach);
        printers().set_absent(host.printer, !printerAnswers);
        // The openings and tool calls are emptied before each press, but the message boxes are
        // not. Tests that look at messages after several runs therefore compare the count before
        // and after.
        machine::current().part<machine::Shell>().clear();
        tool_calls().clear();
        offer(key);
        open_page();
        press(key);
        // The workers are finished before the page closes and before the records are read, so that
        // what they open is counted as well.
        finish_workers();
        close_page();
        // The shell's openings come first and the tool calls after them, whatever their order in
        // time, so an expected list must be written in that order.
        std::vector<std::string> opened = openings();
        opened.insert(opened.end(), tool_calls().begin(), tool_calls().end());
        return opened;
    }
};

TEST_F(FeatureDispatch, EveryFeatureOpensItsActionOnlyWhenThePrinterAnswers) {
    // The position in this table is the feature's id, which the tool numbers and the reach answer
    // below depend on. The two wireless rows open nothing even when the printer answers.
    // TRAVELINGINFO and CONTROLPANELGUIDE open in both states because they act before the check,
    // yet the check still shows its message when the printer is off.
    const std::vector<Row> rows = {
        {"USAGETALLY", {"page UsageTally.html", "survey USAGETALLY"}, {}},
        {"ASSISTLINE", {"page ASLN.html"}, {}},
        {"HARDWAREINFO", tool(2, "HARDWAREINFO"), {}},
        {"PRINTHEADHEALTH", tool(3, "PRINTHEADHEALTH"), {}},
        {"ALIGN", tool(4, "ALIGN"), {}},
        {"CLEAN", tool(5, "CLEAN"), {}},
        {"COLORCAL", tool(6, "COLORCAL"), {}},
        {"LINEFEEDCAL", tool(7, "LINEFEEDCAL"), {}},
        {"CONFIG", tool(8, "CONFIG"), {}},
        {"PQDIAG", tool(9, "PQDIAG"), {}},
        {"PAPERHANDLING", tool(10, "PAPERHANDLING"), {}},
        {"CONTROLPANELLANG", tool(11, "CONTROLPANELLANG"), {}},
        {"POWERSTATUS", tool(12, "POWERSTATUS"), {}},
        {"WIRELESSSTRENGTH", {}, {}},
        {"TRAVELINGINFO", {kTravelHelp}, {kTravelHelp}},
        {"DPOF", tool(15, "DPOF"), {}},
        {"POWERSETTINGS", tool(16, "POWERSETTINGS"), {}},
        {"NETWORKCONFIG", tool(17, "NETWORKCONFIG"), {}},
        {"CONTROLPANELGUIDE", {kGuide}, {kGuide}},
        {"NETWORKDIAGNOSTIC", {kDiagnostic}, {}},
        {"WIRELESSTESTPAGE", {}, {}},
    };
    // A feature added without a row stops the test here, before ids and rows can drift apart.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(FEATURE_COUNT));
    // The network diagnostic opens only on a network port, so all rows share one. This is also why
    // the captions below name the network queue.
    use_network_printer();
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const Row& row = rows[id];
        // Every reach answer comes round; 2 takes the management library, the others the device id.
        const int reach = static_cast<int>(id % 4);
        // Boxes pile up over the rows. An answering printer must leave this count as it is, and a
        // silent one must raise it by exactly one.
        const std::size_t shown = user().message_boxes().size();
        EXPECT_EQ(run(row.key, true, reach), row.answered) << row.key;
        EXPECT_EQ(user().message_boxes().size(), shown) << row.key;

        EXPECT_EQ(run(row.key, false, reach), row.unanswered) << row.key;
        const auto boxes = user().message_boxes();
        // This has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(boxes.size(), shown + 1) << row.key;
        // For example, CLEAN has id 5 and so reach 1, which gives the USB or wireless text;
        // COLORCAL has id 6 and so reach 2, which gives the two-way text.
        EXPECT_EQ(boxes.back().text, reach == 2 ? kTwoWay : kNotUsbOrWireless) << row.key;
        EXPECT_EQ(boxes.back().caption, kNetworkQueue) << row.key;
        EXPECT_EQ(boxes.back().owner, nullptr) << row.key;
        EXPECT_EQ(boxes.back().type, MB_OK) << row.key;
    }
}

TEST_F(FeatureDispatch, TravelingInfoReadsItsHelpContextWithOrWithoutBlanks) {
    struct Case {
        const char* fileName;
        std::string opened;
    };
    // The setting is split at the comma and blanks around both parts are dropped. In "-7x" the
    // digits are read up to the x, and -7 becomes an unsigned pointer-sized number:
    // 18446744073709551609 in a 64-bit build.
    const Case cases[] = {
        {"travel.chm,5000", kTravelHelp},
        {"travel.chm, 5000", kTravelHelp},
        {" travel.chm , 5000 ", kTravelHelp},
        {"travel.chm,-7x", "help C:\\\\Suite\\\\Pictavo\\\\bin\\\\travel.chm " +
                               std::to_string(static_cast<DWORD_PTR>(-7))},
    };
    for (const Case& c : cases) {
        host.set("TRAVELINGINFO", "FileName", c.fileName);
        EXPECT_EQ(run("TRAVELINGINFO", true, 1), std::vector<std::string>{c.opened}) << c.fileName;
    }
}

TEST_F(FeatureDispatch, IncompleteHelpSettingEndsWithTheInvalidArgumentBoxBeforeTheCheck) {
    struct Case {
        const char* fileName;  // null: the default
        bool installFolder;
    };
    const Case cases[] = {{"travel.chm", true}, {"travel.chm,", true}, {nullptr, false}};
    for (const Case& c : cases) {
        if (c.fileName != nullptr) host.set("TRAVELINGINFO", "FileName", c.fileName);
        // The removed key is not put back, so the case without the install folder has to stand
        // last.
        if (!c.installFolder)
            machine::current().part<machine::Registry>().remove_key("HKLM\\SOFTWARE\\Torvane\\Pictavo");
        // The printer is off: a device check would add its own message.
        const std::size_t shown = user().message_boxes().size();
        EXPECT_TRUE(run("TRAVELINGINFO", false, 1).empty());
        const auto boxes = user().message_boxes();
        ASSERT_EQ(boxes.size(), shown + 1);
        EXPECT_EQ(boxes.back().text, "An invalid argument was encountered.");
        // Only the stop icon is required; the mask leaves the other flags of the box open.
        EXPECT_EQ(boxes.back().type & MB_ICONSTOP, MB_ICONSTOP);
    }
}

TEST_F(FeatureDispatch, HelpAndGuideOpenNothingWithoutTheInstallFolder) {
    // The key is there but names no folder: the suffix alone would be a relative path.
    auto& registry = machine::current().part<machine::Registry>();
    // Removing the whole key and then writing only a version brings the key back without its
    // folder value.
    registry.remove_key("HKLM\\SOFTWARE\\Torvane\\Pictavo");
    registry.set_value("HKLM\\SOFTWARE\\Torvane\\Pictavo", "Version",
                       machine::RegistryValue::text("4.0"));
    EXPECT_TRUE(run("CONTROLPANELGUIDE", true, 1).empty());
    // Counted after the guide's press, so the single new box belongs to the help file.
    const std::size_t shown = user().message_boxes().size();
    EXPECT_TRUE(run("TRAVELINGINFO", true, 1).empty());
    ASSERT_EQ(user().message_boxes().size(), shown + 1);
    EXPECT_EQ(user().message_boxes().back().text, "An invalid argument was encountered.");
}

TEST_F(FeatureDispatch, GuideIsTakenFromItsOwnSection) {
    // The path is joined to the suite's root and not to the help folder:
    // "Pictavo\\bin\\travel.chm" becomes "C:\\Suite\\Pictavo\\bin\\travel.chm".
    host.set("ControlPanelGuide", "FilePath", "Pictavo\\bin\\travel.chm");
    EXPECT_EQ(run("CONTROLPANELGUIDE", true, 1),
              std::vector<std::string>{"open C:\\Suite\\Pictavo\\bin\\travel.chm"});
}

TEST_F(FeatureDispatch, NetworkDiagnosticNeedsANetworkPortTheModelsFolderAndTheTool) {
    use_network_printer();
    // The working case comes first; without it the empty results below could have some other
    // cause.
    ASSERT_EQ(run("NETWORKDIAGNOSTIC", true, 1), std::vector<std::string>{kDiagnostic});
    // The joined text cannot show where one argument ends. Here "-" and "wbx" are two arguments,
    // while "-usbsetup" is one.
    EXPECT_EQ(machine::current().part<machine::Shell>().openings().at(0).arguments,
              (std::vector<std::string>{"-", "addadevice", "-usbsetup", "-", "wbx", "-",
                                        "ipaddress10.0.0.7"}));

    // The port type counts when the button is pressed.
    offer("NETWORKDIAGNOSTIC");
    // The steps of run() are written out because the port type has to change between opening the
    // page and pressing the button.
    open_page();
    host.portType = 2;
    machine::current().part<machine::Shell>().clear();
    press("NETWORKDIAGNOSTIC");
    close_page();
    EXPECT_TRUE(openings().empty());
    // Set back before the next presses, so that an empty result there comes from the tool or the
    // folder and not from the port type.
    host.portType = 3;

    // No tool in the model's folder, or no folder for the model.
    std::filesystem::remove(machine_->path("drive_c/Program Files/Torvane/Models/Kestrel/tvstub.exe"));
    EXPECT_TRUE(run("NETWORKDIAGNOSTIC", true, 1).empty());
    // The tool is put back so that only the changed model name can stop the next press.
    machine_->write("drive_c/Program Files/Torvane/Models/Kestrel/tvstub.exe", "");
    net_printer->update([](sim::PrinterState& s) { s.identity.model = "Kestrel 9900"; });
    EXPECT_TRUE(run("NETWORKDIAGNOSTIC", true, 1).empty());
}

TEST_F(FeatureDispatch, NetworkDiagnosticPassesOnlyAPlainHostAddress) {
    struct Case {
        const char* address;
        const char* passed;
    };
    // A refused address does not stop the tool: it opens all the same, with nothing after
    // "ipaddress".
    const Case cases[] = {
        {"printer-7.office.example", "printer-7.office.example"},
        {"fe80::1:2", "fe80::1:2"},
        {"10.0.0.7 -evil", ""},
        {"\"10.0.0.7\"", ""},
        {"host;reboot", ""},
    };
    use_network_printer();
    for (const Case& c : cases) {
        // Each case gets a port of its own, named after its address, and the host is then pointed
        // at that port.
        printers().add_port({"IP_" + std::string(c.address), "Standard TCP/IP Port",
                             "Standard TCP/IP Port", c.address});
        host.port = "IP_" + std::string(c.address);
        EXPECT_EQ(run("NETWORKDIAGNOSTIC", true, 1),
                  std::vector<std::string>{std::string("open ") + kModelFolder +
                                           "\\tvstub - addadevice -usbsetup - wbx - ipaddress" +
                                           c.passed})
            << c.address;
    }
}

TEST_F(FeatureDispatch, CommandOfARowThatWasNotBuiltIsIgnored) {
    offer("CLEAN");
    open_page();
    // One offered feature fills only the first row, so the second button's id has no feature
    // behind it. The command is sent directly because press() works from a feature's key.
    SendMessageA(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_FEATURE_BUTTON1 + 1, BN_CLICKED), 0);
    close_page();
    EXPECT_TRUE(tool_calls().empty());
    EXPECT_TRUE(user().message_boxes().empty());
}

TEST_F(FeatureDispatch, WirelessCommandsRunOnAPageWithoutAWindow) {
    // The page is only constructed and never opened, so these commands cannot rely on a window
    // handle or on controls.
    CKAVWorkbayPluginDlg commandPage(&host, "wirelessnetworktestpage");
    EXPECT_EQ(commandPage.RunWirelessTestPage(), 1);
    EXPECT_EQ(tool_calls(), std::vector<std::string>{"wireless test page NULL String"});

    CKAVWorkbayPluginDlg other(&host, "wirelessnotsupported");
    other.ShowWirelessNotSupported();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              std::string(kUsbQueue) +
                              ": This product does not support wireless (802.11) connections."});
}

TEST_F(FeatureDispatch, WithoutItsToolAFeatureEndsAfterTheCheck) {
    remove_every_tool();
    // The printer answers, so the check adds no message, and the missing tool must not add one
    // either; the empty list at the end covers both calls.
    EXPECT_TRUE(run("CLEAN", true, 1).empty());
    CKAVWorkbayPluginDlg commandPage(&host, "wirelessnetworktestpage");
    // The result is 1 here too, so it does not tell the caller whether the tool ran.
    EXPECT_EQ(commandPage.RunWirelessTestPage(), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace action_test
