// What a simulated printer is: its identity, pens, power, Bluetooth radio and counters, as a
// test or a machine description sets them up. The printer publishes this state on both routes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "management_objects.h"

namespace sim {

enum class PenKind { printhead, supply };

struct Pen {
    PenKind kind = PenKind::supply;
    // The pen's type decides its colours: 1 black, 4 cyan, 5 magenta, 6 yellow, 3 photo, 2 tri-colour ...
    int pen_type = 1;
    int pen_class = 0;
    // A supply's status as the printer reports it (0 fine, 1 low, 2, 3, 4, 5, 6, 7, 8 missing,
    // 9, 10 very low); a printhead's state (0 good, 1 monitor, 2 and 3 replace, 4 missing).
    int status = 0;
    int level = 100;  // percent
    bool flag8 = false;
    // The pen's smart print record (24 bits: 23 and 22 flags, 4-19 a number, 3 to 0 flags).
    std::uint32_t smart = 0x000008;
    std::string pen_id;        // identity text of the management route ("" when none)
    std::string printhead_id;  // printheads: two 8-digit hexadecimal words
    std::string expiration;    // supplies: year, month and day in eight digits
};

struct Power {
    bool portable = false;  // only portable printers report power and battery
    int battery_level = 100;
    bool external = true;
    bool on_battery = false;
    bool charging = false;
};

struct Bluetooth {
    bool present = false;
    std::array<std::uint8_t, 6> address{};
    std::string name;
    std::uint8_t code = 0;
};

struct Identity {
    std::string manufacturer = "Torvane";
    std::string model = "Torvane Inkjet 5100";
    std::string command_set = "DYN,PCL,PJL";  // the languages the printer speaks
    std::string serial_number = "SN00000001";
    std::string product_number = "C8765A";
    std::string firmware_version = "1.2.3";
    std::string date_code = "20240115";
    std::string network_host;  // "" for a printer without a network interface
};

// How the printer answers a counter request in its device id.
struct CounterBehaviour {
    // Device-id reads after a request that still show the previous answer.
    unsigned delay_reads = 0;
    // The answer before the first request ("" for none), e.g. an earlier counter's answer.
    std::string initial_answer;
};

struct PrinterState {
    Identity identity;
    int status_version = 3;  // layout of the "S" value, 0 to 4
    std::string feature_state = "00000000000000000000";
    int status_byte = 0;
    std::vector<Pen> pens;
    Power power;
    Bluetooth bluetooth;
    bool duplexer = false;
    std::string survey_answer;
    // Counters by number; the product number (249), firmware version (207) and date code (1)
    // come from the identity unless set here.
    std::map<std::uint16_t, std::string> counters;
    CounterBehaviour counter_behaviour;
    // Feature entries beyond those the printer composes (id, text), placed before the power entry.
    std::vector<std::pair<int, std::string>> extra_features;
};

// The printer of a fresh machine description: two printheads and four supplies.
PrinterState default_printer_state();

// The colour mask of a pen type, as the printer family's status decoding knows it.
int pen_type_color_mask(int pen_type);

}  // namespace sim
