// Composes the printer's IEEE 1284 device id from its state: MFG, MDL, CMD, CLS, SN, S, Z, BT
// and CTR fields.
#pragma once

#include <optional>
#include <string>

#include "printer_state.h"

namespace sim {

// The "S" value: layout version, feature-state digits, status byte, pen count and one record
// per pen in the layout of the state's version (0 to 4).
std::string compose_status_value(const PrinterState& state);
// Why the "S" value of layout `version` cannot carry `pen` (layout 2 has pen codes for black,
// cyan, magenta and yellow pens only, and 7 bits of level); none when it can.
std::optional<std::string> pen_layout_problem(int version, const Pen& pen);
// The "Z" value: the smart print configuration (05), the supply condition words (0E) when a
// supply needs them, the extra entries and, last, the power word (0D) of a portable printer.
std::string compose_feature_value(const PrinterState& state);
// The "BT" value: twelve address digits, ',', the name in hexadecimal, ',', the code in 8 digits.
std::string compose_bluetooth_value(const std::array<std::uint8_t, 6>& address,
                                    const std::string& name, std::uint8_t code);

struct DeviceIdParts {
    std::string bluetooth_name;
    std::uint8_t bluetooth_code = 0;
    std::string counter_answer;  // the CTR value, "" for none
};
std::string compose_device_id(const PrinterState& state, const DeviceIdParts& parts);

}  // namespace sim
