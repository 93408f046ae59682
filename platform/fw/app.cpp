// The application objects of the process's modules and the framework's module state.
#include "fw/app.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

// Keeps a process-wide list of application objects and works out which one a call belongs to. A
// CWinApp joins the list when constructed and leaves it when destroyed; in between,
// AfxWinModuleEntry finds it by module base address, fills in its handles, thread and name, and
// runs InitInstance or ExitInstance. The Afx functions pass their own return address to app_for,
// so the answer can depend on the calling module. One mutex guards the list, while the resource
// handle is atomic because threads share it.
struct AppAccess {
    static const void* base(const CWinApp& app) { return app.module_base_; }
    static bool& started(CWinApp& app) { return app.started_; }
    static std::thread::id& thread(CWinApp& app) { return app.thread_; }
    static std::atomic<HINSTANCE>& resources(CWinApp& app) { return app.resources_; }
    static std::string& name(CWinApp& app) { return app.name_; }
};

namespace {

struct Applications {
    std::mutex lock;
    std::vector<CWinApp*> apps;  // in the order they were made
};

// A function-local static is built on first use, so applications constructed during static
// initialisation can register whatever order their modules initialise in.
Applications& applications() {
    static Applications instance;
    return instance;
}

// The start of the module (library or program) an address lies in.
const void* module_base(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fbase ? info.dli_fbase : nullptr;
}

// The application of the module that `caller` lies in, else the first one. With one application
// (a process with one framework module) that is the answer, and the caller's module is not asked
// for: resource loads ask on every call.
CWinApp* app_for(const void* caller) {
    auto& a = applications();
    std::lock_guard guard(a.lock);
    if (a.apps.empty()) return nullptr;
    if (a.apps.size() > 1) {
        const void* base = module_base(caller);
        for (CWinApp* app : a.apps)
            if (AppAccess::base(*app) == base) return app;
    }
    return a.apps.front();
}

std::string file_title(HINSTANCE instance) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, MAX_PATH);
    std::string name(path);
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Only the last extension goes: "host.v2.dll" becomes "host.v2". A dot at position 0 stays, so
    // ".cfg" does not become an empty name.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

// The object's own address identifies its module, so it must be a static object there: dladdr
// finds no module for heap or stack memory. m_pszAppName points into name_, which must then stay
// unchanged.
CWinApp::CWinApp(LPCSTR app_name) : module_base_(module_base(this)) {
    if (app_name) {
        name_ = app_name;
        m_pszAppName = name_.c_str();
    }
    auto& a = applications();
    std::lock_guard guard(a.lock);
    a.apps.push_back(this);
}

CWinApp::~CWinApp() {
    auto& a = applications();
    std::lock_guard guard(a.lock);
    a.apps.erase(std::remove(a.apps.begin(), a.apps.end(), this), a.apps.end());
}

BOOL AfxWinModuleEntry(HINSTANCE instance, DWORD reason, const void* address) {
    CWinApp* app = nullptr;
    {
        const void* base = module_base(address);
        auto& a = applications();
        // The lock covers only the search, because InitInstance and ExitInstance may call
        // AfxGetApp, which takes the same non-recursive mutex.
        std::lock_guard guard(a.lock);
        for (CWinApp* candidate : a.apps)
            if (AppAccess::base(*candidate) == base) app = candidate;
    }
    if (!app) return TRUE;  // a module without an application
    if (reason == DLL_PROCESS_ATTACH) {
        if (AppAccess::started(*app)) return TRUE;
        // Set before InitInstance runs, so a repeated attach answers TRUE without a second start.
        // ExitInstance runs at detach even if InitInstance answered FALSE.
        AppAccess::started(*app) = true;
        app->m_hInstance = instance;
        AppAccess::resources(*app) = instance;
        AppAccess::thread(*app) = std::this_thread::get_id();
        if (!app->m_pszAppName) {
            AppAccess::name(*app) = file_title(instance);
            app->m_pszAppName = AppAccess::name(*app).c_str();
        }
        return app->InitInstance();
    }
    if (reason == DLL_PROCESS_DETACH && AppAccess::started(*app)) {
        app->ExitInstance();
        AppAccess::started(*app) = false;
    }
    return TRUE;
}

CWinApp* AfxGetApp() { return app_for(__builtin_return_address(0)); }

CWinThread* AfxGetThread() {
    CWinApp* app = app_for(__builtin_return_address(0));
    // Until the module starts, the stored id is the default one, which equals no running thread,
    // so the answer is null.
    return app && AppAccess::thread(*app) == std::this_thread::get_id() ? app : nullptr;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = app_for(__builtin_return_address(0));
    if (!app || AppAccess::thread(*app) != std::this_thread::get_id()) return nullptr;
    return app->GetMainWnd();
}

HINSTANCE AfxGetInstanceHandle() {
    CWinApp* app = app_for(__builtin_return_address(0));
    return app ? app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    CWinApp* app = app_for(__builtin_return_address(0));
    return app ? AppAccess::resources(*app).load() : nullptr;
}

void AfxSetResourceHandle(HINSTANCE module) {
    if (CWinApp* app = app_for(__builtin_return_address(0))) AppAccess::resources(*app) = module;
}

LPCSTR AfxGetAppName() {
    CWinApp* app = app_for(__builtin_return_address(0));
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}
