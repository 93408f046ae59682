// What the print-quality services share around their steps: the device object a service holds,
// the two-way and cartridge checks with their messages, and one step dialog described by its
// string ids.
#pragma once

#include "fw/string.h"
#include "win/types.h"

class ADevice;
class AWorkbayHost;

// The one device object a service holds at a time, made for a section from the host's settings.
class ServiceDevice {
public:
    ServiceDevice(AWorkbayHost* host, const char* section);
    ~ServiceDevice();
    ServiceDevice(const ServiceDevice&) = delete;
    ServiceDevice& operator=(const ServiceDevice&) = delete;

    // Releases the object held, then makes a new one.
    void Renew();
    void Release();
    ADevice* get() const { return device_; }

private:
    AWorkbayHost* host_;
    CString section_;
    ADevice* device_ = nullptr;
};

// The two-way check: the printer answers for its firmware version. When it does not, the
// message 7594 is shown with the printer's name as caption.
bool PassesTwoWayCheck(AWorkbayHost* host, ADevice* device);
// A request or job that failed is never shown as success: when `done` is false the message 7594
// is shown, and the flow that asked ends. Answers `done`.
bool RequestWentThrough(AWorkbayHost* host, bool done);
// Message 7594, the printer's name as caption.
void ShowNoTwoWayLink(AWorkbayHost* host);
// Message 1051, that no print cartridge was found, under `caption`.
void ShowNoPrintCartridges(const char* caption);
// The cartridge check: the pen-set `code` names a known pen; over the WIDCOMM Bluetooth stack
// it always passes. Otherwise message 7594 (no pen list) or 1051 under `caption` (no known pen),
// and false.
bool CartridgesReported(AWorkbayHost* host, int code, const char* caption);

// One step dialog on template 1002: its picture, title, button captions and lines as string
// ids (0: none).
struct StepDialog {
    UINT picture;
    CString title;
    UINT actionText;
    UINT cancelText;
    UINT lines[4];
};

// The captions of the steps' buttons that the services share, as string ids.
inline constexpr UINT kPrintText = 7505;
inline constexpr UINT kAlignText = 7506;
inline constexpr UINT kCalibrateText = 7508;
inline constexpr UINT kCancelText = 7509;
inline constexpr UINT kContinueText = 7601;
inline constexpr UINT kDoneText = 9008;

// Runs the step; the id of the button that ended it (1, 2 or 8593).
int RunStep(const StepDialog& step);

// A string of the resource chain.
CString LoadText(UINT id);
