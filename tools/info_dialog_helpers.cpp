/*
 * Ends dialogs with a message about the printer and loads the pictures that the configuration
 * names.
 */
#include "tools/info_dialog_helpers.h"

#include "fw/dialog.h"
#include "plugin/host_device.h"
#include "plugin/trans_bmp.h"
#include "plugin/ui_helpers.h"
#include "plugin/workbay_host.h"
#include "res/resource.h"

void EndWithPrinterMessage(CDialog& dialog, AWorkbayHost* host, UINT textId) {
    ShowPrinterMessage(host, textId);
    // The result 1 is set only after the message call has returned.
    dialog.EndDialog(1);
}

void EndForNoTwoWayLink(CDialog& dialog, AWorkbayHost* host) {
    EndWithPrinterMessage(dialog, host, IDS_NO_TWO_WAY_LINK);
}

CTransBmp* ReadConfiguredPicture(AWorkbayHost* host, const char* section, const char* key) {
    const HBITMAP bitmap = host->ReadBitmap(section, key, host->GetConfigFile());
    if (bitmap == nullptr) return nullptr;
    auto* picture = new CTransBmp;
    // The new object takes over the bitmap handle that the host returned.
    picture->Attach(bitmap);
    return picture;
}
