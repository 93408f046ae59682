// The shop-online library over the machine's fault switches and call log.
#include "shop_online_library.h"

#include <string>
#include <system_error>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"

namespace sim {

namespace {
// A null pointer becomes an empty text, because building a std::string from null is undefined.
std::string text_of(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

// The switch is struck with no further keys, and whatever error it carries makes the load refuse.
bool shop_online_library_loads() {
    return !machine::current().part<machine::Faults>().strike("wbplug01.dll", {});
}

bool show_shop_online(const void* host, const char* section, const char* config_file,
                      const char* option_section) {
    auto& m = machine::current();
    machine::CallRecord record;
    record.call = "ShowShopOnline";
    record.target = text_of(section);
    record.detail = std::string(host != nullptr ? "host" : "no host") + "; " +
                    text_of(config_file) + "; " + text_of(option_section);
    // The section is passed as a key beside the call name, so the strike can depend on which
    // section is shown.
    const auto error = m.part<machine::Faults>().strike(record.call, {record.target});
    record.ok = !error;
    record.error = error.value_or(0);
    // The record is added before the throw below, so a call that ends in an exception still
    // appears in the log with its error.
    m.part<machine::CallLog>().add(record);
    if (error && *error != 0)
        throw std::system_error(static_cast<int>(*error), std::generic_category(), "shop online");
    return !error;
}

}  // namespace sim
