// The information and paper handling features as the page's buttons open them: each dialog is
// made with the host, the feature's key as its section and the page as parent, run modally and
// let go when it ends.
#pragma once

#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"

class CWnd;

// HARDWAREINFO, PRINTHEADHEALTH and POWERSTATUS, titled with the feature's label.
void ShowHardwareInfo(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowPrintheadHealth(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowPowerStatus(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// PAPERHANDLING, with its template's own caption.
void ShowPaperHandling(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
