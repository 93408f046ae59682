// The library's application object: at start-up it takes the resource module beside the library,
// when there is one, as the source of every dialog, string, picture and page template.
#pragma once

#include "fw/app.h"

class CKAVWorkbayPluginApp : public CWinApp {
public:
    CKAVWorkbayPluginApp() : CWinApp(nullptr) {}
    BOOL InitInstance() override;
};

// Declared for the services plug-in; the library makes no object of it.
class CKAVServicesPluginApp : public CWinApp {};

extern CKAVWorkbayPluginApp g_PluginApp;
