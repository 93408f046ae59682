// A host for the tools' tests: the printer it reports and the configuration values a test sets,
// by section and key (letter case aside, as the host's configuration reads them).
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "plugin/workbay_host.h"
#include "win/text.h"

namespace tools_test {

// Answers the host interface from memory, so a test decides what the tools under test can read.
// The setters fill two maps, one for configuration text and one for reach answers, and the readers
// look there at each call, so a value set between two reads changes the second. Numbers are kept
// as text too, and are parsed when they are read. Nothing here locks, so setting and reading
// belong on one thread.
class FakeHost final : public AWorkbayHost {
public:
    FakeHost(std::string printer, std::string port, int portType)
        : printer_(std::move(printer)), port_(std::move(port)), portType_(portType) {}

    void Set(const std::string& section, const std::string& key, std::string value) {
        values_[Key(section, key)] = std::move(value);
    }
    // Stores the number's digits, so ReadInt parses them back and ReadString hands out the same
    // text.
    void Set(const std::string& section, const std::string& key, int value) {
        Set(section, key, std::to_string(value));
    }
    // The reach answer of one section; every other section answers `reach`.
    void SetReach(const std::string& section, int answer) { reach_[win::mb_upper(section)] = answer; }
    int reach = 1;

    const char* GetPrinterName() override { return printer_.c_str(); }
    const char* GetPortName() override { return port_.c_str(); }
    int GetPortType() override { return portType_; }
    const char* GetProductKey() override { return "SOFTWARE\\Torvane\\Workbay"; }
    const char* GetConfigFile() override { return "C:\\Workbay\\workbay.ini"; }
    const char* GetDeviceSection() override { return "Device"; }
    int QueryReach(const char* section, const char*) override {
        const auto it = reach_.find(win::mb_upper(section));
        return it != reach_.end() ? it->second : reach;
    }
    // Returns 1 for a key that was set, even to empty text, and 0 when the default was copied.
    // Without a set value the default must not be null, since Copy reads it.
    int ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   int size, const char*) override {
        const std::string* value = Find(section, key);
        Copy(value != nullptr ? value->c_str() : defaultValue, buffer, size);
        return value != nullptr;
    }
    // The default stands in for an absent key only; text that is no number still goes through
    // parse_decimal.
    int ReadInt(const char* section, const char* key, int defaultValue, const char*) override {
        const std::string* value = Find(section, key);
        return value != nullptr ? win::parse_decimal(value->c_str()) : defaultValue;
    }
    void Reserved11() override {}
    HBITMAP ReadBitmap(const char*, const char*, const char*) override { return nullptr; }
    void Reserved13() override {}
    // An absent key leaves the buffer as it was, so the caller has to fill it beforehand.
    void ReadDisplayString(const char* section, const char* key, char* buffer, int size,
                           const char*) override {
        if (const std::string* value = Find(section, key)) Copy(value->c_str(), buffer, size);
    }
    // A reference is written "<module path>,<id>".
    int ReadResourceRef(const char* section, const char* key, const char*, char* path, int size,
                        int* id) override {
        const std::string* value = Find(section, key);
        if (value == nullptr) return 0;
        // Splitting at the last comma lets the path hold commas itself: "a,b.dll,12" gives the
        // path "a,b.dll" and the id 12. A value without a comma returns 0 and touches neither
        // output.
        const std::size_t comma = value->rfind(',');
        if (comma == std::string::npos) return 0;
        Copy(value->substr(0, comma).c_str(), path, size);
        *id = win::parse_decimal(value->substr(comma + 1).c_str());
        return 1;
    }

private:
    // The line break keeps the two names apart; joined directly, "AB" with "C" and "A" with "BC"
    // would be one entry.
    static std::string Key(const std::string& section, const std::string& key) {
        return win::mb_upper(section) + "\n" + win::mb_upper(key);
    }
    // The pointer leads into the map, so a later Set of the same key changes the text behind it.
    const std::string* Find(const char* section, const char* key) const {
        const auto it = values_.find(Key(section, key));
        return it != values_.end() ? &it->second : nullptr;
    }
    static void Copy(const char* text, char* buffer, int size) {
        // A size of 0 would make the index below negative.
        if (size <= 0) return;
        // strncpy writes no terminator when the text fills its limit, hence the explicit one:
        // "Device" into 4 bytes gives "Dev".
        std::strncpy(buffer, text, static_cast<std::size_t>(size) - 1);
        buffer[size - 1] = '\0';
    }

    std::string printer_;
    std::string port_;
    int portType_;
    std::map<std::string, std::string> values_;
    std::map<std::string, int> reach_;
};

}  // namespace tools_test
