// What the information, paper handling, cartridge and survey dialogs share: the messages about
// the printer that end a dialog, and the pictures the host's configuration names.
#pragma once

#include "win/types.h"

class AWorkbayHost;
class CDialog;
class CTransBmp;

// Shows message `textId` with the printer's name as caption and ends `dialog` with 1.
void EndWithPrinterMessage(CDialog& dialog, AWorkbayHost* host, UINT textId);
// The same with message 7594, that the printer does not answer.
void EndForNoTwoWayLink(CDialog& dialog, AWorkbayHost* host);

// The picture `key` of `section` as a new bitmap the caller owns; null when the configuration
// names none or it cannot be read.
CTransBmp* ReadConfiguredPicture(AWorkbayHost* host, const char* section, const char* key);
