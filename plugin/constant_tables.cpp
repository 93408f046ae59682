// The constant tables. All are constant-initialised: they exist before any code of the library
// runs and never change, so the page's worker threads read them without a lock.
#include "plugin/constant_tables.h"

constinit const FeatureInfo g_FeatureTable[FEATURE_COUNT] = {
    {0, "USAGETALLY", 3601, 0},
    {1, "ASSISTLINE", 3602, 0},
    {2, "HARDWAREINFO", 3603, 0},
    {3, "PRINTHEADHEALTH", 3604, 0},
    {4, "ALIGN", 6504, 0},
    {5, "CLEAN", 6505, 0},
    {6, "COLORCAL", 6506, 0},
    {7, "LINEFEEDCAL", 6507, 0},
    {8, "CONFIG", 6508, 0},
    {9, "PQDIAG", 6509, 0},
    {10, "PAPERHANDLING", 3605, 0},
    {11, "CONTROLPANELLANG", 3607, 0},
    {12, "POWERSTATUS", 3609, 0},
    {13, "WIRELESSSTRENGTH", 3610, 0},
    {14, "TRAVELINGINFO", 3611, 0},
    {15, "DPOF", 3616, 0},
    {16, "POWERSETTINGS", 3617, 0},
    {17, "NETWORKCONFIG", 8578, 0},
    {18, "CONTROLPANELGUIDE", 9054, 0},
    {19, "NETWORKDIAGNOSTIC", 9055, 0},
    {20, "WIRELESSTESTPAGE", 9056, 0},
};

// The printer's language codes run 1 to 39 in row order; each name string is 8508 + code. The
// keys keep the spellings the configuration files use.
constinit const ControlPanelLanguageInfo g_ControlPanelLanguageTable[CONTROL_PANEL_LANGUAGE_COUNT] = {
    {1, "ENGLISH", 8509},
    {2, "FRENCH", 8510},
    {3, "GERMAN", 8511},
    {4, "SPANISH", 8512},
    {5, "ITALIAN", 8513},
    {6, "SWEDISH", 8514},
    {7, "DANISH", 8515},
    {8, "NORWEGIAN", 8516},
    {9, "DUTCH", 8517},
    {10, "FINNISH", 8518},
    {11, "JAPANESE", 8519},
    {12, "PORTUGUESE", 8520},
    {13, "POLISH", 8521},
    {14, "TURKISH", 8522},
    {15, "Kanji", 8523},
    {16, "TRADITIONAL_CHINESE", 8524},
    {17, "SIMPLIFIED_CHINESE", 8525},
    {18, "RUSSIAN", 8526},
    {19, "CZECH", 8527},
    {20, "HUNGARIAN", 8528},
    {21, "KOREAN", 8529},
    {22, "THAI", 8530},
    {23, "HEBREW", 8531},
    {24, "EAST_EURPOREAN", 8532},
    {25, "EURO_ENGLISH", 8533},
    {26, "CANDIANFRENCH", 8534},
    {27, "GREEK", 8535},
    {28, "ARABIC", 8536},
    {29, "INDONESIAN_BAHASA", 8537},
    {30, "BULGARIAN", 8538},
    {31, "CROATIAN", 8539},
    {32, "ESTONIAN", 8540},
    {33, "LATVIAN", 8541},
    {34, "LITHUANIAN", 8542},
    {35, "ROMANIAN", 8543},
    {36, "SLOVAKIAN", 8544},
    {37, "SLOVENIAN", 8545},
    {38, "UKRANIAN", 8546},
    {39, "MALAY", 8547},
};

constinit const DPOFMediaTypeInfo g_DPOFMediaTypeTable[DPOF_MEDIA_TYPE_COUNT] = {
    {0, "Plain Paper", 3623},  {3, "Transparency", 3624},   {1, "InkJet Paper", 3625},
    {2, "Photo Paper", 3626},  {8, "Brochure Paper", 3627},
};

// Codes 71, 76 and 121 stand twice: only code and border together tell a row.
constinit const DPOFMediaSizeInfo g_DPOFMediaSizeTable[DPOF_MEDIA_SIZE_COUNT] = {
    {2, "Letter", 3628, 2},
    {26, "A4", 3629, 2},
    {3, "Legal", 3630, 2},
    {71, "Hagaki Card", 3631, 2},
    {76, "Photo 4R", 3632, 2},
    {122, "Photo 5R", 3633, 2},
    {121, "Photo L", 3634, 2},
    {76, "Borderless Photo 4R", 3635, 1},
    {71, "Borderless Hagaki Card", 3636, 1},
    {121, "Borderless Photo L", 3637, 1},
};

constinit const DPOFPhotoSizeInfo g_DPOFPhotoSizeTable[DPOF_PHOTO_SIZE_COUNT] = {
    {1, "Index", 3638},        {2, "2x3 in.", 3639},      {4, "3x5 in.", 3640},
    {5, "4x6 in.", 3641},      {6, "5x7 in.", 3642},      {7, "6x8 in.", 3643},
    {8, "8x10 in.", 3644},     {11, "60x80 mm", 3645},    {12, "90x130 mm", 3646},
    {13, "100x150 mm", 3647},  {14, "130x180 mm", 3648},  {15, "150x210 mm", 3649},
    {17, "200x250 mm", 3650},
};

constinit const AutoOffTimeInfo g_AutoOffTimeTable[AUTO_OFF_TIME_COUNT] = {
    {1, "15MIN", 8579}, {2, "30MIN", 8580}, {3, "45MIN", 8581}, {4, "1HOUR", 8582},
    {5, "2HOUR", 8583}, {6, "3HOUR", 8584}, {999, "NEVER", 8585},
};

// Models whose hardware page shows no duplex unit, as they appear in an upper-cased queue name.
constinit const char* const g_NoDuplexModels[NO_DUPLEX_MODEL_COUNT] = {
    "TORVANE 450", "TORVANE 460", "TORVANE K7100", "TORVANE 9800",
};

constinit const PrintheadBitmapInfo g_PrintheadBitmapTable[PRINTHEAD_BITMAP_COUNT] = {
    {"PrintheadBmp1", "PrintheadLabel1", 5401},
    {"PrintheadBmp2", "PrintheadLabel2", 5402},
    {"PrintheadBmp3", "PrintheadLabel3", 5403},
    {"PrintheadBmp4", "PrintheadLabel4", 5404},
};
