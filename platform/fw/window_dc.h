// Device-context objects of windows: the paint cycle's context (CPaintDC), a window's client area
// (CClientDC) and its whole window, frame included (CWindowDC). Each gives its context back when
// it goes.
#pragma once

#include "fw/gdi.h"
#include "fw/wnd.h"

class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

  protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
  public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

  protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
  public:
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

  protected:
    HWND m_hWnd = nullptr;
};
