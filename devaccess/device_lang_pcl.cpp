/*
 * Turns each maintenance command into a management request, an object id with a typed value, and
 * writes it to the port. The int, string and service helpers all end in SendKvoRequest, which
 * encodes the request and hands it to WriteCommand for one open, write and close.
 * SendAlignmentValues goes its own way: it holds the port open over a run of records. No reply is
 * read, so true means that the port took the bytes, not that the printer obeyed.
 */
#include "devaccess/device_lang_pcl.h"

#include "devaccess/device_port.h"
#include "devaccess/pcl_encoding.h"
#include "devaccess/kvo_object_ids.h"
#include "kvolink.h"

using namespace KvoObjectIds;

namespace {

constexpr unsigned short kBluetoothNamePrefix = 59;
constexpr unsigned short kBluetoothTextPrefix = 65000;

// Opens the port, writes the bytes in one write and closes it again.
bool WriteCommand(ADevicePort* port, const void* bytes, std::size_t length) {
    // Nothing is closed when the open fails; after a successful one the port is closed even if the
    // write failed, with the write's result kept for the caller.
    if (!port->Open()) return false;
    const bool written = port->Write(bytes, static_cast<DWORD>(length));
    port->Close();
    return written;
}

}  // namespace

// Encoding comes before the port is touched, so a request that can't be encoded fails without an
// open. A null value is refused even with length 0.
bool CDeviceLangPCL::SendKvoRequest(const char* oid, const void* value, std::size_t valueLength,
                                    int valueType) {
    if (oid == nullptr || value == nullptr || port_ == nullptr) return false;
    const ByteVector request = EncodeKvoRequest(oid, value, valueLength, valueType);
    if (request.empty()) return false;
    return WriteCommand(port_, request.data(), request.size());
}

// The bytes depend on the value alone; valueType only labels them in the request.
bool CDeviceLangPCL::SendKvoIntRequest(const char* oid, int value, int valueType) {
    if (oid == nullptr) return false;
    const ByteVector bytes = IntValueBytes(value);
    return SendKvoRequest(oid, bytes.data(), bytes.size(), valueType);
}

// The prefix goes into the value bytes with the text, and the request is typed as a string
// whatever the prefix is.
bool CDeviceLangPCL::SendKvoStringRequest(const char* oid, const char* text, unsigned short prefix) {
    if (oid == nullptr || text == nullptr) return false;
    const ByteVector bytes = TextValueBytes(text, prefix);
    return SendKvoRequest(oid, bytes.data(), bytes.size(), KvoTypeString);
}

// Services share one object id and differ only in the number written to it: the configuration page
// is 1000, the validation page 1150.
bool CDeviceLangPCL::RequestService(int service) {
    return SendKvoIntRequest(OID_SERVICE_REQUEST, service, KvoTypeEnum);
}

bool CDeviceLangPCL::SetSettingA(int value) { return SendKvoIntRequest(OID_SETTING_A, value, KvoTypeSignedInt); }
// This and RequestService1100 send the same request here, while the VRY writer has a separate
// packet for each.
bool CDeviceLangPCL::PrintAlignmentPage() { return RequestService(1100); }
bool CDeviceLangPCL::RequestService1100() { return RequestService(1100); }
bool CDeviceLangPCL::SetValueD() { return SendKvoIntRequest(OID_VALUE_D, 1, KvoTypeEnum); }

// The port stays open for the whole run, so a count of 3 gives four writes: records 0, 1 and 2,
// then the UEL. A count of 0 writes the UEL alone. The array must hold count values.
bool CDeviceLangPCL::SendAlignmentValues(const int* values, int count, int pattern) {
    if (values == nullptr || port_ == nullptr) return false;
    if (!port_->Open()) return false;
    // Every record must reach the printer, not only the closing UEL.
    bool allWritten = true;
    unsigned char record[PCL_ALIGNMENT_RECORD_LENGTH];
    for (int i = 0; i < count; ++i) {
        EncodeAlignmentRecord(record, i, pattern, values[i]);
        // Write stands left of && so that it still runs after an earlier record has failed; the
        // other way round, the first failure would skip the rest.
        allWritten = port_->Write(record, sizeof record) && allWritten;
    }
    allWritten = port_->Write(PCL_UEL, PCL_UEL_LENGTH) && allWritten;
    port_->Close();
    return allWritten;
}

bool CDeviceLangPCL::Clean(int levelCode) {
    // Codes 2 and 3 become 200 and 300; 1 and any other code, such as 0 or 7, become 100.
    const int level = levelCode == 2 ? 200 : levelCode == 3 ? 300 : 100;
    return SendKvoIntRequest(OID_CLEAN_LEVEL, level, KvoTypeEnum);
}

bool CDeviceLangPCL::PrintConfigurationPage() { return RequestService(1000); }
bool CDeviceLangPCL::PrintColorCalibrationPage() { return RequestService(1102); }
bool CDeviceLangPCL::SetColorCalibration(int value) {
    return SendKvoIntRequest(OID_COLOR_CALIBRATION, value, KvoTypeSignedInt);
}

bool CDeviceLangPCL::SetValueTable(const int* values) {
    if (values == nullptr) return false;
    // All six go out even when one fails; the table counts as set only when every one went through.
    bool allSent = true;
    for (int k = 0; k < 6; ++k) {
        // Each value is a request of its own with its own open and close, so a false result can
        // leave some of the six already sent. The call stands left of && to keep the loop sending.
        allSent = SendKvoIntRequest(OID_VALUE_TABLE[k], values[k], KvoTypeSignedInt) && allSent;
    }
    return allSent;
}

bool CDeviceLangPCL::SetSettingB(int value) { return SendKvoIntRequest(OID_SETTING_B, value, KvoTypeSignedInt); }
bool CDeviceLangPCL::PrintValidationPage() { return RequestService(1150); }
bool CDeviceLangPCL::RequestService259() { return RequestService(259); }

// These are two separate requests, so a failure of the second leaves the new name already sent. A
// null text fails the first and nothing goes out.
bool CDeviceLangPCL::SetBluetoothName(const char* text, int code) {
    // The code goes out only once the printer has taken the name.
    return SendKvoStringRequest(OID_BT_NAME, text, kBluetoothNamePrefix) &&
           SendKvoIntRequest(OID_BT_CODE, code, KvoTypeBinary);
}

// The value is a single raw byte, so it goes straight to SendKvoRequest and not through the int
// helper.
bool CDeviceLangPCL::SendBluetoothCommand() {
    const unsigned char command = 0xFF;
    return SendKvoRequest(OID_BT_COMMAND, &command, 1, KvoTypeByte);
}

bool CDeviceLangPCL::SetBluetoothText(const char* text) {
    return SendKvoStringRequest(OID_BT_TEXT, text, kBluetoothTextPrefix);
}

// The value type belongs to the setting: F, G, H and C are sent as enum, A, B and E as signed int.
// Changing it changes the request even for the same number.
bool CDeviceLangPCL::SetSettingF(int value) { return SendKvoIntRequest(OID_SETTING_F, value, KvoTypeEnum); }
bool CDeviceLangPCL::SetSettingG(int value) { return SendKvoIntRequest(OID_SETTING_G, value, KvoTypeEnum); }
bool CDeviceLangPCL::RequestService4() { return RequestService(4); }
bool CDeviceLangPCL::SetSettingH(int value) { return SendKvoIntRequest(OID_SETTING_H, value, KvoTypeEnum); }
bool CDeviceLangPCL::SetSettingC(int value) { return SendKvoIntRequest(OID_SETTING_C, value, KvoTypeEnum); }
bool CDeviceLangPCL::PrintWirelessTestPage() { return RequestService(1202); }
bool CDeviceLangPCL::RequestService262() { return RequestService(262); }
bool CDeviceLangPCL::RequestService263() { return RequestService(263); }
// Clearing is an ordinary write of 0, typed as binary.
bool CDeviceLangPCL::ClearSettingD() { return SendKvoIntRequest(OID_SETTING_D, 0, KvoTypeBinary); }
bool CDeviceLangPCL::RequestService1152() { return RequestService(1152); }
bool CDeviceLangPCL::SetSettingE(int value) { return SendKvoIntRequest(OID_SETTING_E, value, KvoTypeSignedInt); }
bool CDeviceLangPCL::RequestService1408() { return RequestService(1408); }
