// The usage-data component's interface, as its maker ships it (tvusage.dll, an in-process COM
// server): its class and interface ids, its methods by their position in the interface's
// function table, and the layout of the data it answers.
#pragma once

#include "win/ole32/com.h"
#include "win/ole32/oleauto.h"

// {6F3C2A10-0B1D-4E5F-8A9B-0C1D2E3F4A5B}
inline constexpr CLSID CLSID_TvUsageData = {0x6F3C2A10, 0x0B1D, 0x4E5F,
                                            {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
// {6F3C2A11-0B1D-4E5F-8A9B-0C1D2E3F4A5B}
inline constexpr IID IID_ITvUsageData = {0x6F3C2A11, 0x0B1D, 0x4E5F,
                                         {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
inline constexpr char TV_USAGE_LIBRARY_NAME[] = "tvusage.dll";

// Positions 3 to 23 of ITvUsageData; those not listed answer E_NOTIMPL.
inline constexpr int TV_USAGE_PUT_PRINTER_NAME = 10;  // HRESULT (IUnknown*, BSTR queue name)
inline constexpr int TV_USAGE_REQUEST = 14;           // HRESULT (IUnknown*, LONG request)
inline constexpr int TV_USAGE_GET_DATA = 18;          // HRESULT (IUnknown*, VARIANT* data)
inline constexpr int TV_USAGE_PUT_SILENT = 22;        // HRESULT (IUnknown*, LONG silent)
inline constexpr int TV_USAGE_METHOD_COUNT = 24;

// The request for the printer's usage data.
inline constexpr LONG TV_USAGE_REQUEST_USAGE = 21;

// GetData's answer: VT_ARRAY | VT_UI1, one dimension. Bytes 0-3 "TVUD", 4-5 the offset of the
// XML text from the start (little-endian), 6-7 the layout version, 8-11 the XML's length; the XML
// text follows at the offset, ended by a zero byte.
inline constexpr int TV_USAGE_XML_OFFSET = 16;
