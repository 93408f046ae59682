/*
 * Asks for the result of an alignment print, either as one pattern out of three or as one entry in
 * each row of drop-down lists. The constructor picks the kind of page from the mode and loads its
 * texts and row sizes; OnInitDialog turns them into controls and disables OK. The click and
 * selection handlers copy the answer into members and enable OK once it is complete, so the caller
 * can read it after the window has closed.
 */
#include "tools/align_dialogs.h"

#include <string>

#include "res/align_resource.h"
#include "res/tools_resource.h"
#include "tools/service_steps.h"

namespace {

constexpr UINT kBackText = 9035;
constexpr UINT kFirstPatternText = 9017;
// Radios, pictures and pattern texts are each addressed as a first id plus 0 to 2, so their ids
// must stay consecutive.
constexpr int kPatterns = 3;

// The rows of a row page: each row's label format and number of entries.
struct RowLayout {
    int mode;
    // A count of 0 marks a row the page does not use: InitRows hides it and OnRowSelChange passes
    // over it.
    int counts[CAlignSetDlg::kRows];
};

constexpr RowLayout kRowLayouts[] = {
    {CAlignWCDlg::kThreeRows, {23, 9, 9, 0, 0, 0, 0, 0}},
    {CAlignWCDlg::kEightRows, {23, 17, 23, 23, 9, 9, 9, 9}},
    {CAlignWCDlg::kEightRowsAlternate, {23, 9, 23, 23, 9, 9, 9, 9}},
};

// Decides which of firstComboId and firstRadioId is nonzero, and by that the later code tells the
// two kinds of page apart.
bool IsPatternMode(int mode) {
    return mode == CAlignWCDlg::kPatternChoice || mode == CAlignWCDlg::kFirstPatternCloses;
}

}  // namespace

CAlignSetDlg::CAlignSetDlg(UINT templateId, UINT bitmapId) : CServDlg(templateId, bitmapId) {}

CAlignSetDlg::~CAlignSetDlg() = default;

// The format's "%d" stands for the entry; a format is never handed to printf.
CString CAlignSetDlg::RowLabel(int row, int entry) const {
    std::string label = rowFormats[row].GetString();
    // Only the first "%d" is replaced: the format "B%d" with entry 7 gives "B7", and a format
    // without one comes back unchanged.
    if (const auto at = label.find("%d"); at != std::string::npos) label.replace(at, 2, std::to_string(entry));
    return CString(label.c_str());
}

void CAlignSetDlg::ShowItem(int id, bool shown) const {
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

BEGIN_MESSAGE_MAP(CAlignWCDlg, CAlignSetDlg)
ON_CONTROL_RANGE(BN_CLICKED, IDC_ALIGN_FIRST_PATTERN, IDC_ALIGN_FIRST_PATTERN + kPatterns - 1, OnPatternRadio)
ON_CONTROL_RANGE(STN_CLICKED, IDC_ALIGN_FIRST_PATTERN_PICTURE, IDC_ALIGN_FIRST_PATTERN_PICTURE + kPatterns - 1,
                 OnPatternPicture)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_ALIGN_FIRST_ROW_LIST, IDC_ALIGN_FIRST_ROW_LIST + CAlignSetDlg::kRows - 1,
                 OnRowSelChange)
END_MESSAGE_MAP()

CAlignWCDlg::CAlignWCDlg(UINT templateId, int mode_, UINT bitmapId)
    : CAlignSetDlg(templateId, bitmapId),
      mode(mode_),
      firstComboId(IsPatternMode(mode_) ? 0 : IDC_ALIGN_FIRST_ROW_LIST),
      firstRadioId(IsPatternMode(mode_) ? IDC_ALIGN_FIRST_PATTERN : 0),
      backText(LoadText(kBackText)) {
    title = LoadText(IDS_ALIGN_TITLE);
    cancelText = LoadText(kCancelText);
    actionText = LoadText(IsPatternMode(mode_) ? kDoneText : kContinueText);
    okText = LoadText(kDoneText);
    // A pattern page returns early, so its row counts all stay 0.
    if (IsPatternMode(mode_)) {
        lines[0] = LoadText(9014);
        for (int i = 0; i < kPatterns; ++i) lines[1 + i] = LoadText(kFirstPatternText + i);
        return;
    }
    lines[0] = LoadText(9015);
    lines[1] = LoadText(9016);
    lines[2] = LoadText(9026);
    for (const RowLayout& layout : kRowLayouts) {
        // A mode without a layout leaves every count at 0, and InitRows then hides all eight rows.
        if (layout.mode != mode_) continue;
        for (int row = 0; row < kRows; ++row) {
            rowCounts[row] = layout.counts[row];
            // The doubled percent sign comes out of Format as a single one, so row 2 gets "C%d",
            // which RowLabel fills in later.
            rowFormats[row].Format("%c%%d", 'A' + row);
        }
    }
}

CAlignWCDlg::~CAlignWCDlg() = default;

BOOL CAlignWCDlg::OnInitDialog() {
    if (firstComboId != 0) InitRows();
    if (firstRadioId != 0) InitPatterns();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return CServDlg::OnInitDialog();
}

// Every shown row starts without a choice: "Choose" is no entry of a drop-down list.
void CAlignWCDlg::InitRows() {
    for (int row = 0; row < kRows; ++row) {
        HWND list = ::GetDlgItem(m_hWnd, firstComboId + row);
        if (rowCounts[row] <= 0) {
            ShowItem(firstComboId + row, false);
            ShowItem(IDC_ALIGN_FIRST_ROW_LABEL + row, false);
            continue;
        }
        for (int entry = 1; entry <= rowCounts[row]; ++entry) {
            const CString label = RowLabel(row, entry);
            // The list may place the string elsewhere than at the end, for example "A10" before
            // "A2" if it sorts. The entry number is therefore tied to the returned index as item
            // data, and OnRowSelChange reads that instead of the position.
            const LRESULT index = ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.GetString()));
            ::SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(index), entry);
        }
        ::SetWindowTextA(list, "Choose");
    }
    ShowItem(IDC_ALIGN_VALIDATION, validationOffered);
    ShowItem(IDC_ALIGN_VALIDATION_LABEL, validationOffered);
    if (backShown) {
        ::SetDlgItemTextA(m_hWnd, kBack, backText);
    } else {
        ShowItem(kBack, false);
    }
}

void CAlignWCDlg::InitPatterns() {
    for (int i = 0; i < kPatterns; ++i)
        ::SetDlgItemTextA(m_hWnd, firstRadioId + i, LoadText(kFirstPatternText + i));
}

BOOL CAlignWCDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The whole wParam is compared, so only a notification code of 0, a button click, matches. The
    // id becomes the result of DoModal, by which the caller tells Back from OK and Cancel.
    if (wParam == IDOK || wParam == IDCANCEL || wParam == kBack) {
        EndDialog(static_cast<int>(wParam));
        return TRUE;
    }
    if (wParam == IDC_ALIGN_VALIDATION) {
        // The state is copied at each click because the check box no longer exists when the caller
        // asks for it after DoModal.
        validationChecked = IsDlgButtonChecked(IDC_ALIGN_VALIDATION) == BST_CHECKED;
        return TRUE;
    }
    return CServDlg::OnCommand(wParam, lParam);
}

void CAlignWCDlg::ChoosePattern(int number) {
    chosenPattern = number;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}

void CAlignWCDlg::OnPatternRadio(UINT id) {
    ChoosePattern(static_cast<int>(id) - IDC_ALIGN_FIRST_PATTERN + 1);
    // The number is already stored at this point, so closing at once still leaves the caller a
    // valid choice of 1.
    if (mode == kFirstPatternCloses && id == IDC_ALIGN_FIRST_PATTERN) EndDialog(IDOK);
}

void CAlignWCDlg::OnPatternPicture(UINT id) {
    const int number = static_cast<int>(id) - IDC_ALIGN_FIRST_PATTERN_PICTURE + 1;
    // Checking a radio from code sends no click notification, so OnPatternRadio does not run and
    // the choice has to be recorded here. For the same reason a click on the first picture never
    // closes the page, whatever the mode.
    CheckRadioButton(IDC_ALIGN_FIRST_PATTERN, IDC_ALIGN_FIRST_PATTERN + kPatterns - 1,
                     IDC_ALIGN_FIRST_PATTERN + number - 1);
    ChoosePattern(number);
}

// The choices are stored only once every shown row has one, so the values sent are complete.
void CAlignWCDlg::OnRowSelChange(UINT) {
    if (firstComboId == 0) return;
    // Choices are gathered in a local array first, so an early return leaves the stored rows and
    // their count untouched.
    int values[kRows] = {};
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        if (rowCounts[row] <= 0) continue;
        HWND list = ::GetDlgItem(m_hWnd, firstComboId + row);
        const LRESULT selection = ::SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (selection == CB_ERR) return;
        // Unused rows take no slot: the values are packed from index 0, and a page with three rows
        // ends with a count of 3.
        values[count++] = static_cast<int>(::SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0));
    }
    for (int i = 0; i < count; ++i) chosenRows[i] = values[i];
    chosenRowCount = count;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}
