// The print-quality actions as the page's feature buttons and its wireless command open them,
// registered with the page when the tools are linked into the library.
#include "plugin/page_tools.h"
#include "tools/service_actions.h"

namespace {

enum FeatureId {
    kAlign = 4,
    kClean = 5,
    kColorCalibration = 6,
    kLinefeedCalibration = 7,
    kConfigurationPage = 8,
    kDiagnosticPage = 9,
    kNetworkConfigurationPage = 17,
};

// [AlignService] AlignType 0: the printhead page; 1, the cartridge alignment wizard, is not
// offered; any other value does nothing.
void RunAlign(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    if (host->ReadInt("AlignService", "AlignType", 0, host->GetConfigFile()) == 0)
        ShowPrintheadAlignmentPage(host, feature, page);
}

// [ColorCalService] ColorCalVES4 not 0: the printhead page; 0, the cartridge calibration
// wizard, is not offered.
void RunColorCalibration(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    if (host->ReadInt("ColorCalService", "ColorCalVES4", 0, host->GetConfigFile()) != 0)
        ShowPrintheadColorCalibrationPage(host, feature, page);
}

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
    SetWirelessTestPageTool(&RunWirelessTestPage);
    return true;
}();

}  // namespace
