// The framework's GDI objects.
#include "fw/gdi.h"

#include "fw/app.h"
#include "win/user32/load_image.h"

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A null handle is refused here, so the Create and Load methods can pass on whatever the GDI
    // call answered and return FALSE when it failed.
    if (m_hObject || !object) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach empties the wrapper before the delete, so the destructor, which also calls this,
    // finds nothing left to delete.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// MAKEINTRESOURCEA packs the number into a string pointer, so the overload by name serves both
// kinds of lookup.
BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEA(id)); }

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), name)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirect(font)); }

CDC::~CDC() {
    // The wrappers of earlier selections never own their handles.
    for (auto& w : wrappers_) w->Detach();
    // An attached context has owned_ false and is left alone; the window contexts rely on this and
    // give theirs back in their own destructors.
    if (owned_) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
    if (m_hDC || !dc) return FALSE;
    m_hDC = dc;
    owned_ = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    owned_ = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    // Ownership follows success: a failed creation leaves the object empty, and CreateCompatibleDC
    // can be tried again.
    owned_ = m_hDC != nullptr;
    return m_hDC ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    owned_ = false;
    return ::DeleteDC(Detach());
}

// Finds or makes the wrapper for a handle that was just selected out. A wrapper with the same
// handle and type is reused, so swapping two pens back and forth does not lengthen wrappers_. A
// handle known only under another type gets a new wrapper, because callers need the exact class.
// Null, which a failed selection gives, stays null.
template <class W>
W* CDC::wrap(HGDIOBJ previous) {
    if (!previous) return nullptr;
    for (auto& w : wrappers_)
        if (w->m_hObject == previous)
            if (auto* typed = dynamic_cast<W*>(w.get())) return typed;
    auto wrapper = std::make_unique<W>();
    wrapper->Attach(previous);
    W* result = wrapper.get();
    wrappers_.push_back(std::move(wrapper));
    return result;
}

CPen* CDC::SelectObject(CPen* pen) { return wrap<CPen>(::SelectObject(m_hDC, handle_of(pen))); }
CBrush* CDC::SelectObject(CBrush* brush) {
    return wrap<CBrush>(::SelectObject(m_hDC, handle_of(brush)));
}
CFont* CDC::SelectObject(CFont* font) { return wrap<CFont>(::SelectObject(m_hDC, handle_of(font))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return wrap<CBitmap>(::SelectObject(m_hDC, handle_of(bitmap)));
}

POINT CDC::MoveTo(int x, int y) {
    // Starts at 0,0, which is what callers get if the move fails.
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

// Text output with ETO_OPAQUE and no characters paints just the rectangle, in the background
// colour. That colour therefore has to be set first and put back afterwards, but no brush is
// created.
void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    const COLORREF kept = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, kept);
}

SIZE CDC::GetTextExtent(const CString& text) const {
    SIZE size{};
    ::GetTextExtentPoint32(m_hDC, text, text.GetLength(), &size);
    // The length passed is in bytes; if the measuring fails, the size stays 0 by 0.
    return size;
}

int CDC::StartDoc(LPCSTR name) {
    DOCINFOA info{};
    // GDI tells the structure's layout by this size, so it must be set before the call.
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    return ::StartDocA(m_hDC, &info);
}
