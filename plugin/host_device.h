// Device objects made from the host's settings for a configuration section.
#pragma once

#include <string>

#include "devaccess/device.h"
#include "plugin/workbay_host.h"

// A device object for the host's printer: through the management library when the host's reach
// query for `section` answers 2, else through the printer's device id. Null without a host.
ADevice* CreateHostDevice(AWorkbayHost* host, const char* section);
// A device object for the host's printer through its device id, whatever the reach query says.
// Null without a host.
ADevice* CreateHostDeviceIdDevice(AWorkbayHost* host);
// Releases a device object of CreateHostDevice; null is ignored.
void DestroyHostDevice(ADevice* device);
// The printer's product number through a device object made for `section`, which lives only for
// the read; false when there is no device or the printer does not tell it.
bool ReadHostProductNumber(AWorkbayHost* host, const char* section, std::string& productNumber);
// Shows message `textId` with the host's printer's name as its caption.
void ShowPrinterMessage(AWorkbayHost* host, UINT textId);
// The message that the printer did not answer for a section of this reach answer: that there is
// no two-way link when the management library serves the section, else that it must be connected
// by USB or wireless.
UINT NotAnsweringMessage(int reach);
// Tells the person that the host's printer did not answer for `section`.
void ShowPrinterNotAnswering(AWorkbayHost* host, const char* section);
