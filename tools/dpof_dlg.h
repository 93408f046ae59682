// The print settings dialog: the printer's defaults for jobs that bypass the printer driver
// (memory cards, handheld devices, DPOF jobs): print quality, paper type, paper size with its
// border, and a photo size that the chosen paper size can take.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/array.h"
#include "plugin/constant_tables.h"
#include "plugin/kav_serv_dlg.h"
#include "tools/setting_values.h"

// 1 where the photo size (row of the photo-size table) can be printed on the paper size (row of
// the paper-size table), else 0.
extern const int g_DPOFSizeCompatibility[DPOF_PHOTO_SIZE_COUNT][DPOF_MEDIA_SIZE_COUNT];

class CDPOFDlg : public CKAVServDlg {
public:
    CDPOFDlg(UINT templateId, AWorkbayHost* host, const char* section, CWnd* parent);
    ~CDPOFDlg() override;

    // The rows that "PaperType", "PaperSize" and "PhotoSize" name, into the dialog's rows and
    // `names`.
    bool LoadPaperTypes(CStringArray* names);
    bool LoadPaperSizes(CStringArray* names);
    bool LoadPhotoSizes(CStringArray* names);

    // For every paper size, the photo-size rows it takes; made once before the modal run.
    void BuildSizeMaps();
    // Appends to `text` the photo-size rows that the paper size of entry `paperSizeEntry` takes,
    // each in decimal followed by ",".
    void GetCompatiblePhotoSizes(int paperSizeEntry, CString& text) const;
    // When another paper size than the last seen is selected, the photo list becomes the photo
    // sizes it takes, the first selected. Answers the selected paper-size entry (-1: none, and
    // then nothing changes).
    int OnPaperSizeChange();

protected:
    // Every command first follows the paper size; OK writes the chosen values on the section's
    // route, Cancel writes nothing.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Through the library the printer's values are selected and the client is kept for OK (no
    // client: message 7594, and the dialog ends before it shows); otherwise Normal quality and
    // the first entries.
    BOOL OnInitDialog() override;

private:
    void ShowPrinterValues();
    // The values OK writes, in order; a list without a selection writes nothing.
    std::vector<SettingWrite> ChosenValues() const;

    int lastPaperSizeEntry_ = 0;
    // Photo-size rows by the key of the paper size that takes them.
    std::map<std::string, CString> sizeMap_;
    CArray<DPOFMediaTypeInfo> paperTypes_;
    CArray<DPOFMediaSizeInfo> paperSizes_;
    CArray<DPOFPhotoSizeInfo> photoSizes_;
    std::unique_ptr<CKvoDevice> client_;
};
