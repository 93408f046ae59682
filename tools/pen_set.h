// The checks every print-quality service makes before it talks to the printer, and the pen-set
// code: one number from 0 to 23 folded from the colour masks of the printer's pens (0: the
// printer gave no pen list, 1: it reported no pen the table knows).
#pragma once

class ADevice;
class AWorkbayHost;

// The code after a pen of `colorMask` joins the pens of `code`. Only the masks 8, 7, 11, 392, 64
// and 3080 count (11 and 392 alike); codes outside 0 to 21 never change.
int NextPenSetCode(int code, int colorMask);

// The code and count of the printer's pens (asked with flags 3): 0 and 0 when the printer gives
// no list. False, with the outputs untouched, only for a null device.
bool ReadPenSetCode(ADevice* device, int& code, int& count);

// The two-way link answers: the printer tells its firmware version. A null device does not.
bool TwoWayLinkAnswers(ADevice* device);

// The printheads and pens are fit to print: each of the first "NumOfPrintheads" printheads
// ([PRINTHEADHEALTH], none when 0 or less) is reported and in state 0 or 1, and no pen is in
// status 3, 4, 7 or 8. A printer that gives no pen list passes the pen part.
bool PrintheadsAndPensFit(AWorkbayHost* host, ADevice* device);
