// The page's registered tools. They are set while the library starts, before any page exists,
// and read on the user-interface thread.
#include "plugin/page_tools.h"

namespace {

struct PageTools {
    PageTool features[FEATURE_COUNT];
    PageTool usageSurvey;
    PageTool wirelessTestPage;
};

// Zero-initialised before any static initialiser of the tools runs.
PageTools g_pageTools;

bool is_feature(int featureId) { return featureId >= 0 && featureId < FEATURE_COUNT; }

}  // namespace

void SetFeatureTool(int featureId, PageTool tool) {
    if (is_feature(featureId)) g_pageTools.features[featureId] = tool;
}
void SetUsageSurveyTool(PageTool tool) { g_pageTools.usageSurvey = tool; }
void SetWirelessTestPageTool(PageTool tool) { g_pageTools.wirelessTestPage = tool; }

PageTool GetFeatureTool(int featureId) {
    return is_feature(featureId) ? g_pageTools.features[featureId] : nullptr;
}
PageTool GetUsageSurveyTool() { return g_pageTools.usageSurvey; }
PageTool GetWirelessTestPageTool() { return g_pageTools.wirelessTestPage; }
