/*
 * Prints the wireless test page, either after a step dialog with checks of link and pens, or
 * directly with neither. Both ways open their own device for the call and end in the same device
 * request.
 */
#include "devaccess/device.h"
#include "plugin/host_device.h"
#include "plugin/ui_helpers.h"
#include "res/tools_resource.h"
#include "tools/pen_set.h"
#include "tools/serv_dlg.h"
#include "tools/service_steps.h"
#include "tools/ves.h"

namespace {

// Names the device's section and the configuration entries here, in place of the section given to
// the constructor.
constexpr const char* kWirelessSection = "WirelessNetworkTestPageService";
constexpr UINT kNoPrintCartridges = 1051;
constexpr UINT kDefaultTitle = 5521;
constexpr int kTitleBufferSize = 260;

}  // namespace

Cwirelesspage::Cwirelesspage(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

Cwirelesspage::~Cwirelesspage() = default;

BOOL Cwirelesspage::OnCommand(WPARAM, LPARAM) { return 0; }

BOOL Cwirelesspage::OnInitDialog() { return TRUE; }

void Cwirelesspage::PrintWirelessTestPage() {
    ServiceDevice device(host, kWirelessSection);
    if (device.get() == nullptr || !PassesTwoWayCheck(host, device.get())) return;
    const char* configFile = host->GetConfigFile();
    const int picture = host->ReadInt(kWirelessSection, "TestPageBitmap", IDB_WIRELESS_TEST_PAGE, configFile);
    char name[kTitleBufferSize] = "";
    // `name` starts empty, so when no service name is read the title falls back to string 5521.
    host->ReadDisplayString(kWirelessSection, "ServiceName", name, sizeof name, configFile);
    const CString stepTitle = name[0] != '\0' ? CString(name) : LoadText(kDefaultTitle);

    if (RunStep({static_cast<UINT>(picture), stepTitle, 5524, kCancelText, {5522, 0, 5523, 0}}) != IDC_SERV_ACTION)
        return;
    // Repeated because the link may have gone while the step dialog was open.
    if (!PassesTwoWayCheck(host, device.get())) return;
    if (!PrintheadsAndPensFit(host, device.get())) {
        ShowPrinterMessage(host, kNoPrintCartridges);
        return;
    }
    RequestWentThrough(host, device.get()->PrintWirelessTestPage());
}

// The result of the request is dropped, and without a device nothing happens and no message
// appears.
void Cwirelesspage::PrintTestPageDirect() {
    ServiceDevice device(host, kWirelessSection);
    if (device.get() != nullptr) device.get()->PrintWirelessTestPage();
}
