// The usage-data component's side of the machine (a machine part): the printer's usage data as
// XML in the component's buffer layout, the component's failure switches, and a hold that keeps
// its answer back until a test releases it. The stand-in tvusage.dll forwards its class object
// here, so that the objects it hands out are made by code that stays loaded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "printer_state.h"
#include "win/ole32/com.h"

namespace machine {
class Machine;
}

namespace sim {

// How the component fails, each one as the page's fetch sees it.
enum class UsageDataFailure {
    none,
    create,           // the class factory makes no object
    no_interface,     // the object lacks the usage-data interface
    printer,          // put_PrinterName fails
    request,          // Request fails
    result,           // GetData fails
    wrong_type,       // GetData answers the XML as a COM string, not a byte array
    two_dimensional,  // GetData answers a byte array of two dimensions
    lock,             // the answer's array cannot be locked
    empty,            // GetData answers an array without elements
};

class UsageDataService {
public:
    explicit UsageDataService(machine::Machine&) {}

    // The failure of every later call, until set back to none.
    void set_failure(UsageDataFailure failure);
    UsageDataFailure failure() const;
    // Answers this XML in place of the one composed from the printer (nothing: compose again).
    void set_xml(std::optional<std::string> xml);
    // Answers these bytes as the whole buffer, verbatim, e.g. with an offset outside it.
    void set_buffer(std::optional<std::vector<std::uint8_t>> buffer);

    // From now on GetData waits until release(); release() lets every waiting and later call go.
    void hold();
    void release();
    // Waits until `count` calls wait in the hold, at most `limit` of real time (for a thread that
    // never comes); false when they did not.
    bool wait_for_held(unsigned count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // For the component. The answer for the printer of a queue; nothing when no printer answers
    // on that queue. Blocks while held.
    std::optional<std::vector<std::uint8_t>> answer(const std::string& queue);

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    UsageDataFailure failure_ = UsageDataFailure::none;
    std::optional<std::string> xml_;
    std::optional<std::vector<std::uint8_t>> buffer_;
    bool held_ = false;
    unsigned waiting_ = 0;
};

// The machine's usage-data service (made by this library, which stays loaded).
UsageDataService& usage_data_service();

// The usage data of a printer as the component writes it: an XML text with the printer's queue
// name, identity, pens and counters, and the Access_Method and Language elements the page rewrites.
std::string usage_data_xml(const std::string& queue, const PrinterState& state);
// The component's buffer around an XML text (the offset word, the XML, its zero byte).
std::vector<std::uint8_t> usage_data_buffer(const std::string& xml);

// tvusage.dll's DllGetClassObject.
HRESULT usage_data_class_object(REFCLSID clsid, REFIID iid, void** out);

}  // namespace sim
