// The fixed tables that tie the configuration file's keywords to what the plug-in shows and to
// the codes the printer uses: feature rows, control-panel languages, DPOF media, auto-off times,
// models without a duplex unit, and the printheads' pictures.
#pragma once

#include "win/types.h"

// A feature row behind one of the page's buttons; the key is also the configuration section of
// the tool the button opens.
struct FeatureInfo {
    int id;
    const char* key;
    UINT nameStringId;
    UINT iconId;
};

struct ControlPanelLanguageInfo {
    int id;
    const char* key;
    UINT nameStringId;
};

struct DPOFMediaTypeInfo {
    int deviceCode;
    const char* key;
    UINT nameStringId;
};

struct DPOFMediaSizeInfo {
    int deviceCode;
    const char* key;
    UINT nameStringId;
    int border;  // 2: printed with borders, 1: borderless
};

struct DPOFPhotoSizeInfo {
    int deviceCode;
    const char* key;
    UINT nameStringId;
};

struct AutoOffTimeInfo {
    int deviceCode;
    const char* key;
    UINT nameStringId;
};

struct PrintheadBitmapInfo {
    const char* bitmapKey;
    const char* labelKey;
    UINT defaultBitmapId;
};

inline constexpr int FEATURE_COUNT = 21;
inline constexpr int CONTROL_PANEL_LANGUAGE_COUNT = 39;
inline constexpr int DPOF_MEDIA_TYPE_COUNT = 5;
inline constexpr int DPOF_MEDIA_SIZE_COUNT = 10;
inline constexpr int DPOF_PHOTO_SIZE_COUNT = 13;
inline constexpr int AUTO_OFF_TIME_COUNT = 7;
inline constexpr int NO_DUPLEX_MODEL_COUNT = 4;
inline constexpr int PRINTHEAD_BITMAP_COUNT = 4;

extern const FeatureInfo g_FeatureTable[FEATURE_COUNT];
extern const ControlPanelLanguageInfo g_ControlPanelLanguageTable[CONTROL_PANEL_LANGUAGE_COUNT];
extern const DPOFMediaTypeInfo g_DPOFMediaTypeTable[DPOF_MEDIA_TYPE_COUNT];
extern const DPOFMediaSizeInfo g_DPOFMediaSizeTable[DPOF_MEDIA_SIZE_COUNT];
extern const DPOFPhotoSizeInfo g_DPOFPhotoSizeTable[DPOF_PHOTO_SIZE_COUNT];
extern const AutoOffTimeInfo g_AutoOffTimeTable[AUTO_OFF_TIME_COUNT];
extern const char* const g_NoDuplexModels[NO_DUPLEX_MODEL_COUNT];
extern const PrintheadBitmapInfo g_PrintheadBitmapTable[PRINTHEAD_BITMAP_COUNT];
