// The PCL printer's reader.
#include "pcl_interpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace sim::pcl {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t FORM_FEED = 0x0C;
// The largest binary block a command may carry; anything longer is taken as broken input.
constexpr std::int64_t max_block = 1 << 20;
// The longest PJL line the printer reads.
constexpr std::size_t max_pjl_line = 1024;
// The longest number and the most value/terminator pairs a command may have.
constexpr std::size_t max_digits = 32;
constexpr std::size_t max_parts = 64;

// Both bounds are included.
bool in(std::uint8_t c, std::uint8_t low, std::uint8_t high) { return c >= low && c <= high; }

std::string byte_text(std::uint8_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", c);
    return text;
}

// A value field of a parameterised escape: optional sign, digits, optional fraction.
struct Value {
    std::int64_t number = 0;
    // The index of the first byte after the value, where the command's terminator is expected.
    std::size_t end = 0;
    bool too_long = false;
};

// None while the input ends inside the value.
std::optional<Value> read_value(const Bytes& in_bytes, std::size_t i) {
    Value v;
    // The length is measured from here, so a sign and a decimal point count towards max_digits
    // too.
    const std::size_t start = i;
    bool negative = false;
    if (i < in_bytes.size() && (in_bytes[i] == '+' || in_bytes[i] == '-')) negative = in_bytes[i++] == '-';
    // The cap keeps the repeated multiplication from overflowing, and it lies far above max_block,
    // so a capped block length is still refused. With no digits the number stays 0.
    for (; i < in_bytes.size() && in(in_bytes[i], '0', '9') && i - start <= max_digits; ++i)
        v.number = std::min<std::int64_t>(v.number * 10 + (in_bytes[i] - '0'), 1LL << 40);
    // Fraction digits are stepped over and dropped: 2.5 reads as 2.
    if (i < in_bytes.size() && in_bytes[i] == '.')
        for (++i; i < in_bytes.size() && in(in_bytes[i], '0', '9') && i - start <= max_digits; ++i) {
        }
    v.too_long = i - start > max_digits;
    // A value that reaches the end of the input may go on in the next bytes, so it is not taken
    // yet; one that is already too long is reported at once.
    if (i >= in_bytes.size() && !v.too_long) return std::nullopt;
    v.number = negative ? -v.number : v.number;
    v.end = i;
    return v;
}

}  // namespace

// Layout: a 4-byte marker, a version byte, two bytes of identifier length, the identifier, two
// bytes of type and value length, then the value. After the marker, 04 00 04 01 01 05 02 04 04 00
// 00 00 07 writes 7 with type 1 to object 1 1 5 2.
Event decode_management_block(const Bytes& data) {
    if (data.size() < 9) return Malformed{"management request too short"};
    if (!std::equal(data.begin(), data.begin() + 4, "KVO ")) return Malformed{"management block without its KVO marker"};
    if (data[4] != 0x04) return Malformed{"management request of unknown version " + byte_text(data[4])};
    // The identifier length has 10 bits: the low two of this byte and all of the next. The upper
    // six bits must be clear.
    if (data[5] >> 2) return Malformed{"management request with a broken identifier length"};
    const std::size_t id_length = (static_cast<std::size_t>(data[5] & 0x3) << 8) | data[6];
    // Checked before the type and length bytes behind the identifier are read, which would
    // otherwise lie past the end.
    if (7 + id_length + 2 > data.size()) return Malformed{"management request whose lengths do not add up"};
    Oid oid(data.begin() + 7, data.begin() + 7 + static_cast<std::ptrdiff_t>(id_length));
    if (oid.empty() || std::find(oid.begin(), oid.end(), 0) != oid.end())
        return Malformed{"management request with an empty or broken identifier"};
    const std::uint8_t type_byte = data[7 + id_length];
    // One byte holds the type in its upper six bits and the top of the value length in its lower
    // two: 09 02 means type 2 and a length of 0x102, or 258.
    const BYTE type = type_byte >> 2;
    const std::size_t value_length = (static_cast<std::size_t>(type_byte & 0x3) << 8) | data[8 + id_length];
    // The lengths must account for every byte, so trailing bytes are refused as well as missing
    // ones.
    if (9 + id_length + value_length != data.size())
        return Malformed{"management request whose lengths do not add up"};
    Bytes value(data.begin() + 9 + static_cast<std::ptrdiff_t>(id_length), data.end());
    // Integers arrive high byte first; reversing them gives the order the object store uses on a
    // little-endian host.
    if (is_integer_type(type)) std::reverse(value.begin(), value.end());
    return ManagementRequest{std::move(oid), type, std::move(value)};
}

std::vector<Event> Interpreter::feed(const Bytes& bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Event> events;
    // Each step that reports done has moved the position or left PJL mode, so the loop comes to an
    // end.
    while (pos_ < pending_.size() && step(events) == Step::done) {
    }
    // Consumed bytes are removed only after the loop, since the steps index into this buffer. An
    // unfinished command stays at the front and is read again from its start on the next feed.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ = 0;
    return events;
}

std::vector<Event> Interpreter::finish() {
    std::vector<Event> events;
    if (!pending_.empty()) events.push_back(Malformed{"input ended inside a command"});
    pending_.clear();
    pos_ = 0;
    end_page(events);
    return events;
}

// Collected page bytes count even without content, so a lone reset command leaves the reader not
// idle.
bool Interpreter::idle() const { return pending_.empty() && page_.empty(); }

// Copies from the current position and then moves past the bytes, so the caller must not have
// moved it already. Once set, the content flag stays set until the page ends.
void Interpreter::page_bytes(std::size_t count, bool content) {
    page_.insert(page_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(pos_),
                 pending_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
    page_has_content_ |= content;
    pos_ += count;
}

void Interpreter::end_page(std::vector<Event>& events) {
    // A page of commands alone is discarded without an event, so a form feed on a blank page
    // yields nothing.
    if (page_has_content_) events.push_back(Page{page_});
    page_.clear();
    page_has_content_ = false;
}

Interpreter::Step Interpreter::step(std::vector<Event>& events) {
    const std::uint8_t c = pending_[pos_];
    // Tested before the PJL mode, so that an escape sequence is recognised between PJL lines too.
    if (c == ESC) return escape(events);
    if (pjl_mode_) return pjl_line(events);
    if (c == 0) {
        ++pos_;
    } else if (c == FORM_FEED) {
        page_bytes(1, false);
        end_page(events);
    } else {
        // Control bytes such as a carriage return are kept in the page but do not make it count as
        // printed; a space does.
        page_bytes(1, c >= 0x20 || c == '\t');
    }
    return Step::done;
}

Interpreter::Step Interpreter::pjl_line(std::vector<Event>& events) {
    const std::uint8_t c = pending_[pos_];
    if (c == 0 || c == '\r' || c == '\n' || c == ' ' || c == '\t') {
        ++pos_;
        return Step::done;
    }
    static const std::string marker = "@PJL";
    // Only the bytes at hand are compared: "@P" waits for more, while "@X" leaves PJL mode at
    // once.
    const std::size_t have = std::min(pending_.size() - pos_, marker.size());
    if (!std::equal(marker.begin(), marker.begin() + static_cast<std::ptrdiff_t>(have),
                    pending_.begin() + static_cast<std::ptrdiff_t>(pos_))) {
        pjl_mode_ = false;  // anything else starts the printer's own language
        return Step::done;
    }
    if (have < marker.size()) return Step::need_more;
    const auto start = pending_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto newline = std::find(start, pending_.end(), '\n');
    if (newline == pending_.end()) {
        // An unfinished line may wait up to the limit; past it, everything pending is discarded,
        // so the buffer cannot grow without end.
        if (pending_.size() - pos_ <= max_pjl_line) return Step::need_more;
        events.push_back(Malformed{"PJL line too long"});
        pos_ = pending_.size();
        return Step::done;
    }
    std::string line(start, newline);
    pos_ = static_cast<std::size_t>(newline - pending_.begin()) + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.size() > max_pjl_line) {
        events.push_back(Malformed{"PJL line too long"});
        return Step::done;
    }
    // The upper-case copy serves only the search, so the event carries the line as it was sent.
    std::string upper = line;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (upper.find("ENTER LANGUAGE") != std::string::npos) pjl_mode_ = false;
    events.push_back(PjlCommand{std::move(line)});
    return Step::done;
}

Interpreter::Step Interpreter::escape(std::vector<Event>& events) {
    if (pos_ + 1 >= pending_.size()) return Step::need_more;
    const std::uint8_t parameter = pending_[pos_ + 1];
    if (!in(parameter, 0x21, 0x2F)) {
        if (in(parameter, 0x30, 0x7E)) {
            pjl_mode_ = false;
            page_bytes(2, false);  // a two-character command such as the reset
        } else {
            events.push_back(Malformed{"escape followed by " + byte_text(parameter)});
            // Only the escape is skipped; the byte after it is read afresh and may itself start a
            // command.
            ++pos_;
        }
        return Step::done;
    }
    std::size_t i = pos_ + 2;
    if (i >= pending_.size()) return Step::need_more;
    char group = 0;
    // The group letter is optional and stays 0 when missing, as in the %-12345X sequence.
    if (in(pending_[i], 0x60, 0x7E)) group = static_cast<char>(pending_[i++]);
    // Walk the value/terminator pairs first: the command is taken only once it is complete.
    struct Part {
        std::int64_t value;
        char terminator;
        std::size_t data_start;
    };
    std::vector<Part> parts;
    std::int64_t block_bytes = 0;
    for (;;) {
        const auto value = read_value(pending_, i);
        // The position has not moved yet, so the whole command is read again once more input
        // arrives.
        if (!value) return Step::need_more;
        if (value->too_long || parts.size() == max_parts) {
            events.push_back(Malformed{"escape sequence too long"});
            pos_ = value->end;
            return Step::done;
        }
        i = value->end;
        const std::uint8_t t = pending_[i];
        // An upper-case terminator ends the command and a lower-case one lets another value
        // follow: after the escape, &l1o2A holds the parts 1 O and 2 A.
        const bool final_part = in(t, 0x40, 0x5E);
        if (!final_part && !in(t, 0x60, 0x7E)) {
            events.push_back(Malformed{"escape sequence broken by " + byte_text(t)});
            pos_ = i;
            return Step::done;
        }
        const char terminator = static_cast<char>(std::toupper(t));
        ++i;
        Part part{value->number, terminator, i};
        // The value of W counts the raw bytes that follow. They are stepped over here so that they
        // are not read as commands, and the limit applies to the sum of the command's blocks.
        if (terminator == 'W') {
            block_bytes += part.value;
            if (part.value < 0 || block_bytes > max_block) {
                events.push_back(Malformed{"block of " + std::to_string(part.value) + " bytes"});
                pos_ = i;
                return Step::done;
            }
            if (pending_.size() - i < static_cast<std::size_t>(part.value)) return Step::need_more;
            i += static_cast<std::size_t>(part.value);
        }
        parts.push_back(part);
        if (final_part) break;
    }
    // Any complete parameterised command leaves PJL mode; the exit sequence below turns it on
    // again.
    pjl_mode_ = false;
    const bool uel = parameter == '%' && group == 0 && parts.size() == 1 &&
                     parts[0].value == -12345 && parts[0].terminator == 'X';
    if (uel) {
        pos_ = i;
        // The page is closed first, so its event comes before the job boundary.
        end_page(events);
        pjl_mode_ = true;
        events.push_back(JobBoundary{});
        return Step::done;
    }
    bool carries_block = false;
    for (const auto& part : parts) carries_block |= part.terminator == 'W';
    const bool command = carries_block && ((parameter == '&' && group == 'b') ||
                                           (parameter == '*' && group == 'o'));
    if (!command) {
        // An empty block carries no image data, so it does not make the page count as printed.
        bool raster = false;
        for (const auto& part : parts) raster |= part.terminator == 'W' && part.value > 0;
        page_bytes(i - pos_, raster);
        return Step::done;
    }
    // The parts hold offsets into the pending bytes, so the position moves on only after the
    // blocks are copied out.
    for (const auto& part : parts) {
        if (part.terminator != 'W') continue;
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(part.data_start);
        block(group, Bytes(begin, begin + part.value), events);
    }
    pos_ = i;
    return Step::done;
}

// Only &b and *o commands get here, so a group other than b is a device configuration record.
void Interpreter::block(char group, const Bytes& data, std::vector<Event>& events) {
    if (group == 'b') {
        events.push_back(decode_management_block(data));
        return;
    }
    if (data.size() >= 5 && data[0] == 0x1A) {
        events.push_back(AlignmentRecord{data[1], data[3], data[4]});
    } else if (data.size() >= 5 && data[0] == 0xC0 && data[1] == 0x01) {
        // The counter number is sent high byte first: 01 02 gives 258.
        events.push_back(CounterRequest{static_cast<std::uint16_t>((data[3] << 8) | data[4])});
    } else if (data.empty()) {
        // Tested before the branches below, which read the first byte.
        events.push_back(Malformed{"empty device configuration record"});
    } else if (data.size() < 5 && (data[0] == 0x1A || data[0] == 0xC0)) {
        events.push_back(Malformed{"device configuration record too short"});
    } else {
        events.push_back(Ignored{"device configuration record of kind " + byte_text(data[0])});
    }
}

}  // namespace sim::pcl
