// The print-quality services of the services page. Each is a small context on the service-dialog
// base that carries the host, the feature's section and label; the services show their step
// dialogs and messages themselves. CVes serves the diagnostic, configuration and network
// configuration pages; CVes2 the cartridge printers' services; CVes4 the printhead printers'
// cleaning and the printhead page of the alignment and calibration features; Cwirelesspage the
// wireless test page of the host command.
#pragma once

#include "plugin/constant_tables.h"
#include "plugin/kav_serv_dlg.h"

class ADevice;

class CVes : public CKAVServDlg {
public:
    // The section is the feature's key.
    CVes(UINT templateId, AWorkbayHost* host, FeatureInfo feature, CWnd* parent);
    ~CVes() override;

    void PrintPQDiagnosticPage();
    void PrintConfigurationPage();
    void PrintNetworkConfigPage();

    // The code and count of the device's pens; false only for a null device.
    bool GetPenSetCode(ADevice* device, int& code, int& count);
    bool CheckPrintheadsAndPens(ADevice* device);
    // Folds a pen's colour mask into `code` and answers the new code.
    int CombinePenSet(int& code, int colorMask);

    // Prints print data `id` from the module at `modulePath` (opened as data) or, when there is
    // none, from the plug-in itself; VRY data instead of PCL when `vry`.
    bool PrintDataResource(const char* modulePath, int id, bool vry);
    bool PlayEmfData(const BYTE* bytes, UINT size, const char* documentName);
    bool PrintOwnDataResource(int id, bool vry);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    // The feature's label string by the title rule.
    CString FeatureTitle() const;

    int featureId;
    CString featureKey;
    UINT labelStringId;
    UINT iconId;
};

class CVes2 : public CVes {
public:
    using CVes::CVes;
    ~CVes2() override;

    void CleanCartridges();
    // The cartridge alignment wizard: the alignment page, the pattern and row pages, the
    // alignment records and the validation page, pass after pass.
    void RunAlignWizard();
    // The colour calibration: the patch page, the patch dialog and the calibration value.
    void RunColorCalibration();
};

class CVes4 : public CVes {
public:
    using CVes::CVes;
    ~CVes4() override;

    // The result of the last cleaning request (false when none was made).
    bool CleanPrintheads();

protected:
    // The printhead page's buttons: Print asks for the diagnostic page, the action button for
    // what the service variant names; every command closes the page.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class Cwirelesspage : public CKAVServDlg {
public:
    Cwirelesspage(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~Cwirelesspage() override;

    void PrintWirelessTestPage();
    // Asks for the wireless test page at once, without a dialog or a check.
    void PrintTestPageDirect();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
};
