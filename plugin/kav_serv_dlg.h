// The base of every settings, information, cartridge and survey dialog and of the print-quality
// services: the host and the configuration section a dialog was opened for, its title, and the
// texts, pictures and combo-box entries its creator puts into its controls before the dialog is
// shown.
#pragma once

#include <memory>
#include <vector>

#include "fw/array.h"
#include "fw/dialog.h"
#include "fw/string.h"
#include "plugin/trans_bmp.h"
#include "plugin/workbay_host.h"

class CKvoDevice;

// A text for a control.
struct DialogTextItem {
    int controlId;
    CString text;
};

// A picture for an owner-drawn control: drawn transparently and centred in the control, or
// copied plainly to its top left corner.
struct DialogBitmapItem {
    int controlId;
    std::unique_ptr<CTransBmp> bitmap;
    bool centredTransparent;
};

// The entries of a combo box, in order.
struct DialogComboBoxItem {
    int controlId;
    std::vector<CString> entries;
};

class CKAVServDlg : public CDialog {
public:
    CKAVServDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CKAVServDlg() override;

    // A text for a control; an empty text adds nothing. The dialog keeps a copy of its own, so
    // the caller keeps whatever it passed.
    void AddText(int controlId, const char* text);
    // String `stringId` of the resource module; a missing or empty string adds nothing.
    void AddText(int controlId, UINT stringId);
    // Takes the bitmap over; null is ignored.
    void AddBitmap(int controlId, CTransBmp* bitmap, bool centredTransparent);
    // Bitmap `bitmapId` of the resource module, added also when it is missing (it then draws
    // nothing).
    void AddBitmap(int controlId, UINT bitmapId, bool centredTransparent);
    void AddComboBox(int controlId, const CStringArray& entries);

    // A management-protocol client on the dialog's printer (the spooler's port of the printer,
    // or that port's host address on a network port), which the caller owns and destroys; null
    // when the library does not load or the printer does not open. `section` is not used.
    CKvoDevice* OpenKvoDevice(AWorkbayHost* host, const char* section);

    INT_PTR DoModal() override { return CDialog::DoModal(); }

    // The caption; the creator sets it before the modal run, and its accelerator marker goes.
    CString title;

protected:
    // Each kind of dialog decides what its buttons do.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override = 0;
    void DoDataExchange(CDataExchange* exchange) override;
    // Puts the items into their controls, sets the caption and centres the dialog; the
    // framework's own initialisation is not run.
    BOOL OnInitDialog() override;
    // Draws the pictures of `controlId`, in the order they were added.
    virtual void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT controlType) override;

    AWorkbayHost* host;
    CString section;

private:
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);

    std::vector<DialogTextItem> texts_;
    std::vector<DialogBitmapItem> bitmaps_;
    std::vector<DialogComboBoxItem> comboBoxes_;

    DECLARE_MESSAGE_MAP();
};
