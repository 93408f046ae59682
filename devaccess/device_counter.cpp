/*
 * Reads numbered printer counters, either by asking the printer over its port or from the
 * spooler's printer data. On the port route a request is written in the printer's language and the
 * device id is then read again and again until its counter field carries the wanted number or the
 * time runs out. The spooler route looks up a stored device id and checks it in the same way. Both
 * split the answer with SplitCounterAnswer, and GetInt works on top of either GetString. The
 * factories at the end choose the class and return null when none fits.
 */
#include "devaccess/device_counter.h"

#include <cstring>
#include <new>

#include "devaccess/device_id.h"
#include "devaccess/device_port.h"
#include "devaccess/format_bounded.h"
#include "devaccess/pcl_encoding.h"
#include "devaccess/vry_encoding.h"
#include "win/error.h"
#include "win/kernel32/text.h"
#include "win/kernel32/time.h"
#include "win/winspool/spooler.h"

namespace {

// A "CTR" answer: the counter's number, one blank and the value's text; without a blank the
// whole value stands for both.
struct CounterAnswer {
    WORD id;
    std::string text;
};

// "01234 567" gives id 1234 and text "567"; a bare "0" gives id 0, which RequestCounter takes as a
// refusal.
CounterAnswer SplitCounterAnswer(const std::string& value) {
    const std::size_t blank = value.find(' ');
    if (blank == std::string::npos) {
        return {static_cast<WORD>(win::parse_decimal(value)), value};
    }
    return {static_cast<WORD>(win::parse_decimal(std::string_view(value).substr(0, blank))),
            value.substr(blank + 1)};
}

constexpr DWORD kRegistryValueRoom = 1024;

// The printer-data value names that may hold counter `id`, in the order they are tried.
void FormatRegistryValueName(char (&name)[260], WORD id, int attempt) {
    // Counter 42 is looked up as "CTR:00042" and then as "CTR:042". The widths are minimums, so
    // from 10000 up both names are the same.
    if (attempt == 0) {
        FormatBounded(name, sizeof name, "CTR:%05u", static_cast<unsigned>(id));
    } else {
        FormatBounded(name, sizeof name, "CTR:%03u", static_cast<unsigned>(id));
    }
}
constexpr int kRegistryValueNames = 2;

}  // namespace

// `*value` is written only after GetString succeeds, so a failed read leaves it alone.
bool CDeviceCounter::GetInt(WORD id, int* value, unsigned timeoutMs) {
    if (value == nullptr) return false;
    std::string text;
    if (!GetString(id, text, timeoutMs)) return false;
    *value = win::parse_decimal(text);
    return true;
}

// Opens the port, sends the request, polls for the answer, sends the trailer and closes the port.
// `text` changes only when an answer with the wanted id arrives. Id 0 is refused because an answer
// numbered 0 means that there is no such counter.
bool CDeviceCounterLang::RequestCounter(WORD id, std::string& text, unsigned timeoutMs,
                                        const void* request, std::size_t requestLength,
                                        const void* trailer, std::size_t trailerLength) {
    if (id == 0 || request == nullptr || port_ == nullptr) return false;
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when GetTickCount wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const auto timeLeft = [&] { return static_cast<DWORD>(GetTickCount() - start) < timeoutMs; };
    if (!port_->Open()) return false;

    // The port refuses writes while the printer's queue is busy: keep trying until the time is up.
    while (!port_->Write(request, static_cast<DWORD>(requestLength))) {
        Sleep(0);
        if (!timeLeft()) {
            port_->Close();
            return false;
        }
    }

    bool answered = false;
    // The time is tested at the end, so the device id is read at least once after a successful
    // write, even with a timeout of 0.
    do {
        std::string value;
        // A failed read leaves `value` empty and counts as no answer yet, so the loop goes on.
        if (ADeviceId* deviceId = ReadDeviceId(port_)) {
            value = deviceId->GetCounter();
            DestroyDeviceId(deviceId);
        }
        if (!value.empty()) {
            CounterAnswer answer = SplitCounterAnswer(value);
            if (answer.id == id) {
                text = std::move(answer.text);
                answered = true;
                break;
            }
            if (answer.id == 0) break;  // the printer has no such counter
            // Any other number is an earlier or unrelated answer: wait for ours.
        }
        Sleep(0);
    } while (timeLeft());

    // Sent whether or not an answer came, since the request has gone out by then. Its result does
    // not affect the outcome.
    if (trailer != nullptr) port_->Write(trailer, static_cast<DWORD>(trailerLength));
    port_->Close();
    return answered;
}

bool CDeviceCounterLangPCL::GetString(WORD id, std::string& text, unsigned timeoutMs) {
    if (id == 0) return false;
    const ByteVector request = EncodeCounterRequest(id);
    const ByteVector trailer = EncodeCounterTrailer();
    return RequestCounter(id, text, timeoutMs, request.data(), request.size(), trailer.data(),
                          trailer.size());
}

bool CDeviceCounterLangVRY::GetString(WORD id, std::string& text, unsigned timeoutMs) {
    if (id == 0) return false;
    const ByteVector request = EncodeVryCounterRequest(id);
    // The trailer in this language is a request for counter 0, an id that callers cannot ask for
    // themselves.
    const ByteVector trailer = EncodeVryCounterRequest(0);
    return RequestCounter(id, text, timeoutMs, request.data(), request.size(), trailer.data(),
                          trailer.size());
}

// Looks the value up without polling, so the timeout plays no part.
bool CDeviceCounterReg::GetString(WORD id, std::string& text, unsigned /*timeoutMs*/) {
    if (id == 0) return false;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(printerName_.c_str(), &printer, nullptr)) return false;

    BYTE data[kRegistryValueRoom] = {};
    DWORD needed = 0;
    bool found = false;
    for (int attempt = 0; attempt < kRegistryValueNames; ++attempt) {
        char name[260] = {};
        FormatRegistryValueName(name, id, attempt);
        std::memset(data, 0, sizeof data);
        needed = 0;
        // The first name that can be read ends the search, even if its content turns out to hold
        // another id. A value larger than the buffer is reported as an error by the spooler, so
        // the next name is tried.
        if (GetPrinterDataA(printer, name, nullptr, data, sizeof data, &needed) == ERROR_SUCCESS) {
            found = true;
            break;
        }
    }
    bool answered = false;
    if (found) {
        // The value is taken up to its first NUL, and never past the bytes it holds.
        const std::size_t size = needed < sizeof data ? needed : sizeof data;
        const std::string value(reinterpret_cast<const char*>(data),
                                strnlen(reinterpret_cast<const char*>(data), size));
        if (ADeviceId* deviceId = CreateDeviceId(value.c_str())) {
            CounterAnswer answer = SplitCounterAnswer(deviceId->GetCounter());
            // The number inside the stored text must match too; the value's name alone is not
            // enough.
            if (answer.id == id) {
                text = std::move(answer.text);
                answered = true;
            }
            DestroyDeviceId(deviceId);
        }
    }
    ClosePrinter(printer);
    return answered;
}

// The printer's command set must name DYN as well as a known language; when it names both PCL and
// VRY, PCL is used. Null also covers a failed allocation. The caller releases the result with
// DestroyDeviceCounter.
ADeviceCounter* CreateLangCounter(ADevicePort* port) {
    if (port == nullptr) return nullptr;
    const std::string commandSet = ReadCommandSet(port);
    if (!CommandSetNames(commandSet, "DYN")) return nullptr;
    if (CommandSetNames(commandSet, "PCL")) return new (std::nothrow) CDeviceCounterLangPCL(port);
    if (CommandSetNames(commandSet, "VRY")) return new (std::nothrow) CDeviceCounterLangVRY(port);
    return nullptr;
}

ADeviceCounter* CreateRegCounter(const char* printerName) {
    if (printerName == nullptr || *printerName == '\0') return nullptr;
    return new (std::nothrow) CDeviceCounterReg(printerName);
}

// Matches the plain new in the factories; deleting null does nothing.
void DestroyDeviceCounter(ADeviceCounter* counter) { delete counter; }
