/*
 * Shows how the printer is powered and how full its battery is. The constructor does the reading,
 * before the dialog has a window: depending on the reach it takes both values from the device ID
 * string or from the library, adds the mode text, and passes the level to ShowBattery. A level
 * that could not be read travels as an empty optional and ends as "not available". OnInitDialog
 * then decides, from the reach and from whether a library client was opened, if the dialog may
 * show or ends with a message.
 */
#include "tools/power_status_dlg.h"

#include <cctype>
#include <memory>

#include "devaccess/device.h"
#include "devaccess/device_id.h"
#include "devaccess/device_port.h"
#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "devaccess/spooler_helpers.h"
#include "plugin/workbay_host.h"
#include "res/info_resource.h"
#include "tools/info_dialog_helpers.h"

namespace {

bool IsWidcommBluetooth(int reach, int portType) {
    return reach == kReachThroughDeviceId && portType == PORT_TYPE_BLUETOOTH_WIDCOMM;
}

}  // namespace

// External power wins over the battery flag: with both set the text is the charging or the mains
// one. Charging without external power has no effect.
UINT PowerModeText(bool externalPower, bool charging, bool onBattery) {
    if (externalPower) return charging ? IDS_POWER_CHARGING : IDS_POWER_AC_SUPPLY;
    return onBattery ? IDS_POWER_BATTERY : IDS_POWER_UNKNOWN;
}

BatteryView ViewOfBatteryLevel(int level) {
    // The borders 25, 50 and 75 belong to the range below them, so every level from 0 to 100
    // shows as a level.
    if (level == 0 || level == 255) return {"BatteryL0Bmp", true};
    if (level >= 1 && level <= 25) return {"BatteryL1Bmp", true};
    if (level >= 26 && level <= 50) return {"BatteryL2Bmp", true};
    if (level >= 51 && level <= 75) return {"BatteryL3Bmp", true};
    if (level >= 76 && level <= 100) return {"BatteryL4Bmp", true};
    // Negative levels and those from 101 to 254 end here and show no number.
    return {"BatteryUnknownBmp", false};
}

// Expects a comma-separated list whose last entry is "0d" followed by hex digits. In "0a01,0D32C0"
// the word is 0x32C0; a text without a comma, or with no digit after the id, gives none.
std::optional<int> PowerWordFromFeatures(std::string features) {
    for (char& c : features) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto comma = features.rfind(',');
    if (comma == std::string::npos) return std::nullopt;
    // Only a last entry of id 0D holds the word: the "d" of another entry's text is no id.
    if (features.compare(comma + 1, 2, "0d") != 0) return std::nullopt;
    // The digits start three places after the comma, past the two characters of the id. The
    // string's closing zero is no hex digit, so the count stops there at the latest.
    const char* digits = features.c_str() + comma + 3;
    int count = 0;
    while (std::isxdigit(static_cast<unsigned char>(digits[count]))) ++count;
    if (count == 0) return std::nullopt;
    return static_cast<int>(ParseHex(digits, count));
}

CPowerStatusDlg::CPowerStatusDlg(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {
    const int reach = host->QueryReach(section, host->GetConfigFile());
    const int portType = host->GetPortType();
    // The level stays empty when neither route applies.
    std::optional<int> level;
    if (reach == kReachThroughDeviceId && portType != PORT_TYPE_BLUETOOTH_WIDCOMM)
        level = ReadThroughDeviceId(portType);
    else if (reach == kReachThroughLibrary)
        level = ReadThroughLibrary();
    ShowBattery(level);
}

CPowerStatusDlg::~CPowerStatusDlg() = default;

std::optional<int> CPowerStatusDlg::ReadThroughDeviceId(int portType) {
    // Each object is paired with its own destroy function. The device ID is declared after the
    // port it is read from, so it is released first.
    const std::unique_ptr<ADevicePort, decltype(&DestroyDevicePort)> port(
        CreateDevicePort(host->GetPrinterName(), portType), DestroyDevicePort);
    if (port == nullptr) return std::nullopt;
    const std::unique_ptr<ADeviceId, decltype(&DestroyDeviceId)> deviceId(ReadDeviceId(port.get()),
                                                                          DestroyDeviceId);
    if (deviceId == nullptr) return std::nullopt;
    const auto word = PowerWordFromFeatures(deviceId->GetValue("Z", ':', ';'));
    if (!word) return std::nullopt;
    // The low byte holds the power flags and the rest the level: 0x32C0 splits into 0xC0, external
    // power without charging, and 0x32, which is level 50.
    const int power = *word % 256;
    AddText(IDC_POWER_MODE, PowerModeText(power & 0x80, power & 0x20, power & 0x40));
    return *word / 256;
}

std::optional<int> CPowerStatusDlg::ReadThroughLibrary() {
    client_.reset(OpenKvoDevice(host, section));
    if (client_ == nullptr) return std::nullopt;
    int state = 0;
    // Without a power state there is neither a mode text nor a level, but client_ stays set, so
    // the dialog still opens.
    if (client_->GetInt(KvoUiObjectIds::OID_POWER_STATE, &state, nullptr) != KVO_S_OK) return std::nullopt;
    int level = 0;
    const bool levelRead = client_->GetInt(KvoUiObjectIds::OID_BATTERY_LEVEL, &level, nullptr) == KVO_S_OK;
    // The mode is added before the level's result is looked at, so a failed level does not cost
    // the mode. State 5 has bits 1 and 4 and reads as charging.
    AddText(IDC_POWER_MODE, PowerModeText(state & 1, state & 4, state & 2));
    if (!levelRead) return std::nullopt;
    return level;
}

void CPowerStatusDlg::ShowBattery(std::optional<int> level) {
    if (!level) {
        AddText(IDC_BATTERY_LEVEL, IDS_NOT_AVAILABLE);
        return;
    }
    const BatteryView view = ViewOfBatteryLevel(*level);
    // Number and picture are chosen apart: a level out of range gets "not available" together with
    // the unknown-battery picture. With no level at all, no picture is added.
    if (view.levelShown)
        AddText(IDC_BATTERY_LEVEL, std::to_string(*level).c_str());
    else
        AddText(IDC_BATTERY_LEVEL, IDS_NOT_AVAILABLE);
    AddBitmap(IDC_BATTERY_PICTURE, ReadConfiguredPicture(host, section, view.pictureKey), true);
}

BOOL CPowerStatusDlg::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    EndDialog(id);
    return id;
}

BOOL CPowerStatusDlg::OnInitDialog() {
    const int reach = host->QueryReach(section, host->GetConfigFile());
    const int portType = host->GetPortType();
    // The device ID route never sets client_, so a null client counts as a failure only on other
    // routes. The Bluetooth port type excluded in the constructor is turned away here as well.
    if ((client_ == nullptr && reach != kReachThroughDeviceId) || IsWidcommBluetooth(reach, portType)) {
        EndForNoTwoWayLink(*this, host);
        return TRUE;
    }
    return CKAVServDlg::OnInitDialog();
}
