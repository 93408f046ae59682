#include "tools/info_dialog_helpers.h"

#include "fw/dialog.h"
#include "plugin/trans_bmp.h"
#include "plugin/ui_helpers.h"
#include "plugin/workbay_host.h"

namespace {

constexpr UINT kNoTwoWayLink = 7594;

}  // namespace

void EndForNoTwoWayLink(CDialog& dialog, AWorkbayHost* host) {
    ShowMessage(nullptr, kNoTwoWayLink, host->GetPrinterName(), MB_OK);
    dialog.EndDialog(1);
}

CTransBmp* ReadConfiguredPicture(AWorkbayHost* host, const char* section, const char* key) {
    const HBITMAP bitmap = host->ReadBitmap(section, key, host->GetConfigFile());
    if (bitmap == nullptr) return nullptr;
    auto* picture = new CTransBmp;
    picture->Attach(bitmap);
    return picture;
}
