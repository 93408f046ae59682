// The printhead health dialog: up to four printheads, each with its configured label and
// picture and the icon and text of the state the printer reports.
#pragma once

#include <vector>

#include "devaccess/device.h"
#include "plugin/kav_serv_dlg.h"

// What the dialog shows for a printhead state: its text and its icon.
struct PrintheadStateView {
    UINT textId;
    UINT iconId;
};
PrintheadStateView ViewOfPrintheadState(int state);

class CPHHealthDlg : public CKAVServDlg {
public:
    CPHHealthDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CPHHealthDlg() override;

    // Asks the printer for its printheads; true when it reported at least one.
    bool ReadPrintheads();

protected:
    // Every command ends the dialog with its id.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // No printhead reported: the person is told and the dialog ends with 1. A "NumOfPrintheads"
    // below 0, above 4 or above the printheads reported leaves the dialog unfilled (FALSE).
    BOOL OnInitDialog() override;

private:
    std::vector<CPrintHead> printheads_;
};
