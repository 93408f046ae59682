// What the information and paper handling dialogs share: the message that the printer does not
// answer, and the pictures the host's configuration names.
#pragma once

class AWorkbayHost;
class CDialog;
class CTransBmp;

// Shows message 7594 with the printer's name as caption and ends `dialog` with 1.
void EndForNoTwoWayLink(CDialog& dialog, AWorkbayHost* host);

// The picture `key` of `section` as a new bitmap the caller owns; null when the configuration
// names none or it cannot be read.
CTransBmp* ReadConfiguredPicture(AWorkbayHost* host, const char* section, const char* key);
