/*
 * Runs a settings dialog in which the photo sizes on offer depend on the paper size chosen. The
 * rows of the compatibility table become one text of photo rows per paper key, and a change of
 * paper turns that text back into the photo list. Values read from the printer select the starting
 * rows, and on OK the selected rows are turned back into codes and written. The combo boxes and
 * the option arrays share their row numbers, so both must keep the same order. The paper sizes and
 * the size map have to be loaded before the first paper change is handled.
 */
#include "tools/dpof_dlg.h"

#include "devaccess/kvo_client.h"
#include "plugin/ui_helpers.h"
#include "res/settings_resource.h"
#include "tools/info_dialog_helpers.h"
#include "tools/option_lists.h"
#include "tools/service_route.h"
#include "win/kernel32/text.h"

namespace {

using namespace KvoUiObjectIds;

constexpr int kBordered = 2;

// The printer's print-quality codes are 1, 2 and 3 in the order of the buttons.
int QualityButton(int quality) {
    switch (quality) {
    case 1: return IDC_DPOF_QUALITY_BEST;
    case 3: return IDC_DPOF_QUALITY_FAST;
    // Codes other than 1 and 3 land here, so an unexpected value still leaves one button checked.
    default: return IDC_DPOF_QUALITY_NORMAL;
    }
}

// The paper-size entry for the printer's code and border: the first entry with the code when
// the border is 2, else the last one (a borderless row follows the bordered row of its code);
// -1 when none has the code.
int PaperSizeEntry(const CArray<DPOFMediaSizeInfo>& sizes, int code, int border) {
    int entry = -1;
    for (INT_PTR i = 0; i < sizes.GetSize(); ++i) {
        if (sizes[i].deviceCode != code) continue;
        entry = static_cast<int>(i);
        // With rows of one code at 4 (bordered) and 5 (borderless), border 2 stops at 4, while
        // another border runs on and answers 5. A code with a single row gets that row whatever
        // the border.
        if (border == kBordered) break;
    }
    return entry;
}

}  // namespace

// Indexed by photo size first, then paper size. Both orders must match g_DPOFPhotoSizeTable and
// g_DPOFMediaSizeTable, whose entries are looked up with the same indexes.
const int g_DPOFSizeCompatibility[DPOF_PHOTO_SIZE_COUNT][DPOF_MEDIA_SIZE_COUNT] = {
    // Letter, A4, Legal, Hagaki Card, Photo 4R, Photo 5R, Photo L, and the borderless Photo 4R,
    // Hagaki Card and Photo L
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // Index
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // 2 x 3 in.
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // 3 x 5 in.
    {1, 1, 1, 0, 1, 1, 0, 1, 0, 0},  // 4 x 6 in.
    {1, 1, 1, 0, 0, 1, 0, 0, 0, 0},  // 5 x 7 in.
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},  // 6 x 8 in.
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},  // 8 x 10 in.
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // 60 x 80 mm
    {1, 1, 1, 1, 1, 1, 1, 0, 0, 1},  // 90 x 130 mm
    {1, 1, 1, 1, 1, 1, 0, 0, 1, 0},  // 100 x 150 mm
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},  // 130 x 180 mm
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},  // 150 x 210 mm
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0},  // 200 x 250 mm
};

CDPOFDlg::CDPOFDlg(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CKAVServDlg(templateId, host_, section_, parent) {}

CDPOFDlg::~CDPOFDlg() = default;

bool CDPOFDlg::LoadPaperTypes(CStringArray* names) {
    return LoadOptionList(host, section, kPaperTypeList, g_DPOFMediaTypeTable, &paperTypes_, names);
}

// The paper box's row indexes paperSizes_ directly, so the names must go into the box in the order
// of this array.
bool CDPOFDlg::LoadPaperSizes(CStringArray* names) {
    return LoadOptionList(host, section, kPaperSizeList, g_DPOFMediaSizeTable, &paperSizes_, names);
}

bool CDPOFDlg::LoadPhotoSizes(CStringArray* names) {
    return LoadOptionList(host, section, kPhotoSizeList, g_DPOFPhotoSizeTable, &photoSizes_, names);
}

// Each paper key gets its photo rows as comma-ended numbers: Photo L, column 6, gives
// "0,1,2,7,8,". emplace keeps an entry already there, so of papers sharing a key only the first
// counts.
void CDPOFDlg::BuildSizeMaps() {
    for (int paper = 0; paper < DPOF_MEDIA_SIZE_COUNT; ++paper) {
        CString rows;
        for (int photo = 0; photo < DPOF_PHOTO_SIZE_COUNT; ++photo)
            if (g_DPOFSizeCompatibility[photo][paper] == 1) rows.AppendFormat("%d,", photo);
        sizeMap_.emplace(g_DPOFMediaSizeTable[paper].key, rows);
    }
}

// Appends to the text and leaves it unchanged for an unknown key. The entry is not checked here,
// so the caller must pass a valid row.
void CDPOFDlg::GetCompatiblePhotoSizes(int paperSizeEntry, CString& text) const {
    const auto rows = sizeMap_.find(paperSizes_[paperSizeEntry].key);
    if (rows != sizeMap_.end()) text += rows->second;
}

int CDPOFDlg::OnPaperSizeChange() {
    const int paper = static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_DPOF_PAPER_SIZE, CB_GETCURSEL, 0, 0));
    // Without a selection the row is -1 and the photo list stays as it is. The same row again also
    // returns early, because a rebuild would throw away the photo size the user picked.
    if (paper < 0 || paper == lastPaperSizeEntry_) return paper;
    lastPaperSizeEntry_ = paper;
    CString text;
    GetCompatiblePhotoSizes(paper, text);
    CStringArray rows;
    SplitString(text, &rows, ",", false);
    SendDlgItemMessageA(m_hWnd, IDC_DPOF_PHOTO_SIZE, CB_RESETCONTENT, 0, 0);
    photoSizes_.RemoveAll();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const int row = win::parse_decimal(rows[i].GetString());
        // Guards the table lookup below against a number outside the photo table.
        if (row < 0 || row >= DPOF_PHOTO_SIZE_COUNT) continue;
        const DPOFPhotoSizeInfo& photo = g_DPOFPhotoSizeTable[row];
        SendDlgItemMessageA(m_hWnd, IDC_DPOF_PHOTO_SIZE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(OptionName(photo.nameStringId).GetString()));
        // Added in step with the box, so a box row finds its photo size here; a sorting box would
        // break that match.
        photoSizes_.Add(photo);
    }
    SendDlgItemMessageA(m_hWnd, IDC_DPOF_PHOTO_SIZE, CB_SETCURSEL, 0, 0);
    return paper;
}

BOOL CDPOFDlg::OnInitDialog() {
    CKAVServDlg::OnInitDialog();
    if (ReachedThroughLibrary(host, section)) {
        client_.reset(OpenKvoDevice(host, section));
        if (client_ == nullptr) {
            EndForNoTwoWayLink(*this, host);
        }
    }
    // Without a client there are no printer values to show, so the dialog starts on normal
    // quality.
    if (client_ != nullptr)
        ShowPrinterValues();
    else
        CheckRadioButton(IDC_DPOF_QUALITY_BEST, IDC_DPOF_QUALITY_FAST, IDC_DPOF_QUALITY_NORMAL);
    return TRUE;
}

void CDPOFDlg::ShowPrinterValues() {
    int type = 0;
    if (ReadSetting(client_.get(), OID_MEDIA_TYPE, &type))
        SelectRowWithCode(m_hWnd, IDC_DPOF_PAPER_TYPE, paperTypes_, &DPOFMediaTypeInfo::deviceCode, type);
    int quality = 0;
    if (ReadSetting(client_.get(), OID_PRINT_QUALITY, &quality))
        CheckRadioButton(IDC_DPOF_QUALITY_BEST, IDC_DPOF_QUALITY_FAST, QualityButton(quality));
    int code = 0;
    int border = 0;
    const bool codeRead = ReadSetting(client_.get(), OID_MEDIA_SIZE, &code);
    const bool borderRead = ReadSetting(client_.get(), OID_MEDIA_SIZE_2, &border);
    // One successful read is enough to look for a row. A border still at its initial 0 counts as
    // not bordered and picks the last row with the code.
    if (codeRead || borderRead) {
        const int entry = PaperSizeEntry(paperSizes_, code, border);
        if (entry >= 0) SendDlgItemMessageA(m_hWnd, IDC_DPOF_PAPER_SIZE, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    }
    int photo = 0;
    const bool photoRead = ReadSetting(client_.get(), OID_PHOTO_SIZE, &photo);
    // Setting the selection by message sends no change notification, so the photo list is rebuilt
    // by hand. This has to come after the paper row is set and before the photo row is, since the
    // rebuild selects row 0.
    OnPaperSizeChange();
    if (photoRead)
        SelectRowWithCode(m_hWnd, IDC_DPOF_PHOTO_SIZE, photoSizes_, &DPOFPhotoSizeInfo::deviceCode, photo);
}

std::vector<SettingWrite> CDPOFDlg::ChosenValues() const {
    std::vector<SettingWrite> values;
    const int quality = GetCheckedRadioButton(IDC_DPOF_QUALITY_BEST, IDC_DPOF_QUALITY_FAST);
    // Reverses QualityButton: the first button gives 1 and the third gives 3, which needs
    // consecutive button ids. No checked button gives 0, and quality is then left out.
    if (quality != 0) values.push_back({OID_PRINT_QUALITY, quality - IDC_DPOF_QUALITY_BEST + 1});
    if (const DPOFMediaTypeInfo* type = SelectedRow(m_hWnd, IDC_DPOF_PAPER_TYPE, paperTypes_))
        values.push_back({OID_MEDIA_TYPE, type->deviceCode});
    if (const DPOFMediaSizeInfo* size = SelectedRow(m_hWnd, IDC_DPOF_PAPER_SIZE, paperSizes_)) {
        // Bordered and borderless rows can share a code, so the border goes along to tell them
        // apart.
        values.push_back({OID_MEDIA_SIZE, size->deviceCode});
        values.push_back({OID_MEDIA_SIZE_2, size->border});
    }
    if (const DPOFPhotoSizeInfo* photo = SelectedRow(m_hWnd, IDC_DPOF_PHOTO_SIZE, photoSizes_))
        values.push_back({OID_PHOTO_SIZE, photo->deviceCode});
    return values;
}

BOOL CDPOFDlg::OnCommand(WPARAM wParam, LPARAM) {
    // Runs for every command, whichever control sent it, so the photo list already fits the paper
    // when OK collects the values. The check for an unchanged row keeps this cheap.
    OnPaperSizeChange();
    if (wParam == IDOK) {
        WriteSettings(host, section, client_.get(), ChosenValues());
        EndDialog(IDOK);
    } else if (wParam == IDCANCEL) {
        EndDialog(IDCANCEL);
    }
    return TRUE;
}
