// Whether a text is a plain host name or IP address, as the network diagnostic hands it to the
// add-device tool on its command line.
#pragma once

#include <string_view>

// True for a host name (dot-separated labels of letters, digits and inner hyphens, at most 63
// characters each and 253 in all), which covers IPv4 literals, or an IPv6 literal (hexadecimal
// digits, colons and dots, with at least two colons). Blanks, quotes and anything else fail.
bool IsHostNameOrAddress(std::string_view text);
