/*
 * Fills the dialog by joining three sources row by row: the fixed picture table, the configuration
 * file and the printheads the device reported. OnInitDialog first has ReadPrintheads fill the
 * list, then checks the configured count against it, and only then adds the controls' contents.
 * The base class's OnInitDialog runs after the last row has been added.
 */
#include "tools/printhead_health_dlg.h"

#include "plugin/constant_tables.h"
#include "plugin/host_device.h"
#include "res/info_resource.h"
#include "tools/info_dialog_helpers.h"

namespace {

constexpr int kLabelBufferSize = 260;

}  // namespace

PrintheadStateView ViewOfPrintheadState(int state) {
    // State 4 has its own text but shares the replace icon. Any value not listed, such as 2 or 3,
    // is shown as a printhead to replace.
    switch (state) {
        case 0: return {IDS_STATE_GOOD, IDB_STATE_GOOD};
        case 1: return {IDS_STATE_MONITOR, IDB_STATE_MONITOR};
        case 4: return {IDS_STATE_MISSING, IDB_STATE_REPLACE};
        default: return {IDS_STATE_REPLACE, IDB_STATE_REPLACE};
    }
}

CPHHealthDlg::CPHHealthDlg(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CPHHealthDlg::~CPHHealthDlg() = default;

bool CPHHealthDlg::ReadPrintheads() {
    // What the call answers does not matter: a failed read leaves the list empty.
    if (ADevice* device = CreateHostDevice(host, section)) {
        // The list is held by this object, so it stays usable after the device is destroyed.
        device->GetPrintheads(&printheads_);
        DestroyHostDevice(device);
    }
    return !printheads_.empty();
}

BOOL CPHHealthDlg::OnCommand(WPARAM wParam, LPARAM) {
    EndDialog(LOWORD(wParam));
    return FALSE;
}

BOOL CPHHealthDlg::OnInitDialog() {
    if (!ReadPrintheads()) {
        EndForNoTwoWayLink(*this, host);
        return FALSE;
    }
    const char* configFile = host->GetConfigFile();
    const int count = host->ReadInt(section, "NumOfPrintheads", 0, configFile);
    // The count indexes both the table and the reported list, so it must fit both: 3 configured
    // with 2 reported stops here. A count of 0 passes and adds no rows.
    if (count < 0 || count > PRINTHEAD_BITMAP_COUNT || count > static_cast<int>(printheads_.size()))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const PrintheadBitmapInfo& row = g_PrintheadBitmapTable[i];
        char label[kLabelBufferSize] = "";
        host->ReadDisplayString(section, row.labelKey, label, sizeof label, configFile);
        label[sizeof label - 1] = '\0';
        // The control ids are formed by adding the row number, so each group of ids must stay
        // consecutive in the resources.
        AddText(IDC_PH_LABEL1 + i, label);
        if (CTransBmp* picture = ReadConfiguredPicture(host, section, row.bitmapKey))
            AddBitmap(IDC_PH_PICTURE1 + i, picture, true);
        else
            AddBitmap(IDC_PH_PICTURE1 + i, row.defaultBitmapId, true);
        AddText(IDC_PH_STATUS1 + i, IDS_STATUS_LABEL);
        const PrintheadStateView view = ViewOfPrintheadState(printheads_[i].state);
        AddBitmap(IDC_PH_ICON1 + i, view.iconId, false);
        AddText(IDC_PH_STATE1 + i, view.textId);
    }
    CKAVServDlg::OnInitDialog();
    return TRUE;
}
