// Resource ids shared by the resource scripts and the plug-in's code.
#pragma once

#define IDD_FEATURE_PAGE 7101
#define IDC_GROUPBOX1 1010
#define IDC_GROUPBOX2 1011
#define IDC_GROUPBOX3 1012
#define IDC_FEATURE_LABEL1 3308
#define IDC_FEATURE_BUTTON1 3317
#define IDC_FEATURE_BUTTON9 3325

#define IDI_INFORMATION_PAGE 32516
#define IDI_SERVICES_PAGE 3201

// What a tool tells the person when it cannot reach the printer: through the management library,
// and through any other route.
#define IDS_NO_TWO_WAY_LINK 7594
#define IDS_NOT_USB_OR_WIRELESS 9044

// The text that makes message boxes read right to left; only a resource module sets it.
#define IDS_READING_ORDER 2222
