// The device id as a stand-in library hands it out.
#include "device_id_answer.h"

#include "machine/faults.h"
#include "machine/machine.h"

namespace sim {

// Builds the bytes for a caller's buffer from the printer's device id, or from the broken answer a
// fault switch asks for, and cuts them to the room last.
DeviceIdAnswerBytes device_id_answer(machine::PrinterEndpoint& printer,
                                     const std::vector<std::string>& names, std::size_t room) {
    std::string text = printer.device_id();
    bool terminated = true;
    if (auto broken = machine::current().part<machine::Faults>().device_id_answer(names)) {
        using Kind = machine::DeviceIdAnswer::Kind;
        if (broken->kind == Kind::Empty) text.clear();
        if (broken->kind == Kind::Text) text = broken->text;
        if (broken->kind == Kind::NoNul) {
            terminated = false;
            if (text.size() < room) text.resize(room, '#');  // junk fills the rest of the room
        }
    }
    DeviceIdAnswerBytes answer;
    // Taken before the cut, so it can exceed the bytes handed out: 10 characters in a room of 4
    // give length 10 and 4 bytes.
    answer.length = text.size();
    answer.bytes.assign(text.begin(), text.end());
    if (terminated) answer.bytes.push_back(0);
    if (answer.bytes.size() > room) answer.bytes.resize(room);
    return answer;
}

}  // namespace sim
