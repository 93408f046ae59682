// The plug-in's interface to the host, and the exported entry points that make and end the two
// plug-in objects (plain C calls, looked up by name).
#pragma once

#include "plugin/workbay_host.h"
#include "win/types.h"

// The host destroys a plug-in only through the terminate entry point that matches its
// initialize entry point, so the interface has no virtual destructor.
class AWorkbayPlugin {
public:
    virtual int Init() = 0;
    virtual HPROPSHEETPAGE CreatePage() = 0;
    virtual int ExecuteCommand(const char* command) = 0;

protected:
    AWorkbayPlugin() = default;
    AWorkbayPlugin(const AWorkbayPlugin&) = default;
    AWorkbayPlugin& operator=(const AWorkbayPlugin&) = default;
    ~AWorkbayPlugin() = default;
};

extern "C" {
using InitializePluginProc = AWorkbayPlugin* (*)(AWorkbayHost* host, const char* name);
using TerminatePluginProc = void (*)(AWorkbayPlugin* plugin);
// The cartridge dialogs: host, two ignored values, section; false while the dialog is open.
using CustomCartridgeInfoProc = bool (*)(AWorkbayHost* host, int, int, const char* section);
}
