/*
 * Starts each printer service from its menu feature, choosing between service classes by values in
 * the configuration file. The Run functions read their setting and either call a method on a
 * short-lived service object or show a printhead page. Those pages differ only in the PageContents
 * they pass to ShowPrintheadPage, which fills a CVes4 dialog and runs it modally. The Print
 * functions call one service method directly.
 */
#include "tools/service_actions.h"

#include <memory>

#include "res/tools_resource.h"
#include "tools/service_steps.h"
#include "tools/service_variant.h"
#include "tools/ves.h"

namespace {

constexpr UINT kServiceTemplate = IDD_PRINTHEAD_PAGE;

// What a printhead page shows: its lines, the captions of Print (0: none) and of the action
// button, and its picture.
struct PageContents {
    // Given to SetServiceVariant before the dialog is constructed.
    int variant;
    // String ids; 0 leaves that line without a text.
    UINT lines[3];
    UINT printText;
    UINT actionText;
    UINT picture;
};

void ShowPrintheadPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page,
                       const PageContents& contents) {
    // The variant is set outside the dialog object, so every page must set its own here or it
    // would run with the one left by the page before.
    SetServiceVariant(contents.variant);
    auto dialog = std::make_unique<CVes4>(kServiceTemplate, host, feature, page);
    const int lineIds[] = {IDC_PAGE_LINE1, IDC_PAGE_LINE2, IDC_PAGE_LINE3};
    for (int i = 0; i < 3; ++i)
        if (contents.lines[i] != 0) dialog->AddText(lineIds[i], contents.lines[i]);
    if (contents.printText != 0) dialog->AddText(IDC_PAGE_PRINT, contents.printText);
    dialog->AddText(IDC_PAGE_ACTION, contents.actionText);
    dialog->AddText(IDC_PAGE_CANCEL, kCancelText);
    dialog->AddBitmap(IDC_PAGE_PICTURE, contents.picture, true);
    // The page is titled with the feature's own name. Like the texts and the picture, it has to be
    // in place before DoModal, which returns only when the page is closed.
    dialog->title.LoadString(feature.nameStringId);
    dialog->DoModal();
}

}  // namespace

void RunClean(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    // Any nonzero value selects the CVes4 service; a missing entry reads as 0 and selects CVes2.
    if (host->ReadInt("CleanService", "CleanVES4", 0, host->GetConfigFile()) != 0) {
        CVes4 service(kServiceTemplate, host, feature, page);
        service.CleanPrintheads();
    } else {
        CVes2 service(kServiceTemplate, host, feature, page);
        service.CleanCartridges();
    }
}

void RunAlign(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    // A missing entry reads as 0 and shows the page, 1 runs the wizard, and any other value does
    // nothing at all.
    const int type = host->ReadInt("AlignService", "AlignType", 0, host->GetConfigFile());
    if (type == 0) {
        ShowPrintheadAlignmentPage(host, feature, page);
    } else if (type == 1) {
        CVes2 service(kServiceTemplate, host, feature, page);
        service.RunAlignWizard();
    }
}

void RunColorCalibration(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    if (host->ReadInt("ColorCalService", "ColorCalVES4", 0, host->GetConfigFile()) != 0) {
        ShowPrintheadColorCalibrationPage(host, feature, page);
    } else {
        CVes2 service(kServiceTemplate, host, feature, page);
        service.RunColorCalibration();
    }
}

void ShowPrintheadAlignmentPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    ShowPrintheadPage(host, feature, page, {4, {7511, 7512, 7513}, kPrintText, kAlignText, IDB_ALIGN_PRINTHEADS});
}

void ShowPrintheadColorCalibrationPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    // This page has two lines and no Print caption: the zeros make ShowPrintheadPage skip the
    // third line and the button's text.
    ShowPrintheadPage(host, feature, page, {6, {7519, 7520, 0}, 0, kCalibrateText, IDB_CALIBRATE_COLOR});
}

void ShowLinefeedCalibrationPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    ShowPrintheadPage(host, feature, page,
                      {7, {7523, 7524, 7525}, kPrintText, kCalibrateText, IDB_CALIBRATE_LINEFEED});
}

void PrintConfigPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CVes service(kServiceTemplate, host, feature, page);
    service.PrintConfigurationPage();
}

void PrintPQDiagPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CVes service(kServiceTemplate, host, feature, page);
    service.PrintPQDiagnosticPage();
}

void PrintNetworkConfigPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CVes service(kServiceTemplate, host, feature, page);
    service.PrintNetworkConfigPage();
}

int RunWirelessTestPageCommand(AWorkbayHost* host, CWnd* page) {
    // Unlike the other services, this one uses the step dialog's template and has no feature. The
    // third argument is ordinary text, not a null pointer.
    Cwirelesspage service(IDD_STEP_DIALOG, host, "NULL String", page);
    service.PrintWirelessTestPage();
    // The answer is 1 whatever the test page did, so callers cannot learn from it whether printing
    // worked.
    return 1;
}
