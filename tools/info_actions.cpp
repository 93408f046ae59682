/*
 * Opens the information dialogs for a feature button: each function builds its dialog on the
 * stack, and DoModal returns only when the dialog has ended, so host and feature need to last just
 * for the call.
 */
#include "tools/info_actions.h"

#include "res/info_resource.h"
#include "tools/hardware_dlg.h"
#include "tools/paper_handling_dlg.h"
#include "tools/power_status_dlg.h"
#include "tools/printhead_health_dlg.h"

namespace {

// The title must be loaded before DoModal, which does not return while the dialog is open.
void RunTitled(CKAVServDlg& dialog, const FeatureInfo& feature) {
    dialog.title.LoadString(feature.nameStringId);
    dialog.DoModal();
}

}  // namespace

void ShowHardwareInfo(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CHardwareDlg dialog(IDD_HARDWARE_INFO, host, feature.key, page);
    RunTitled(dialog, feature);
}

void ShowPrintheadHealth(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CPHHealthDlg dialog(IDD_PRINTHEAD_HEALTH, host, feature.key, page);
    RunTitled(dialog, feature);
}

void ShowPowerStatus(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CPowerStatusDlg dialog(IDD_POWER_STATUS, host, feature.key, page);
    // The constructor has already read the printer by now; these two texts are the fixed labels
    // beside its values.
    dialog.AddText(IDC_POWER_MODE_LABEL, IDS_POWER_MODE_LABEL);
    dialog.AddText(IDC_BATTERY_LEVEL_LABEL, IDS_BATTERY_LEVEL_LABEL);
    RunTitled(dialog, feature);
}

void ShowPaperHandling(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CPaperHandlingDlg dialog(host, feature.key, page);
    dialog.DoModal();
}
