// Numbered device counters (product number, firmware version, pen identities...): asked for in
// the printer's language and read back from its device id, or read from the spooler's printer
// data where the driver software stored them.
#pragma once

#include <cstddef>
#include <string>

#include "win/types.h"

class ADevicePort;

class ADeviceCounter {
public:
    virtual ~ADeviceCounter() = default;
    // True when the printer answered counter `id` within `timeoutMs`; `text` then holds the value.
    virtual bool GetString(WORD id, std::string& text, unsigned timeoutMs) = 0;
    // The value read as a decimal number (0 when it is none); `value` is untouched on failure.
    virtual bool GetInt(WORD id, int* value, unsigned timeoutMs) = 0;
};

class CDeviceCounter : public ADeviceCounter {
public:
    bool GetInt(WORD id, int* value, unsigned timeoutMs) override;
};

// Counters the printer publishes in the "CTR" value of its device id when asked in its language.
class CDeviceCounterLang : public CDeviceCounter {
public:
    explicit CDeviceCounterLang(ADevicePort* port) : port_(port) {}
    // Writes the request, polls the device id until the answer for `id` shows or the time runs
    // out, then writes the trailer; the port is opened for the exchange and closed after it.
    bool RequestCounter(WORD id, std::string& text, unsigned timeoutMs, const void* request,
                        std::size_t requestLength, const void* trailer, std::size_t trailerLength);

private:
    ADevicePort* port_;  // the device's, not ours
};

class CDeviceCounterLangPCL final : public CDeviceCounterLang {
public:
    using CDeviceCounterLang::CDeviceCounterLang;
    bool GetString(WORD id, std::string& text, unsigned timeoutMs) override;
};

class CDeviceCounterLangVRY final : public CDeviceCounterLang {
public:
    using CDeviceCounterLang::CDeviceCounterLang;
    bool GetString(WORD id, std::string& text, unsigned timeoutMs) override;
};

// Counters stored as printer data of the spooler queue, each a device id text whose "CTR" value
// carries the answer.
class CDeviceCounterReg final : public CDeviceCounter {
public:
    explicit CDeviceCounterReg(const char* printerName) : printerName_(printerName) {}
    bool GetString(WORD id, std::string& text, unsigned timeoutMs) override;

private:
    std::string printerName_;
};

// Language counters for a printer whose "CMD" value names DYN (and PCL or VRY); none otherwise.
ADeviceCounter* CreateLangCounter(ADevicePort* port);
// None for a missing or empty printer name.
ADeviceCounter* CreateRegCounter(const char* printerName);
void DestroyDeviceCounter(ADeviceCounter* counter);
