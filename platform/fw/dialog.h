// The framework's dialogs: modal and modeless dialogs from the resource module's templates,
// property pages that attach to a window the host's sheet made, and the data exchange between a
// dialog's controls and its members.
#pragma once

#include "fw/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate)
        : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}
    // The control's window; a missing control raises the invalid-argument exception.
    HWND PrepareCtrl(int id) const;

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Between an edit's text and a string or a number.
void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
// Between a combo box's selection (-1 for none) and an index.
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
// Between the check of a group of radio buttons that starts at `id` and the index of the checked
// one (-1 for none).
void DDX_Radio(CDataExchange* exchange, int id, int& index);
// Binds a control object to the dialog's control (the first exchange attaches it; its messages
// then pass through the object). A control that another object holds raises the
// invalid-argument exception.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// Between a check box and its state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE).
void DDX_Check(CDataExchange* exchange, int id, int& state);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr)
        : m_nIDHelp(template_id), m_lpszTemplateName(MAKEINTRESOURCEA(template_id)),
          m_pParentWnd(parent) {}

    // Runs the dialog from the current resource module's template; its result, or -1 when it
    // cannot be made.
    virtual INT_PTR DoModal();
    // A modeless dialog; FALSE when it cannot be made.
    virtual BOOL Create(UINT template_id, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }

    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    static const AFX_MSGMAP* GetThisMessageMap();

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    // The dialog procedure of the framework's dialogs: it attaches the object when the dialog
    // is made; the object's window procedure does the rest.
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    HWND owner_window() const;
};

class CPropertyPage : public CDialog {
public:
    CPropertyPage() = default;
    explicit CPropertyPage(UINT template_id) : CDialog(template_id) {}
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
};
