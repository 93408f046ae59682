// The tools as the page's feature buttons and its wireless command open them, registered with
// the page when the tools are linked into the library.
#include "plugin/page_tools.h"
#include "tools/service_actions.h"
#include "tools/settings_actions.h"

namespace {

enum FeatureId {
    kAlign = 4,
    kClean = 5,
    kColorCalibration = 6,
    kLinefeedCalibration = 7,
    kConfigurationPage = 8,
    kDiagnosticPage = 9,
    kControlPanelLanguage = 11,
    kPrintSettings = 15,
    kPowerSettings = 16,
    kNetworkConfigurationPage = 17,
};

void RunWirelessTestPage(AWorkbayHost* host, const FeatureInfo&, CWnd* page) {
    RunWirelessTestPageCommand(host, page);
}

[[maybe_unused]] const bool registered = [] {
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
    return true;
}();

}  // namespace
