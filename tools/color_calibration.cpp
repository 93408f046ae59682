// The cartridge printers' colour calibration: the printer prints its colour patches, the person
// picks the two that match the page's background, and the value the tables give for them is
// written to the printer, through the management library or by a management-request job.
#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "plugin/ui_helpers.h"
#include "plugin/workbay_host.h"
#include "res/align_resource.h"
#include "res/tools_resource.h"
#include "tools/align_dialogs.h"
#include "tools/pen_set.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "tools/ves.h"

namespace {

constexpr const char* kSection = "ColorCalService";
constexpr UINT kSixColorsNeeded = 3672;
constexpr int kSixColorPens = 7;

}  // namespace

void CVes2::RunColorCalibration() {
    const CString stepTitle = LoadText(IDS_COLOR_CALIBRATION_TITLE);
    if (RunStep({IDB_CALIBRATE_COLOR, stepTitle, kCalibrateText, kCancelText, {3674, 3675, 0, 0}}) != IDC_SERV_ACTION)
        return;
    ServiceDevice device(host, kSection);
    int code = 0;
    int count = 0;
    GetPenSetCode(device.get(), code, count);
    if (device.get() == nullptr) return ShowNoTwoWayLink(host);
    if (!CartridgesReported(host, code, stepTitle)) return;
    if (host->GetPortType() != PORT_TYPE_BLUETOOTH_WIDCOMM && code != kSixColorPens) {
        ShowMessage(nullptr, kSixColorsNeeded, stepTitle, MB_ICONEXCLAMATION);
        return;
    }

    // Off the library's route the page and the value go as requests, which have no form a VRY
    // printer reads: it is told so and given nothing.
    const bool throughLibrary = ReachedThroughLibrary(host, section);
    const bool pageRequested =
        throughLibrary ? device.get()->PrintColorCalibrationPage()
                       : SendOffRouteRequest(host, device.get(), KvoObjectIds::OID_SERVICE_REQUEST,
                                             PAGE_COLOR_CALIBRATION, KvoTypeEnum);
    if (!RequestWentThrough(host, pageRequested)) return;

    CAlignWZDlg patches(CAlignWZDlg::kColorPatches, 0);
    if (patches.DoModal() != IDC_SERV_ACTION) return;
    const int value = patches.GetSecondValue() * 256 + patches.GetFirstValue();
    RequestWentThrough(host, throughLibrary ? device.get()->SetColorCalibration(value)
                                            : SendOffRouteRequest(host, device.get(),
                                                                  KvoObjectIds::OID_COLOR_CALIBRATION,
                                                                  value, KvoTypeSignedInt));
}
