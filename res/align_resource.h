// Resource ids of the cartridge alignment wizard and the colour calibration, shared by their
// resource script and their code. The step dialog's ids (lines, picture, action button, logo)
// are those of tools_resource.h.
#pragma once

// The row page: a row label and a drop-down list for each of the rows A to H, the validation
// check box with its label, and Back.
#define IDD_ALIGN_ROWS 9004
#define IDC_ALIGN_BACK 9007
#define IDC_ALIGN_FIRST_ROW_LIST 450
#define IDC_ALIGN_FIRST_ROW_LABEL 9036
#define IDC_ALIGN_VALIDATION 9033
#define IDC_ALIGN_VALIDATION_LABEL 9034

// The pattern page: the three pattern pictures (clicks choose too) and their radios.
#define IDD_ALIGN_PATTERNS 9005
#define IDC_ALIGN_FIRST_PATTERN_PICTURE 9000
#define IDC_ALIGN_FIRST_PATTERN 3735

// The colour patch dialog: three groups of rows; a row is a label, a hidden edit and a spin
// whose buddy the edit is.
#define IDD_COLOR_PATCHES 3682
#define IDC_PATCH_GROUP_FIRST 3684
#define IDC_PATCH_GROUP_SECOND 3685
#define IDC_PATCH_GROUP_COLOR 3690
#define IDC_PATCH_FIRST_LABEL 450
#define IDC_PATCH_FIRST_EDIT 3692
#define IDC_PATCH_FIRST_SPIN 3735
#define IDC_PATCH_FIRST_PICTURE 9000
#define IDC_PATCH_COLOR_PICTURE 9002

// The titles of the alignment wizard and of the colour calibration.
#define IDS_ALIGN_TITLE 8594
#define IDS_COLOR_CALIBRATION_TITLE 9032

// Pictures. The pattern pictures come with the resource module only.
#define IDB_ALIGN_INTRO 1017
#define IDB_ALIGN_PATTERN_PAGE 9003
#define IDB_ALIGN_ROW_PAGE 9006
#define IDB_GREY_PATCHES 3699
#define IDB_COLOR_PATCHES 3700
#define IDB_ALIGN_PATTERN_1 1065
#define IDB_ALIGN_PATTERN_2 1066
#define IDB_ALIGN_PATTERN_3 1067
