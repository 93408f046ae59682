// A host for the plug-in's tests: the printer it reports and a configuration held in memory.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "plugin/workbay_host.h"
#include "win/text.h"

// Answers the plug-in's questions from public fields and two maps held in memory, so a test sets
// up a host by assigning fields and calling set or set_reach. Section names and keys are put in
// upper case both when stored and when looked up, which makes case irrelevant. The Read methods
// that return text or numbers share find, which works under lock_, so workers may read while a
// test calls set. The public fields have no lock and should be set before a worker starts.
class FakeHost : public AWorkbayHost {
public:
    std::string printer = "Kestrel 5400 Series";
    std::string port = "USB001";
    int portType = 2;
    std::string productKey = "SOFTWARE\\Torvane\\Workbay";
    std::string configFile = "/nonexistent/workbay.ini";
    std::string deviceSection = "Device";
    int defaultReach = 1;

    void set(const std::string& section, const std::string& key, const std::string& value) {
        std::lock_guard guard(lock_);
        values_[{upper(section), upper(key)}] = value;
    }
    void set_reach(const std::string& section, int reach) {
        std::lock_guard guard(lock_);
        reach_[upper(section)] = reach;
    }

    // This and the getters below return a pointer into the field's string, which may dangle once a
    // test assigns that field again.
    const char* GetPrinterName() override { return printer.c_str(); }
    const char* GetPortName() override { return port.c_str(); }
    int GetPortType() override { return portType; }
    const char* GetProductKey() override { return productKey.c_str(); }
    const char* GetConfigFile() override { return configFile.c_str(); }
    const char* GetDeviceSection() override { return deviceSection.c_str(); }
    // Reach is kept for whole sections: the key is ignored, and a section without an entry gets
    // defaultReach.
    int QueryReach(const char* section, const char*) override {
        std::lock_guard guard(lock_);
        auto it = reach_.find(upper(section ? section : ""));
        return it == reach_.end() ? defaultReach : it->second;
    }
    int ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   int size, const char*) override {
        std::string value;
        const bool found = find(section, key, value);
        // The default is written to the buffer too, so only the return value tells a stored value
        // from a missing one.
        copy(found ? value : std::string(defaultValue ? defaultValue : ""), buffer, size);
        return found ? 1 : 0;
    }
    int ReadInt(const char* section, const char* key, int defaultValue, const char*) override {
        std::string value;
        // The default stands in for a missing entry only; a stored value that is not a number
        // still goes through parse_decimal.
        return find(section, key, value) ? win::parse_decimal(value) : defaultValue;
    }
    void Reserved11() override {}
    HBITMAP ReadBitmap(const char*, const char*, const char*) override { return nullptr; }
    void Reserved13() override {}
    void ReadDisplayString(const char* section, const char* key, char* buffer, int size,
                           const char*) override {
        std::string value;
        // Unlike ReadString, a missing value leaves the buffer as the caller had it.
        if (!find(section, key, value)) return;
        // With size 4, "ABCD" fills all four bytes and has no NUL, while "ABC" still fits and
        // takes the ordinary copy.
        if (displayStringsWithoutNul && buffer != nullptr && value.size() >= static_cast<std::size_t>(size))
            std::memcpy(buffer, value.data(), static_cast<std::size_t>(size));
        else
            copy(value, buffer, size);
    }
    // A host that fills the whole buffer with a display string too long for it, and no NUL.
    bool displayStringsWithoutNul = false;
    // A reference is written as the host's configuration writes it: "<module path>,<id>".
    int ReadResourceRef(const char* section, const char* key, const char*, char* path, int size,
                        int* id) override {
        std::string value;
        if (!find(section, key, value)) return 0;
        // The last comma splits the reference, so the path may hold commas itself: "a,b.dll,12"
        // gives "a,b.dll" and 12.
        const std::size_t comma = value.rfind(',');
        // Both checks come before any writing, so a refused reference leaves path and id
        // untouched.
        if (comma == std::string::npos || id == nullptr) return 0;
        copy(value.substr(0, comma), path, size);
        *id = win::parse_decimal(value.substr(comma + 1));
        return 1;
    }

private:
    static std::string upper(const std::string& s) { return win::mb_upper(s); }
    static void copy(const std::string& s, char* buffer, int size) {
        if (buffer == nullptr || size <= 0) return;
        // Keeps one byte for the NUL: "ABCDE" in a buffer of 4 becomes "ABC".
        const auto n = std::min(s.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
    bool find(const char* section, const char* key, std::string& value) {
        std::lock_guard guard(lock_);
        auto it = values_.find({upper(section ? section : ""), upper(key ? key : "")});
        if (it == values_.end()) return false;
        // Copied while the lock is held, so the caller's value stays good if another thread then
        // calls set.
        value = it->second;
        return true;
    }

    // Not recursive: find locks it, so a method that already holds it must not call find.
    std::mutex lock_;
    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::map<std::string, int> reach_;
};
