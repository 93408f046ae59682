// Host names and addresses that may end the add-device tool's command line.
#include <gtest/gtest.h>

#include <string>

#include "plugin/host_address.h"

namespace {

// The result goes onto a command line, so blanks and quotes must be refused, not escaped.
TEST(HostAddress, PlainNamesAndAddressesOnly) {
    struct Case {
        std::string text;
        bool plain;
    };
    // A name part may have 63 letters but not 64, may not be empty, and may not have a hyphen at
    // its outer end. Colons pass for IPv6, but brackets and a zone after % do not.
    const Case cases[] = {
        {"10.0.0.7", true},
        {"printer-7.office.example", true},
        {"PRN7", true},
        {"fe80::1:2", true},
        {"::ffff:10.0.0.7", true},
        {std::string(63, 'a') + ".example", true},
        {std::string(64, 'a') + ".example", false},
        {"", false},
        {"10.0.0.7 -x", false},
        {"\"10.0.0.7\"", false},
        {"host;reboot", false},
        {"-printer", false},
        {"printer-", false},
        {"a..b", false},
        {"[fe80::1]", false},
        {"fe80::1%eth0", false},
        {"host\tname", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHostNameOrAddress(c.text), c.plain) << c.text;
}

}  // namespace
