// The power status dialog: how a portable printer is powered and its battery level, as a number
// and a picture, read once when the dialog is made.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "plugin/kav_serv_dlg.h"

// The power mode's text: charging or the mains supply when external power is there, else the
// battery, else unknown.
UINT PowerModeText(bool externalPower, bool charging, bool onBattery);

// The picture key for a battery level, and whether the level itself is shown (else "Not
// Available").
struct BatteryView {
    const char* pictureKey;
    bool levelShown;
};
BatteryView ViewOfBatteryLevel(int level);

// The power word of a device id's "Z" value: the leading hexadecimal digits of the text of its
// last entry when that entry (after the value's last ",") has the id 0D, letter case aside.
// None without such an entry or digits.
std::optional<int> PowerWordFromFeatures(std::string features);

class CPowerStatusDlg : public CKAVServDlg {
public:
    CPowerStatusDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CPowerStatusDlg() override;

protected:
    // Every command ends the dialog with its id.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The person is told, and the dialog ends with 1, when the printer could not be asked.
    BOOL OnInitDialog() override;

private:
    // Each answers the battery level read, or none.
    std::optional<int> ReadThroughDeviceId(int portType);
    std::optional<int> ReadThroughLibrary();
    void ShowBattery(std::optional<int> level);

    // The management client of the library route, held until the dialog goes.
    std::unique_ptr<CKvoDevice> client_;
};
