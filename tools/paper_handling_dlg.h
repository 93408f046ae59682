// The paper handling dialog: which of the printer's two trays it takes paper from first (the
// default tray), and which tray it keeps for jobs that name it (the tray lock). A locked tray is
// never the default: locking one makes the other the default.
#pragma once

#include "fw/controls.h"
#include "fw/dialog.h"
#include "fw/string.h"
#include "plugin/workbay_host.h"

class CPaperHandlingDlg : public CDialog {
public:
    CPaperHandlingDlg(AWorkbayHost* host, const char* section, CWnd* parent);
    ~CPaperHandlingDlg() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    // Shows the printer's default tray and lock; when the printer does not answer, the person is
    // told and the dialog ends with 1.
    BOOL OnInitDialog() override;
    // Writes the choices (a lock is cleared before another is set) and ends with IDOK.
    void OnOK() override;
    void OnTrayLockClicked(UINT id);

private:
    // The writes of OK, through a device object of their own.
    void WriteChoices();

    CButton defaultTray1_;
    CButton defaultTray2_;
    CButton lockTray1_;
    CButton lockTray2_;
    CButton noLock_;
    AWorkbayHost* host_;
    CString section_;

    DECLARE_MESSAGE_MAP();
};
