/*
 * Opens the settings dialogs behind the feature buttons. Each function builds its dialog on the
 * stack with the feature's key as section, loads the lists, hands them to the combo boxes, and
 * adds texts and title before DoModal runs it. DoModal returns when the dialog has ended, so the
 * setup has to be complete before that call.
 */
#include "tools/settings_actions.h"

#include "res/settings_resource.h"
#include "tools/dpof_dlg.h"
#include "tools/settings_dialogs.h"

void ShowControlPanelLanguage(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CControlPanelLangDlg dialog(IDD_CONTROL_PANEL_LANGUAGE, host, feature.key, page);
    CStringArray languages;
    // One call fills both the dialog's own rows and the names for the combo box; the dialog later
    // uses those rows to select the current language and to find the chosen one.
    dialog.LoadSupportedLanguages(&languages);
    dialog.AddText(IDC_LANGUAGE_TEXT, IDS_LANGUAGE_TEXT);
    dialog.AddText(IDOK, IDS_LANGUAGE_OK);
    dialog.AddText(IDCANCEL, IDS_LANGUAGE_CANCEL);
    dialog.AddComboBox(IDC_LANGUAGE_LIST, languages);
    dialog.title.LoadString(feature.nameStringId);
    dialog.DoModal();
}

void ShowPowerSettings(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CPowerSettingsDlg dialog(IDD_POWER_SETTINGS, host, feature.key, page);
    CStringArray times;
    // The answer is not looked at, so the dialog opens even when the load reports false.
    dialog.LoadAutoOffTimes(&times);
    dialog.AddComboBox(IDC_AUTO_OFF_LIST, times);
    dialog.AddText(IDC_AUTO_OFF_TEXT, IDS_AUTO_OFF_TEXT);
    dialog.AddText(IDC_AUTO_OFF_NOTE, IDS_AUTO_OFF_NOTE);
    dialog.title.LoadString(feature.nameStringId);
    dialog.DoModal();
}

void ShowPrintSettings(AWorkbayHost* host, const FeatureInfo& feature, CWnd* page) {
    CDPOFDlg dialog(IDD_DPOF_SETTINGS, host, feature.key, page);
    CStringArray paperTypes;
    CStringArray paperSizes;
    CStringArray photoSizes;
    dialog.LoadPaperTypes(&paperTypes);
    dialog.LoadPaperSizes(&paperSizes);
    dialog.LoadPhotoSizes(&photoSizes);
    dialog.AddComboBox(IDC_DPOF_PAPER_TYPE, paperTypes);
    dialog.AddComboBox(IDC_DPOF_PAPER_SIZE, paperSizes);
    dialog.AddComboBox(IDC_DPOF_PHOTO_SIZE, photoSizes);
    dialog.AddText(IDC_DPOF_TEXT, IDS_DPOF_TEXT);
    dialog.AddText(IDC_DPOF_NOTE, IDS_DPOF_NOTE);
    dialog.AddText(IDC_DPOF_PAPER_TYPE_LABEL, IDS_DPOF_PAPER_TYPE);
    dialog.title.LoadString(feature.nameStringId);
    // This comes after the three lists are loaded and before the dialog starts to run.
    dialog.BuildSizeMaps();
    dialog.DoModal();
}
