// The identifiers of the printer's management objects: the device library's set and the set the
// settings, power, cartridge and survey dialogs use. Constant data, fixed before any code runs.
#pragma once

#include <array>

// An object identifier: one byte per component, none of them 0, ended by a NUL; its length is
// the count of bytes before the NUL.
using KvoOid = const char*;

inline constexpr int KVO_SUPPLY_COUNT = 8;
inline constexpr int KVO_PRINTHEAD_COUNT = 4;

namespace KvoObjectIds {

// Identity and requests.
extern const KvoOid OID_PRODUCT_NUMBER;
extern const KvoOid OID_MODEL_NAME;
extern const KvoOid OID_SERIAL_NUMBER;
extern const KvoOid OID_FIRMWARE_VERSION;
extern const KvoOid OID_DATE_CODE;
extern const KvoOid OID_SERVICE_REQUEST;    // enum, written: the page or service to run
extern const KvoOid OID_CLEAN_LEVEL;        // enum: 100, 200 or 300
extern const KvoOid OID_COLOR_CALIBRATION;  // signed int: first choice * 256 + second choice

// Settings and values.
extern const KvoOid OID_SETTING_A;
extern const KvoOid OID_VALUE_A;
extern const KvoOid OID_SETTING_B;
extern const KvoOid OID_VALUE_I;
extern const KvoOid OID_SETTING_D;
extern const KvoOid OID_SETTING_C;
extern const KvoOid OID_VALUE_G;
extern const KvoOid OID_SETTING_H;
extern const KvoOid OID_VALUE_D;
extern const KvoOid OID_VALUE_E;
extern const KvoOid OID_SETTING_E;
extern const KvoOid OID_VALUE_F;
extern const KvoOid OID_SETTING_F;
extern const KvoOid OID_SETTING_G;
extern const KvoOid OID_VALUE_B;
extern const KvoOid OID_VALUE_C;
extern const KvoOid OID_VALUE_H;
extern const std::array<KvoOid, 6> OID_VALUE_TABLE;

// Paper handling.
extern const KvoOid OID_DUPLEXER;      // 2: installed
extern const KvoOid OID_DEFAULT_TRAY;  // enum: 1 tray 1, 2 tray 2
extern const KvoOid OID_TRAY_LOCK;     // bit field: 0 none, 1 tray 1, 2 tray 2

// Bluetooth.
extern const KvoOid OID_BT_NAME;     // text with the prefix 4
extern const KvoOid OID_BT_TEXT;     // text with the prefix 4
extern const KvoOid OID_BT_COMMAND;  // one byte, 0xFF
extern const KvoOid OID_BT_CODE;     // bit field: the code byte
extern const KvoOid OID_BT_ADDRESS;  // 8 raw bytes, the address in the first six

// Supplies, indexed by supply number - 1.
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_LEVEL;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_TEXT3;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_COLORS;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE1;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_TEXT2;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE2;
// The printer keeps one third value object for all its supplies.
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE3;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE4;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE5;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_VALUE6;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_PEN_ID;
// At least 16 hexadecimal digits: two 8-digit words.
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_PRINTHEAD_ID;
extern const std::array<KvoOid, KVO_PRINTHEAD_COUNT> OID_PRINTHEAD_COLORS;
// 5 and 6 are the conditions that matter.
extern const std::array<KvoOid, KVO_PRINTHEAD_COUNT> OID_PRINTHEAD_STATE;
// Flag bits 0x08 and 0x02 of supplies 1 and 2.
extern const std::array<KvoOid, 2> OID_SUPPLY_FLAGS;
// Three EPR entries of three objects each, last bytes 0x56 to 0x5E.
extern const std::array<KvoOid, 9> OID_EPR;

// Supply masks: one bit per supply (bit n-1 for supply n; bits 0 to 3 for printheads 1 to 4),
// one mask per condition, named by their last byte.
extern const KvoOid OID_SUPPLY_MASK_03;
extern const KvoOid OID_SUPPLY_MASK_04;
extern const KvoOid OID_SUPPLY_MASK_05;
extern const KvoOid OID_SUPPLY_MASK_06;
extern const KvoOid OID_SUPPLY_MASK_07;
extern const KvoOid OID_SUPPLY_MASK_0A;
extern const KvoOid OID_SUPPLY_MASK_0B;
extern const KvoOid OID_SUPPLY_MASK_0E;
extern const KvoOid OID_SUPPLY_MASK_0F;
extern const KvoOid OID_SUPPLY_MASK_10;
extern const KvoOid OID_SUPPLY_MASK_11;
extern const KvoOid OID_SUPPLY_MASK_12;
extern const KvoOid OID_SUPPLY_MASK_13;
extern const KvoOid OID_SUPPLY_MASK_18;
extern const KvoOid OID_SUPPLY_MASK_19;
extern const KvoOid OID_SUPPLY_MASK_1B;
extern const KvoOid OID_SUPPLY_MASK_1C;
extern const KvoOid OID_SUPPLY_MASK_1D;
extern const KvoOid OID_SUPPLY_MASK_1E;
extern const KvoOid OID_SUPPLY_MASK_20;
extern const KvoOid OID_SUPPLY_MASK_21;
extern const KvoOid OID_SUPPLY_MASK_27;
extern const KvoOid OID_SUPPLY_MASK_28;
extern const KvoOid OID_SUPPLY_MASK_2A;
extern const KvoOid OID_SUPPLY_MASK_38;
extern const KvoOid OID_SUPPLY_MASK_3A;
extern const KvoOid OID_SUPPLY_MASK_42;
extern const KvoOid OID_SUPPLY_MASK_4C;
extern const KvoOid OID_SUPPLY_MASK_4E;
extern const KvoOid OID_SUPPLY_MASK_50;
extern const KvoOid OID_SUPPLY_MASK_51;
extern const KvoOid OID_SUPPLY_MASK_52;
extern const KvoOid OID_SUPPLY_MASK_54;
extern const KvoOid OID_SUPPLY_MASK_55;

// Objects of the set that no operation reads or writes.
extern const KvoOid OID_SPARE_1;
extern const KvoOid OID_SPARE_2;
extern const KvoOid OID_SPARE_3;
extern const KvoOid OID_SPARE_4;
extern const KvoOid OID_SPARE_5;
extern const KvoOid OID_SPARE_6;
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SPARE_SUPPLY;

}  // namespace KvoObjectIds

namespace KvoUiObjectIds {

// Year, month and day in eight digits, indexed by supply number - 1.
extern const std::array<KvoOid, KVO_SUPPLY_COUNT> OID_SUPPLY_EXPIRATION;
// One bit per cartridge place.
extern const KvoOid OID_CARTRIDGE_MASK_0F;
extern const KvoOid OID_CARTRIDGE_MASK_13;
extern const KvoOid OID_CARTRIDGE_MASK_21;
extern const KvoOid OID_CONTROL_PANEL_LANGUAGE;  // enum: the language row's id
extern const KvoOid OID_BATTERY_LEVEL;
extern const KvoOid OID_POWER_STATE;             // bits: 0 external power, 1 on battery, 2 charging
extern const KvoOid OID_MEDIA_TYPE;              // enum
extern const KvoOid OID_MEDIA_SIZE;              // enum
extern const KvoOid OID_MEDIA_SIZE_2;            // enum: 2 with borders, 1 borderless
extern const KvoOid OID_PRINT_QUALITY;           // enum: 1 best, 2 normal, 3 fast
extern const KvoOid OID_PHOTO_SIZE;              // enum
extern const KvoOid OID_AUTO_OFF_TIME;           // enum: the row's device code
extern const KvoOid OID_SURVEY_ANSWER;           // text with the prefix 65000

// The expiration objects in supply order, as the cartridge information dialog indexes them.
inline constexpr const std::array<KvoOid, KVO_SUPPLY_COUNT>& SupplyExpirationOids =
    OID_SUPPLY_EXPIRATION;

}  // namespace KvoUiObjectIds
