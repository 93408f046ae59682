// The framework's application object: one per module, started once through the module's entry
// after static initialisation; the module's instance and current resource handles, its name, and
// the main window of the thread that runs it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "win/kernel32/module.h"
#include "win/types.h"

class CWnd;

class CWinThread {
public:
    CWinThread() = default;
    virtual ~CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    // The thread's main window; none unless the application sets one.
    CWnd* m_pMainWnd = nullptr;
};

class CWinApp : public CWinThread {
public:
    // Registers the application of the module that holds this object (one per module). A null
    // name becomes the module's file name without its extension when the module starts.
    explicit CWinApp(LPCSTR app_name = nullptr);
    ~CWinApp() override;

    // The application's name (the default caption of its message boxes).
    LPCSTR m_pszAppName = nullptr;
    // The module's own handle, set when the module starts.
    HINSTANCE m_hInstance = nullptr;

private:
    friend struct AppAccess;
    std::string name_;
    const void* module_base_ = nullptr;
    bool started_ = false;
    std::thread::id thread_;
    std::atomic<HINSTANCE> resources_{nullptr};
};

// The application of the calling module (or, when that module has none, the process's only
// or first one); null when there is none.
CWinApp* AfxGetApp();
// The application as the current thread's framework thread: only on the thread that started it.
CWinThread* AfxGetThread();
// The current thread's main window, or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module resources are taken from: the module itself until set otherwise. The same for
// every thread.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
LPCSTR AfxGetAppName();

// The framework's part of a module entry: at DLL_PROCESS_ATTACH the application of the module
// that holds `address` gets its handles and runs InitInstance (once; its answer is the entry's);
// at DLL_PROCESS_DETACH it runs ExitInstance.
BOOL AfxWinModuleEntry(HINSTANCE instance, DWORD reason, const void* address);

// Defines the module entry of a module with an application object; write it once in the module.
#define PT_FRAMEWORK_MODULE_ENTRY()                                                         \
    static const char pt_framework_module_marker = 0;                                       \
    extern "C" __attribute__((visibility("default"))) BOOL pt_module_entry(                 \
        HINSTANCE instance, DWORD reason, LPVOID) {                                         \
        return AfxWinModuleEntry(instance, reason, &pt_framework_module_marker);            \
    }
