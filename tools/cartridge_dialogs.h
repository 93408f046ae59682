// The cartridge dialogs the host opens through the library's entry points: the information
// dialog (up to four cartridges with picture, description, part number and the expiration date
// the printer reports) and the list dialog (one row per cartridge with the part numbers of the
// printer's sales regions). Both print their own image and reach the shop-online library.
#pragma once

#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/gdi.h"
#include "plugin/kav_serv_dlg.h"

// What both dialogs share: their buttons, the message when the printer cannot be reached, and
// the texts of their buttons and caption.
class CCartridgeDialog : public CKAVServDlg {
  public:
    using CKAVServDlg::CKAVServDlg;

  protected:
    // Print prints the dialog's image, Shop Online calls the shop-online library (and answers
    // its result), every other command ends the dialog with its id.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Shows 7594 when the reach query answered 2 (the management library), else 9044, and ends
    // the dialog with 1.
    void EndNotReached(int reach);
    void AddButtonTextsAndCaption();
};

class CKAVInkOrderDlg : public CCartridgeDialog {
  public:
    CKAVInkOrderDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CKAVInkOrderDlg() override;

  protected:
    BOOL OnInitDialog() override;
    // Every control and the dialog itself draw on white.
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT controlType) override;

  private:
    void AddPicturesAndDescriptions();
    void AddPartNumbersAndDates(const std::string& productNumber, const std::vector<CString>& dates,
                                int firstMask, int secondMask);

    CBrush whiteBrush_;
};

class CKAVInkOrderDlg2 : public CCartridgeDialog {
  public:
    CKAVInkOrderDlg2(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CKAVInkOrderDlg2() override;

  protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

  private:
    void InsertColumns();
    // The row's picture in the list's image list (made at the first picture), or -1.
    int AddPicture(HBITMAP picture);

    CListCtrl list_;
};
