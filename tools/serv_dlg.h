// The step dialog of the print-quality services: a picture on the left, up to six lines of text
// and up to three buttons (OK, the service's action and Cancel) whose captions the service
// chooses; an empty caption or line hides its control. A run ends with the id of the button that
// ended it: IDOK, IDCANCEL (also Escape and the close box) or the action.
#pragma once

#include <memory>

#include "fw/dialog.h"
#include "fw/string.h"
#include "plugin/trans_bmp.h"
#include "res/tools_resource.h"

inline constexpr int IDC_SERV_ACTION = IDC_STEP_ACTION;

class CServDlg : public CDialog {
public:
    // The dialog on `templateId` of the resource module, with bitmap `pictureId` (0: none) as its
    // picture; no parent, so the active window owns it.
    CServDlg(UINT templateId, UINT pictureId);
    ~CServDlg() override;

    INT_PTR DoModal() override { return CDialog::DoModal(); }
    // An etched frame: a grey line along the left and top, a white one inside it.
    void DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom);

    CString lines[6];  // for the static controls 982 to 987
    CString okText;
    CString actionText;
    CString cancelText;
    CString title;     // empty: the template's caption, or "Workbay" when it has none

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    virtual void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
    virtual void OnPaint();

private:
    void LoadBitmaps(UINT pictureIdToLoad);
    void SetNormalWeightFont();
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);

    UINT pictureId;
    std::unique_ptr<CTransBmp> picture;
    CTransBmp logo;  // kept with the dialog; no step draws it
    HFONT font = nullptr;

    DECLARE_MESSAGE_MAP();
};
