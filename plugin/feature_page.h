// The information and services pages: feature rows read from the host's configuration, their
// group boxes, the actions of their buttons, the web features' workers, and the host commands
// that run on a page object without a window.
#pragma once

#include "fw/array.h"
#include "fw/dialog.h"
#include "fw/string.h"
#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"
#include "win/kernel32/thread.h"

// Posted by the web features' workers to their page when they end.
inline constexpr UINT WM_USAGEPAGE_DONE = WM_APP + 1;
inline constexpr UINT WM_SUPPORTPAGE_DONE = WM_APP + 2;

inline constexpr int MAX_FEATURE_ROWS = 9;

// What a web worker takes with it when it starts, and what it leaves for its completion handler:
// the page's host, the page and the window its message goes to, and its own copy of the feature
// pressed. The user-interface thread touches it again only after the worker has ended.
struct WebWorkerRun {
    AWorkbayHost* host = nullptr;
    CWnd* page = nullptr;
    HWND window = nullptr;
    FeatureInfo feature{};
    BOOL pageOpened = FALSE;  // the page was written and opened
};

// The feature that started the last usage page whose worker has been joined, and whether that
// page was written and opened so that the usage survey may follow. Written and read only on the
// user-interface thread, by the completion handler after it has waited for the worker.
extern FeatureInfo g_ThreadFeature;
extern bool g_bShowUsageSurvey;

// A group of rows on the page: its box caption and how many rows it holds; a group's rows follow
// those of the groups before it.
struct GroupInfo {
    CString name;
    int featureCount = 0;
};

class CKAVWorkbayPluginDlg : public CPropertyPage {
public:
    // The third argument is not used.
    CKAVWorkbayPluginDlg(AWorkbayHost* host, const char* name, int unused = 0);
    ~CKAVWorkbayPluginDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    virtual bool LoadFeatures();
    virtual void LayoutGroups();

    BOOL IsUsageInstalled() const { return usageInstalled; }

    // Feature actions.
    void OnFeatureButton(UINT id);
    // Worker procedures; the argument is the worker's WebWorkerRun.
    static DWORD WINAPI UsagePageThread(LPVOID run);
    static DWORD WINAPI SupportPageThread(LPVOID run);
    LRESULT OnUsagePageDone(WPARAM wparam, LPARAM lparam);
    LRESULT OnSupportPageDone(WPARAM wparam, LPARAM lparam);
    // Host commands on a page object without a window.
    int RunWirelessTestPage();
    void ShowWirelessNotSupported();
    int WriteInkOrderParts();

    // The page's configuration section, its host and name, for the actions and the tools.
    const CString& Section() const { return section; }
    AWorkbayHost* Host() const { return host; }
    const CString& Name() const { return name; }
    const CArray<FeatureInfo>& Features() const { return features; }
    const CArray<GroupInfo>& Groups() const { return groups; }

    DECLARE_MESSAGE_MAP();

protected:
    // The actions of the feature buttons that are not tools of their own.
    void OpenTravelingInfo();
    void OpenControlPanelGuide();
    void RunNetworkDiagnostic();
    void StartUsagePage();
    void StartSupportPage();

    HANDLE usageThread = nullptr;
    HANDLE supportThread = nullptr;
    CString section;
    AWorkbayHost* host;
    CString name;
    int groupboxes = 0;
    int groupCount = 0;
    CArray<FeatureInfo> features;
    CArray<GroupInfo> groups;
    BOOL usageInstalled = FALSE;
    FeatureInfo current{};
    WebWorkerRun usageRun;
    WebWorkerRun supportRun;

private:
    // Whether the printer answers; shows the failure message when it does not.
    bool PrinterAnswers();
    // Starts a web worker unless one of the page's workers is still busy.
    void StartWebFeature(HANDLE& thread, WebWorkerRun& run, LPTHREAD_START_ROUTINE procedure);
};

class CKAVServicesPluginDlg : public CKAVWorkbayPluginDlg {
public:
    CKAVServicesPluginDlg(AWorkbayHost* host, const char* name, int unused = 0);
};
