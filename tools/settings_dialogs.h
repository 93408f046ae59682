// The two one-list settings dialogs: the language of the printer's control panel and reports,
// and the time after which a printer on battery power turns itself off. Each shows the printer's
// current value when it opens and writes the chosen one on OK.
#pragma once

#include "fw/array.h"
#include "plugin/constant_tables.h"
#include "plugin/kav_serv_dlg.h"

// The language is read and written only through the management library.
class CControlPanelLangDlg : public CKAVServDlg {
public:
    CControlPanelLangDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CControlPanelLangDlg() override;

    // The languages that "SupportedLanguages" names, into the dialog's rows and `names`.
    bool LoadSupportedLanguages(CStringArray* names);

protected:
    // OK writes the chosen language (a message when the library does not reach the printer);
    // Cancel writes nothing.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Selects the printer's language; when it cannot be read, message 7594 and the dialog ends
    // before it shows.
    BOOL OnInitDialog() override;

private:
    CArray<ControlPanelLanguageInfo> languages_;
};

// The auto-off time goes through the library or, off it, as a management-request job.
class CPowerSettingsDlg : public CKAVServDlg {
public:
    CPowerSettingsDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CPowerSettingsDlg() override;

    // The times that "AutoOffTime" names, into the dialog's rows and `names`.
    bool LoadAutoOffTimes(CStringArray* names);

protected:
    // OK writes the chosen time on the section's route, silently also when that fails; Cancel
    // writes nothing.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Selects the printer's time when it can be read; when the section is reached through the
    // library and no client opens, message 7594 and the dialog ends before it shows.
    BOOL OnInitDialog() override;

private:
    CArray<AutoOffTimeInfo> times_;
};
