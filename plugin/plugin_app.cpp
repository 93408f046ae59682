// The application object and the library's module entry.
#include "plugin/plugin_app.h"

#include "devaccess/spooler_helpers.h"
#include "plugin/resource_module.h"
#include "win/kernel32/module.h"

CKAVWorkbayPluginApp g_PluginApp;

PT_FRAMEWORK_MODULE_ENTRY()

BOOL CKAVWorkbayPluginApp::InitInstance() {
    CWinApp::InitInstance();
    const std::string module_path = ResourceModulePath(GetModuleFilePath(m_hInstance));
    if (!module_path.empty()) {
        // Mapped as data only: nothing of the module runs. It stays loaded for the library's life.
        HMODULE resources =
            LoadLibraryExA(module_path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
        if (resources != nullptr) AfxSetResourceHandle(resources);
    }
    return TRUE;
}
