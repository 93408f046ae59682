// The usage-data component's client.
#include "plugin/com_byte_fetch.h"

#include <cstring>
#include <new>
#include <vector>

#include "win/kernel32/text.h"
#include "win/ole32/com.h"
#include "win/ole32/oleauto.h"

namespace {

// The component's methods, by their position in its interface's function table.
constexpr int kSetPrinterName = 10;
constexpr int kRequest = 14;
constexpr int kSetSilent = 22;
constexpr int kGetData = 18;

using SetTextMethod = HRESULT (*)(IUnknown*, BSTR);
using SetLongMethod = HRESULT (*)(IUnknown*, LONG);
using GetVariantMethod = HRESULT (*)(IUnknown*, VARIANT*);

// The printer name as a COM string, converted with the system's 8-bit code page.
BSTR ComString(const char* text) {
    if (text == nullptr) text = "";
    // The length of -1 makes the count include the closing zero, so "abc" gives 4 and the
    // converted buffer is already terminated for SysAllocString.
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return SysAllocString(u"");
    std::vector<OLECHAR> wide(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return SysAllocString(wide.data());
}

bool IsByteVector(const VARIANT& value) {
    // The type must match exactly, so a by-reference array or one of another element type is
    // refused. ElementCount reads dimension 1 only, hence the single dimension.
    return value.vt == (VT_ARRAY | VT_UI1) && value.parray != nullptr &&
           SafeArrayGetDim(value.parray) == 1;
}

// The number of elements of a one-dimensional array; 0 when its bounds cannot be read.
LONGLONG ElementCount(SAFEARRAY* array) {
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return 0;
    // Both bounds are inclusive: 0 to 9 gives 10, and an empty array with bounds 0 and -1 gives 0.
    // Widening before the subtraction keeps extreme bounds from overflowing a LONG.
    return static_cast<LONGLONG>(upper) - lower + 1;
}

}  // namespace

CComByteFetch::CComByteFetch(const char* printerName)
    : printerName_(printerName), comEntered_(SUCCEEDED(CoInitialize(nullptr))) {}

CComByteFetch::~CComByteFetch() {
    delete[] data_;
    // A thread that was already in another kind of apartment keeps it: only a counted entry of
    // our own is taken back.
    if (comEntered_) CoUninitialize();
}

// Sets the printer name, request and silent flag on a fresh object, then asks for the data. Every
// return after creation must release the object. A call that returns an error code leaves the
// bytes of an earlier fetch in place.
int CComByteFetch::Fetch(int request, REFCLSID clsid, REFIID iid) {
    IUnknown* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                                reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return FETCH_CREATE_FAILED;

    BSTR name = ComString(printerName_);
    const HRESULT named = ComMethodAt<SetTextMethod>(object, kSetPrinterName)(object, name);
    // Freed before the result is tested, so the failure path does not leak the string.
    SysFreeString(name);
    if (FAILED(named)) {
        IUnknown_Release(object);
        return FETCH_PRINTER_FAILED;
    }
    if (FAILED(ComMethodAt<SetLongMethod>(object, kRequest)(object, request))) {
        IUnknown_Release(object);
        return FETCH_REQUEST_FAILED;
    }
    // The result is ignored: a refusal here does not stop the fetch.
    ComMethodAt<SetLongMethod>(object, kSetSilent)(object, 1);

    VARIANT answer;
    // VariantClear below runs even when the data call fails, so the variant must be valid
    // beforehand.
    VariantInit(&answer);
    int result = FETCH_OK;
    void* elements = nullptr;
    if (FAILED(ComMethodAt<GetVariantMethod>(object, kGetData)(object, &answer)) ||
        !IsByteVector(answer)) {
        result = FETCH_WRONG_RESULT;
    } else if (FAILED(SafeArrayAccessData(answer.parray, &elements))) {
        result = FETCH_LOCK_FAILED;
    } else {
        const LONGLONG count = ElementCount(answer.parray);
        CString xml;
        // The count has to fit the int in size_. The text parsed here only proves the buffer
        // readable and is then dropped; GetXml parses the stored copy again.
        if (count <= 0 || count > 0x7FFFFFFF ||
            !ReadFetchedXml(static_cast<const BYTE*>(elements), static_cast<int>(count), xml)) {
            result = FETCH_NO_DATA;
        } else {
            delete[] data_;
            size_ = static_cast<int>(count);
            data_ = new BYTE[static_cast<std::size_t>(size_)];
            std::memcpy(data_, elements, static_cast<std::size_t>(size_));
        }
        // The array must be unlocked before VariantClear, which cannot destroy a locked one. The
        // bytes have been copied by now.
        SafeArrayUnaccessData(answer.parray);
    }
    VariantClear(&answer);
    IUnknown_Release(object);
    return result;
}

CString CComByteFetch::GetXml() const {
    CString xml;
    // The result can be ignored because xml is emptied first, so unusable data yields an empty
    // string.
    ReadFetchedXml(data_, size_, xml);
    return xml;
}

bool ReadFetchedXml(const BYTE* buffer, int size, CString& xml) {
    xml.Empty();
    if (buffer == nullptr || size < 6) return false;
    // Bytes 4 and 5 hold the text's offset, low byte first: 0x0C, 0x00 means 12, which in a
    // 20-byte buffer leaves at most 8 bytes of text.
    const int offset = buffer[4] | (buffer[5] << 8);
    if (offset >= size) return false;
    const auto* start = reinterpret_cast<const char*>(buffer + offset);
    const void* zero = std::memchr(start, 0, static_cast<std::size_t>(size - offset));
    // Without a closing zero the text runs to the buffer's end. A zero right at the offset gives
    // an empty text, which still counts as success.
    const int length = zero == nullptr ? size - offset
                                       : static_cast<int>(static_cast<const char*>(zero) - start);
    xml = CString(start, length);
    return true;
}
