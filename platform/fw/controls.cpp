// The framework's control objects and image lists.
#include "fw/controls.h"

// Holds the control calls that need more than one message argument, chiefly those that fill a
// structure or buffer, and the ownership rules of image lists. Control methods pack their
// arguments, send one message to the wrapped window and convert its answer. CImageList instead
// calls the image list functions on a handle it owns until Detach or DeleteImageList gives it up.
void CComboBox::GetLBText(int index, CString& text) const {
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text = CString();
        return;
    }
    // The length excludes the terminator that the control also writes, hence one extra byte: a
    // 5-character entry needs 6. The resize below drops it again.
    std::string entry(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(length));
    text = CString(entry);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    // A list already held is refused rather than replaced, since overwriting the handle would leak
    // it. Attach keeps the same rule.
    if (m_hImageList != nullptr) return FALSE;
    m_hImageList = ImageList_Create(width, height, flags, initial, grow);
    return m_hImageList != nullptr ? TRUE : FALSE;
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(handle_of(image)),
                         static_cast<HBITMAP>(handle_of(mask)));
}

BOOL CImageList::Attach(HIMAGELIST list) {
    if (m_hImageList != nullptr || list == nullptr) return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList() {
    if (m_hImageList == nullptr) return FALSE;
    // Detach clears the member first, so the destructor or a second call finds null and does not
    // destroy the handle twice.
    return ImageList_Destroy(Detach());
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int sub_item) {
    LVCOLUMNA description{};
    description.mask = LVCF_FMT | LVCF_TEXT;
    description.fmt = format;
    description.pszText = const_cast<LPSTR>(heading);
    // -1 means "not given": the mask bit stays clear and the control ignores the field. A width of
    // 120 with no sub-item sends LVCF_FMT, LVCF_TEXT and LVCF_WIDTH.
    if (width != -1) {
        description.mask |= LVCF_WIDTH;
        description.cx = width;
    }
    if (sub_item != -1) {
        description.mask |= LVCF_SUBITEM;
        description.iSubItem = sub_item;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                                        reinterpret_cast<LPARAM>(&description)));
}

int CListCtrl::InsertItem(int item, LPCSTR text, int image) {
    LVITEMA description{};
    description.mask = LVIF_TEXT | LVIF_IMAGE;
    description.iItem = item;
    description.pszText = const_cast<LPSTR>(text);
    description.iImage = image;
    return static_cast<int>(
        SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&description)));
}

BOOL CListCtrl::SetItemText(int item, int sub_item, LPCSTR text) {
    LVITEMA description{};
    description.iSubItem = sub_item;
    description.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item),
                                         reinterpret_cast<LPARAM>(&description)));
}

CString CListCtrl::GetItemText(int item, int sub_item) const {
    // At most 1023 characters and the terminator fit, so longer text is cut. Starting empty gives
    // an empty result if the control writes nothing.
    char text[1024] = "";
    LVITEMA description{};
    description.iSubItem = sub_item;
    description.pszText = text;
    description.cchTextMax = sizeof text;
    SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item),
                reinterpret_cast<LPARAM>(&description));
    return CString(text);
}

HIMAGELIST CListCtrl::SetImageList(CImageList* images, int which) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                    reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr)));
}
