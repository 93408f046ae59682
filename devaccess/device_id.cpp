#include "devaccess/device_id.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "devaccess/device_port.h"
#include "win/kernel32/text.h"

CDeviceId::CDeviceId(std::string text)
    : text_(std::move(text)),
      ascii_(std::all_of(text_.begin(), text_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {}

std::string CDeviceId::GetValue(const char* key, char separator, char terminator) const {
    if (key == nullptr) return {};
    // A field is recognised only where one can start: at the very beginning of the text or right
    // after a terminator, so a key that is the tail of another key ("S" in "CLS") never matches.
    const std::string_view text = text_;
    const std::string_view name = key;
    // Keys are a few letters: compared a byte at a time, which costs less than a call.
    const auto named_at = [&](std::size_t at) {
        if (text.size() - at <= name.size() || text[at + name.size()] != separator) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (text[at + i] != name[i]) return false;
        return true;
    };
    // A terminator that is always a character of its own is found by a byte search; one that can
    // be part of a double-byte character is found by the text search, which knows.
    const bool terminator_alone = ascii_ || win::mb_stands_alone(terminator);
    const auto terminator_from = [&](std::size_t from) {
        if (!terminator_alone) return win::mb_find(text, std::string_view(&terminator, 1), from);
        const void* at = std::memchr(text.data() + from, terminator, text.size() - from);
        return at == nullptr ? win::npos : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
    };
    std::size_t field = 0;
    while (!named_at(field)) {
        const std::size_t end = terminator_from(field);
        if (end == win::npos) return {};
        field = end + 1;
    }
    const std::size_t start = field + name.size() + 1;
    const std::size_t end = terminator_from(start);
    return text_.substr(start, end == win::npos ? std::string::npos : end - start);
}

ADeviceId* CreateDeviceId(const char* text) {
    if (text == nullptr || *text == '\0') return nullptr;
    return new (std::nothrow) CDeviceId(text);
}

ADeviceId* ReadDeviceId(ADevicePort* port) {
    if (port == nullptr) return nullptr;
    std::string text;
    if (!port->ReadDeviceId(text, DEVICE_ID_MAX_LENGTH)) return nullptr;
    return CreateDeviceId(text.c_str());
}

void DestroyDeviceId(ADeviceId* id) { delete id; }

std::string ReadCommandSet(ADevicePort* port) {
    ADeviceId* id = ReadDeviceId(port);
    if (id == nullptr) return {};
    std::string commandSet = id->GetCommandSet();
    DestroyDeviceId(id);
    return commandSet;
}

bool CommandSetNames(const std::string& commandSet, const char* token) {
    return win::mb_find(commandSet, token) != win::npos;
}

bool CommandSetIsVry(const std::string& commandSet) {
    return CommandSetNames(commandSet, "VRY") && !CommandSetNames(commandSet, "PCL");
}
