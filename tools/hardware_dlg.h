// The hardware information dialog: the printer's model name, firmware version, serial number,
// Service ID and duplex unit beside the configured picture of the printer, read as it opens.
#pragma once

#include <optional>
#include <string>

#include "plugin/kav_serv_dlg.h"

// The Service ID of a date code whose first eight characters are digits, read as YYYYMMDD:
// (YYYY - 1990) * 1000 + (MM - 1) * 30 + DD. None for a shorter code or one with another
// character among its first eight.
std::optional<int> ServiceIdFromDateCode(const std::string& dateCode);

class CHardwareDlg : public CKAVServDlg {
public:
    CHardwareDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CHardwareDlg() override;

protected:
    // Every command ends the dialog with its id.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Reads the printer; when a value cannot be read the person is told and the dialog ends
    // with 1. FALSE only when no device object could be made.
    BOOL OnInitDialog() override;

private:
    void HideDuplexLabel();
};
