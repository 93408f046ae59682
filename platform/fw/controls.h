// The framework's control objects: each wraps the window of one predefined control and speaks its
// messages, and the image list that list views show pictures from. A dialog binds them to its
// controls with DDX_Control.
#pragma once

#include "fw/gdi.h"
#include "fw/wnd.h"
#include "win/comctl32/common_controls.h"

// Gives typed methods to the messages of the predefined controls. Each control class adds no data
// of its own: a call becomes a SendMessage to the window held by the CWnd base, so the object must
// be attached to a window first, and the control keeps all the state. CImageList is the exception,
// since it owns a handle and destroys it at the end of its life. CListCtrl only passes that handle
// on to its control, which leaves the CImageList object still holding it.
class CButton : public CWnd {
  public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // The image before.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(
            SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    // Answers the bitmap shown before, or null. The button does not take ownership, so the caller
    // keeps the new bitmap alive while it is shown.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
};

class CStatic : public CWnd {
  public:
    HICON SetIcon(HICON icon) {
        // STM_SETICON takes the icon in the first parameter, unlike BM_SETIMAGE, which takes the
        // image type there and the handle in the second.
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
};

class CEdit : public CWnd {
  public:
    BOOL SetReadOnly(BOOL read_only = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, read_only));
    }
    // Limits what the user can type, not text set by the program. A limit of 0 selects the
    // control's own maximum.
    void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
    // Positions count characters and the end is exclusive: (2, 5) selects three characters. (0,
    // -1) selects everything, and a start of -1 removes the selection.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ReplaceSel(LPCSTR text) {
        // TRUE lets the user undo the replacement. With nothing selected, the text goes in at the
        // caret.
        SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
};

class CComboBox : public CWnd {
  public:
    // Answers the index the entry really got, which in a sorted combo box need not be the last.
    // Item data must be set with this index; a negative answer means failure.
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Places the entry exactly at the index even in a sorted combo box; -1 appends it.
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Answers the number of entries left, and later entries move down by one. Deleting several by
    // index therefore works best from the highest to the lowest.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // CB_ERR (-1) when nothing is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection and also answers CB_ERR, so that answer is no failure in this case.
    // The parent gets no selection-change notification.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // Counts the characters without the terminator, or is negative for an index that is no entry.
    // GetLBText relies on both to size its buffer.
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The entry's text; an empty text for an index that is no entry.
    void GetLBText(int index, CString& text) const;
    // A bad index answers CB_ERR converted to DWORD_PTR, which looks the same as a stored value of
    // all one bits.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The search begins after `start` and wraps round, so -1 covers the list from its first entry.
    // The whole text must match, without regard to case.
    int FindStringExact(int start, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Unlike FindStringExact, this accepts an entry that merely begins with the text, and it
    // selects the match.
    int SelectString(int start, LPCSTR text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
};

class CSpinButtonCtrl : public CWnd {
  public:
    void SetRange(short lower, short upper) {
        // The up-down control wants the upper limit in the low word, the reverse of the progress
        // bar's order. Swapping them would reverse the direction of the arrows.
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
    }
    void SetRange32(int lower, int upper) {
        SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                    reinterpret_cast<LPARAM>(&upper));
    }
    // The position before.
    int SetPos(int position) {
        // The old position is a signed 16-bit value in the low word: 0xFFFB must become -5, not
        // 65531. Positions beyond 16 bits need SetPos32.
        return static_cast<SHORT>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0)));
    }
    // The position read from the buddy's text (the high word is set when that is no number).
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    int SetPos32(int position) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position)); }
    int GetPos32(BOOL* error = nullptr) const {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    // A null buddy is sent as a null handle. The answer is the object for the previous buddy's
    // window.
    CWnd* SetBuddy(CWnd* buddy) {
        return FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

// Every move answers the position before it.
class CProgressCtrl : public CWnd {
  public:
    void SetRange(short lower, short upper) {
        // Here the lower limit takes the low word. Both limits are cut to 16 bits, so larger
        // ranges go through SetRange32.
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }
    void SetRange32(int lower, int upper) {
        SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    void GetRange(int& lower, int& upper) const;
    int SetPos(int position) {
        return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // A negative difference moves the bar back: the cast to WPARAM keeps the low 32 bits, which
    // the control reads as signed.
    int OffsetPos(int difference) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(difference)));
    }
    // The step before.
    int SetStep(int step) {
        return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
    }
    // Moves by the step set with SetStep; a step past the upper limit starts again from the lower
    // one.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CImageList {
  public:
    CImageList() = default;
    // Destroys the list it holds.
    ~CImageList() { DeleteImageList(); }
    // Two objects holding one handle would both destroy it, so ownership moves only through Attach
    // and Detach.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    // The index of the first picture added, or -1.
    int Add(CBitmap* image, CBitmap* mask);
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL Attach(HIMAGELIST list);
    // Leaves the object empty and hands the list to the caller, who must then destroy it or attach
    // it elsewhere.
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    // Lends the handle without giving it up; it stays valid only while this object still holds the
    // list.
    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: converts like the framework's

    HIMAGELIST m_hImageList = nullptr;
};

// A list view in report view.
class CListCtrl : public CWnd {
  public:
    DWORD SetExtendedStyle(DWORD style) {
        // The zero mask makes the control replace its whole extended style. To add one flag,
        // combine it with GetExtendedStyle first, or the others are cleared.
        return static_cast<DWORD>(
            SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
    DWORD GetExtendedStyle() const {
        return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    // The column's index, or -1.
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1,
                     int sub_item = -1);
    // Adds an item with its text and picture; its index, or -1.
    int InsertItem(int item, LPCSTR text, int image);
    int InsertItem(int item, LPCSTR text) { return InsertItem(item, text, -1); }
    BOOL SetItemText(int item, int sub_item, LPCSTR text);
    CString GetItemText(int item, int sub_item) const;
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetColumnWidth(int column) const {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
    }
    // The list destroys the image lists it holds when it goes, unless it has
    // LVS_SHAREIMAGELISTS (destroying a list again later does nothing). Answers the one before.
    HIMAGELIST SetImageList(CImageList* images, int which);
    HIMAGELIST GetImageList(int which) const {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF color) {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
    }
};
