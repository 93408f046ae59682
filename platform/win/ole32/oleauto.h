// The automation types a component hands its data out in: COM strings (BSTR), safe arrays of
// numbers and VARIANTs that hold them.
#pragma once

#include "win/ole32/com.h"
#include "win/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// A COM string: UTF-16 characters after a hidden length, NUL-terminated; null is the empty text.
using BSTR = OLECHAR*;

using VARTYPE = USHORT;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_ARRAY = 0x2000;

inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);

// The sizes of safe arrays of up to eight dimensions.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// Made only by SafeArrayCreate; read its bounds with SafeArrayGetLBound/GetUBound.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    PVOID pvData;
    SAFEARRAYBOUND rgsabound[1];  // the first dimension's bounds
};
using LPSAFEARRAY = SAFEARRAY*;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// A copy of the text up to its NUL; null for a null text or when memory runs out.
BSTR SysAllocString(LPCOLESTR text);
// A copy of `length` characters (null text: that many NULs).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// The characters of the string, 0 for null.
UINT SysStringLen(BSTR text);

// VT_EMPTY, nothing freed.
void VariantInit(VARIANTARG* variant);
// Frees what the variant holds (a string, an array, an interface reference) and makes it
// VT_EMPTY. A locked array is not freed: DISP_E_ARRAYISLOCKED, the variant left as it was.
HRESULT VariantClear(VARIANTARG* variant);

// Element types VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4 and VT_UI4, 1 to 8 dimensions; the elements
// start zeroed. Null for any other type or shape.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
// E_INVALIDARG for null; DISP_E_ARRAYISLOCKED while it is locked.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// `dim` counts from 1; DISP_E_BADINDEX outside 1..dims.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// Locks the array (counted, at most 65535 at once, else E_UNEXPECTED) and hands out its
// elements. The machine's fault switch "SafeArrayAccessData" makes it fail with the switch's
// error, as a component's broken array would.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
