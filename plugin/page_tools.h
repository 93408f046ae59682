// The tools that the page opens from the maintenance and settings tools: the tool of each
// feature button, the usage survey that may follow a usage page, and the wireless test page of
// the host command. The tools register themselves when they are linked into the library; what
// is not registered opens nothing (a feature button then ends after its device check).
#pragma once

#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"

class CWnd;

// Opens a tool for `feature` (its key is the tool's section) with the page's host and the page
// as its parent, and returns when the tool has ended.
using PageTool = void (*)(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);

// Registration, during the library's static initialisation (or by a test); null removes a tool.
// Feature ids outside the feature table are ignored.
void SetFeatureTool(int featureId, PageTool tool);
void SetUsageSurveyTool(PageTool tool);
void SetWirelessTestPageTool(PageTool tool);

// The registered tool, or null.
PageTool GetFeatureTool(int featureId);
PageTool GetUsageSurveyTool();
PageTool GetWirelessTestPageTool();
