/*
 * Derives a dialog title from a label: "Scan(&S)" and "&Scan" both give "Scan".
 */
#include "plugin/dialog_title.h"

CString DialogTitleFromLabel(const CString& label) {
    const int marker = label.Find("(&");
    if (marker >= 0) return label.Left(marker);
    CString title = label;
    title.Remove('&');
    return title;
}
