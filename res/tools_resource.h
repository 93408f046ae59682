// Resource ids of the print-quality services, shared by their resource script and their code.
#pragma once

// The step dialog: up to six lines, a picture in a frame, the action and Cancel buttons (OK in
// the templates that derive from it) and the place of the logo.
#define IDD_STEP_DIALOG 1002
#define IDC_STEP_LINE1 982
#define IDC_STEP_LINE2 983
#define IDC_STEP_LINE3 984
#define IDC_STEP_LINE4 985
#define IDC_STEP_FRAME 951
#define IDC_STEP_PICTURE 952
#define IDC_STEP_ACTION 8593
#define IDC_STEP_LOGO 9021

// The printhead page of the alignment and calibration features: three lines, a picture and the
// Print, action and Cancel buttons, each hidden until it gets its text.
#define IDD_PRINTHEAD_PAGE 7102
#define IDC_PAGE_PICTURE 7401
#define IDC_PAGE_PRINT 7420
#define IDC_PAGE_ACTION 7421
#define IDC_PAGE_CANCEL 7422
#define IDC_PAGE_LINE1 7501
#define IDC_PAGE_LINE2 7502
#define IDC_PAGE_LINE3 7503

// Pictures.
#define IDB_CLEAN_START 3670
#define IDB_CLEAN_RESULT 3666
#define IDB_ALIGN_PRINTHEADS 7402
#define IDB_CALIBRATE_COLOR 7404
#define IDB_CALIBRATE_LINEFEED 7405
#define IDB_CONFIGURATION_PAGE 7406
#define IDB_PQ_DIAGNOSTIC_PAGE 7407
#define IDB_WIRELESS_TEST_PAGE 5525
#define IDB_LOGO 9023

// Print data.
#define IDP_CLEANING_RESULT_PAGE 1047
#define IDP_CLEANING_RESULT_PICTURE 1043
#define IDP_PRINT_QUALITY_PICTURE 1114
