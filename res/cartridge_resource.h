// Resource ids of the cartridge dialogs, shared by their resource script and their code.
#pragma once

// The cartridge information dialog: four places from top to bottom, each a picture, a group box
// with the description as caption, the part number and the expiration date with their labels.
#define IDD_CARTRIDGE_INFO 8000
#define IDC_CARTRIDGE_PICTURE 1012
#define IDC_CARTRIDGE_BOX 8471
#define IDC_CARTRIDGE_PART_LABEL 8481
#define IDC_CARTRIDGE_PART 8490
#define IDC_CARTRIDGE_DATE 8501
#define IDC_CARTRIDGE_DATE_LABEL 8505
#define CARTRIDGE_PLACES 4

// The cartridge list dialog: one row per cartridge with its picture and part numbers.
#define IDD_CARTRIDGE_LIST 1017
#define IDC_CARTRIDGE_LIST 1003

// The buttons of both dialogs.
#define IDC_CARTRIDGE_PRINT 7420
#define IDC_CARTRIDGE_SHOP 7421
#define IDC_CARTRIDGE_CLOSE 7422

// Texts.
#define IDS_CARTRIDGE_PART_LABEL 8480
#define IDS_CARTRIDGE_DATE_LABEL 8500
#define IDS_CARTRIDGE_DATE_UNKNOWN 5515
#define IDS_CARTRIDGE_PRINT 7505
#define IDS_CARTRIDGE_SHOP 7590
#define IDS_CARTRIDGE_OK 7510
#define IDS_CARTRIDGE_COLUMN 8550
#define IDS_CARTRIDGE_PART_COLUMN 8549
#define IDS_CARTRIDGE_SEE_DOCUMENTATION 9050
