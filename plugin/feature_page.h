// The information and services pages: feature rows read from the host's configuration, their
// group boxes, the actions of their buttons, the web features' workers, and the host commands
// that run on a page object without a window.
#pragma once

#include "fw/array.h"
#include "fw/dialog.h"
#include "fw/string.h"
#include "plugin/constant_tables.h"
#include "plugin/workbay_host.h"

// Posted by the web features' workers to their page when they end.
inline constexpr UINT WM_USAGEPAGE_DONE = WM_APP + 1;
inline constexpr UINT WM_SUPPORTPAGE_DONE = WM_APP + 2;

inline constexpr int MAX_FEATURE_ROWS = 9;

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
    static DWORD WINAPI UsagePageThread(LPVOID page);
    static DWORD WINAPI SupportPageThread(LPVOID page);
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
};

class CKAVServicesPluginDlg : public CKAVWorkbayPluginDlg {
public:
    CKAVServicesPluginDlg(AWorkbayHost* host, const char* name, int unused = 0);
};
