// Framework dialogs and data exchange.
#include "fw/dialog.h"

#include <cstdio>

#include "fw/app.h"
#include "fw/exception.h"
#include "win/kernel32/text.h"
#include "win/user32/controls.h"
#include "win/user32/dialog.h"

// Connects dialog windows to CDialog objects and moves values between controls and members.
// DoModal and Create pass the object itself as the creation parameter; DialogProc takes it back at
// WM_INITDIALOG and attaches it to the window, after which messages reach the object's own
// WindowProc. OnInitDialog then loads the controls and OnOK reads them back, both through
// UpdateData. In the exchange functions m_bSaveAndValidate picks the direction, and PrepareCtrl
// throws before any value moves if the control is missing.
HWND CDataExchange::PrepareCtrl(int id) const {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (control == nullptr) AfxThrowInvalidArgException();
    return control;
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CWnd::FromHandle(control)->GetWindowText(value);
    } else {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CString text;
        CWnd::FromHandle(control)->GetWindowText(text);
        value = win::parse_decimal(text.GetString());
    } else {
        // The longest value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
        // enough.
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        ::SetWindowTextA(control, text);
    }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_Radio(CDataExchange* exchange, int id, int& index) {
    HWND control = exchange->PrepareCtrl(id);
    // Stays -1 when no button is checked. When loading, -1 matches no position, so the whole group
    // is unchecked.
    if (exchange->m_bSaveAndValidate) index = -1;
    // The group runs from the first button to the next control that starts a group.
    int position = 0;
    for (HWND button = control; button != nullptr;
         button = ::GetWindow(button, GW_HWNDNEXT), ++position) {
        // The first button normally has WS_GROUP itself, so it is exempt or the loop would end at
        // once. Each sibling up to the next group start takes a position: with A, B and C and only
        // B checked, the index is 1.
        if (button != control && (GetWindowLongA(button, GWL_STYLE) & WS_GROUP) != 0) break;
        if (exchange->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) index = position;
        } else {
            ::SendMessageA(button, BM_SETCHECK, position == index ? BST_CHECKED : BST_UNCHECKED,
                           0);
        }
    }
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // An exchange runs on every load and save, but subclassing must happen once, so an object
    // already attached is left alone.
    if (control.m_hWnd != nullptr) return;
    if (!control.SubclassWindow(exchange->PrepareCtrl(id))) AfxThrowInvalidArgException();
}

void DDX_Check(CDataExchange* exchange, int id, int& state) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        state = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
    }
}

const AFX_MSGMAP* CDialog::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // Links to the base class's map through its function, so a lookup can go on from CPropertyPage
    // to CDialog to CWnd. The entry with a null handler ends each table.
    static const AFX_MSGMAP map = {&CWnd::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CPropertyPage::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CDialog::GetThisMessageMap, entries};
    return &map;
}

HWND CDialog::owner_window() const {
    // A given parent wins, then the application's main window, then the active window.
    // AfxGetMainWnd answers null off the thread that started the application, so dialogs there use
    // the last choice.
    if (m_pParentWnd != nullptr) return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : GetActiveWindow();
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages sent before WM_INITDIALOG carry no object pointer, so reading lparam as a CDialog
    // would be wrong for them. FALSE leaves them to the default handling.
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lparam);
    if (dialog == nullptr || !dialog->SubclassWindow(window)) return FALSE;
    // The object now has the window; its own procedure handles the first message too.
    return static_cast<INT_PTR>(AfxWndProc(window, message, wparam, lparam));
}

INT_PTR CDialog::DoModal() {
    // The template name is passed as it stands and `this` goes to DialogProc. The call returns
    // only when the dialog has ended, so the object may live on the caller's stack.
    return DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, owner_window(),
                           &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    m_lpszTemplateName = MAKEINTRESOURCEA(template_id);
    m_nIDHelp = template_id;
    // Without an argument, a parent given to the constructor stays stored.
    if (parent != nullptr) m_pParentWnd = parent;
    HWND window = CreateDialogParamA(AfxGetResourceHandle(), m_lpszTemplateName,
                                     parent != nullptr ? parent->m_hWnd : nullptr,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return window != nullptr ? TRUE : FALSE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the exchange fails the dialog stays open, so the user can correct the input.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wparam, LPARAM lparam) {
    // The base class goes first, so a handler it finds for IDOK or IDCANCEL replaces the default
    // closing below. Only clicks go further, since other notifications also carry a control id.
    if (CWnd::OnCommand(wparam, lparam)) return TRUE;
    if (HIWORD(wparam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wparam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    // The answer travels back through DialogProc to the dialog manager, where TRUE lets it set the
    // initial focus. An override that has set the focus itself answers FALSE.
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wparam, lparam);
}
