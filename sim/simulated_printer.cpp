// The simulated printer.
#include "simulated_printer.h"

#include <cstdio>

#include "device_id_composer.h"
#include "object_catalog.h"

namespace sim {

namespace {

// The character-set prefix the printer stores its own texts with.
constexpr std::uint16_t own_text_prefix = 4;

// Merges several lambdas into one visitor by inheriting their call operators. std::visit needs an
// operator for each alternative, so an event type added without a matching handler stops the build
// instead of being dropped silently.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} take its base types from the lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Bytes 0A 51 become "0A 51", with a space between bytes and none at the ends.
std::string hex_bytes(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (auto b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

// A text as the log shows it: what cannot be printed becomes '?'.
std::string printable(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return shown;
}

std::string refusal(KvoStatus status) {
    switch (status) {
    case KVO_E_NOOBJECT: return "no such object";
    case KVO_E_READONLY: return "the object cannot be written";
    case KVO_E_TYPE: return "wrong value type";
    default: return "status " + std::to_string(status);
    }
}

// The product number as counter 249 carries it: first and last letters as two-digit numbers.
std::optional<std::string> product_number_counter(const std::string& number) {
    // Only capitals count as letters: a number that starts or ends otherwise has no counter text.
    auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The length test also protects the substr below, whose size() - 2 would wrap for a shorter
    // text. "C4567A" gives 03 for C, keeps 4567 and gives 01 for A: "03456701".
    if (number.size() < 2 || !letter(number.front()) || !letter(number.back())) return std::nullopt;
    char first[12], last[12];
    std::snprintf(first, sizeof first, "%02d", number.front() - 'A' + 1);
    std::snprintf(last, sizeof last, "%02d", number.back() - 'A' + 1);
    return first + number.substr(1, number.size() - 2) + last;
}

// A plain substring search, so "PCL" is also found inside a longer entry such as "PCL3GUI".
bool speaks(const PrinterState& state, const char* token) {
    return state.identity.command_set.find(token) != std::string::npos;
}

// The supply-mask member that reports a supply's status.
std::optional<std::uint8_t> status_mask(int status) {
    // A status outside 1 to 10 has no member, and publish() then sets no status bit for that
    // supply.
    switch (status) {
    case 1: return 0x52;
    case 2: return 0x1B;
    case 3: return 0x0E;
    case 4: return 0x10;
    case 5: return 0x0A;
    case 6: return 0x1C;
    case 7: return 0x11;
    case 8: return 0x0F;
    case 9: return 0x13;
    case 10: return 0x2A;
    default: return std::nullopt;
    }
}

// publish() starts each of these at zero and defines it even when no pen sets a bit, so a reader
// gets 0 and not KVO_E_NOOBJECT. A member that status_mask() or publish() uses belongs in this
// list too.
constexpr std::uint8_t mask_members[] = {
    0x03, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x18, 0x19, 0x1B, 0x1C, 0x1D, 0x1E, 0x20, 0x21, 0x27, 0x28, 0x2A,
    0x38, 0x3A, 0x42, 0x4C, 0x4E, 0x50, 0x51, 0x52, 0x54, 0x55};

// Both ends are included. For these classes publish() skips the two masks taken from the smart
// bits.
bool class_a(const Pen& pen) { return pen.pen_class >= 9 && pen.pen_class <= 14; }

}  // namespace

// counters_ reads state_, not the moved-from parameter. This relies on state_ being declared
// before counters_ in the class, since members are initialised in declaration order.
SimulatedPrinter::SimulatedPrinter(PrinterState state)
    : state_(std::move(state)), counters_(state_.counter_behaviour) {
    define_settings();
    publish();
}

// These objects are writable and are not entered in published_, so publish() does not remove them.
// A value the host wrote therefore outlives a republish. Run once, by the constructor; update()
// redefines single settings later.
void SimulatedPrinter::define_settings() {
    for (const auto& setting : settable_int_objects())
        objects_.define_int(setting.oid, setting.type, setting.initial, true);
    objects_.define_int(oids::bt_code, KvoTypeBinary, state_.bluetooth.code, true);
    objects_.define_text(oids::bt_name, state_.bluetooth.name, own_text_prefix, true);
    objects_.define_text(oids::bt_text, "", own_text_prefix, true);
    objects_.define(oids::bt_command, KvoTypeByte, {0}, true);
    objects_.define_text(oids::survey_answer, state_.survey_answer, 65000, true);
}

// Rebuilds the read-only objects from state_. Removing the previous set first matters: an object
// whose condition no longer holds, such as the battery level after portable is cleared, would
// otherwise linger with its old value. It takes no lock itself; update() calls it with lock_ held.
void SimulatedPrinter::publish() {
    for (const auto& oid : published_) objects_.remove(oid);
    published_.clear();
    auto put = [this](const Oid& oid, BYTE type, Bytes value) {
        // An object that define_object() or remove_object() touched is neither defined nor listed
        // here, so the removal loop of the next publish cannot delete it either.
        if (overridden_.count(oid)) return;
        objects_.define(oid, type, std::move(value), false);
        published_.push_back(oid);
    };
    auto put_int = [&](const Oid& oid, std::int32_t value) {
        put(oid, KvoTypeSignedInt, int_bytes(value));
    };
    auto put_text = [&](const Oid& oid, const std::string& text) {
        // An empty text leaves the object undefined, so reading it answers KVO_E_NOOBJECT instead
        // of an empty string.
        if (!text.empty()) put(oid, KvoTypeString, text_bytes(text, own_text_prefix));
    };
    const auto& id = state_.identity;
    put_text(oids::product_number, id.product_number);
    put_text(oids::model_name, id.model);
    put_text(oids::serial_number, id.serial_number);
    put_text(oids::firmware_version, id.firmware_version);
    put_text(oids::date_code, id.date_code);
    put_int(oids::duplexer, state_.duplexer ? 2 : 1);
    if (state_.power.portable) {
        put_int(oids::battery_level, state_.power.battery_level);
        // Bit 0 is external power, bit 1 running on battery, bit 2 charging: plugged in and
        // charging gives 1 | 4 = 5.
        put_int(oids::power_state, (state_.power.external ? 1 : 0) | (state_.power.on_battery ? 2 : 0) |
                                       (state_.power.charging ? 4 : 0));
    }
    if (state_.bluetooth.present) {
        Bytes address(state_.bluetooth.address.begin(), state_.bluetooth.address.end());
        // The object has a fixed size of 8 bytes: a 6-byte address is followed by two zero bytes.
        address.resize(8, 0);
        put(oids::bt_address, KvoTypeBinary, address);
    }

    std::map<std::uint8_t, std::uint32_t> masks;
    for (auto member : mask_members) masks[member] = 0;
    // Supplies and printheads are numbered separately, from 1, in their order within state_.pens.
    // Reordering the pens therefore changes both their object ids and their mask bits.
    int supply = 0;
    int head = 0;
    for (const auto& pen : state_.pens) {
        if (pen.kind == PenKind::supply) {
            // Supplies past the eighth are not published. The third supply has bit 1 << 2 = 0x04,
            // the eighth 0x80.
            if (++supply > 8) continue;
            const std::uint32_t bit = 1u << (supply - 1);
            // Statuses 4 to 8 report level 0 whatever pen.level says, while only status 8 also
            // clears the colours.
            const bool failed = pen.status >= 4 && pen.status <= 8;
            put_int(oids::supply_level(supply), failed ? 0 : pen.level);
            put_int(oids::supply_colors(supply), pen.status == 8 ? 0 : pen_type_color_mask(pen.pen_type));
            put_text(oids::pen_id(supply), pen.pen_id);
            put_text(oids::supply_expiration(supply), pen.expiration);
            if (auto member = status_mask(pen.status)) masks[*member] |= bit;
            if (pen.flag8) masks[0x27] |= bit;
            // This mask is set when smart bit 0x8 is absent; the next one is set when bit 0x4 is
            // present. A pen with smart 0x4 thus sets both.
            if (!class_a(pen) && !(pen.smart & 0x8)) masks[0x21] |= bit;
            if (!class_a(pen) && (pen.smart & 0x4)) masks[0x20] |= bit;
        } else {
            // At most four printheads are published. Their masks 0x03, 0x04 and 0x0B are not used
            // by the supply branch, so bit 0 there means printhead 1 and not supply 1.
            if (++head > 4) continue;
            const std::uint32_t bit = 1u << (head - 1);
            put_int(oids::printhead_colors(head), pen.status == 4 ? 0 : pen_type_color_mask(pen.pen_type));
            put_int(oids::printhead_state(head), pen.status == 1 ? 5 : 0);
            put_text(oids::printhead_id(head), pen.printhead_id);
            if (pen.status == 4) masks[0x03] |= bit;
            if (pen.status == 2) masks[0x04] |= bit;
            if (pen.status == 3) masks[0x0B] |= bit;
        }
    }
    // Written only after the loop, because several pens can add bits to the same member.
    for (const auto& [member, bits] : masks)
        put(oids::supply_mask(member), KvoTypeBinary, int_bytes(static_cast<std::int32_t>(bits)));
}

std::string SimulatedPrinter::device_id() {
    std::lock_guard guard(lock_);
    // The counter responder is read before the fixed text is considered, so each device-id query
    // reaches it even when set_device_id_text() decides the answer.
    const auto counter = counters_.read();
    if (verbatim_device_id_) return *verbatim_device_id_;
    DeviceIdParts parts;
    // Name and code are taken from the writable objects, not from state_, so a name the host has
    // just written shows in the next device id.
    parts.bluetooth_name = objects_.text_value(oids::bt_name).value_or("");
    parts.bluetooth_code = static_cast<std::uint8_t>(objects_.int_value(oids::bt_code).value_or(0));
    parts.counter_answer = counter;
    return compose_device_id(state_, parts);
}

// Does not call finish_input(), so a command may arrive split over several calls and the
// interpreters keep the unfinished part.
void SimulatedPrinter::receive(const Bytes& bytes) {
    std::lock_guard guard(lock_);
    feed(bytes);
}

// The data channel never returns bytes; what the host learns comes through device_id() and the
// management objects.
Bytes SimulatedPrinter::read(std::size_t) { return {}; }

void SimulatedPrinter::take_job(const machine::PrintJob& job) {
    std::lock_guard guard(lock_);
    // These jobs carry finished pages, which go straight into the history without passing the PCL
    // or VRY interpreter.
    if (job.datatype == "PAGES") {
        for (const auto& page : job.pages) keep_page(page);
        note("printed \"" + printable(job.document_name) + "\" (" + std::to_string(job.pages.size()) +
             (job.pages.size() == 1 ? " page)" : " pages)"));
        return;
    }
    note("took job \"" + printable(job.document_name) + "\" (" + printable(job.datatype) + ", " +
         std::to_string(job.data.size()) + " bytes)");
    feed(job.data);
    // The end of a job is also the end of its input: a command left open is closed here and cannot
    // swallow the start of the next job.
    finish_input();
}

std::vector<std::string> SimulatedPrinter::log() const {
    std::lock_guard guard(lock_);
    return {log_.begin(), log_.end()};
}

// Sends raw bytes to one interpreter and acts on the events it returns. Like the other private
// methods it expects lock_ to be held; the mutex is not recursive, so locking again here would be
// an error.
void SimulatedPrinter::feed(const Bytes& bytes) {
    // Needed because bytes.front() below is undefined for an empty buffer.
    if (bytes.empty()) return;
    const bool between_commands = language_ == Language::none ||
                                  (language_ == Language::pcl ? pcl_.idle() : vry_.idle());
    // The language is chosen again only when the current interpreter is idle, since a '$' in the
    // middle of a PCL command is data and not the start of VRY.
    if (between_commands) {
        // A printer that speaks both takes '$' as VRY and other first bytes as PCL. One that
        // speaks only VRY gets VRY whatever the first byte, and one that names neither falls back
        // to PCL.
        const bool vry = speaks(state_, "VRY") && (!speaks(state_, "PCL") || bytes.front() == '$');
        language_ = vry ? Language::vry : Language::pcl;
    }
    if (language_ == Language::vry)
        for (const auto& event : vry_.feed(bytes)) act(event);
    else
        for (const auto& event : pcl_.feed(bytes)) act(event);
}

// Both interpreters are finished, whichever was active, and their last events are acted on before
// the language is forgotten.
void SimulatedPrinter::finish_input() {
    for (const auto& event : pcl_.finish()) act(event);
    for (const auto& event : vry_.finish()) act(event);
    language_ = Language::none;
}

void SimulatedPrinter::act(const pcl::Event& event) {
    std::visit(Overloaded{
                   [&](const pcl::ManagementRequest& r) {
                       // Takes the same path as set_object(), so a write embedded in PCL has the
                       // same effects and log lines as one through the library. Only the refusal
                       // is noted here, as this route has no status to return to the sender.
                       const auto status = apply_write(r.oid, r.type, r.value);
                       if (status != KVO_S_OK)
                           note("refused a request for " + object_name(r.oid) + ": " + refusal(status));
                   },
                   [&](const pcl::AlignmentRecord& r) {
                       note("alignment row " + std::to_string(r.record) + " = " +
                            std::to_string(r.value) + " (pattern " + std::to_string(r.pattern) + ")");
                   },
                   [&](const pcl::CounterRequest& r) { request_counter(r.id); },
                   [&](const pcl::JobBoundary&) {},
                   [&](const pcl::PjlCommand& c) { note("PJL command " + printable(c.line)); },
                   [&](const pcl::Page& p) {
                       keep_page(p.data);
                       note("printed a page (" + std::to_string(p.data.size()) + " bytes of PCL)");
                   },
                   [&](const pcl::Ignored& i) { note("ignored " + i.what); },
                   [&](const pcl::Malformed& m) { note("malformed PCL: " + m.what); },
               },
               event);
}

void SimulatedPrinter::act(const vry::Event& event) {
    std::visit(Overloaded{
                   [&](const vry::Packet& p) { act_on_packet(p); },
                   [&](const vry::Malformed& m) { note("malformed VRY: " + m.what); },
               },
               event);
}

void SimulatedPrinter::act_on_packet(const vry::Packet& p) {
    const auto& d = p.data;
    const auto kind_code = "kind " + std::to_string(p.kind) + " code " + std::to_string(p.code);
    // Handled before the length check below because this packet's data varies in length.
    if (p.kind == 12 && p.code == 23) {
        // Alignment data: 00 00 00, the marker, the value count, the values.
        if (d.size() < 5 || d[4] != d.size() - 5) {
            // The size is tested before d[4] is read, which also keeps size() - 5 from wrapping. A
            // count of 3 needs exactly 5 + 3 = 8 data bytes.
            note("malformed VRY: alignment data whose count does not match");
            return;
        }
        std::string values;
        for (std::size_t i = 5; i < d.size(); ++i) values += " " + std::to_string(d[i]);
        char marker[4];
        std::snprintf(marker, sizeof marker, "%02X", d[3]);
        note(std::string("alignment data ") + marker + ":" + values);
        return;
    }
    // From here on each packet has exactly four data bytes, so d[0] to d[3] can be read without
    // further checks.
    if (d.size() != 4) {
        note("malformed VRY: packet of " + kind_code + " with " + std::to_string(d.size()) + " data bytes");
        return;
    }
    // Turns a VRY packet into the object write that PCL would make, so both languages share the
    // object's type and access checks.
    auto write_int = [&](const Oid& oid, BYTE type, std::int32_t value) {
        const auto status = apply_write(oid, type, int_bytes(value));
        if (status != KVO_S_OK) note("refused a request for " + object_name(oid) + ": " + refusal(status));
    };
    if (p.kind == 8) {
        // Codes 2, 3 and 4 become 100, 200 and 300, the three levels that report_write() accepts.
        if (p.code >= 2 && p.code <= 4)
            write_int(oids::clean_level, KvoTypeEnum, (p.code - 1) * 100);
        else if (p.code == 14)
            note("ran the language service");
        else
            note("ignored VRY packet of " + kind_code);
        return;
    }
    if (p.kind != 12) {
        note("ignored VRY packet of " + kind_code);
        return;
    }
    switch (p.code) {
    // The high byte comes first: d[2] = 0x01 and d[3] = 0x2C give 300.
    case 25: write_int({1, 1, 1, 1}, KvoTypeSignedInt, (d[2] << 8) | d[3]); break;
    case 24: write_int({1, 1, 1, 0x28}, KvoTypeSignedInt, d[0]); break;
    case 17: run_service(1100); break;
    // The second data byte selects the page; the first one is only shown in the log when the
    // request is not known.
    case 21:
        switch (d[1]) {
        case 0x51: run_service(1100); break;
        case 0x0A: run_service(1000); break;
        case 0x52: run_service(1150); break;
        case 0x50: run_service(1152); break;
        default: note("ignored page request " + hex_bytes({d[0], d[1]})); break;
        }
        break;
    case 18:
        note("alignment value " + std::to_string(d[0]) + "." + std::to_string(d[1]) + " = " +
             std::to_string(d[2]));
        break;
    case 16: note("second alignment value " + std::to_string(d[0]) + " = " + std::to_string(d[1])); break;
    case 11: note("closing alignment value = " + std::to_string((d[1] << 8) | d[2])); break;
    // The counter id is in the last two bytes, high byte first: 00 F9 asks for counter 249. An id
    // of 0 ends the exchange, see request_counter().
    case 5: request_counter(static_cast<std::uint16_t>((d[2] << 8) | d[3])); break;
    default: note("ignored VRY packet of " + kind_code); break;
    }
}

// The single path for host writes, from PCL, VRY and the library. Side effects and log lines
// follow only a successful write, so a refused service request does not run anything.
KvoStatus SimulatedPrinter::apply_write(const Oid& oid, BYTE type, const Bytes& value) {
    const auto status = objects_.write(oid, type, value);
    if (status == KVO_S_OK) report_write(oid, value);
    return status;
}

// The objects that act as commands are tested first; the type branches after them would merely log
// the stored value. A new command object therefore needs its branch ahead of the type tests.
void SimulatedPrinter::report_write(const Oid& oid, const Bytes& value) {
    const auto* object = objects_.find(oid);
    if (oid == oids::service_request) {
        run_service(int_from_bytes(value));
    } else if (oid == oids::clean_level) {
        // The value has already been stored when it is judged here, so a level that is not
        // understood still reads back from the object.
        const int level = int_from_bytes(value);
        if (level == 100 || level == 200 || level == 300)
            note("cleaned level " + std::to_string(level / 100));
        else
            note("did not understand cleaning request " + std::to_string(level));
    } else if (oid == oids::color_calibration) {
        // Two settings share one integer, the second in the low byte: 0x0302 is logged as 3, 2.
        const int v = int_from_bytes(value);
        note("set colour calibration to " + std::to_string(v >> 8) + ", " + std::to_string(v & 0xFF));
    } else if (oid == oids::bt_command) {
        note("ran Bluetooth command " + hex_bytes(value));
    } else if (object->type == KvoTypeString) {
        // The text is read back from the object because value holds the encoded bytes, not the
        // plain text.
        note("set " + object_name(oid) + " to \"" + printable(objects_.text_value(oid).value_or("")) + "\"");
    } else if (is_integer_type(object->type)) {
        note("set " + object_name(oid) + " to " + std::to_string(int_from_bytes(value)));
    } else {
        note("set " + object_name(oid) + " to " + hex_bytes(value));
    }
}

// A service leaves only a log line; even the page-printing ones add nothing to pages(). Codes
// without a text of their own, such as 1152 from VRY page request 0x50, are logged by number.
void SimulatedPrinter::run_service(int code) {
    switch (code) {
    case 1000: note("printed configuration page"); break;
    case 1100: note("printed alignment page"); break;
    case 1102: note("printed colour calibration page"); break;
    case 1150: note("printed validation page"); break;
    case 1200: note("printed network configuration page"); break;
    case 1202: note("printed wireless test page"); break;
    case 1407: note("calibrated the linefeed"); break;
    case 1409: note("printed print-quality diagnostic page"); break;
    default: note("ran service " + std::to_string(code)); break;
    }
}

std::optional<std::string> SimulatedPrinter::counter_value(std::uint16_t id) const {
    // A counter given in the state wins over the derived ones below, so a test can replace even
    // 249, 207 or 1.
    if (auto it = state_.counters.find(id); it != state_.counters.end()) return it->second;
    switch (id) {
    case 249: return product_number_counter(state_.identity.product_number);
    case 207: return state_.identity.firmware_version;
    case 1: return state_.identity.date_code;
    default: return std::nullopt;
    }
}

void SimulatedPrinter::request_counter(std::uint16_t id) {
    // Id 0 is not a counter: it closes the exchange and leaves no log line.
    if (id == 0) {
        counters_.finish();
        return;
    }
    const auto value = counter_value(id);
    // The request is passed on even when there is no value, so the responder also learns of
    // counters the printer lacks.
    counters_.request(id, value);
    note(value ? "was asked for counter " + std::to_string(id)
               : "was asked for counter " + std::to_string(id) + ", which it does not have");
}

// Appends first and then drops the oldest line, so the log holds at most kLogHistory lines;
// keep_page() bounds the pages in the same way.
void SimulatedPrinter::note(std::string line) {
    log_.push_back(std::move(line));
    if (log_.size() > kLogHistory) log_.pop_front();
}

void SimulatedPrinter::keep_page(Bytes page) {
    pages_.push_back(std::move(page));
    if (pages_.size() > kPageHistory) pages_.pop_front();
}

KvoStatus SimulatedPrinter::get_object(const Oid& oid, ManagedObject& object) {
    std::lock_guard guard(lock_);
    const auto* found = objects_.find(oid);
    if (!found) return KVO_E_NOOBJECT;
    // A copy is handed out because the pointer into objects_ may be used only under lock_. When
    // the object is missing, the caller's object stays untouched.
    object = *found;
    return KVO_S_OK;
}

KvoStatus SimulatedPrinter::set_object(const Oid& oid, BYTE type, const Bytes& value) {
    std::lock_guard guard(lock_);
    return apply_write(oid, type, value);
}

PrinterState SimulatedPrinter::state() const {
    std::lock_guard guard(lock_);
    return state_;
}

void SimulatedPrinter::update(const std::function<void(PrinterState&)>& change) {
    std::lock_guard guard(lock_);
    // The copy lets the comparisons below tell what the callback really changed. Without it,
    // changing only a pen level would reset a Bluetooth name the host had written.
    const auto before = state_;
    // Runs with lock_ held, so the callback must work on its argument alone; calling a locking
    // method of this printer from it would deadlock.
    change(state_);
    // Settings that the printer keeps as writable objects follow the state only when it changed them.
    if (state_.bluetooth.name != before.bluetooth.name)
        objects_.define_text(oids::bt_name, state_.bluetooth.name, own_text_prefix, true);
    if (state_.bluetooth.code != before.bluetooth.code)
        objects_.define_int(oids::bt_code, KvoTypeBinary, state_.bluetooth.code, true);
    if (state_.survey_answer != before.survey_answer)
        objects_.define_text(oids::survey_answer, state_.survey_answer, 65000, true);
    counters_.set_behaviour(state_.counter_behaviour);
    // Comes last, since it derives the read-only objects from the changed state.
    publish();
}

void SimulatedPrinter::set_device_id_text(std::optional<std::string> text) {
    std::lock_guard guard(lock_);
    // An empty optional returns to the composed id, whereas an empty string is itself answered as
    // the id.
    verbatim_device_id_ = std::move(text);
}

void SimulatedPrinter::define_object(const Oid& oid, BYTE type, Bytes value, bool writable) {
    std::lock_guard guard(lock_);
    // Both sets must change: leaving published_ makes the next publish() not delete the object,
    // and entering overridden_ makes it not define its own version again.
    std::erase(published_, oid);
    overridden_.insert(oid);
    objects_.define(oid, type, std::move(value), writable);
}

void SimulatedPrinter::remove_object(const Oid& oid) {
    std::lock_guard guard(lock_);
    std::erase(published_, oid);
    // The removal is remembered as well, otherwise the next update() would bring a published
    // object back.
    overridden_.insert(oid);
    objects_.remove(oid);
}

std::optional<ManagedObject> SimulatedPrinter::object(const Oid& oid) const {
    std::lock_guard guard(lock_);
    const auto* found = objects_.find(oid);
    // Returns a copy, so the result stays valid after the lock is released and does not follow
    // later writes.
    return found ? std::optional<ManagedObject>(*found) : std::nullopt;
}

std::optional<std::int32_t> SimulatedPrinter::int_object(const Oid& oid) const {
    std::lock_guard guard(lock_);
    return objects_.int_value(oid);
}

std::optional<std::string> SimulatedPrinter::text_object(const Oid& oid) const {
    std::lock_guard guard(lock_);
    return objects_.text_value(oid);
}

std::vector<Bytes> SimulatedPrinter::pages() const {
    std::lock_guard guard(lock_);
    // Oldest page first, since keep_page() appends at the back.
    return {pages_.begin(), pages_.end()};
}

void SimulatedPrinter::clear_log() {
    std::lock_guard guard(lock_);
    // Clears the log lines only; kept pages and objects stay as they are.
    log_.clear();
}

}  // namespace sim
