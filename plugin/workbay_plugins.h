// The two plug-in objects the host asks for pages and sends commands: the information plug-in
// and the services plug-in, each with its embedded page.
#pragma once

#include "fw/string.h"
#include "plugin/feature_page.h"
#include "plugin/workbay_plugin.h"

// What both plug-ins share: the host, their name (their own configuration section), the page
// and its title.
template <class Page>
class CWorkbayPluginBase : public AWorkbayPlugin {
public:
    CWorkbayPluginBase(AWorkbayHost* host_, const char* name_, const char* titleSection,
                       WORD iconId);
    int Init() override { return 1; }
    HPROPSHEETPAGE CreatePage() override;

    AWorkbayHost* host;
    CString name;
    Page page;
    char pageTitle[260];

protected:
    ~CWorkbayPluginBase() = default;

private:
    WORD iconId_;
};

class CKAVWorkbayPlugin final : public CWorkbayPluginBase<CKAVWorkbayPluginDlg> {
public:
    CKAVWorkbayPlugin(AWorkbayHost* host, const char* name);
    ~CKAVWorkbayPlugin() = default;
    int ExecuteCommand(const char* command) override;
};

class CKAVServicesPlugin final : public CWorkbayPluginBase<CKAVServicesPluginDlg> {
public:
    CKAVServicesPlugin(AWorkbayHost* host, const char* name);
    ~CKAVServicesPlugin() = default;
    int ExecuteCommand(const char* command) override;
};

// The page description's dialog procedure: on WM_INITDIALOG it attaches the page window to the
// plug-in's page object, which handles every message from then on.
INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// An icon of the resource module, or of the library itself when the module has none.
HICON LoadPluginIcon(UINT iconId);

extern "C" {
AWorkbayPlugin* InitializeKAVPlugin(AWorkbayHost* host, const char* name);
void TerminateKAVPlugin(AWorkbayPlugin* plugin);
AWorkbayPlugin* InitializeKAVServicesPlugin(AWorkbayHost* host, const char* name);
void TerminateKAVServicesPlugin(AWorkbayPlugin* plugin);
}
