// The library's exported entry points of the cartridge dialogs (plain C calls, looked up by name
// with the signature CustomCartridgeInfoProc). True once the dialog ran; false while the same
// entry point's dialog is open, or without a host.
#pragma once

#include "plugin/workbay_host.h"

extern "C" {
bool CustomCartridgeInfo(AWorkbayHost* host, int, int, const char* section);
bool CustomCartridgeInfo2(AWorkbayHost* host, int, int, const char* section);
}
