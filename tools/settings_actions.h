// The settings dialogs as the page's feature buttons open them: each is set up with its lists,
// texts and title, run modally and let go when it ends.
#pragma once

#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"

class CWnd;

// CONTROLPANELLANG, POWERSETTINGS and DPOF.
void ShowControlPanelLanguage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowPowerSettings(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowPrintSettings(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
