// Resource ids of the information dialogs (hardware, printhead health, power status) and of the
// paper handling dialog, shared by their resource script and their code.
#pragma once

// Hardware information: the printer's picture, then each line's label and value.
#define IDD_HARDWARE_INFO 4101
#define IDC_HW_PICTURE 4401
#define IDC_HW_MODEL 4301
#define IDC_HW_FIRMWARE 4302
#define IDC_HW_SERIAL 4303
#define IDC_HW_SERVICE_ID 4304
#define IDC_HW_DUPLEX 4305
#define IDC_HW_MODEL_LABEL 4306
#define IDC_HW_FIRMWARE_LABEL 4307
#define IDC_HW_SERIAL_LABEL 4308
#define IDC_HW_SERVICE_ID_LABEL 4309
#define IDC_HW_DUPLEX_LABEL 4310

// Printhead health: for printhead n (1 to 4) its picture, label, "Status: ", state icon and
// state text; the texts stay hidden until they are filled.
#define IDD_PRINTHEAD_HEALTH 5101
#define IDC_PH_PICTURE1 5415
#define IDC_PH_PICTURE2 5416
#define IDC_PH_PICTURE3 5417
#define IDC_PH_PICTURE4 5418
#define IDC_PH_LABEL1 5301
#define IDC_PH_LABEL2 5302
#define IDC_PH_LABEL3 5303
#define IDC_PH_LABEL4 5304
#define IDC_PH_STATUS1 5309
#define IDC_PH_STATUS2 5310
#define IDC_PH_STATUS3 5311
#define IDC_PH_STATUS4 5312
#define IDC_PH_ICON1 5419
#define IDC_PH_ICON2 5420
#define IDC_PH_ICON3 5421
#define IDC_PH_ICON4 5422
#define IDC_PH_STATE1 5305
#define IDC_PH_STATE2 5306
#define IDC_PH_STATE3 5307
#define IDC_PH_STATE4 5308
#define IDC_PH_SPARE 5313
#define IDC_PH_OK 7421

// Power status: the mode and the battery level, each with its label, and the battery picture.
#define IDD_POWER_STATUS 132
#define IDC_POWER_MODE_LABEL 8551
#define IDC_POWER_MODE 8552
#define IDC_BATTERY_LEVEL_LABEL 8553
#define IDC_BATTERY_LEVEL 8554
#define IDC_BATTERY_PICTURE 1029

// Paper handling: the default tray and the tray lock.
#define IDD_PAPER_HANDLING 6101
#define IDC_DEFAULT_TRAY1 6201
#define IDC_DEFAULT_TRAY2 6202
#define IDC_LOCK_TRAY1 6203
#define IDC_LOCK_TRAY2 6304
#define IDC_LOCK_NONE 6405

// Pictures: the default printhead pictures and the printhead state icons.
#define IDB_PRINTHEAD1 5401
#define IDB_PRINTHEAD2 5402
#define IDB_PRINTHEAD3 5403
#define IDB_PRINTHEAD4 5404
#define IDB_STATE_GOOD 5411
#define IDB_STATE_MONITOR 5412
#define IDB_STATE_REPLACE 5413

// Texts.
#define IDS_DUPLEX_INSTALLED 4501
#define IDS_DUPLEX_NOT_INSTALLED 4502
#define IDS_STATE_GOOD 5511
#define IDS_STATE_MONITOR 5512
#define IDS_STATE_REPLACE 5513
#define IDS_STATE_MISSING 5514
#define IDS_POWER_UNKNOWN 5515
#define IDS_STATUS_LABEL 5516
#define IDS_POWER_MODE_LABEL 8586
#define IDS_BATTERY_LEVEL_LABEL 8587
#define IDS_NOT_AVAILABLE 8588
#define IDS_POWER_BATTERY 8589
#define IDS_POWER_AC_SUPPLY 8590
#define IDS_POWER_CHARGING 8591
