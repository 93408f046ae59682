// The framework's GDI objects: wrappers that own one handle each (bitmap, pen, brush, font) and
// the device-context object that the drawing code takes.
#pragma once

#include <memory>
#include <vector>

#include "fw/string.h"
#include "win/gdi32/gdi.h"
#include "win/gdi32/print_document.h"
#include "win/user32/icon.h"
#include "win/user32/load_image.h"

class CGdiObject {
public:
    CGdiObject() = default;
    // Deletes the object it holds.
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }  // NOLINT
    // Takes over a handle (FALSE when it already holds one or the handle is null).
    BOOL Attach(HGDIOBJ object);
    // Gives up the handle without deleting it.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }

    HGDIOBJ m_hObject = nullptr;
};

class CDC;

// The handle of a wrapper that may be missing: a null object passes a null handle.
inline HGDIOBJ handle_of(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Bitmap `id` of the framework's current resource module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT
    BOOL CreatePen(int style, int width, COLORREF color);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
    BOOL CreateSolidBrush(COLORREF color);
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
    BOOL CreateFontIndirect(const LOGFONTA* font);
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
};

// A device context object. It deletes a context it made itself (CreateCompatibleDC) when
// destroyed; an attached one is only let go.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Selects an object and answers the previous one (null on failure). The typed forms answer
    // a wrapper of the previous object that lives as long as this context object and does not
    // own the handle.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, GetStockObject(index)); }

    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    DWORD SetLayout(DWORD layout) { return ::SetLayout(m_hDC, layout); }
    DWORD GetLayout() const { return ::GetLayout(m_hDC); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    POINT MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int left, int top, int right, int bottom) {
        return ::Rectangle(m_hDC, left, top, right, bottom);
    }
    BOOL Rectangle(const RECT* r) { return r && Rectangle(r->left, r->top, r->right, r->bottom); }
    void FillRect(const RECT* rect, CBrush* brush) {
        ::FillRect(m_hDC, rect, static_cast<HBRUSH>(handle_of(brush)));
    }
    // Fills with a colour (the background colour is left as it was).
    void FillSolidRect(const RECT* rect, COLORREF color);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, handle_of(source), source_x, source_y, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y,
                    int source_width, int source_height, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, width, height, handle_of(source), source_x, source_y,
                            source_width, source_height, rop);
    }
    BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
        return ::DrawText(m_hDC, text, length, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text, text.GetLength(), rect, format);
    }
    SIZE GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    // Printing on a printer's context: a document (by name) of pages.
    int StartDoc(LPCSTR name);
    int StartDoc(const DOCINFOA* info) { return ::StartDocA(m_hDC, info); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }

    HDC m_hDC = nullptr;

private:
    template <class W>
    W* wrap(HGDIOBJ previous);
    static HDC handle_of(const CDC* dc) { return dc ? dc->m_hDC : nullptr; }
    static HGDIOBJ handle_of(const CGdiObject* object) { return ::handle_of(object); }

    bool owned_ = false;
    std::vector<std::unique_ptr<CGdiObject>> wrappers_;
};
