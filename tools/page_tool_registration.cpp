// The tools as the page's feature buttons and its wireless command open them, and the survey
// after a usage page, registered with the page when the tools are linked into the library.
#include "plugin/page_tools.h"
#include "tools/info_actions.h"
#include "tools/service_actions.h"
#include "tools/settings_actions.h"
#include "tools/usage_survey.h"

namespace {

enum FeatureId {
    kHardwareInfo = 2,
    kPrintheadHealth = 3,
    kAlign = 4,
    kClean = 5,
    kColorCalibration = 6,
    kLinefeedCalibration = 7,
    kConfigurationPage = 8,
    kDiagnosticPage = 9,
    kPaperHandling = 10,
    kControlPanelLanguage = 11,
    kPowerStatus = 12,
    kPrintSettings = 15,
    kPowerSettings = 16,
    kNetworkConfigurationPage = 17,
};

void RunWirelessTestPage(AWorkbayHost* host, const FeatureInfo&, CWnd* page) {
    RunWirelessTestPageCommand(host, page);
}

[[maybe_unused]] const bool registered = [] {
    SetFeatureTool(kHardwareInfo, &ShowHardwareInfo);
    SetFeatureTool(kPrintheadHealth, &ShowPrintheadHealth);
    SetFeatureTool(kPaperHandling, &ShowPaperHandling);
    SetFeatureTool(kPowerStatus, &ShowPowerStatus);
    SetFeatureTool(kAlign, &RunAlign);
    SetFeatureTool(kClean, &RunClean);
    SetFeatureTool(kColorCalibration, &RunColorCalibration);
    SetFeatureTool(kLinefeedCalibration, &ShowLinefeedCalibrationPage);
    SetFeatureTool(kConfigurationPage, &PrintConfigPage);
    SetFeatureTool(kDiagnosticPage, &PrintPQDiagPage);
    SetFeatureTool(kNetworkConfigurationPage, &PrintNetworkConfigPage);
    SetFeatureTool(kControlPanelLanguage, &ShowControlPanelLanguage);
    SetFeatureTool(kPrintSettings, &ShowPrintSettings);
    SetFeatureTool(kPowerSettings, &ShowPowerSettings);
    SetWirelessTestPageTool(&RunWirelessTestPage);
    SetUsageSurveyTool(&RunUsageSurvey);
    return true;
}();

}  // namespace
