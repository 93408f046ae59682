/*
 * Runs two dialogs that each offer one list, preselect the printer's current value and write the
 * chosen row on OK. The load method has to be called before the dialog opens, because it fills the
 * rows that both the preselection and the OK handler work on. A management client is opened afresh
 * for each read or write and let go right after it. The language needs that client, while the
 * auto-off time can also leave as a spooler job.
 */
#include "tools/settings_dialogs.h"

#include <functional>
#include <memory>

#include "devaccess/kvo_client.h"
#include "res/settings_resource.h"
#include "tools/info_dialog_helpers.h"
#include "tools/option_lists.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "tools/setting_values.h"

namespace {

using KvoUiObjectIds::OID_AUTO_OFF_TIME;
using KvoUiObjectIds::OID_CONTROL_PANEL_LANGUAGE;

// Cancel ends the dialog with IDCANCEL; OK runs `write` and ends it with IDOK, answering whether
// the value was written; other commands are not handled.
BOOL EndOnOkOrCancel(CDialog& dialog, WPARAM command, const std::function<bool()>& write) {
    if (command == IDCANCEL) {
        dialog.EndDialog(IDCANCEL);
        return TRUE;
    }
    if (command != IDOK) return FALSE;
    // The write runs before the dialog is ended, because it takes the choice from the list in the
    // dialog's window.
    const bool written = write();
    dialog.EndDialog(IDOK);
    // The dialog has ended with IDOK by now even if the write failed; the failure shows just in
    // this handler's answer.
    return written ? TRUE : FALSE;
}

}  // namespace

CControlPanelLangDlg::CControlPanelLangDlg(UINT templateId, AWorkbayHost* host_, const char* section_,
                                           CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CControlPanelLangDlg::~CControlPanelLangDlg() = default;

bool CControlPanelLangDlg::LoadSupportedLanguages(CStringArray* names) {
    return LoadOptionList(host, section, kLanguageList, g_ControlPanelLanguageTable, &languages_, names);
}

BOOL CControlPanelLangDlg::OnInitDialog() {
    CKAVServDlg::OnInitDialog();
    int language = -1;
    bool read = false;
    {
        // The inner block lets the client go before the list is touched or a message is shown, so
        // no connection is held while the user reads.
        const std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
        read = ReadSetting(client.get(), OID_CONTROL_PANEL_LANGUAGE, &language);
    }
    if (read) {
        SelectRowWithCode(m_hWnd, IDC_LANGUAGE_LIST, languages_, &ControlPanelLanguageInfo::id, language);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LANGUAGE_ERROR), SW_HIDE);
    } else {
        EndForNoTwoWayLink(*this, host);
    }
    return TRUE;
}

BOOL CControlPanelLangDlg::OnCommand(WPARAM wParam, LPARAM) {
    return EndOnOkOrCancel(*this, wParam, [this] {
        const ControlPanelLanguageInfo* language = SelectedRow(m_hWnd, IDC_LANGUAGE_LIST, languages_);
        // Without a row there is nothing to write, and the dialog still closes as for OK.
        if (language == nullptr) return false;
        const std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
        if (client == nullptr) {
            ShowNoTwoWayLink(host);
            return false;
        }
        // The field written here is the one the preselection compares with, so a language that was
        // stored is found again at the next opening.
        return client->SetInt(OID_CONTROL_PANEL_LANGUAGE, language->id, KvoTypeEnum) == KVO_S_OK;
    });
}

CPowerSettingsDlg::CPowerSettingsDlg(UINT templateId, AWorkbayHost* host_, const char* section_,
                                     CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CPowerSettingsDlg::~CPowerSettingsDlg() = default;

bool CPowerSettingsDlg::LoadAutoOffTimes(CStringArray* names) {
    return LoadOptionList(host, section, kAutoOffTimeList, g_AutoOffTimeTable, &times_, names);
}

BOOL CPowerSettingsDlg::OnInitDialog() {
    CKAVServDlg::OnInitDialog();
    bool opened = false;
    {
        const std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
        opened = client != nullptr;
        int time = -1;
        // A failed read leaves the list without a preselection and does not end the dialog.
        if (ReadSetting(client.get(), OID_AUTO_OFF_TIME, &time))
            SelectRowWithCode(m_hWnd, IDC_AUTO_OFF_LIST, times_, &AutoOffTimeInfo::deviceCode, time);
    }
    // Off the library a missing client is no reason to end: the dialog stays open without a
    // selected time, and OK can still send the choice as a job.
    if (!opened && ReachedThroughLibrary(host, section)) {
        EndForNoTwoWayLink(*this, host);
    }
    return TRUE;
}

BOOL CPowerSettingsDlg::OnCommand(WPARAM wParam, LPARAM) {
    return EndOnOkOrCancel(*this, wParam, [this] {
        const AutoOffTimeInfo* time = SelectedRow(m_hWnd, IDC_AUTO_OFF_LIST, times_);
        if (time == nullptr) return false;
        const std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
        // The client may be null here. WriteSettings uses it on the library route, where null
        // counts as a failed write, and does without it for a job.
        return WriteSettings(host, section, client.get(), {{OID_AUTO_OFF_TIME, time->deviceCode}});
    });
}
