// The actions of the page's feature buttons and the web features' completion (being built).
#include "plugin/feature_page.h"

void CKAVWorkbayPluginDlg::OnFeatureButton(UINT id) {
    current = features[static_cast<INT_PTR>(id) - 3317];
}

LRESULT CKAVWorkbayPluginDlg::OnUsagePageDone(WPARAM, LPARAM) { return 0; }
LRESULT CKAVWorkbayPluginDlg::OnSupportPageDone(WPARAM, LPARAM) { return 0; }
int CKAVWorkbayPluginDlg::RunWirelessTestPage() { return 1; }
void CKAVWorkbayPluginDlg::ShowWirelessNotSupported() {}
int CKAVWorkbayPluginDlg::WriteInkOrderParts() { return 1; }
