/*
 * Supplies the shared pieces of a service flow: a device object that can be replaced or released
 * between steps, checks that show their own message, and a modal step dialog filled from string
 * ids. The checks answer whether the flow may go on, so a caller that gets false just ends without
 * a message of its own.
 */
#include "tools/service_steps.h"

#include "devaccess/device.h"
#include "plugin/host_device.h"
#include "plugin/ui_helpers.h"
#include "plugin/workbay_host.h"
#include "res/resource.h"
#include "res/tools_resource.h"
#include "tools/pen_set.h"
#include "tools/serv_dlg.h"

namespace {

constexpr UINT kNoPrintCartridges = 1051;

}  // namespace

ServiceDevice::ServiceDevice(AWorkbayHost* host, const char* section) : host_(host), section_(section) {
    Renew();
}

ServiceDevice::~ServiceDevice() { Release(); }

void ServiceDevice::Renew() {
    // The old object goes before the new one is made, so a pointer taken from get() earlier is no
    // longer valid after this call.
    Release();
    device_ = CreateHostDevice(host_, section_);
}

void ServiceDevice::Release() {
    DestroyHostDevice(device_);
    // Clearing the pointer keeps a later Release, such as the destructor's, from destroying the
    // same object again.
    device_ = nullptr;
}

bool PassesTwoWayCheck(AWorkbayHost* host, ADevice* device) {
    return RequestWentThrough(host, TwoWayLinkAnswers(device));
}

bool RequestWentThrough(AWorkbayHost* host, bool done) {
    if (!done) ShowNoTwoWayLink(host);
    return done;
}

void ShowNoTwoWayLink(AWorkbayHost* host) {
    ShowPrinterMessage(host, IDS_NO_TWO_WAY_LINK);
}

void ShowNoPrintCartridges(const char* caption) {
    ShowMessage(nullptr, kNoPrintCartridges, caption, MB_ICONEXCLAMATION);
}

bool CartridgesReported(AWorkbayHost* host, int code, const char* caption) {
    // Code 2 passes, code 0 leads to the two-way message, and 1 or a negative code to the
    // cartridge message.
    if (host->GetPortType() == PORT_TYPE_BLUETOOTH_WIDCOMM || code > 1) return true;
    if (code == 0) {
        ShowNoTwoWayLink(host);
    } else {
        ShowNoPrintCartridges(caption);
    }
    return false;
}

CString LoadText(UINT id) {
    CString text;
    if (id != 0) text.LoadString(id);
    return text;
}

int RunStep(const StepDialog& step) {
    CServDlg dialog(IDD_STEP_DIALOG, step.picture);
    dialog.title = step.title;
    dialog.actionText = LoadText(step.actionText);
    dialog.cancelText = LoadText(step.cancelText);
    for (int i = 0; i < 4; ++i) dialog.lines[i] = LoadText(step.lines[i]);
    return static_cast<int>(dialog.DoModal());
}
