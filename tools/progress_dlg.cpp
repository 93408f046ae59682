/*
 * Keeps a long operation's window responsive without a thread of its own: the position calls and
 * IsCancelled drain the message queue, which is also when a press of Cancel is noticed. Create
 * disables the owner window, and DestroyWindow or a failed creation enables it again. Range and
 * step are kept in fields beside the bar, as the percentage is worked out from them.
 */
#include "tools/progress_dlg.h"

#include "res/survey_resource.h"
#include "tools/service_steps.h"

CProgressDlg::CProgressDlg(UINT captionId)
    : CDialog(IDD_PROGRESS), captionId_(captionId != 0 ? captionId : IDS_PROGRESS_CAPTION) {}

CProgressDlg::~CProgressDlg() {
    // Inside the destructor this call reaches this class's own DestroyWindow, so the owner is
    // enabled again even if the caller never closed the dialog.
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* parent) {
    CWnd* owner = CWnd::GetSafeOwner(parent);
    // A window that was already disabled is not remembered, so this dialog will not enable what
    // something else disabled.
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        disabledParent_ = owner;
    }
    if (CDialog::Create(IDD_PROGRESS, parent)) return TRUE;
    ReEnableParent();
    return FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
    // Comes before the destruction because Windows cannot activate a disabled owner and would
    // bring another window forward.
    ReEnableParent();
    return CDialog::DestroyWindow();
}

void CProgressDlg::ReEnableParent() {
    if (disabledParent_ == nullptr) return;
    disabledParent_->EnableWindow(TRUE);
    disabledParent_ = nullptr;
}

void CProgressDlg::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_PROGRESS_BAR, progress_);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    progress_.SetRange(static_cast<short>(lower_), static_cast<short>(upper_));
    progress_.SetStep(step_);
    progress_.SetPos(lower_);
    CString text;
    if (!text.LoadString(captionId_)) text.Empty();
    SetWindowText(text);
    text.LoadString(kCancelText);
    SetDlgItemText(IDCANCEL, text);
    return TRUE;
}

// Left empty so that the base class's handling does not end the dialog while the operation runs.
void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel() { cancelled_ = true; }

void CProgressDlg::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    progress_.SetRange(static_cast<short>(lower), static_cast<short>(upper));
}

void CProgressDlg::GetRange(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
}

void CProgressDlg::SetStep(int step) {
    step_ = step;
    progress_.SetStep(step);
}

int CProgressDlg::SetPos(int position) {
    PumpMessages();
    const int before = progress_.SetPos(position);
    ShowPercent(position);
    return before;
}

int CProgressDlg::OffsetPos(int difference) {
    PumpMessages();
    const int before = progress_.OffsetPos(difference);
    ShowPercent(before + difference);
    return before;
}

int CProgressDlg::StepIt() {
    PumpMessages();
    const int before = progress_.StepIt();
    ShowPercent(before + step_);
    return before;
}

bool CProgressDlg::IsCancelled() {
    PumpMessages();
    return cancelled_;
}

void CProgressDlg::PumpMessages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Messages the dialog takes as its own, such as Tab or Escape, are already dispatched and
        // must not be dispatched twice.
        if (m_hWnd != nullptr && ::IsDialogMessageA(m_hWnd, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void CProgressDlg::ShowPercent(int position) {
    // A range without width has no share to show.
    long long percent = 0;
    if (upper_ != lower_)
        percent = (static_cast<long long>(position) - lower_) * 100 /
                  (static_cast<long long>(upper_) - lower_);
    // With range 0 to 50, position 25 gives 50. The full 100 is kept apart because the remainder
    // would turn it into 0.
    const long long shown = percent == 100 ? 100 : percent % 100;
    CString text;
    text.Format("%d%c", static_cast<int>(shown), '%');
    CString current;
    GetDlgItemText(IDC_PROGRESS_PERCENT, current);
    // Writing only a changed text spares the label a repaint when many small steps share one
    // percentage.
    if (!(current == text)) SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}
