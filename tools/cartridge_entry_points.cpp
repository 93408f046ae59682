// The library's entry points that open the cartridge dialogs without a property page. Each
// refuses a second call while its own dialog is open (a call from the host's message handling
// on the same thread); the two do not block each other.
#include "tools/cartridge_entry_points.h"

#include "res/cartridge_resource.h"
#include "tools/cartridge_dialogs.h"

namespace {

bool g_cartridgeInfoBusy = false;
bool g_cartridgeListBusy = false;

template <class Dialog>
bool RunCartridgeDialog(bool& busy, UINT templateId, AWorkbayHost* host, const char* section) {
    if (busy || host == nullptr) return false;
    busy = true;
    {
        Dialog dialog(templateId, host, section, nullptr);
        dialog.DoModal();
    }
    busy = false;
    return true;
}

}  // namespace

extern "C" {

bool CustomCartridgeInfo(AWorkbayHost* host, int, int, const char* section) {
    return RunCartridgeDialog<CKAVInkOrderDlg>(g_cartridgeInfoBusy, IDD_CARTRIDGE_INFO, host,
                                               section);
}

bool CustomCartridgeInfo2(AWorkbayHost* host, int, int, const char* section) {
    return RunCartridgeDialog<CKAVInkOrderDlg2>(g_cartridgeListBusy, IDD_CARTRIDGE_LIST, host,
                                                section);
}
}
