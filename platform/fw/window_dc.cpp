// Device-context objects of windows.
#include "fw/window_dc.h"

// The window is kept because EndPaint must be given the same one as BeginPaint.
CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    Attach(BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // Emptied before EndPaint gives the context back, so the base destructor holds no stale
    // handle.
    Detach();
    EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    Attach(GetDC(m_hWnd));
}

// Detach both empties the object and supplies the handle to release.
CClientDC::~CClientDC() { ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    Attach(GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() { ReleaseDC(m_hWnd, Detach()); }
