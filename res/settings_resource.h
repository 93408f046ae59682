// Resource ids of the settings dialogs, shared by their resource script and their code.
#pragma once

// The control-panel language: its explanation, the list, and a line that stays until the
// printer's language has been read.
#define IDD_CONTROL_PANEL_LANGUAGE 129
#define IDC_LANGUAGE_TEXT 1019
#define IDC_LANGUAGE_LIST 1021
#define IDC_LANGUAGE_ERROR 1025

// The auto-off time: the list between its explanation and its note.
#define IDD_POWER_SETTINGS 135
#define IDC_AUTO_OFF_TEXT 8573
#define IDC_AUTO_OFF_NOTE 8574
#define IDC_AUTO_OFF_LIST 8577

// The defaults of jobs that bypass the printer driver: quality, paper type, paper size and
// photo size.
#define IDD_DPOF_SETTINGS 134
#define IDC_DPOF_QUALITY_GROUP 8558
#define IDC_DPOF_QUALITY_BEST 8559
#define IDC_DPOF_QUALITY_NORMAL 8560
#define IDC_DPOF_QUALITY_FAST 8561
#define IDC_DPOF_TEXT 8562
#define IDC_DPOF_NOTE 8563
#define IDC_DPOF_PAPER_TYPE_LABEL 8564
#define IDC_DPOF_PAPER_TYPE 8565
#define IDC_DPOF_PAPER_SIZE_LABEL 8566
#define IDC_DPOF_PAPER_SIZE 8567
#define IDC_DPOF_PHOTO_SIZE_LABEL 8568
#define IDC_DPOF_PHOTO_SIZE 8569

// Texts the dialogs' creators put into them.
#define IDS_LANGUAGE_TEXT 130
#define IDS_LANGUAGE_OK 7510
#define IDS_LANGUAGE_CANCEL 7509
#define IDS_AUTO_OFF_TEXT 8575
#define IDS_AUTO_OFF_NOTE 8576
#define IDS_DPOF_TEXT 3618
#define IDS_DPOF_NOTE 3619
#define IDS_DPOF_PAPER_TYPE 3620
