#include "tools/align_dialogs.h"

#include <algorithm>

#include "res/align_resource.h"
#include "res/tools_resource.h"
#include "tools/service_steps.h"
#include "win/comctl32/common_controls.h"

namespace {

constexpr UINT kTemplateTitle = 9025;
constexpr int kRowF = 5;
constexpr int kRowG = 6;
constexpr int kPatchRows = 7;  // rows A to G
constexpr int kPatches = 21;

// Row F's value in each table, by the spin's position (1 to 21), wherever no pair below is.
constexpr int kFirstTable[kPatches] = {167, 167, 167, 167, 143, 125, 119, 114, 109, 104, 100,
                                       96,  93,  89,  86,  83,  81,  80,  78,  74,  71};
constexpr int kSecondTable[kPatches] = {71,  71,  71,  71,  77,  83,  86,  89,  93,  96, 100,
                                        104, 109, 114, 119, 125, 132, 139, 147, 156, 167};
// In column G = 2k (k = 1 to 10) the rows F = k + 5 and k + 6 hold these pairs instead.
struct Pair {
    int first;
    int second;
};
constexpr Pair kEvenColumns[10] = {{122, 85}, {116, 88}, {111, 91}, {106, 94}, {102, 98},
                                   {98, 102}, {94, 106}, {91, 111}, {88, 116}, {85, 122}};

// Both tables' cell; positions outside 1 to 21 are held to that range.
Pair Cell(int f, int g) {
    f = std::clamp(f, 1, kPatches);
    g = std::clamp(g, 1, kPatches);
    const int k = g / 2;
    if (g % 2 == 0 && (f == k + 5 || f == k + 6)) return kEvenColumns[k - 1];
    return {kFirstTable[f - 1], kSecondTable[f - 1]};
}

// Each group box with the controls that go with it: its text line, its picture and its rows.
struct Group {
    int box;
    int text;
    int picture;
    int firstRow;
    int lastRow;
};
constexpr Group kGroups[3] = {
    {IDC_PATCH_GROUP_FIRST, IDC_STEP_LINE2, IDC_PATCH_FIRST_PICTURE, 0, 0},
    {IDC_PATCH_GROUP_SECOND, IDC_STEP_LINE3, IDC_STEP_PICTURE, 1, 4},
    {IDC_PATCH_GROUP_COLOR, IDC_STEP_LINE4, IDC_PATCH_COLOR_PICTURE, 5, 6},
};

RECT ChildRect(HWND dialog, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

}  // namespace

int ColorTableFirst(int f, int g) { return Cell(f, g).first; }

int ColorTableSecond(int f, int g) { return Cell(f, g).second; }

BEGIN_MESSAGE_MAP(CAlignWZDlg, CAlignSetDlg)
ON_CONTROL_RANGE(EN_CHANGE, IDC_PATCH_FIRST_EDIT, IDC_PATCH_FIRST_EDIT + kPatchRows - 1, OnSpinEditChange)
END_MESSAGE_MAP()

CAlignWZDlg::CAlignWZDlg(int mode, int) : CAlignSetDlg(IDD_COLOR_PATCHES, 0) {
    title = LoadText(kTemplateTitle);
    cancelText = LoadText(kCancelText);
    actionText = LoadText(kContinueText);
    if (mode != kColorPatches) return;
    title = LoadText(IDS_COLOR_CALIBRATION_TITLE);
    lines[0] = LoadText(3683);
    lines[3] = LoadText(3691);
    groupLabels[2] = LoadText(IDS_COLOR_CALIBRATION_TITLE);
    actionText = LoadText(kDoneText);
    rowCounts[kRowF] = rowCounts[kRowG] = kPatches;
    rowShown[kRowF] = rowShown[kRowG] = true;
    rowFormats[kRowF] = "A%d";
    rowFormats[kRowG] = "B%d";
}

CAlignWZDlg::~CAlignWZDlg() = default;

BOOL CAlignWZDlg::OnInitDialog() {
    HideEmptyGroups();
    for (int row = 0; row < kPatchRows; ++row) {
        if (rowCounts[row] <= 0) continue;
        const HWND spin = ::GetDlgItem(m_hWnd, IDC_PATCH_FIRST_SPIN + row);
        const int start = (rowCounts[row] + 1) / 2;
        ::SendMessageA(spin, UDM_SETRANGE32, 1, rowCounts[row]);
        ::SendMessageA(spin, UDM_SETPOS32, 0, start);
        ::SetDlgItemTextA(m_hWnd, IDC_PATCH_FIRST_LABEL + row, RowLabel(row, start));
    }
    return CServDlg::OnInitDialog();
}

// A group without a label goes with everything in it; what lies below moves up into its place
// and the dialog loses its height.
void CAlignWZDlg::HideEmptyGroups() {
    struct Hidden {
        LONG top;
        LONG height;
    };
    Hidden hidden[3];
    int hiddenCount = 0;
    for (int i = 0; i < 3; ++i) {
        const Group& group = kGroups[i];
        const HWND box = ::GetDlgItem(m_hWnd, group.box);
        if (groupLabels[i].IsEmpty()) {
            const RECT rect = ChildRect(m_hWnd, box);
            hidden[hiddenCount++] = {rect.top, rect.bottom - rect.top};
            for (int id : {group.box, group.text, group.picture}) ShowItem(id, false);
            for (int row = group.firstRow; row <= group.lastRow; ++row) ShowRow(row, false);
            continue;
        }
        ::SetWindowTextA(box, groupLabels[i]);
        for (int row = group.firstRow; row <= group.lastRow; ++row) {
            // Rows A and F stand for their groups; the others only when their mode shows them.
            const bool leads = row == 0 || row == kRowF;
            ShowRow(row, leads || rowShown[row]);
        }
    }
    LONG total = 0;
    for (int i = 0; i < hiddenCount; ++i) total += hidden[i].height;
    if (total == 0) return;
    // What starts lower than a hidden group lies below it (what lies inside it is hidden too), so
    // a group that ends where the next begins counts as above that one, rounding or not.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = ChildRect(m_hWnd, child);
        LONG up = 0;
        for (int i = 0; i < hiddenCount; ++i)
            if (rect.top > hidden[i].top) up += hidden[i].height;
        if (up != 0) ::SetWindowPos(child, nullptr, rect.left, rect.top - up, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - total,
                   SWP_NOMOVE | SWP_NOZORDER);
}

void CAlignWZDlg::ShowRow(int row, bool shown) const {
    ShowItem(IDC_PATCH_FIRST_LABEL + row, shown);
    ShowItem(IDC_PATCH_FIRST_EDIT + row, false);
    ShowItem(IDC_PATCH_FIRST_SPIN + row, shown);
}

void CAlignWZDlg::OnSpinEditChange(UINT editId) {
    const int row = static_cast<int>(editId) - IDC_PATCH_FIRST_EDIT;
    if (rowCounts[row] <= 0) return;
    ::SetDlgItemTextA(m_hWnd, IDC_PATCH_FIRST_LABEL + row, RowLabel(row, ReadSpinValue(IDC_PATCH_FIRST_SPIN + row)));
}

int CAlignWZDlg::ReadSpinValue(int spinId) const {
    const int row = spinId - IDC_PATCH_FIRST_SPIN;
    const int position = static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, spinId), UDM_GETPOS32, 0, 0));
    return std::clamp(position, 1, std::max(rowCounts[row], 1));
}

BOOL CAlignWZDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == IDCANCEL) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (wParam != IDC_SERV_ACTION) return CServDlg::OnCommand(wParam, lParam);
    rowF = ReadSpinValue(IDC_PATCH_FIRST_SPIN + kRowF) - 1;
    rowG = ReadSpinValue(IDC_PATCH_FIRST_SPIN + kRowG) - 1;
    firstValue = ColorTableFirst(rowF + 1, rowG + 1);
    secondValue = ColorTableSecond(rowF + 1, rowG + 1);
    EndDialog(IDC_SERV_ACTION);
    return TRUE;
}
