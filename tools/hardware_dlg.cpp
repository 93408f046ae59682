/*
 * Reads the printer's identity and duplex state while the dialog opens and hands them to the base
 * class as control texts. OnInitDialog makes a device object, asks it for the values that the
 * current reach can deliver, and releases it before the base class's OnInitDialog runs. One failed
 * required read replaces the whole display with a message. The duplex state is optional: when it
 * cannot be read, the dialog still opens.
 */
#include "tools/hardware_dlg.h"

#include "devaccess/device.h"
#include "plugin/constant_tables.h"
#include "plugin/host_device.h"
#include "plugin/workbay_host.h"
#include "res/info_resource.h"
#include "tools/info_dialog_helpers.h"

namespace {

constexpr int kDuplexerInstalled = 2;

// Finds a model anywhere in the name. The comparison is case-sensitive, so the caller must pass
// the name in upper case.
bool NamesModelWithoutDuplexer(const CString& upperCasePrinterName) {
    for (const char* model : g_NoDuplexModels)
        if (upperCasePrinterName.Find(model) >= 0) return true;
    return false;
}

}  // namespace

std::optional<int> ServiceIdFromDateCode(const std::string& dateCode) {
    if (dateCode.size() < 8) return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (dateCode[i] < '0' || dateCode[i] > '9') return std::nullopt;
        digits[i] = dateCode[i] - '0';
    }
    // For "20050315" the year is 2005, the month 3 and the day 15, which gives 15 * 1000 + 2 * 30
    // + 15 = 15075. Every month counts as 30 days, so January 31 and February 1 of one year share
    // an ID.
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    return (year - 1990) * 1000 + (month - 1) * 30 + day;
}

// In the body, host and section are the inherited members; the arguments carry the trailing
// underscore.
CHardwareDlg::CHardwareDlg(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {
    AddBitmap(IDC_HW_PICTURE, ReadConfiguredPicture(host, section, "PrinterBmp"), true);
}

CHardwareDlg::~CHardwareDlg() = default;

BOOL CHardwareDlg::OnCommand(WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    EndDialog(id);
    return id;
}

void CHardwareDlg::HideDuplexLabel() {
    if (CWnd* label = GetDlgItem(IDC_HW_DUPLEX_LABEL)) label->ShowWindow(SW_HIDE);
}

BOOL CHardwareDlg::OnInitDialog() {
    ADevice* device = CreateHostDevice(host, section);
    if (device == nullptr) return FALSE;
    std::string model, serial, firmware, dateCode;
    bool ok = device->GetModelName(model);
    // The read stands before "&& ok" so that it is made even after an earlier one failed.
    ok = device->GetSerialNumber(serial) && ok;
    const int reach = host->QueryReach(section, host->GetConfigFile());
    // Firmware version and date code are asked for only on this route. On others both strings stay
    // empty, which is no failure, and the empty date code yields no Service ID.
    if (reach == kReachThroughLibrary) {
        ok = device->GetFirmwareVersion(firmware) && ok;
        ok = device->GetDateCode(dateCode) && ok;
    }
    if (!ok) {
        EndForNoTwoWayLink(*this, host);
    } else {
        AddText(IDC_HW_MODEL, model.c_str());
        AddText(IDC_HW_FIRMWARE, firmware.c_str());
        AddText(IDC_HW_SERIAL, serial.c_str());
        if (const auto serviceId = ServiceIdFromDateCode(dateCode))
            AddText(IDC_HW_SERVICE_ID, std::to_string(*serviceId).c_str());
        CString upperCaseName(host->GetPrinterName());
        upperCaseName.MakeUpper();
        int duplexer = 0;
        if (device->GetDuplexerState(duplexer)) {
            if (NamesModelWithoutDuplexer(upperCaseName))
                HideDuplexLabel();
            else
                AddText(IDC_HW_DUPLEX, duplexer == kDuplexerInstalled ? IDS_DUPLEX_INSTALLED
                                                                      : IDS_DUPLEX_NOT_INSTALLED);
        }
        if (reach == kReachThroughDeviceId) HideDuplexLabel();
    }
    DestroyHostDevice(device);
    CKAVServDlg::OnInitDialog();
    return TRUE;
}
