// The common controls (up-downs, progress bars, list views): their class names, messages,
// notifications and structures (Windows values), and the image lists of list views.
#pragma once

#include "win/types.h"
#include "win/user32/window_messages.h"
#include "win/user32/window_styles.h"

// Defines the numbers and structures that a program and the control procedures exchange through
// window messages. Message numbers are offsets from WM_USER or LVM_FIRST, and structure pointers
// travel in the LPARAM, so values and field order must stay as Windows has them. Mask flags in the
// list view structures tell which fields a call sets or asks for. The image list functions supply
// the pictures that a list view is given through LVM_SETIMAGELIST.
inline constexpr char UPDOWN_CLASSA[] = "msctls_updown32";
inline constexpr char PROGRESS_CLASSA[] = "msctls_progress32";
inline constexpr char WC_LISTVIEWA[] = "SysListView32";

// Up-down controls.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
// The 32-bit messages carry whole ints, while the older ones above pack a range into two 16-bit
// halves of the LPARAM.
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr int UD_MAXVAL = 0x7fff;
inline constexpr int UD_MINVAL = -UD_MAXVAL;
// Notification codes count down from zero in unsigned arithmetic: this wraps to 4294966575, and
// UDN_DELTAPOS is one less, which is -722 when read as an int.
inline constexpr UINT UDN_FIRST = 0U - 721U;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
// The header comes first so that a WM_NOTIFY receiver can read the code through an NMHDR pointer
// and then cast to this type.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    // The proposed change, not yet applied: iPos 5 with iDelta -1 asks to move to 4.
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

// Progress bars. The 16-bit range of PBM_SETRANGE takes its bounds as unsigned words.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
// The low bound goes in the WPARAM and the high bound in the LPARAM, so negative bounds can be
// given.
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
// The WPARAM chooses the bound answered (non-zero for the low one); a non-null LPARAM points to a
// PBRANGE that receives both.
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
struct PBRANGE {
    int iLow;
    int iHigh;
};

// List views.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// The numbers jump from 9 to 25 here; they are fixed values and cannot be closed up.
inline constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
inline constexpr UINT LVM_SETCOLUMNA = LVM_FIRST + 26;
inline constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// The LVSIL values also index the list view's array of three image lists, so they must stay 0 to
// 2.
inline constexpr WPARAM LVSIL_NORMAL = 0;
inline constexpr WPARAM LVSIL_SMALL = 1;
inline constexpr WPARAM LVSIL_STATE = 2;
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
// The top byte of an RGB colour is zero, so neither this value nor CLR_DEFAULT can be mistaken for
// a real colour.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct LVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    // Read as a NUL-terminated text when setting; when getting, a caller's buffer of cchTextMax
    // characters to be filled.
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LPLVCOLUMNA = LVCOLUMNA*;

struct LVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Limits which state bits are written or answered; bits outside it are left alone on a set and
    // come back as zero on a get.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEMA = LVITEMA*;
using LVCOLUMN = LVCOLUMNA;
using LVITEM = LVITEMA;

// Image lists: pictures of one size kept side by side, drawn by index.
inline constexpr UINT ILC_MASK = 0x0001;
// The colour values equal the bit depth (0x0018 is 24) and leave bit 0 free for ILC_MASK, so
// 0x0019 means 24-bit pictures with a mask.
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
// A list view without LVS_SHAREIMAGELISTS destroys its lists when its window is destroyed, so a
// list handed to one must not be destroyed again by the caller.
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the bitmap's pictures (its width cut into pictures of the list's width); answers the
// index of the first, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Answers the previous background colour.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
