/*
 * Runs the printer's service pages: show a step dialog where there is one, check link and pens,
 * send the request, and hand its result to RequestWentThrough. A request goes through the device
 * when the printer is reached through the library, and through SendOffRouteRequest otherwise. CVes
 * carries the host, section and label that these runs share, and several of its methods only pass
 * them on to helpers. CVes4 makes the same checks and requests from the buttons of a page that is
 * already open.
 */
#include "tools/ves.h"

#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "fw/app.h"
#include "plugin/dialog_title.h"
#include "res/tools_resource.h"
#include "tools/cleaning_service.h"
#include "tools/pen_set.h"
#include "tools/print_data.h"
#include "tools/serv_dlg.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "tools/service_variant.h"

using KvoObjectIds::OID_SERVICE_REQUEST;

namespace {

constexpr UINT kSelfTestTitle = 9053;

// Asks for a printer page: through the device on the management route, else by the job that
// sets the service-request object (the device of the other route does not take the request), or
// its VRY form for a printer that speaks VRY.
bool RequestServicePage(AWorkbayHost* host, const char* section, ADevice* device, int page) {
    // On the library route a null device counts as a failed request, which the caller reports like
    // a refused one; it does not fall through to the other route.
    if (ReachedThroughLibrary(host, section)) return device != nullptr && device->RequestService(page);
    return SendOffRouteRequest(host, device, OID_SERVICE_REQUEST, page, KvoTypeEnum);
}

}  // namespace

CVes::CVes(UINT templateId, AWorkbayHost* host_, FeatureInfo feature, CWnd* parent)
    : CKAVServDlg(templateId, host_, feature.key, parent),
      featureId(feature.id),
      featureKey(feature.key),
      labelStringId(feature.nameStringId),
      iconId(feature.iconId) {}

CVes::~CVes() = default;
CVes2::~CVes2() = default;
CVes4::~CVes4() = default;

// Commands have no effect on this base; CVes4 overrides it for the buttons of its page.
BOOL CVes::OnCommand(WPARAM, LPARAM) { return 0; }

void CVes2::CleanCartridges() { RunCleaning(*this, host, section, CleaningKind::cartridges); }

bool CVes4::CleanPrintheads() { return RunCleaning(*this, host, section, CleaningKind::printheads); }

BOOL CVes::OnInitDialog() {
    CKAVServDlg::OnInitDialog();
    return TRUE;
}

CString CVes::FeatureTitle() const { return DialogTitleFromLabel(LoadText(labelStringId)); }

bool CVes::GetPenSetCode(ADevice* device, int& code, int& count) { return ReadPenSetCode(device, code, count); }

bool CVes::CheckPrintheadsAndPens(ADevice* device) { return PrintheadsAndPensFit(host, device); }

// `code` is input and output at once, so a caller can fold in one pen after another with the same
// variable.
int CVes::CombinePenSet(int& code, int colorMask) {
    code = NextPenSetCode(code, colorMask);
    return code;
}

bool CVes::PrintDataResource(const char* modulePath, int id, bool vry) {
    return PrintDataResourceFrom(host, section, AfxGetInstanceHandle(), modulePath, id, vry);
}

bool CVes::PlayEmfData(const BYTE* bytes, UINT size, const char* documentName) {
    return PlayEmfOnPrinter(host, section, bytes, size, documentName);
}

bool CVes::PrintOwnDataResource(int id, bool vry) { return PrintDataResource("", id, vry); }

void CVes::PrintPQDiagnosticPage() {
    ServiceDevice device(host, section);
    if (!PassesTwoWayCheck(host, device.get())) return;
    const CString stepTitle = FeatureTitle();
    if (RunStep({IDB_PQ_DIAGNOSTIC_PAGE, stepTitle, kPrintText, kCancelText, {7527, 0, 0, 0}}) !=
        IDC_SERV_ACTION)
        return;
    // Checked a second time because the step dialog waits for the person, and the link may have
    // gone in the meantime. The pens are checked only now, just before the request.
    if (!PassesTwoWayCheck(host, device.get())) return;
    if (!CheckPrintheadsAndPens(device.get())) {
        ShowNoPrintCartridges(stepTitle);
        return;
    }
    RequestWentThrough(host, RequestServicePage(host, section, device.get(), PAGE_PQ_DIAGNOSTIC));
}

void CVes::PrintConfigurationPage() {
    ServiceDevice device(host, section);
    // A count other than 0 picks the self-test wording: 2 printheads give title 9053 and texts
    // 7604 and 7605, while 0, also the default, gives the feature's title with 7531 and 7532.
    const int printheads = host->ReadInt("PRINTHEADHEALTH", "NumOfPrintheads", 0, host->GetConfigFile());
    const bool selfTest = printheads != 0;
    const CString stepTitle = selfTest ? DialogTitleFromLabel(LoadText(kSelfTestTitle)) : FeatureTitle();
    const StepDialog step{IDB_CONFIGURATION_PAGE, stepTitle, kPrintText, kCancelText,
                          {selfTest ? 7604u : 7531u, selfTest ? 7605u : 7532u, 0, 0}};
    if (RunStep(step) != IDC_SERV_ACTION) return;

    // The device was opened before the dialog, so it is renewed before the checks and the request.
    // Call device.get() afresh after this instead of keeping an earlier pointer.
    device.Renew();
    if (!PassesTwoWayCheck(host, device.get())) return;
    if (!CheckPrintheadsAndPens(device.get())) {
        ShowNoPrintCartridges(stepTitle);
        return;
    }
    RequestWentThrough(host, ReachedThroughLibrary(host, section)
                                 ? device.get()->PrintConfigurationPage()
                                 : SendOffRouteRequest(host, device.get(), OID_SERVICE_REQUEST,
                                                       PAGE_CONFIGURATION, KvoTypeEnum));
}

void CVes::PrintNetworkConfigPage() {
    // This route opens no device, so it sends the request with a null one and skips the pen test
    // below.
    if (!ReachedThroughLibrary(host, section)) {
        RequestWentThrough(host, SendOffRouteRequest(host, nullptr, OID_SERVICE_REQUEST,
                                                     PAGE_NETWORK_CONFIGURATION, KvoTypeEnum));
        return;
    }
    ServiceDevice device(host, section);
    int code = 0;
    int count = 0;
    // The result is not needed: it is false only for a null device, which the test before
    // RequestService catches. Pen code 1 ends the service with the no-cartridges message and no
    // request.
    GetPenSetCode(device.get(), code, count);
    if (code == 1) {
        ShowNoPrintCartridges(FeatureTitle());
        return;
    }
    RequestWentThrough(host, device.get() != nullptr &&
                                 device.get()->RequestService(PAGE_NETWORK_CONFIGURATION));
}

BOOL CVes4::OnCommand(WPARAM wParam, LPARAM) {
    const int command = LOWORD(wParam);
    if (command == IDC_PAGE_PRINT || command == IDC_PAGE_ACTION) {
        ServiceDevice device(host, section);
        // A failed link check leaves the page open, so the person can press the button again;
        // failed pens close it before the message is shown.
        if (!PassesTwoWayCheck(host, device.get())) return TRUE;
        if (!CheckPrintheadsAndPens(device.get())) {
            EndDialog(command);
            ShowNoPrintCartridges(FeatureTitle());
            return TRUE;
        }
        // Print asks for the diagnostic page whatever the variant is. With the action button,
        // variant 4 prints the alignment page, while variant 5, say, matches no branch and closes
        // the page with `done` still true.
        bool done = true;  // a variant without an action asks for nothing
        if (command == IDC_PAGE_PRINT) {
            done = RequestServicePage(host, section, device.get(), PAGE_PQ_DIAGNOSTIC);
        } else if (g_nServiceVariant == 4) {
            done = device.get()->PrintAlignmentPage();
        } else if (g_nServiceVariant == 6) {
            done = device.get()->PrintColorCalibrationPage();
        } else if (g_nServiceVariant == 7) {
            done = RequestServicePage(host, section, device.get(), PAGE_LINEFEED_CALIBRATION);
        }
        EndDialog(command);
        RequestWentThrough(host, done);
        return TRUE;
    }
    EndDialog(command);
    return TRUE;
}
