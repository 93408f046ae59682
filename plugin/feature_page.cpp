// The feature page: its rows and group boxes, built from the host's configuration when the
// page window is made.
#include "plugin/feature_page.h"

#include <cstring>

#include "devaccess/device.h"
#include "fw/app.h"
#include "plugin/registry_readers.h"
#include "plugin/ui_helpers.h"
#include "res/resource.h"
#include "win/gdi32/gdi.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/thread.h"
#include "win/user32/controls.h"
#include "win/user32/load_image.h"

namespace {

// The 30 pixels added before each later group equal the 10 a box reaches below its last button
// plus the 20 the next box reaches above its first, so two boxes stay as far apart as their
// buttons were originally.
constexpr int kGroupSpacing = 30;
constexpr int kBoxAboveButton = 20;
constexpr int kBoxBelowButton = 10;

// The rectangle of a child in its parent's client coordinates.
RECT client_rect_of(HWND parent, HWND child) {
    // GetWindowRect answers in screen coordinates, while MoveWindow takes a child's position
    // relative to its parent; the mapping converts the rectangle's corners as two points.
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

void move_to(HWND child, const RECT& rect) {
    ::MoveWindow(child, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void wait_for_worker(HANDLE& worker) {
    if (worker == nullptr) return;
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    worker = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKAVWorkbayPluginDlg, CPropertyPage)
    ON_MESSAGE(WM_USAGEPAGE_DONE, OnUsagePageDone)
    ON_MESSAGE(WM_SUPPORTPAGE_DONE, OnSupportPageDone)
    ON_COMMAND_RANGE(IDC_FEATURE_BUTTON1, IDC_FEATURE_BUTTON9, OnFeatureButton)
END_MESSAGE_MAP()

CKAVWorkbayPluginDlg::CKAVWorkbayPluginDlg(AWorkbayHost* host_, const char* name_, int)
    : section("InformationPage"), host(host_), name(name_) {}

// The workers hold pointers to usageRun, supportRun and the page, so both must have ended before
// the members are destroyed; the wait has no time limit.
CKAVWorkbayPluginDlg::~CKAVWorkbayPluginDlg() {
    wait_for_worker(usageThread);
    wait_for_worker(supportThread);
}

// Replacing the section in the constructor body is early enough, because LoadFeatures reads it
// only when the window is made.
CKAVServicesPluginDlg::CKAVServicesPluginDlg(AWorkbayHost* host_, const char* name_, int unused)
    : CKAVWorkbayPluginDlg(host_, name_, unused) {
    section = "KAVServicesPage";
}

// Turns each group's '|'-separated keywords into rows of features, in order. usageInstalled must
// be set before the call, as it decides whether USAGETALLY is kept. Once MAX_FEATURE_ROWS rows are
// taken, the remaining keywords and groups are ignored.
bool CKAVWorkbayPluginDlg::LoadFeatures() {
    // The page window can be made again: every window starts from empty lists.
    features.RemoveAll();
    groups.RemoveAll();
    const char* cfg = host->GetConfigFile();
    const int portType = host->GetPortType();
    groupboxes = host->ReadInt(section, "Groupboxes", 0, cfg);
    groupCount = groupboxes != 0 ? host->ReadInt(section, "NumOfGroupboxes", 1, cfg) : 1;
    // More groups than rows can never hold a feature; the bound keeps a wild value from looping.
    if (groupCount > 64) groupCount = 64;

    for (int g = 0; g < groupCount && features.GetSize() < MAX_FEATURE_ROWS; ++g) {
        CString groupSection = section;
        char buffer[260];
        std::memset(buffer, 0, sizeof buffer);
        // The first group may keep its list in the page's own section. If that is empty, and for
        // later groups, the list comes from a section such as "InformationPage.Groupboxes.1",
        // which then also supplies the caption.
        if (g == 0) host->ReadString(section, "SupportedFeatures", "", buffer, sizeof buffer, cfg);
        if (buffer[0] == '\0') {
            groupSection.Format("%s.Groupboxes.%i", section.GetString(), g);
            host->ReadString(groupSection, "SupportedFeatures", "", buffer, sizeof buffer, cfg);
        }
        CString value = buffer;
        // Keys are compared exactly, so the list is raised to upper case first: "align|Clean"
        // finds the ALIGN and CLEAN rows. An unknown keyword adds nothing.
        value.MakeUpper();
        CStringArray parts;
        SplitString(value, &parts, "|", true);

        int appended = 0;
        for (INT_PTR p = 0; p < parts.GetSize() && features.GetSize() < MAX_FEATURE_ROWS; ++p) {
            for (const FeatureInfo& row : g_FeatureTable) {
                if (parts[p] != row.key) continue;
                const bool dropped =
                    (std::strcmp(row.key, "USAGETALLY") == 0 && !usageInstalled) ||
                    (std::strcmp(row.key, "NETWORKDIAGNOSTIC") == 0 &&
                     portType != PORT_TYPE_NETWORK);
                if (!dropped) {
                    features.Add(row);
                    ++appended;
                }
                break;
            }
        }
        // A group left without rows gets no entry, so if group 0 is empty, group 1 becomes
        // groups[0] and takes the first box. The counts add up to the size of features, which
        // LayoutGroups relies on.
        if (appended > 0) {
            char groupName[260];
            std::memset(groupName, 0, sizeof groupName);
            host->ReadDisplayString(groupSection, "GroupBoxName", groupName, sizeof groupName, cfg);
            groupName[sizeof groupName - 1] = '\0';  // a host may fill the buffer to its end
            GroupInfo group;
            group.name = groupName;
            group.featureCount = appended;
            groups.Add(group);
        }
    }
    return true;
}

BOOL CKAVWorkbayPluginDlg::OnInitDialog() {
    usageInstalled = IsUsageServiceInstalled(host->GetProductKey()) ? TRUE : FALSE;
    if (!LoadFeatures()) return FALSE;
    const HINSTANCE resources = AfxGetResourceHandle();
    for (INT_PTR k = 0; k < features.GetSize(); ++k) {
        HWND label = ::GetDlgItem(m_hWnd, IDC_FEATURE_LABEL1 + static_cast<int>(k));
        HWND button = ::GetDlgItem(m_hWnd, IDC_FEATURE_BUTTON1 + static_cast<int>(k));
        if (label == nullptr || button == nullptr) continue;
        char text[200] = "";
        LoadStringA(resources, features[k].nameStringId, text, sizeof text);

        const int printheads = host->ReadInt("PRINTHEADHEALTH", "NumOfPrintheads", 0,
                                             host->GetConfigFile());
        char config[200] = "";
        char align[200] = "";
        char clean[200] = "";
        LoadStringA(resources, 6508, config, sizeof config);
        LoadStringA(resources, 6504, align, sizeof align);
        LoadStringA(resources, 6505, clean, sizeof clean);
        UINT replacement = 0;
        // The label matching string 6508 changes when there are printheads, those matching 6504
        // and 6505 when the count is zero. Texts are compared, not ids, so any row whose name
        // reads the same is changed too.
        if (std::strcmp(text, config) == 0 && printheads != 0) replacement = 9053;
        if (std::strcmp(text, align) == 0 && printheads == 0) replacement = 9051;
        if (std::strcmp(text, clean) == 0 && printheads == 0) replacement = 9052;
        if (replacement != 0) {
            char other[200] = "";
            if (LoadStringA(resources, replacement, other, sizeof other) > 0)
                std::strcpy(text, other);
        }
        ::SetWindowTextA(label, text);
        ::ShowWindow(label, SW_SHOW);
        HICON icon = features[k].iconId != 0
                         ? LoadIconA(resources, MAKEINTRESOURCEA(features[k].iconId))
                         : nullptr;
        ::SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        ::ShowWindow(button, SW_SHOW);
    }
    LayoutGroups();
    return TRUE;
}

// The first pass moves the rows down, the second fits the boxes around the buttons where they
// ended up. Moves start from the current positions, so a second call on the same window would
// shift the rows again.
void CKAVWorkbayPluginDlg::LayoutGroups() {
    const int rows = static_cast<int>(features.GetSize());
    int first = 0;
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        if (i > 0) {
            // Each later group pushes its own rows and all following ones down, so shifts add up:
            // with groups of 2, 3 and 1 rows, rows 2 to 4 move 30 pixels and row 5 moves 60.
            for (int row = first; row < rows; ++row) {
                for (int id : {IDC_FEATURE_BUTTON1 + row, IDC_FEATURE_LABEL1 + row}) {
                    HWND control = ::GetDlgItem(m_hWnd, id);
                    if (control == nullptr) continue;
                    RECT rect = client_rect_of(m_hWnd, control);
                    rect.top += kGroupSpacing;
                    rect.bottom += kGroupSpacing;
                    move_to(control, rect);
                }
            }
        }
        first += groups[i].featureCount;
    }
    first = 0;
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        const int count = groups[i].featureCount;
        HWND box = ::GetDlgItem(m_hWnd, IDC_GROUPBOX1 + static_cast<int>(i));
        if (box != nullptr) {
            ::SetWindowTextA(box, groups[i].name);
            ::ShowWindow(box, SW_SHOW);
            HWND top_button = ::GetDlgItem(m_hWnd, IDC_FEATURE_BUTTON1 + first);
            // With counts 2 and 3, the second box has first = 2 and spans buttons 2 to 4. The
            // count is at least 1, since LoadFeatures adds no empty group.
            HWND bottom_button = ::GetDlgItem(m_hWnd, IDC_FEATURE_BUTTON1 + first + count - 1);
            if (top_button != nullptr && bottom_button != nullptr) {
                RECT rect = client_rect_of(m_hWnd, box);
                rect.top = client_rect_of(m_hWnd, top_button).top - kBoxAboveButton;
                rect.bottom = client_rect_of(m_hWnd, bottom_button).bottom + kBoxBelowButton;
                move_to(box, rect);
                ::ShowWindow(box, SW_SHOW);
            }
        }
        first += count;
    }
}
