/*
 * Runs a modal dialog whose texts the caller sets in the public fields before DoModal.
 * OnInitDialog then copies them into the controls, after giving the controls a normal-weight font.
 * Clicks on the three buttons end the run, while the message map sends painting and owner-drawing
 * to the virtual OnPaint and OnDrawItem, which a derived class can override.
 */
#include "tools/serv_dlg.h"

#include "fw/app.h"
#include "res/tools_resource.h"
#include "win/gdi32/gdi.h"
#include "win/kernel32/resource.h"

namespace {

constexpr UINT kDefaultTitle = 9011;
constexpr int kFirstLine = IDC_STEP_LINE1;
constexpr int kNormalWeight = 400;

BOOL CALLBACK SetFontOfWindow(HWND window, LPARAM font) {
    ::SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    // TRUE keeps the enumeration going to the next child window.
    return TRUE;
}

// Shows `text` as the control's caption, or hides the control for an empty text.
void ShowOrHide(HWND control, const CString& text) {
    // A template may lack some of the controls; those are passed over.
    if (control == nullptr) return;
    if (text.IsEmpty()) {
        ::ShowWindow(control, SW_HIDE);
    } else {
        ::SetWindowTextA(control, text);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CServDlg, CDialog)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
END_MESSAGE_MAP()

CServDlg::CServDlg(UINT templateId, UINT pictureId_) : CDialog(templateId, nullptr), pictureId(pictureId_) {
    LoadBitmaps(pictureId_);
}

CServDlg::~CServDlg() {
    // WM_SETFONT does not hand the font over to the controls, so the dialog keeps it for as long
    // as they may use it and deletes it here.
    if (font != nullptr) ::DeleteObject(font);
}

void CServDlg::LoadBitmaps(UINT pictureIdToLoad) {
    if (logo.GetSafeHandle() == nullptr) logo.LoadBitmap(IDB_LOGO);
    if (pictureIdToLoad == 0) return;
    picture = std::make_unique<CTransBmp>();
    picture->LoadBitmap(pictureIdToLoad);
}

void CServDlg::SetNormalWeightFont() {
    auto dialogFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTA description{};
    // The new font is the dialog's own with only the weight changed. Without a font to describe,
    // the controls keep what they have.
    if (dialogFont == nullptr || ::GetObject(dialogFont, sizeof description, &description) == 0) return;
    description.lfWeight = kNormalWeight;
    font = ::CreateFontIndirectA(&description);
    if (font != nullptr) ::EnumChildWindows(m_hWnd, SetFontOfWindow, reinterpret_cast<LPARAM>(font));
}

BOOL CServDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetNormalWeightFont();

    // A title set by the caller wins, then the template's caption; the default string is loaded
    // only when both are empty.
    if (title.IsEmpty() && GetWindowTextLength() == 0) title.LoadString(kDefaultTitle);
    if (!title.IsEmpty()) SetWindowText(title);

    ShowOrHide(::GetDlgItem(m_hWnd, IDOK), okText);
    ShowOrHide(::GetDlgItem(m_hWnd, IDCANCEL), cancelText);
    ShowOrHide(::GetDlgItem(m_hWnd, IDC_SERV_ACTION), actionText);
    for (int i = 0; i < 6; ++i) ShowOrHide(::GetDlgItem(m_hWnd, kFirstLine + i), lines[i]);

    CenterWindow();
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

BOOL CServDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The whole wParam is compared, so a notification with a nonzero code in its high word does
    // not end the dialog.
    if (wParam == IDOK || wParam == IDCANCEL || wParam == IDC_SERV_ACTION) EndDialog(static_cast<int>(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

void CServDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
    if (picture != nullptr && controlId == IDC_STEP_PICTURE) {
        picture->DrawTransCentred(item->hDC, &item->rcItem);
        return;
    }
    // The frame looks the same with focus or selection, so it is drawn only when the whole control
    // is asked for.
    if (controlId == IDC_STEP_FRAME && (item->itemAction & ODA_DRAWENTIRE) != 0) {
        DrawSunkenFrame(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right,
                        item->rcItem.bottom);
    }
}

void CServDlg::DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom) {
    HPEN grey = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    // The old pen is kept because a pen still selected into a device context must not be deleted.
    // For a rectangle 0, 0, 100, 50 the grey line runs along x 0 and y 0, then x 98 and y 48; the
    // white one follows at x 99 and y 49, then x 1 and y 1.
    HGDIOBJ previous = ::SelectObject(dc, grey);
    ::MoveToEx(dc, left, bottom - 1, nullptr);
    ::LineTo(dc, left, top);
    ::LineTo(dc, right - 2, top);
    ::LineTo(dc, right - 2, bottom - 2);
    ::LineTo(dc, left + 2, bottom - 2);
    ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    ::MoveToEx(dc, right - 1, top, nullptr);
    ::LineTo(dc, right - 1, bottom - 1);
    ::LineTo(dc, left + 1, bottom - 1);
    ::LineTo(dc, left + 1, top + 1);
    ::LineTo(dc, right - 3, top + 1);
    ::SelectObject(dc, previous);
    ::DeleteObject(grey);
}

void CServDlg::OnPaint() {
    PAINTSTRUCT paint{};
    ::BeginPaint(m_hWnd, &paint);
    ::EndPaint(m_hWnd, &paint);
    // BeginPaint has already emptied the update region, so this does not send another WM_PAINT for
    // the same area.
    UpdateWindow();
    Default();
}

LRESULT CServDlg::OnDrawItemMessage(WPARAM wParam, LPARAM lParam) {
    OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CServDlg::OnPaintMessage(WPARAM, LPARAM) {
    OnPaint();
    return 0;
}
