/*
 * Shows a set of values with one check number over them, and takes typed codes that get a check
 * number of their own. The caller fills caption and values before the modal run, and OnInitDialog
 * puts them on the controls. After that, a change in a code edit goes through the message map to
 * OnCodeChanged, which copies the edits into codes and, once none is empty, computes their check
 * and enables OK. Both checks come from check_text, the CRC of the joined text in decimal.
 */
#include "tools/egg_dialog.h"

#include <string>

#include "res/survey_resource.h"
#include "tools/crc16.h"
#include "tools/service_steps.h"

namespace {

constexpr UINT kOkText = IDS_OK;

constexpr int kValueStatics[CEggDialog::kValueCount] = {
    IDC_SUPPORT_VALUE1,  IDC_SUPPORT_VALUE2,  IDC_SUPPORT_VALUE3,  IDC_SUPPORT_VALUE4,
    IDC_SUPPORT_VALUE5,  IDC_SUPPORT_VALUE6,  IDC_SUPPORT_VALUE7,  IDC_SUPPORT_VALUE8,
    IDC_SUPPORT_VALUE9,  IDC_SUPPORT_VALUE10, IDC_SUPPORT_VALUE11, IDC_SUPPORT_VALUE12,
    IDC_SUPPORT_VALUE13, IDC_SUPPORT_VALUE14};
constexpr int kCodeEdits[CEggDialog::kCodeCount] = {
    IDC_SUPPORT_CODE1, IDC_SUPPORT_CODE2, IDC_SUPPORT_CODE3, IDC_SUPPORT_CODE4, IDC_SUPPORT_CODE5};
// The values (from 1) in the order their check joins them.
constexpr int kValuesCheckOrder[CEggDialog::kValueCount] = {1,  2,  3, 4, 5,  8,  9,
                                                            12, 13, 6, 7, 10, 11, 14};
// The values that must all be there for the value area to show.
constexpr int kRequiredValues[] = {1, 2, 3, 4, 5, 6, 10, 14};

CString check_text(const std::string& joined) {
    CString text;
    text.Format("%d", Crc16(reinterpret_cast<const unsigned char*>(joined.data()), joined.size()));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEggDialog, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, IDC_SUPPORT_CODE2, IDC_SUPPORT_CODE5, OnCodeChanged)
ON_CONTROL_RANGE(EN_CHANGE, IDC_SUPPORT_CODE1, IDC_SUPPORT_CODE1, OnCodeChanged)
END_MESSAGE_MAP()

CEggDialog::CEggDialog(CWnd* parent) : CDialog(IDD_SUPPORT_CODES, parent) {}

CEggDialog::~CEggDialog() = default;

void CEggDialog::DoDataExchange(CDataExchange* exchange) {
    for (int i = 0; i < kCodeCount; ++i) DDX_Text(exchange, kCodeEdits[i], codes[i]);
}

BOOL CEggDialog::OnInitDialog() {
    SetWindowText(caption);
    bool complete = true;
    // The table counts values from 1 and the array from 0, so value 14 is values[13]. One empty
    // required value hides the whole area, while an empty optional one, such as value 7, only
    // leaves its own static blank.
    for (int value : kRequiredValues) complete = complete && !values[value - 1].IsEmpty();
    if (!complete) {
        // The loop needs the label ids to be consecutive up to the check label; another control's
        // id in that range would be hidden too.
        for (int id = IDC_SUPPORT_LABEL_FIRST; id <= IDC_SUPPORT_VALUES_CHECK_LABEL; ++id)
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        for (int id : kValueStatics) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SUPPORT_VALUES_CHECK), SW_HIDE);
    }
    for (int i = 0; i < kValueCount; ++i) SetDlgItemText(kValueStatics[i], values[i]);
    // The check is computed even when the area is hidden, so the caller finds valuesCheck set
    // either way.
    std::string joined;
    for (int value : kValuesCheckOrder) joined += values[value - 1].str();
    valuesCheck = check_text(joined);
    SetDlgItemText(IDC_SUPPORT_VALUES_CHECK, valuesCheck);
    CString text;
    text.LoadString(kOkText);
    SetDlgItemText(IDOK, text);
    text.LoadString(kCancelText);
    SetDlgItemText(IDCANCEL, text);
    return CDialog::OnInitDialog();
}

void CEggDialog::OnCodeChanged(UINT) {
    UpdateData(TRUE);
    std::string joined;
    // The codes join in edit order. A typed "O12o" enters the check as "0120", while codes keeps
    // the letters as typed.
    for (const CString& code : codes) {
        if (code.IsEmpty()) return;
        // A letter O is read as the digit it looks like.
        for (char c : code.str()) joined += c == 'O' || c == 'o' ? '0' : c;
    }
    codesCheck = check_text(joined);
    SetDlgItemText(IDC_SUPPORT_CODES_CHECK, codesCheck);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
}
