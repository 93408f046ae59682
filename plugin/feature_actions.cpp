// What the page's feature buttons do: the help file or guide that two features open first, the
// check that the printer answers, then the feature's own action: a tool, the network diagnostic,
// or a web page built on a worker thread. Also the web workers' completion and the wireless
// host commands.
#include <string>

#include "devaccess/device.h"
#include "devaccess/spooler_helpers.h"
#include "fw/wait_cursor.h"
#include "plugin/feature_page.h"
#include "plugin/host_address.h"
#include "plugin/host_device.h"
#include "plugin/host_settings.h"
#include "plugin/page_tools.h"
#include "plugin/registry_readers.h"
#include "plugin/ui_helpers.h"
#include "plugin/web_page_builder.h"
#include "res/resource.h"
#include "win/kernel32/file_system.h"
#include "win/kernel32/text.h"
#include "win/kernel32/time.h"
#include "win/shell32/shell.h"

FeatureInfo g_ThreadFeature{};
bool g_bShowUsageSurvey = false;

namespace {

enum FeatureId {
    kUsageTally = 0,
    kAssistLine = 1,
    kWirelessStrength = 13,
    kTravelingInfo = 14,
    kControlPanelGuide = 18,
    kNetworkDiagnostic = 19,
    kWirelessTestPage = 20,
};

constexpr UINT IDS_NO_WIRELESS = 7595;
constexpr UINT IDS_RETRIEVAL_IN_PROGRESS = 9048;

constexpr DWORD kWebFeatureStartPause = 3000;

// The add-device tool in the model's software folder and how the diagnostic starts it.
constexpr const char* kAddDeviceTool = "\\tvstub";
constexpr const char* kAddDeviceParameters = " - addadevice -usbsetup - wbx - ipaddress";
constexpr const char* kModelsKey = "Software\\Torvane\\Models";

// The imaging software's path followed by `suffix`; empty unless the install folder is recorded,
// because the suffix alone would be taken relative to whatever folder is current.
CString installed_suite_path(const char* suffix) {
    CString path;
    GetSuitePath("InstallFolder", path, suffix);
    if (path == suffix) path.Empty();
    return path;
}

// Whether a program lies at `path`, named as the shell finds one (with or without ".exe").
bool program_exists(const CString& path) {
    for (const CString& candidate : {path, path + ".exe"}) {
        const DWORD attributes = GetFileAttributesA(candidate);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return true;
    }
    return false;
}

void join_worker(HANDLE& thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

// A worker whose completion message never came (the page window was gone when it posted) is
// joined here, so that it does not keep the page busy.
void reap_ended_worker(HANDLE& thread) {
    if (thread != nullptr && WaitForSingleObject(thread, 0) == WAIT_OBJECT_0) join_worker(thread);
}

// Builds and opens a web page for the worker's feature on the calling thread.
BOOL build_web_page(const WebWorkerRun& run, BOOL usageMode) {
    CWebPageBuilder builder(run.host, run.feature.key, run.page);
    builder.usageMode = usageMode;
    return builder.Run();
}

}  // namespace

void CKAVWorkbayPluginDlg::OnFeatureButton(UINT id) {
    const INT_PTR index = static_cast<INT_PTR>(id) - IDC_FEATURE_BUTTON1;
    // Only the rows that were built have a visible button; any other command id is ignored.
    if (index < 0 || index >= features.GetSize()) return;
    current = features[index];

    if (current.id == kTravelingInfo) OpenTravelingInfo();
    if (current.id == kControlPanelGuide) OpenControlPanelGuide();
    if (!PrinterAnswers()) return;

    switch (current.id) {
    case kUsageTally:
        StartUsagePage();
        break;
    case kAssistLine:
        StartSupportPage();
        break;
    case kNetworkDiagnostic:
        RunNetworkDiagnostic();
        break;
    case kWirelessStrength:
    case kTravelingInfo:
    case kControlPanelGuide:
    case kWirelessTestPage:
        // Only the check: the help file or the guide has opened before it.
        break;
    default:
        if (PageTool tool = GetFeatureTool(current.id)) tool(host, current, this);
        break;
    }
}

bool CKAVWorkbayPluginDlg::PrinterAnswers() {
    std::string productNumber;
    const bool answers = ReadHostProductNumber(host, name, productNumber);
    if (!answers) ShowPrinterNotAnswering(host, name);
    return answers;
}

void CKAVWorkbayPluginDlg::OpenTravelingInfo() {
    const CString suitePath = installed_suite_path("Pictavo\\bin");
    const CString fileSetting = ReadHostSetting(host, current.key, "FileName", "travel.chm,5000");

    // A missing part (no install folder, no help context) raises the framework's
    // invalid-argument error through the checked index, which ends the action.
    CStringArray parts;
    SplitString(suitePath, &parts, ",", false);
    const CString folder = parts[0];
    SplitString(folder, &parts, "\\", false);
    CString helpPath;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) helpPath += parts[i] + "\\\\";

    SplitString(fileSetting, &parts, ",", true);
    helpPath += parts[0];
    const int context = win::parse_decimal(parts[1].GetString());
    HtmlHelpA(m_hWnd, helpPath, HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context));
}

void CKAVWorkbayPluginDlg::OpenControlPanelGuide() {
    const CString filePath =
        ReadHostSetting(host, "ControlPanelGuide", "FilePath", "Pictavo\\help\\controlpanel.chm");
    const CString path = installed_suite_path(filePath);
    if (!path.IsEmpty()) ShellExecuteA(nullptr, "open", path, "", nullptr, SW_SHOWNORMAL);
}

void CKAVWorkbayPluginDlg::RunNetworkDiagnostic() {
    std::string model;
    ADevice* device = CreateHostDevice(host, name);
    if (device != nullptr) device->GetModelName(model);
    DestroyHostDevice(device);

    CString folder;
    ReadRegistryString(kModelsKey, ("Torvane " + model + " Series").c_str(), folder);
    if (host->GetPortType() != PORT_TYPE_NETWORK) return;
    // Without the model's folder the tool's path would lead to whatever lies at the root.
    const CString program = folder + kAddDeviceTool;
    if (folder.IsEmpty() || !program_exists(program)) return;

    // The address ends the tool's command line; only a plain host name or address goes there.
    const std::string address = GetPortHostAddress(host->GetPortName());
    CString parameters = kAddDeviceParameters;
    if (IsHostNameOrAddress(address)) parameters += address.c_str();
    ShellExecuteA(nullptr, "open", program, parameters, nullptr, SW_SHOWNORMAL);
}

void CKAVWorkbayPluginDlg::StartUsagePage() {
    StartWebFeature(usageThread, usageRun, &UsagePageThread);
}

void CKAVWorkbayPluginDlg::StartSupportPage() {
    StartWebFeature(supportThread, supportRun, &SupportPageThread);
}

void CKAVWorkbayPluginDlg::StartWebFeature(HANDLE& thread, WebWorkerRun& run,
                                           LPTHREAD_START_ROUTINE procedure) {
    reap_ended_worker(usageThread);
    reap_ended_worker(supportThread);
    if (usageThread != nullptr || supportThread != nullptr) {
        ShowPrinterMessage(host, IDS_RETRIEVAL_IN_PROGRESS);
        return;
    }
    run.host = host;
    run.page = this;
    run.window = m_hWnd;
    run.feature = current;
    run.pageOpened = FALSE;
    thread = CreateThread(nullptr, 0, procedure, &run, 0, nullptr);

    const CWaitCursor wait;
    Sleep(kWebFeatureStartPause);
}

DWORD WINAPI CKAVWorkbayPluginDlg::UsagePageThread(LPVOID run_) {
    auto* run = static_cast<WebWorkerRun*>(run_);
    run->pageOpened = build_web_page(*run, TRUE);
    ::PostMessageA(run->window, WM_USAGEPAGE_DONE, 1, 0);
    return 0;
}

DWORD WINAPI CKAVWorkbayPluginDlg::SupportPageThread(LPVOID run_) {
    auto* run = static_cast<WebWorkerRun*>(run_);
    run->pageOpened = build_web_page(*run, FALSE);
    ::PostMessageA(run->window, WM_SUPPORTPAGE_DONE, 1, 0);
    return 0;
}

LRESULT CKAVWorkbayPluginDlg::OnUsagePageDone(WPARAM, LPARAM) {
    // A message that no worker of this page sent is ignored.
    if (usageThread == nullptr) return 0;
    join_worker(usageThread);
    g_ThreadFeature = usageRun.feature;
    g_bShowUsageSurvey = usageRun.pageOpened != FALSE;
    if (g_bShowUsageSurvey) {
        if (PageTool survey = GetUsageSurveyTool()) survey(host, g_ThreadFeature, this);
    }
    // Each usage page decides afresh whether the survey may follow it.
    g_bShowUsageSurvey = false;
    return 0;
}

LRESULT CKAVWorkbayPluginDlg::OnSupportPageDone(WPARAM, LPARAM) {
    if (supportThread != nullptr) join_worker(supportThread);
    return 0;
}

int CKAVWorkbayPluginDlg::RunWirelessTestPage() {
    current.key = "NULL String";
    if (PageTool tool = GetWirelessTestPageTool()) tool(host, current, this);
    return 1;
}

void CKAVWorkbayPluginDlg::ShowWirelessNotSupported() {
    ShowPrinterMessage(host, IDS_NO_WIRELESS);
}
