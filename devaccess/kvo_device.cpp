// The management-protocol device: connection, request wrappers and the single-object operations.
// The list operations are in kvo_supplies.cpp.
#include "devaccess/kvo_device.h"

#include "devaccess/device_id.h"
#include "devaccess/format_bounded.h"
#include "devaccess/spooler_helpers.h"
#include "win/thread.h"

using namespace KvoObjectIds;

namespace {

// Bluetooth texts carry the prefix 4.
constexpr WORD kBluetoothTextPrefix = 4;

// The value the printer's cleaning object takes for a level code; an unknown code asks for the
// lightest cleaning.
int CleanLevelValue(int levelCode) {
    // Clean(2) writes 200 and Clean(3) writes 300; 1, 0, a negative number or 7 ends in the
    // default branch as 100, so no level code is ever refused here.
    switch (levelCode) {
        case 2:
            return 200;
        case 3:
            return 300;
        default:
            return 100;
    }
}

}  // namespace

// A null name becomes an empty string, because building a std::string from a null pointer is
// undefined; Connect later takes the empty library name as the sign to use the default. The event
// handle is stored as it is, neither duplicated nor closed here, so the caller must keep it open
// while the object is in use.
CDeviceKvo::CDeviceKvo(const char* printerName, int portType, const char* libraryName,
                       HANDLE cancelEvent)
    : printerName_(printerName != nullptr ? printerName : ""),
      libraryName_(libraryName != nullptr ? libraryName : ""),
      portType_(portType),
      cancelEvent_(cancelEvent) {}

// The timeout of 0 makes this a poll that never blocks. A manual-reset event goes on refusing
// requests until it is reset, while an auto-reset event is used up by the first poll that sees it.
bool CDeviceKvo::IsCancelled() const {
    return cancelEvent_ != INVALID_HANDLE_VALUE &&
           WaitForSingleObject(cancelEvent_, 0) == WAIT_OBJECT_0;
}

// Runs the whole sequence on each call, even when already connected; the request methods therefore
// test connected_ before calling it. The flag is set only after the open has succeeded, and
// nothing in this file clears it: after a lost connection the client reopens its own session to
// the target it has stored.
KvoStatus CDeviceKvo::Connect() {
    if (IsCancelled()) {
        return KVO_E_CONNECTION;
    }
    const char* library = libraryName_.empty() ? KVO_LIBRARY_NAME : libraryName_.c_str();
    if (!client_.LoadLibrary(library)) {
        return KVO_E_CONNECTION;
    }
    // The port name needs a variable of its own because both branches below use its characters.
    // The host address may stay a temporary, since it lives until the whole Open expression has
    // ended.
    const std::string port = GetPrinterPort(printerName_.c_str());
    const KvoStatus status =
        portType_ == PORT_TYPE_NETWORK
            ? client_.Open(GetPortHostAddress(port.c_str()).c_str(), true, false)
            : client_.Open(port.c_str(), false, false);
    // The client's own error is folded into KVO_E_CONNECTION, the one status besides success that
    // stops the searches in GetIntAny and GetStringAny.
    if (status != KVO_S_OK) {
        return KVO_E_CONNECTION;
    }
    connected_ = true;
    return KVO_S_OK;
}

KvoStatus CDeviceKvo::BeginRequest() {
    if (!connected_) {
        if (const KvoStatus status = Connect(); status != KVO_S_OK) {
            return status;
        }
    }
    // On a first request the event is polled a second time here, after the poll in Connect, so a
    // cancel signalled while the library was loading or the session was opening still stops the
    // request.
    return IsCancelled() ? KVO_E_CONNECTION : KVO_S_OK;
}

KvoStatus CDeviceKvo::GetString(KvoOid oid, std::string* out, WORD* prefix, DWORD maxLength) {
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    // Arguments are tested after the connection, so a null `out` on an unreachable printer is
    // reported as KVO_E_CONNECTION and not as KVO_E_INVALIDARG.
    if (oid == nullptr || out == nullptr) {
        return KVO_E_INVALIDARG;
    }
    return client_.GetString(oid, out, prefix, maxLength);
}

KvoStatus CDeviceKvo::SetString(KvoOid oid, const char* text, WORD prefix) {
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    // Only the identifier is tested; a null text may pass because the client writes it as an empty
    // one.
    if (oid == nullptr) {
        return KVO_E_INVALIDARG;
    }
    return client_.SetString(oid, text, prefix);
}

KvoStatus CDeviceKvo::GetInt(KvoOid oid, int* out, BYTE* valueType) {
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    if (oid == nullptr || out == nullptr) {
        return KVO_E_INVALIDARG;
    }
    return client_.GetInt(oid, out, valueType);
}

KvoStatus CDeviceKvo::SetInt(KvoOid oid, int value, BYTE valueType) {
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    if (oid == nullptr) {
        return KVO_E_INVALIDARG;
    }
    return client_.SetInt(oid, value, valueType);
}

// With three identifiers where the first is refused and the second answers, the result is KVO_S_OK
// and the third is not asked. A count of 0 also gives KVO_S_OK but leaves `out` untouched, so
// callers need at least one identifier before they rely on the value.
KvoStatus CDeviceKvo::GetIntAny(const KvoOid* oids, int count, int* out, BYTE* valueType) {
    KvoStatus status = KVO_S_OK;
    for (int i = 0; i < count; ++i) {
        status = GetInt(oids[i], out, valueType);
        // A cancel arrives as KVO_E_CONNECTION too, so it ends the search here and is not mistaken
        // for an object the printer lacks.
        if (status == KVO_S_OK || status == KVO_E_CONNECTION) {
            break;
        }
    }
    return status;
}

KvoStatus CDeviceKvo::GetStringAny(const KvoOid* oids, int count, std::string* out,
                                   WORD* prefix, DWORD maxLength) {
    KvoStatus status = KVO_S_OK;
    for (int i = 0; i < count; ++i) {
        status = GetString(oids[i], out, prefix, maxLength);
        if (status == KVO_S_OK || status == KVO_E_CONNECTION) {
            break;
        }
    }
    return status;
}

bool CDeviceKvo::IsVRYLanguage() {
    std::string id;
    // The id has its own client call and no object identifier, so the request is begun by hand;
    // the order of the two tests keeps the id from being asked for without a connection.
    if (BeginRequest() != KVO_S_OK || client_.GetDeviceId(&id, DEVICE_ID_MAX_LENGTH) != KVO_S_OK)
        return false;
    return CommandSetIsVry(CDeviceId(id).GetCommandSet());
}

// The bool hides why a read failed: a cancel, a lost connection and a refused object look alike.
// Callers that must tell them apart use GetString itself.
bool CDeviceKvo::ReadText(KvoOid oid, std::string& text) {
    return GetString(oid, &text, nullptr, KVO_TEXT_ROOM) == KVO_S_OK;
}

bool CDeviceKvo::ReadInt(KvoOid oid, int& value) {
    return GetInt(oid, &value, nullptr) == KVO_S_OK;
}

bool CDeviceKvo::WriteInt(KvoOid oid, int value, BYTE valueType) {
    return SetInt(oid, value, valueType) == KVO_S_OK;
}

// Nothing is cached: each call is a new request, and the first one may load the library and open
// the session.
bool CDeviceKvo::GetModelName(std::string& text) { return ReadText(OID_MODEL_NAME, text); }
bool CDeviceKvo::GetProductNumber(std::string& text) { return ReadText(OID_PRODUCT_NUMBER, text); }
bool CDeviceKvo::GetSerialNumber(std::string& text) { return ReadText(OID_SERIAL_NUMBER, text); }
bool CDeviceKvo::GetFirmwareVersion(std::string& text) {
    return ReadText(OID_FIRMWARE_VERSION, text);
}
bool CDeviceKvo::GetDateCode(std::string& text) { return ReadText(OID_DATE_CODE, text); }

bool CDeviceKvo::GetValueA(int& value) { return ReadInt(OID_VALUE_A, value); }
bool CDeviceKvo::GetValueB(int& value) { return ReadInt(OID_VALUE_B, value); }
bool CDeviceKvo::GetValueC(int& value) { return ReadInt(OID_VALUE_C, value); }
bool CDeviceKvo::GetSettingA(int& value) { return ReadInt(OID_SETTING_A, value); }
bool CDeviceKvo::GetValueD(int& value) { return ReadInt(OID_VALUE_D, value); }
// Reads the object that Clean writes and hands the number back as it is, without turning it into a
// level code.
bool CDeviceKvo::GetCleanLevel(int& value) { return ReadInt(OID_CLEAN_LEVEL, value); }
bool CDeviceKvo::GetValueF(int& value) { return ReadInt(OID_VALUE_F, value); }
bool CDeviceKvo::GetSettingF(int& value) { return ReadInt(OID_SETTING_F, value); }
bool CDeviceKvo::GetSettingG(int& value) { return ReadInt(OID_SETTING_G, value); }
bool CDeviceKvo::GetValueG(int& value) { return ReadInt(OID_VALUE_G, value); }
bool CDeviceKvo::GetSettingH(int& value) { return ReadInt(OID_SETTING_H, value); }
bool CDeviceKvo::GetValueH(int& value) { return ReadInt(OID_VALUE_H, value); }
bool CDeviceKvo::GetValueI(int& value) { return ReadInt(OID_VALUE_I, value); }
bool CDeviceKvo::GetDuplexerState(int& value) { return ReadInt(OID_DUPLEXER, value); }
bool CDeviceKvo::GetTrayLock(int& value) { return ReadInt(OID_TRAY_LOCK, value); }
bool CDeviceKvo::GetDefaultTray(int& value) { return ReadInt(OID_DEFAULT_TRAY, value); }

// Hands out the status itself, where success is 0; testing the result like the bool of the other
// getters would turn its meaning round.
int CDeviceKvo::GetValueE(int& value) {
    return static_cast<int>(GetInt(OID_VALUE_E, &value, nullptr));
}

// The value type is sent along with the number, so each setter names the one for its object. No
// range is checked on this side.
bool CDeviceKvo::SetSettingA(int value) { return WriteInt(OID_SETTING_A, value, KvoTypeSignedInt); }
bool CDeviceKvo::SetColorCalibration(int value) {
    return WriteInt(OID_COLOR_CALIBRATION, value, KvoTypeSignedInt);
}
bool CDeviceKvo::SetSettingB(int value) { return WriteInt(OID_SETTING_B, value, KvoTypeSignedInt); }
bool CDeviceKvo::SetSettingE(int value) { return WriteInt(OID_SETTING_E, value, KvoTypeSignedInt); }
bool CDeviceKvo::SetSettingC(int value) { return WriteInt(OID_SETTING_C, value, KvoTypeEnum); }
bool CDeviceKvo::SetSettingF(int value) { return WriteInt(OID_SETTING_F, value, KvoTypeEnum); }
bool CDeviceKvo::SetSettingG(int value) { return WriteInt(OID_SETTING_G, value, KvoTypeEnum); }
bool CDeviceKvo::SetSettingH(int value) { return WriteInt(OID_SETTING_H, value, KvoTypeEnum); }
bool CDeviceKvo::SetDefaultTray(int value) {
    return WriteInt(OID_DEFAULT_TRAY, value, KvoTypeEnum);
}
bool CDeviceKvo::SetTrayLock(int value) { return WriteInt(OID_TRAY_LOCK, value, KvoTypeBinary); }
bool CDeviceKvo::SetValueD() { return WriteInt(OID_VALUE_D, 1, KvoTypeEnum); }
bool CDeviceKvo::ClearSettingD() { return WriteInt(OID_SETTING_D, 0, KvoTypeBinary); }
bool CDeviceKvo::Clean(int levelCode) {
    return WriteInt(OID_CLEAN_LEVEL, CleanLevelValue(levelCode), KvoTypeEnum);
}

// No count is passed, so `values` must point to at least six ints, one for each entry of
// OID_VALUE_TABLE.
bool CDeviceKvo::SetValueTable(const int* values) {
    if (values == nullptr) {
        return false;
    }
    // Every member is written even after one is refused; the table is set only when all were.
    bool allWritten = true;
    for (std::size_t k = 0; k < OID_VALUE_TABLE.size(); ++k) {
        // WriteInt has to stand left of &&; the other way round, the first refusal would skip the
        // remaining writes. If entry 2 is refused, entries 3 to 5 are still sent and the result is
        // false, with the table partly changed.
        allWritten = WriteInt(OID_VALUE_TABLE[k], values[k], KvoTypeSignedInt) && allWritten;
    }
    return allWritten;
}

bool CDeviceKvo::RequestService(int code) {
    return WriteInt(OID_SERVICE_REQUEST, code, KvoTypeEnum);
}
// The page requests differ only in the code written to one object. True means that the write was
// accepted, not that a page has come out.
bool CDeviceKvo::PrintConfigurationPage() { return RequestService(1000); }
bool CDeviceKvo::PrintAlignmentPage() { return RequestService(1100); }
bool CDeviceKvo::RequestService1100() { return RequestService(1100); }
bool CDeviceKvo::PrintColorCalibrationPage() { return RequestService(1102); }
bool CDeviceKvo::PrintValidationPage() { return RequestService(1150); }
bool CDeviceKvo::RequestService1152() { return RequestService(1152); }
bool CDeviceKvo::PrintWirelessTestPage() { return RequestService(1202); }
bool CDeviceKvo::RequestService1408() { return RequestService(1408); }
bool CDeviceKvo::RequestService4() { return RequestService(4); }
bool CDeviceKvo::RequestService259() { return RequestService(259); }
bool CDeviceKvo::RequestService262() { return RequestService(262); }
bool CDeviceKvo::RequestService263() { return RequestService(263); }

bool CDeviceKvo::SendAlignmentValues(const int* /*values*/, int /*count*/, int /*pattern*/) {
    return false;
}

bool CDeviceKvo::SetBluetoothName(const char* text, int code) {
    // The name alone does not decide the answer: the printer takes it with the code.
    SetString(OID_BT_NAME, text, kBluetoothTextPrefix);
    return WriteInt(OID_BT_CODE, code, KvoTypeBinary);
}

bool CDeviceKvo::SetBluetoothText(const char* text) {
    return SetString(OID_BT_TEXT, text, kBluetoothTextPrefix) == KVO_S_OK;
}

// The command is a single raw byte, which the integer and text wrappers cannot carry, so it goes
// straight to the client.
bool CDeviceKvo::SendBluetoothCommand() {
    if (!connected_ && Connect() != KVO_S_OK) {
        return false;
    }
    const BYTE command = 0xFF;
    return client_.SetObject(OID_BT_COMMAND, &command, 1, KvoTypeByte) == KVO_S_OK;
}

// Only the address read decides the result. When it fails, the name may already have been stored,
// but address and flags are left alone.
bool CDeviceKvo::GetBluetoothInfo(BluetoothInfo& info) {
    if (!connected_) {
        Connect();  // a failed connection makes the reads below fail
    }
    GetString(OID_BT_NAME, &info.name, nullptr, KVO_TEXT_ROOM);
    // Zero-filled, so bytes that a shorter answer does not deliver are printed as 00; only the
    // first six are used.
    BYTE address[8] = {};
    BYTE type = 0;
    DWORD length = 0;
    if (client_.GetObject(OID_BT_ADDRESS, address, sizeof address, &type, &length) != KVO_S_OK) {
        return false;
    }
    // Six pairs of digits, five colons and the closing zero take exactly 18 bytes. `used` runs 2,
    // 5, 8, 11, 14, 17, which leaves 4 bytes for the last ":5E" and its zero.
    char text[3 * 6] = {};
    int used = 0;
    for (int i = 0; i < 6; ++i) {
        used += FormatBounded(text + used, static_cast<int>(sizeof text) - used,
                              i == 0 ? "%02X" : ":%02X", address[i]);
    }
    // The text is appended, so `info.address` must come in empty if it is to hold this address
    // alone.
    info.address += text;
    // A code that cannot be read counts as 0.
    int code = 0;
    if ((connected_ || Connect() == KVO_S_OK) && !IsCancelled()) {
        client_.GetInt(OID_BT_CODE, &code, nullptr);
    }
    SetBluetoothFlags(info, code);
    return true;
}
