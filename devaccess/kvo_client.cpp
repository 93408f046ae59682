// The management-protocol client and its module loader.
#include "devaccess/kvo_client.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "win/kernel32/module.h"
#include "win/kernel32/text.h"

namespace {

bool SameNameIgnoringCase(const std::string& a, const char* b) {
    return win::mb_equal_no_case(a, b);
}

// The OID goes to the library as bytes with a length that leaves out the terminating NUL.
DWORD OidLength(KvoOid oid) { return static_cast<DWORD>(std::strlen(oid)); }

const BYTE* OidBytes(KvoOid oid) { return reinterpret_cast<const BYTE*>(oid); }

}  // namespace

CLibrary::~CLibrary() {
    if (freeOnDestroy_) {
        Free();
    }
}

bool CLibrary::Load(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    // Loading the same name again keeps the module and takes no second reference, so one Free is
    // enough.
    if (module_ != nullptr && SameNameIgnoringCase(fileName_, fileName)) {
        return true;
    }
    // The old module goes first; when the new one cannot be loaded, none is left.
    Free();
    module_ = LoadLibraryA(fileName);
    if (module_ == nullptr) {
        return false;
    }
    fileName_ = fileName;
    return true;
}

FARPROC CLibrary::GetProc(const char* entryName) const {
    if (module_ == nullptr || entryName == nullptr) {
        return nullptr;
    }
    return GetProcAddress(module_, entryName);
}

void CLibrary::Free() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
    fileName_.clear();
}

CKvoDevice::CKvoDevice() = default;

CKvoDevice::~CKvoDevice() { Unload(); }

void CKvoDevice::ClearProcs() { procs_ = KvoRtlProcs{}; }

// Loads the module and has its initialisation entry fill the procedure table. A failed
// initialisation frees the module again, so a library that stays loaded has a filled table.
bool CKvoDevice::LoadLibrary(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    if (library_.IsLoaded() && SameNameIgnoringCase(library_.GetFileName(), fileName)) {
        return true;
    }
    Unload();
    if (!library_.Load(fileName)) {
        return false;
    }
    const auto init = reinterpret_cast<KvoInitRtlProcsProc>(library_.GetProc(KVO_INIT_RTL_PROCS_NAME));
    if (init != nullptr && init(&procs_, sizeof procs_, 0) == KVO_S_OK) {
        return true;
    }
    // The entry may have filled part of the table before failing; such pointers must not outlive
    // the module.
    ClearProcs();
    library_.Free();
    return false;
}

void CKvoDevice::Unload() {
    if (!library_.IsLoaded()) {
        return;
    }
    // Close calls through procs_, and procs_ points into the module, so the three steps must keep
    // this order.
    Close();
    ClearProcs();
    library_.Free();
}

KvoStatus CKvoDevice::Open(const char* target, bool network, bool secondFlag) {
    const char* wanted = target != nullptr ? target : "";
    if (IsOpen()) {
        // The open session is kept only when the target, compared without regard to case, and both
        // flags match.
        if (SameNameIgnoringCase(target_, wanted) && network == network_ &&
            secondFlag == secondFlag_) {
            return KVO_S_OK;
        }
        Close();
    }
    // OpenSession reads these three members, here and when a later request has to reopen the
    // session.
    target_ = wanted;
    network_ = network;
    secondFlag_ = secondFlag;
    const KvoStatus status = OpenSession();
    if (status != KVO_S_OK) {
        Close();
    }
    return status;
}

// Also forgets the target, which CloseSession alone keeps for reopening.
KvoStatus CKvoDevice::Close() {
    CloseSession();
    target_.clear();
    network_ = false;
    secondFlag_ = false;
    return KVO_S_OK;
}

// Opens a session and then a channel within it; GetObject and SetObject pass both handles to the
// library.
KvoStatus CKvoDevice::OpenSession() {
    if (IsOpen()) {
        return KVO_S_OK;
    }
    if (procs_.KvoOpen == nullptr || procs_.KvoOpenChannel == nullptr) {
        return KVO_E_NOENTRY;
    }
    KvoOpenRequest request{};
    request.size = sizeof request;
    request.reserved = 0;
    request.flag = secondFlag_ ? 1 : 0;
    request.mode = network_ ? KVO_TARGET_HOST_ADDRESS : KVO_TARGET_PORT_NAME;
    request.target = target_.c_str();
    KvoHandle session = 0;
    KvoStatus status = procs_.KvoOpen(&request, &session);
    if (status != KVO_S_OK) {
        return status;
    }
    // Stored before the channel is opened so that CloseSession can close the session if that
    // fails.
    session_ = session;
    KvoHandle channel = 0;
    status = procs_.KvoOpenChannel(session_, 0, 0, 0, 0, &channel);
    if (status != KVO_S_OK) {
        CloseSession();
        return status;
    }
    channel_ = channel;
    return KVO_S_OK;
}

// The channel goes before its session, whose handle the call needs. Handles are zeroed even
// without a close entry, so a repeated call does nothing.
KvoStatus CKvoDevice::CloseSession() {
    if (channel_ != 0) {
        if (procs_.KvoCloseChannel != nullptr) {
            procs_.KvoCloseChannel(session_, channel_);
        }
        channel_ = 0;
    }
    if (session_ != 0) {
        if (procs_.KvoClose != nullptr) {
            procs_.KvoClose(session_);
        }
        session_ = 0;
    }
    return KVO_S_OK;
}

// Reopens the session when an earlier request lost it; an open one is used as it is.
KvoStatus CKvoDevice::BeginRequest() { return OpenSession(); }

// A lost connection drops the handles but keeps the target, so the next request can open a new
// session. The failed request is not repeated; its status goes to the caller.
KvoStatus CKvoDevice::EndRequest(KvoStatus status) {
    if (status == KVO_E_CONNECTION) {
        CloseSession();
    }
    return status;
}

KvoStatus CKvoDevice::GetObject(KvoOid oid, BYTE* buffer, DWORD bufferSize, BYTE* valueType,
                                DWORD* length) {
    if (procs_.KvoGetObject == nullptr) {
        return KVO_E_NOENTRY;
    }
    if (oid == nullptr) {
        return KVO_E_INVALIDARG;
    }
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    // Locals stand in for outputs the caller may leave null. After the library call they are
    // copied out even when it failed; the earlier returns leave the outputs untouched.
    BYTE typeRead = 0;
    DWORD lengthRead = 0;
    const KvoStatus status = procs_.KvoGetObject(session_, channel_, OidBytes(oid), OidLength(oid),
                                                 buffer, bufferSize, &typeRead, &lengthRead);
    if (valueType != nullptr) {
        *valueType = typeRead;
    }
    if (length != nullptr) {
        *length = lengthRead;
    }
    return EndRequest(status);
}

KvoStatus CKvoDevice::SetObject(KvoOid oid, const BYTE* value, DWORD length, BYTE valueType) {
    if (procs_.KvoSetObject == nullptr) {
        return KVO_E_NOENTRY;
    }
    if (oid == nullptr) {
        return KVO_E_INVALIDARG;
    }
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    // The library wants a scratch buffer as large as the value; nothing in it is read back.
    std::vector<BYTE> scratch(length);
    DWORD written = 0;
    const KvoStatus status =
        procs_.KvoSetObject(session_, channel_, OidBytes(oid), OidLength(oid), value, valueType,
                            length, scratch.empty() ? nullptr : scratch.data(), length, &written);
    return EndRequest(status);
}

KvoStatus CKvoDevice::GetInt(KvoOid oid, int* value, BYTE* valueType) {
    if (value == nullptr) {
        return KVO_E_INVALIDARG;
    }
    BYTE buffer[4] = {};
    BYTE type = 0;
    DWORD length = 0;
    const KvoStatus status = GetObject(oid, buffer, sizeof buffer, &type, &length);
    if (status != KVO_S_OK) {
        return status;
    }
    return KvoDecodeInt(buffer, sizeof buffer, type, length, network_, value, valueType);
}

KvoStatus CKvoDevice::SetInt(KvoOid oid, int value, BYTE valueType) {
    // The four bytes keep the host's order: on a little-endian machine 1 is sent as 01 00 00 00.
    BYTE bytes[4];
    const std::int32_t hostOrder = value;
    std::memcpy(bytes, &hostOrder, sizeof bytes);
    return SetObject(oid, bytes, sizeof bytes, valueType);
}

KvoStatus CKvoDevice::GetString(KvoOid oid, std::string* out, WORD* prefix, DWORD maxLength) {
    if (out == nullptr) {
        return KVO_E_INVALIDARG;
    }
    std::vector<BYTE> buffer(maxLength, 0);
    BYTE type = 0;
    DWORD length = 0;
    const KvoStatus status =
        GetObject(oid, buffer.empty() ? nullptr : buffer.data(), maxLength, &type, &length);
    if (status != KVO_S_OK) {
        return status;
    }
    // A value of another type is refused before `out` is touched.
    if (type != KvoTypeString) {
        return KVO_E_TYPE;
    }
    KvoDecodeString(buffer.data(), maxLength, length, out, prefix);
    return KVO_S_OK;
}

// The value is the prefix, high byte first, then the text without a NUL: prefix 0x0115 and Hi make
// 01 15 48 69. A null text sends the two prefix bytes alone.
KvoStatus CKvoDevice::SetString(KvoOid oid, const char* text, WORD prefix) {
    const std::size_t textLength = text != nullptr ? std::strlen(text) : 0;
    std::vector<BYTE> value;
    value.reserve(textLength + 2);
    value.push_back(static_cast<BYTE>(prefix >> 8));
    value.push_back(static_cast<BYTE>(prefix & 0xFF));
    value.insert(value.end(), text, text + textLength);
    return SetObject(oid, value.data(), static_cast<DWORD>(value.size()), KvoTypeString);
}

KvoStatus CKvoDevice::GetDeviceId(std::string* out, DWORD maxLength) {
    if (procs_.KvoGetDeviceId == nullptr) {
        return KVO_E_NOENTRY;
    }
    if (out == nullptr) {
        return KVO_E_INVALIDARG;
    }
    if (const KvoStatus status = BeginRequest(); status != KVO_S_OK) {
        return status;
    }
    std::vector<char> buffer(maxLength, '\0');
    DWORD length = 0;
    const KvoStatus status = procs_.KvoGetDeviceId(
        session_, buffer.empty() ? nullptr : buffer.data(), maxLength, &length, 1);
    if (status == KVO_S_OK) {
        // Guards against a reported length above the buffer size: with room for 10 and a length of
        // 12, 10 bytes are searched. The text ends at the first NUL among them; without one, all
        // are taken.
        const DWORD stored = length < maxLength ? length : maxLength;
        const auto end = std::find(buffer.begin(), buffer.begin() + stored, '\0');
        out->assign(buffer.begin(), end);
    }
    return EndRequest(status);
}
