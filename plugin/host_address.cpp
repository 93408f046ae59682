// Host names and addresses that may stand on a command line as they are.
#include "plugin/host_address.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kMaxLabel = 63;
// Room for the longest written form: six groups of four digits with their colons (30 characters)
// and a dotted IPv4 tail (15).
constexpr std::size_t kMaxIpv6Literal = 45;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_label(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabel) return false;
    // Refusing a hyphen at either end also keeps a text such as "-x" from passing as a host name
    // and being read as an option on a command line.
    if (label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return is_letter(c) || is_digit(c) || c == '-'; });
}

bool is_host_name(std::string_view text) {
    if (text.empty() || text.size() > kMaxHostName) return false;
    while (true) {
        const std::size_t dot = text.find('.');
        // Without a further dot, `dot` is npos and substr takes the whole rest as the last label.
        if (!is_label(text.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        // After "host." the rest is empty and is_label refuses it, so a trailing dot or two dots
        // in a row fail.
        text.remove_prefix(dot + 1);
    }
}

bool is_ipv6_literal(std::string_view text) {
    if (text.empty() || text.size() > kMaxIpv6Literal) return false;
    if (std::count(text.begin(), text.end(), ':') < 2) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return is_hex_digit(c) || c == ':' || c == '.'; });
}

}  // namespace

bool IsHostNameOrAddress(std::string_view text) {
    return is_host_name(text) || is_ipv6_literal(text);
}
