/*
 * Reads which library and entry point serve the shop button, loads that library and calls the
 * entry point with the dialog's host and section. Each step depends on the one before it, and the
 * first that fails ends the call with false and without a message.
 */
#include "tools/shop_online.h"

#include "tools/cartridge_details.h"
#include "win/module.h"

namespace {

constexpr const char* kOptionSection = "ShopOnlineOption";
constexpr const char* kDefaultFunction = "wbplug01.dll, ShowShopOnline";
constexpr int kValueSize = 260;

// The colon is refused along with the slashes because a name such as "C:shop.dll" gives a drive
// without containing a slash.
bool IsPlainFileName(const CString& name) { return name.FindOneOf("/\\:") < 0; }

}  // namespace

bool CallShopOnline(AWorkbayHost* host, const char* section) {
    if (host == nullptr) return false;
    char value[kValueSize] = "";
    host->ReadString(kOptionSection, "Function", kDefaultFunction, value, sizeof value,
                     host->GetConfigFile());
    const auto function = ParseShopOnlineFunction(value);
    if (!function || !IsPlainFileName(function->library)) return false;
    HMODULE library = LoadLibraryA(function->library);
    if (library == nullptr) return false;
    const auto entry = reinterpret_cast<ShopOnlineProc>(GetProcAddress(library, function->entry));
    if (entry == nullptr) return false;
    try {
        return entry(host, section, host->GetConfigFile(), kOptionSection);
    } catch (...) {
        // The library is outside the system: whatever it throws must not end the host's dialog.
        return false;
    }
}
