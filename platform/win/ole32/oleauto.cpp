// COM strings, VARIANTs and safe arrays.
#include "win/ole32/oleauto.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "machine/faults.h"
#include "machine/machine.h"

namespace {

// The length prefix of a COM string: its size in bytes, without the NUL.
using StringPrefix = DWORD;

// Keeps the byte count within the 32-bit prefix: 0x3FFFFFFF two-byte characters take 0x7FFFFFFE
// bytes.
constexpr UINT kMaxStringLength = 0x3FFFFFFF;

// A BSTR points at its characters, so the malloc block starts one prefix earlier. The text must
// not be null; the callers check that first.
BYTE* string_block(BSTR text) { return reinterpret_cast<BYTE*>(text) - sizeof(StringPrefix); }

constexpr UINT kMaxDims = 8;
constexpr ULONG kMaxLocks = 65535;
constexpr std::size_t kMaxArrayBytes = std::size_t{1} << 31;

// What SafeArrayCreate allocates: the header the caller sees, first, and what the header does
// not hold.
struct SafeArrayStorage {
    SAFEARRAY header;
    VARTYPE vt;
    // The public header has room for one bound only, so bound() reads each dimension from here.
    SAFEARRAYBOUND bounds[kMaxDims];  // dimension 1 first
};
// Standard layout puts the header at the address of the whole storage, which is what lets
// storage() cast back.
static_assert(std::is_standard_layout_v<SafeArrayStorage>);

SafeArrayStorage* storage(SAFEARRAY* array) { return reinterpret_cast<SafeArrayStorage*>(array); }

// The size doubles as the check for supported types: 0 makes SafeArrayCreate refuse the type.
ULONG element_size(VARTYPE vt) {
    switch (vt) {
        case VT_I1:
        case VT_UI1: return 1;
        case VT_I2:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_UI4: return 4;
        default: return 0;
    }
}

HRESULT bound(SAFEARRAY* array, UINT dim, LONG* out, bool upper) {
    if (array == nullptr || out == nullptr) return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
    // The upper bound is inclusive and computed in 64 bits, so the unsigned count cannot turn a
    // negative lower bound into a large number: lower -2 with 5 elements gives 2, lower 0 with no
    // elements gives -1.
    const SAFEARRAYBOUND& b = storage(array)->bounds[dim - 1];
    *out = upper ? static_cast<LONG>(static_cast<LONGLONG>(b.lLbound) + b.cElements - 1)
                 : b.lLbound;
    return S_OK;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > kMaxStringLength) return nullptr;
    const StringPrefix bytes = static_cast<StringPrefix>(length * sizeof(OLECHAR));
    auto* block = static_cast<BYTE*>(std::malloc(sizeof(StringPrefix) + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(StringPrefix));
    // Copies by length, so NULs inside the text are kept.
    if (text != nullptr) std::memcpy(chars, text, bytes);
    else std::memset(chars, 0, bytes);
    // The terminator lies outside the length in the prefix: "abc" stores 6 there and takes 12
    // bytes in all.
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(LPCOLESTR text) {
    if (text == nullptr) return nullptr;
    UINT length = 0;
    while (text[length] != 0) ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(string_block(text));
}

UINT SysStringLen(BSTR text) {
    if (text == nullptr) return 0;
    StringPrefix bytes = 0;
    std::memcpy(&bytes, string_block(text), sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

void VariantInit(VARIANTARG* variant) {
    if (variant == nullptr) return;
    std::memset(variant, 0, sizeof *variant);
    variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
    if (variant == nullptr) return E_INVALIDARG;
    // The array flag is combined with an element type, as in VT_ARRAY | VT_UI1, so it is tested as
    // a bit before the exact comparisons.
    if ((variant->vt & VT_ARRAY) != 0) {
        if (variant->parray != nullptr) {
            const HRESULT hr = SafeArrayDestroy(variant->parray);
            // Returning before the reset keeps the pointer to a locked array, so the caller can
            // unlock it and clear again.
            if (FAILED(hr)) return hr;
        }
    } else if (variant->vt == VT_BSTR) {
        SysFreeString(variant->bstrVal);
    } else if (variant->vt == VT_UNKNOWN && variant->punkVal != nullptr) {
        IUnknown_Release(variant->punkVal);
    }
    // Wipes the freed pointer too, so clearing the same variant twice frees nothing twice.
    VariantInit(variant);
    return S_OK;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
    const ULONG size = element_size(vt);
    if (size == 0 || dims < 1 || dims > kMaxDims || bounds == nullptr) return nullptr;
    std::size_t elements = 1;
    for (UINT d = 0; d < dims; ++d) {
        // Dividing tests the product before it can overflow: for 65536 by 65536, the second round
        // compares 65536 with 2^31 / 65536 = 32768 and refuses. A zero count skips the division
        // and makes the total 0.
        if (bounds[d].cElements != 0 && elements > kMaxArrayBytes / bounds[d].cElements)
            return nullptr;
        elements *= bounds[d].cElements;
    }
    // The rounds above limited elements; this limits bytes, so 2^30 elements of 4 bytes are
    // refused.
    if (elements > kMaxArrayBytes / size) return nullptr;
    auto* array = new (std::nothrow) SafeArrayStorage{};
    if (array == nullptr) return nullptr;
    // Never a null data pointer, even for an array without elements.
    array->header.pvData = std::calloc(elements == 0 ? 1 : elements, size);
    if (array->header.pvData == nullptr) {
        delete array;
        return nullptr;
    }
    array->vt = vt;
    array->header.cDims = static_cast<USHORT>(dims);
    array->header.fFeatures = FADF_HAVEVARTYPE;
    array->header.cbElements = size;
    for (UINT d = 0; d < dims; ++d) array->bounds[d] = bounds[d];
    // As Windows orders them, the header's bounds begin with the last dimension.
    array->header.rgsabound[0] = bounds[dims - 1];
    return &array->header;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (array == nullptr) return E_INVALIDARG;
    if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    std::free(array->pvData);
    // The header is only the first member of what was allocated, so the delete must go through the
    // storage type.
    delete storage(array);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array == nullptr ? 0 : array->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array == nullptr ? 0 : array->cbElements; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
    if (array == nullptr || vt == nullptr) return E_INVALIDARG;
    *vt = storage(array)->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound_out) {
    return bound(array, dim, bound_out, false);
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound_out) {
    return bound(array, dim, bound_out, true);
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (array == nullptr || data == nullptr) return E_INVALIDARG;
    // Asked before the lock is counted, so a forced failure leaves nothing to unlock and *data
    // untouched.
    if (const auto error = machine::current().part<machine::Faults>().strike("SafeArrayAccessData", {}))
        return static_cast<HRESULT>(*error);
    if (array->cLocks >= kMaxLocks) return E_UNEXPECTED;
    // Each successful call needs its own SafeArrayUnaccessData; until the count is back at 0,
    // SafeArrayDestroy refuses the array.
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (array == nullptr) return E_INVALIDARG;
    // The count is unsigned, so going below 0 would wrap and leave the array locked.
    if (array->cLocks == 0) return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}
