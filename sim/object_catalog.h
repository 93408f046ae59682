// The management objects an inkjet printer of this family carries: their identifiers, value
// types and the names its log uses for them.
#pragma once

#include <string>
#include <vector>

#include "management_objects.h"

namespace sim::oids {

// Identity (texts the printer reports).
inline const Oid product_number{1, 1, 3, 1};
inline const Oid model_name{1, 1, 3, 2};
inline const Oid serial_number{1, 1, 3, 3};
inline const Oid firmware_version{1, 1, 3, 6};
inline const Oid date_code{1, 1, 2, 8};

// Requests.
inline const Oid service_request{1, 1, 5, 2};
inline const Oid clean_level{1, 4, 1, 5, 1, 1};
inline const Oid color_calibration{1, 4, 1, 5, 1, 9};

// Paper handling.
inline const Oid duplexer{1, 4, 1, 4, 1, 2};
inline const Oid default_tray{1, 4, 1, 3, 1, 1};
inline const Oid tray_lock{1, 4, 1, 3, 1, 6};

// Bluetooth.
inline const Oid bt_name{1, 1, 0x15, 1};
inline const Oid bt_text{1, 1, 0x15, 2};
inline const Oid bt_command{1, 1, 0x15, 3};
inline const Oid bt_code{1, 1, 0x15, 4};
inline const Oid bt_address{1, 1, 0x15, 5};

// Power.
inline const Oid battery_level{1, 1, 2, 0x3D};
inline const Oid power_state{1, 1, 2, 0x3E};

inline const Oid survey_answer{1, 1, 2, 0x7C};

// Supplies and printheads, numbered from 1.
Oid supply_level(int n);
Oid supply_text3(int n);
Oid supply_colors(int n);
Oid supply_text2(int n);
Oid supply_value(int k, int n);  // k = 1..6; the third value is one object for every supply
Oid supply_expiration(int n);
Oid pen_id(int n);
Oid printhead_id(int n);
Oid printhead_colors(int n);
Oid printhead_state(int n);
// A member of the supply-mask family (one bit per supply), named by its last byte.
Oid supply_mask(std::uint8_t member);

}  // namespace sim::oids

namespace sim {

// A setting or request the printer accepts, with the type it takes and the name it logs.
struct SettableObject {
    Oid oid;
    BYTE type;
    std::int32_t initial;
    const char* name;
};

// Every integer object that can be written, in a fixed order.
const std::vector<SettableObject>& settable_int_objects();
// The name the log gives an object ("default tray"), or its bytes when it has none.
std::string object_name(const Oid& oid);

}  // namespace sim
