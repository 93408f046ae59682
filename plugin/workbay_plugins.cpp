// The plug-in objects, their pages' descriptions and the library's entry points.
#include "plugin/workbay_plugins.h"

#include <cstring>
#include <new>

#include "fw/app.h"
#include "fw/wnd.h"
#include "plugin/registry_readers.h"
#include "plugin/ui_helpers.h"
#include "plugin/web_page_builder.h"
#include "res/resource.h"
#include "win/load_image.h"
#include "win/property_sheet.h"
#include "win/text.h"

// Creates the two plug-in objects, describes their property pages to Windows and runs the commands
// the host sends. The constructor already calls the host to read the page title, so the entry
// points turn a null host away first. CreatePage stores the object's address in the page
// description, and PageDialogProc takes it from there to bind the new window to the embedded page.
// The object must therefore outlive its property page.
template <class Page>
CWorkbayPluginBase<Page>::CWorkbayPluginBase(AWorkbayHost* host_, const char* name_,
                                             const char* titleSection, WORD iconId)
    : host(host_), name(name_), page(host_, name_), iconId_(iconId) {
    // Zeroed first, so the title reads as empty if the host writes nothing.
    std::memset(pageTitle, 0, sizeof pageTitle);
    host->ReadDisplayString(titleSection, "PageName", pageTitle, sizeof pageTitle,
                            host->GetConfigFile());
    pageTitle[sizeof pageTitle - 1] = '\0';  // a host may fill the buffer to its end
}

template <class Page>
HPROPSHEETPAGE CWorkbayPluginBase<Page>::CreatePage() {
    PROPSHEETPAGEA description;
    std::memset(&description, 0, sizeof description);
    description.dwSize = sizeof description;
    description.dwFlags = PSP_USEICONID;
    // Without PSP_USETITLE the sheet takes the caption from the dialog template, so an empty title
    // does not blank the tab.
    if (pageTitle[0] != '\0') {
        description.dwFlags |= PSP_USETITLE;
        description.pszTitle = pageTitle;
    }
    description.hInstance = AfxGetResourceHandle();
    description.pszTemplate = MAKEINTRESOURCEA(IDD_FEATURE_PAGE);
    description.pszIcon = MAKEINTRESOURCEA(iconId_);
    description.pfnDlgProc = &PageDialogProc;
    // PageDialogProc casts this number back to AWorkbayPlugin*, so it must be made from exactly
    // that pointer type.
    description.lParam = reinterpret_cast<LPARAM>(static_cast<AWorkbayPlugin*>(this));
    return CreatePropertySheetPageA(&description);
}

namespace {

// The page object of a plug-in, whichever of the two it is.
CKAVWorkbayPluginDlg* page_of(AWorkbayPlugin* plugin) {
    // A null plug-in fails both casts and gives null, which PageDialogProc relies on.
    if (auto* info = dynamic_cast<CKAVWorkbayPlugin*>(plugin)) return &info->page;
    if (auto* services = dynamic_cast<CKAVServicesPlugin*>(plugin)) return &services->page;
    return nullptr;
}

bool is_command(const char* command, const char* name) {
    return win::mb_equal_no_case(command, name);
}

}  // namespace

CKAVWorkbayPlugin::CKAVWorkbayPlugin(AWorkbayHost* host_, const char* name_)
    : CWorkbayPluginBase(host_, name_, "InformationPage", IDI_INFORMATION_PAGE) {}

CKAVServicesPlugin::CKAVServicesPlugin(AWorkbayHost* host_, const char* name_)
    : CWorkbayPluginBase(host_, name_, "KAVServicesPage", IDI_SERVICES_PAGE) {}

// Compares the command with each known name, ignoring case, and returns 0 whether or not something
// ran. An unknown command does nothing.
int CKAVWorkbayPlugin::ExecuteCommand(const char* command) {
    if (command == nullptr) return 0;
    if (is_command(command, "UsageTally")) {
        if (!IsUsageServiceInstalled(host->GetProductKey())) {
            ShowMessage(nullptr, 8548, command, MB_OK);
            return 0;
        }
        CWebPageBuilder builder(host, command, nullptr);
        // Both web commands share the builder, so the mode has to be set before Run.
        builder.usageMode = TRUE;
        builder.Run();
    }
    if (is_command(command, "TorvaneAssistline")) {
        CWebPageBuilder builder(host, command, nullptr);
        builder.usageMode = FALSE;
        builder.Run();
    }
    if (is_command(command, "OVERWRITEINI")) {
        // Page commands work on a temporary page object named after the command, which leaves the
        // plug-in's own page and its window alone.
        CKAVWorkbayPluginDlg commandPage(host, command);
        commandPage.WriteInkOrderParts();
    }
    if (is_command(command, "wirelessnetworktestpage")) {
        CKAVWorkbayPluginDlg commandPage(host, command);
        commandPage.RunWirelessTestPage();
    }
    if (is_command(command, "wirelessnotsupported")) {
        CKAVWorkbayPluginDlg commandPage(host, command);
        commandPage.ShowWirelessNotSupported();
    }
    return 0;
}

// Looks the command up as a key in the plug-in's own configuration section and shows the text
// found there. A missing key reads as the empty default.
int CKAVServicesPlugin::ExecuteCommand(const char* command) {
    if (host == nullptr || command == nullptr) return 0;
    char text[256];
    if (host->ReadString(name, command, "", text, sizeof text, host->GetConfigFile()) != 0)
        AfxMessageBox(text, MB_OK);
    return 0;
}

INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM, LPARAM lparam) {
    // FALSE leaves messages that arrive before the page is attached to the default dialog
    // handling.
    if (message != WM_INITDIALOG) return FALSE;
    const auto* description = reinterpret_cast<const PROPSHEETPAGEA*>(lparam);
    auto* plugin = description != nullptr ? reinterpret_cast<AWorkbayPlugin*>(description->lParam)
                                          : nullptr;
    CKAVWorkbayPluginDlg* page = page_of(plugin);
    // Subclassing must succeed before OnInitDialog, which needs the page object to have its
    // window.
    if (page == nullptr || !page->SubclassWindow(window)) return FALSE;
    return page->OnInitDialog();
}

HICON LoadPluginIcon(UINT iconId) {
    const HINSTANCE resources = AfxGetResourceHandle();
    HICON icon = LoadIconA(resources, MAKEINTRESOURCEA(iconId));
    // The second lookup is skipped when both handles name the same module; the result is null if
    // no icon is found.
    if (icon == nullptr && resources != AfxGetInstanceHandle())
        icon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(iconId));
    return icon;
}

extern "C" {

AWorkbayPlugin* InitializeKAVPlugin(AWorkbayHost* host, const char* name) {
    if (host == nullptr) return nullptr;
    // If memory for the object runs out, the host gets null instead of an exception. A null name
    // becomes an empty one.
    return new (std::nothrow) CKAVWorkbayPlugin(host, name != nullptr ? name : "");
}

void TerminateKAVPlugin(AWorkbayPlugin* plugin) {
    // The cast restores the concrete type, as the interface's protected destructor rules out
    // deleting through it. Null is accepted.
    delete static_cast<CKAVWorkbayPlugin*>(plugin);
}

AWorkbayPlugin* InitializeKAVServicesPlugin(AWorkbayHost* host, const char* name) {
    if (host == nullptr) return nullptr;
    return new (std::nothrow) CKAVServicesPlugin(host, name != nullptr ? name : "");
}

void TerminateKAVServicesPlugin(AWorkbayPlugin* plugin) {
    delete static_cast<CKAVServicesPlugin*>(plugin);
}

}
