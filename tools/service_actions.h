// The print-quality actions of the services page's feature buttons and of the wireless host
// command, set up and run as the page's actions run them: each makes its service object with the
// host, the pressed feature and the page, runs it modally and lets it go when it ends.
#pragma once

#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"

class CWnd;

// CLEAN: the printheads' cleaning when [CleanService] CleanVES4 is not 0, else the cartridges'.
void RunClean(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// ALIGN: the printhead page when [AlignService] AlignType is 0; 1 is the cartridge alignment
// wizard's, any other value opens nothing.
void RunAlign(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// COLORCAL: the printhead page when [ColorCalService] ColorCalVES4 is not 0; 0 is the cartridge
// colour calibration's.
void RunColorCalibration(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// The printhead page of ALIGN (with [AlignService] AlignType 0), of COLORCAL (with
// [ColorCalService] ColorCalVES4 not 0) and of LINEFEEDCAL, with its texts, picture and title.
void ShowPrintheadAlignmentPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowPrintheadColorCalibrationPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void ShowLinefeedCalibrationPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// CONFIG, PQDIAG and NETWORKCONFIG.
void PrintConfigPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void PrintPQDiagPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
void PrintNetworkConfigPage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page);
// The host command "wirelessnetworktestpage"; answers 1.
int RunWirelessTestPageCommand(AWorkbayHost* host, CWnd* page);
