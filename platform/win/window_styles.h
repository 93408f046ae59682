// Style bits of windows, dialogs and the standard controls, as dialog templates carry them, in
// lists of names and values that declare the constants.
#pragma once

#include "win/types.h"

// Window styles.
#define PT_WINDOW_STYLES(X)          \
    X(WS_OVERLAPPED, 0x00000000)     \
    X(WS_POPUP, 0x80000000)          \
    X(WS_CHILD, 0x40000000)          \
    X(WS_MINIMIZE, 0x20000000)       \
    X(WS_VISIBLE, 0x10000000)        \
    X(WS_DISABLED, 0x08000000)       \
    X(WS_CLIPSIBLINGS, 0x04000000)   \
    X(WS_CLIPCHILDREN, 0x02000000)   \
    X(WS_MAXIMIZE, 0x01000000)       \
    X(WS_CAPTION, 0x00C00000)        \
    X(WS_BORDER, 0x00800000)         \
    X(WS_DLGFRAME, 0x00400000)       \
    X(WS_VSCROLL, 0x00200000)        \
    X(WS_HSCROLL, 0x00100000)        \
    X(WS_SYSMENU, 0x00080000)        \
    X(WS_THICKFRAME, 0x00040000)     \
    X(WS_GROUP, 0x00020000)          \
    X(WS_TABSTOP, 0x00010000)        \
    X(WS_MINIMIZEBOX, 0x00020000)    \
    X(WS_MAXIMIZEBOX, 0x00010000)

// Extended window styles.
#define PT_WINDOW_EX_STYLES(X)           \
    X(WS_EX_DLGMODALFRAME, 0x00000001)   \
    X(WS_EX_NOPARENTNOTIFY, 0x00000004)  \
    X(WS_EX_TOPMOST, 0x00000008)         \
    X(WS_EX_TRANSPARENT, 0x00000020)     \
    X(WS_EX_TOOLWINDOW, 0x00000080)      \
    X(WS_EX_WINDOWEDGE, 0x00000100)      \
    X(WS_EX_CLIENTEDGE, 0x00000200)      \
    X(WS_EX_CONTEXTHELP, 0x00000400)     \
    X(WS_EX_RIGHT, 0x00001000)           \
    X(WS_EX_RTLREADING, 0x00002000)      \
    X(WS_EX_LEFTSCROLLBAR, 0x00004000)   \
    X(WS_EX_CONTROLPARENT, 0x00010000)   \
    X(WS_EX_STATICEDGE, 0x00020000)      \
    X(WS_EX_APPWINDOW, 0x00040000)       \
    X(WS_EX_LAYOUTRTL, 0x00400000)

// Dialog styles.
#define PT_DIALOG_STYLES(X)         \
    X(DS_ABSALIGN, 0x0001)          \
    X(DS_SYSMODAL, 0x0002)          \
    X(DS_3DLOOK, 0x0004)            \
    X(DS_FIXEDSYS, 0x0008)          \
    X(DS_NOFAILCREATE, 0x0010)      \
    X(DS_LOCALEDIT, 0x0020)         \
    X(DS_SETFONT, 0x0040)           \
    X(DS_MODALFRAME, 0x0080)        \
    X(DS_NOIDLEMSG, 0x0100)         \
    X(DS_SETFOREGROUND, 0x0200)     \
    X(DS_CONTROL, 0x0400)           \
    X(DS_CENTER, 0x0800)            \
    X(DS_CENTERMOUSE, 0x1000)       \
    X(DS_CONTEXTHELP, 0x2000)       \
    X(DS_SHELLFONT, 0x0048)

// Static controls.
#define PT_STATIC_STYLES(X)          \
    X(SS_LEFT, 0x0000)               \
    X(SS_CENTER, 0x0001)             \
    X(SS_RIGHT, 0x0002)              \
    X(SS_ICON, 0x0003)               \
    X(SS_BLACKRECT, 0x0004)          \
    X(SS_GRAYRECT, 0x0005)           \
    X(SS_WHITERECT, 0x0006)          \
    X(SS_BLACKFRAME, 0x0007)         \
    X(SS_GRAYFRAME, 0x0008)          \
    X(SS_WHITEFRAME, 0x0009)         \
    X(SS_SIMPLE, 0x000B)             \
    X(SS_LEFTNOWORDWRAP, 0x000C)     \
    X(SS_OWNERDRAW, 0x000D)          \
    X(SS_BITMAP, 0x000E)             \
    X(SS_ETCHEDHORZ, 0x0010)         \
    X(SS_ETCHEDVERT, 0x0011)         \
    X(SS_ETCHEDFRAME, 0x0012)        \
    X(SS_TYPEMASK, 0x001F)           \
    X(SS_NOPREFIX, 0x0080)           \
    X(SS_NOTIFY, 0x0100)             \
    X(SS_CENTERIMAGE, 0x0200)        \
    X(SS_RIGHTJUST, 0x0400)          \
    X(SS_REALSIZEIMAGE, 0x0800)      \
    X(SS_SUNKEN, 0x1000)             \
    X(SS_ENDELLIPSIS, 0x4000)

// Buttons, check boxes, radio buttons and group boxes.
#define PT_BUTTON_STYLES(X)          \
    X(BS_PUSHBUTTON, 0x0000)         \
    X(BS_DEFPUSHBUTTON, 0x0001)      \
    X(BS_CHECKBOX, 0x0002)           \
    X(BS_AUTOCHECKBOX, 0x0003)       \
    X(BS_RADIOBUTTON, 0x0004)        \
    X(BS_3STATE, 0x0005)             \
    X(BS_AUTO3STATE, 0x0006)         \
    X(BS_GROUPBOX, 0x0007)           \
    X(BS_AUTORADIOBUTTON, 0x0009)    \
    X(BS_OWNERDRAW, 0x000B)          \
    X(BS_TYPEMASK, 0x000F)           \
    X(BS_LEFTTEXT, 0x0020)           \
    X(BS_ICON, 0x0040)               \
    X(BS_BITMAP, 0x0080)             \
    X(BS_LEFT, 0x0100)               \
    X(BS_RIGHT, 0x0200)              \
    X(BS_CENTER, 0x0300)             \
    X(BS_TOP, 0x0400)                \
    X(BS_BOTTOM, 0x0800)             \
    X(BS_VCENTER, 0x0C00)            \
    X(BS_PUSHLIKE, 0x1000)           \
    X(BS_MULTILINE, 0x2000)          \
    X(BS_NOTIFY, 0x4000)             \
    X(BS_FLAT, 0x8000)

// Edit controls.
#define PT_EDIT_STYLES(X)            \
    X(ES_LEFT, 0x0000)               \
    X(ES_CENTER, 0x0001)             \
    X(ES_RIGHT, 0x0002)              \
    X(ES_MULTILINE, 0x0004)          \
    X(ES_UPPERCASE, 0x0008)          \
    X(ES_LOWERCASE, 0x0010)          \
    X(ES_PASSWORD, 0x0020)           \
    X(ES_AUTOVSCROLL, 0x0040)        \
    X(ES_AUTOHSCROLL, 0x0080)        \
    X(ES_NOHIDESEL, 0x0100)          \
    X(ES_READONLY, 0x0800)           \
    X(ES_WANTRETURN, 0x1000)         \
    X(ES_NUMBER, 0x2000)

// Combo boxes.
#define PT_COMBO_STYLES(X)              \
    X(CBS_SIMPLE, 0x0001)               \
    X(CBS_DROPDOWN, 0x0002)             \
    X(CBS_DROPDOWNLIST, 0x0003)         \
    X(CBS_OWNERDRAWFIXED, 0x0010)       \
    X(CBS_AUTOHSCROLL, 0x0040)          \
    X(CBS_SORT, 0x0100)                 \
    X(CBS_HASSTRINGS, 0x0200)           \
    X(CBS_NOINTEGRALHEIGHT, 0x0400)     \
    X(CBS_DISABLENOSCROLL, 0x0800)

// Up-down (spin) controls, progress bars and list views.
#define PT_COMMON_CONTROL_STYLES(X)   \
    X(UDS_WRAP, 0x0001)               \
    X(UDS_SETBUDDYINT, 0x0002)        \
    X(UDS_ALIGNRIGHT, 0x0004)         \
    X(UDS_ALIGNLEFT, 0x0008)          \
    X(UDS_AUTOBUDDY, 0x0010)          \
    X(UDS_ARROWKEYS, 0x0020)          \
    X(UDS_HORZ, 0x0040)               \
    X(UDS_NOTHOUSANDS, 0x0080)        \
    X(PBS_SMOOTH, 0x0001)             \
    X(PBS_VERTICAL, 0x0004)           \
    X(LVS_ICON, 0x0000)               \
    X(LVS_REPORT, 0x0001)             \
    X(LVS_SMALLICON, 0x0002)          \
    X(LVS_LIST, 0x0003)               \
    X(LVS_SINGLESEL, 0x0004)          \
    X(LVS_SHOWSELALWAYS, 0x0008)      \
    X(LVS_SORTASCENDING, 0x0010)      \
    X(LVS_SORTDESCENDING, 0x0020)     \
    X(LVS_SHAREIMAGELISTS, 0x0040)    \
    X(LVS_NOLABELWRAP, 0x0080)        \
    X(LVS_AUTOARRANGE, 0x0100)        \
    X(LVS_NOSCROLL, 0x2000)           \
    X(LVS_NOCOLUMNHEADER, 0x4000)     \
    X(LVS_NOSORTHEADER, 0x8000)

// Every list above.
#define PT_ALL_STYLES(X)          \
    PT_WINDOW_STYLES(X)           \
    PT_WINDOW_EX_STYLES(X)        \
    PT_DIALOG_STYLES(X)           \
    PT_STATIC_STYLES(X)           \
    PT_BUTTON_STYLES(X)           \
    PT_EDIT_STYLES(X)             \
    PT_COMBO_STYLES(X)            \
    PT_COMMON_CONTROL_STYLES(X)

// Turns one pair of a list into a typed constant: X(WS_POPUP, 0x80000000) becomes an inline
// constexpr DWORD WS_POPUP with that value. Being inline, the constant can be defined in a header
// that many sources include and still be one object. The macro is undefined after use, while the
// lists stay defined, so other code can pass its own two-argument macro to them, for instance to
// build a table of names and values.
#define PT_DECLARE_STYLE(name, value) inline constexpr DWORD name = value;
// A name may appear only once across all the lists, or its second declaration does not compile.
// Values may repeat: WS_GROUP and WS_MINIMIZEBOX are both 0x00020000, and UDS_WRAP, PBS_SMOOTH and
// LVS_REPORT are all 0x0001, so a value names a style only together with the kind of window it
// belongs to. Some low values are numbers and not separate bits: BS_GROUPBOX (7) contains the bits
// of BS_CHECKBOX (2), so a button's kind must be masked with BS_TYPEMASK and compared, and
// likewise a static's with SS_TYPEMASK. Zero values such as SS_LEFT cannot be tested with a
// bitwise and.
PT_ALL_STYLES(PT_DECLARE_STYLE)
#undef PT_DECLARE_STYLE
