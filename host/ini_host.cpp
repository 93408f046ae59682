// The reference host's configuration reads.
#include "host/ini_host.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "win/gdi32/gdi_image.h"
#include "win/gdi32/gdi_object.h"
#include "win/kernel32/profile.h"
#include "win/kernel32/text.h"

namespace {

// Answers the plug-in's configuration reads from one INI file. Stored text comes in through
// read_value, which tells a missing key from an empty one; the reads then shape it into a number,
// a bounded C string, a bitmap, or a module path with an id. The constructor keeps the printer,
// port, port type, product key and device section as members, and use_printer can replace the
// first three and set a reach. The file name a caller passes to a read is ignored in favour of
// config_file_.
constexpr const char* kHostSection = "Workbay";
// A value no configuration holds, to tell a missing key from an empty one.
constexpr const char* kMissing = "\x01missing\x01";

// Cuts the text to size - 1 characters and ends it with a null: "Printer" into a buffer of 4 gives
// "Pri". The size test must come before the cast, since a size of 0 would turn into a huge
// unsigned count.
void copy_bounded(const std::string& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const auto n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string expand_line_breaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test leaves a backslash at the very end of the text as it is. A backslash
        // before another letter is copied unchanged too.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// config_file_ has to be set before the body runs, because read_value opens the file by it. A
// missing key leaves its member empty.
IniWorkbayHost::IniWorkbayHost(std::string configFile) : config_file_(std::move(configFile)) {
    std::string value;
    if (read_value(kHostSection, "Printer", value)) printer_ = value;
    if (read_value(kHostSection, "Port", value)) port_ = value;
    if (read_value(kHostSection, "ProductKey", value)) product_key_ = value;
    if (read_value(kHostSection, "DeviceSection", value)) device_section_ = value;
    port_type_ = ReadInt(kHostSection, "PortType", 0, config_file_.c_str());
}

// Leaves `value` untouched when the key is missing, so callers test the result before using it.
// The buffer limits a value to 4095 characters and its null.
bool IniWorkbayHost::read_value(const char* section, const char* key, std::string& value) const {
    std::vector<char> buffer(4096);
    GetPrivateProfileStringA(section, key, kMissing, buffer.data(),
                             static_cast<DWORD>(buffer.size()), config_file_.c_str());
    if (std::strcmp(buffer.data(), kMissing) == 0) return false;
    value = buffer.data();
    return true;
}

std::string IniWorkbayHost::beside_config(const std::string& relative) const {
    const std::filesystem::path path(relative);
    if (path.is_absolute()) return relative;
    // The path is tidied as text, without looking at the disk: "pics/../logo.bmp" beside
    // /data/workbay.ini becomes /data/logo.bmp.
    return (std::filesystem::path(config_file_).parent_path() / path).lexically_normal().string();
}

void IniWorkbayHost::use_printer(const std::string& printer, const std::string& port, int portType,
                                 int reach) {
    printer_ = printer;
    port_ = port;
    port_type_ = portType;
    reach_ = reach;
}

int IniWorkbayHost::QueryReach(const char* section, const char*) {
    std::string value;
    // The section's own entry in [Reach] wins over the reach set by use_printer, and that wins
    // over [Workbay] Reach, with 0 as the last resort. After use_printer with reach 2, a section
    // listed with 1 still answers 1.
    if (section != nullptr && read_value("Reach", section, value)) return win::parse_decimal(value);
    if (reach_) return *reach_;
    return ReadInt(kHostSection, "Reach", 0, config_file_.c_str());
}

int IniWorkbayHost::ReadString(const char* section, const char* key, const char* defaultValue,
                               char* buffer, int size, const char*) {
    std::string value;
    const bool found = read_value(section, key, value);
    // The buffer is filled in both cases; the return value tells whether the text came from the
    // file (1) or is the default (0). A null default is written as an empty string.
    copy_bounded(found ? value : std::string(defaultValue ? defaultValue : ""), buffer, size);
    return found ? 1 : 0;
}

int IniWorkbayHost::ReadInt(const char* section, const char* key, int defaultValue,
                            const char*) {
    std::string value;
    // The default stands in for a missing key alone; a key that is present goes to parse_decimal
    // whatever its text.
    return read_value(section, key, value) ? win::parse_decimal(value) : defaultValue;
}

HBITMAP IniWorkbayHost::ReadBitmap(const char* section, const char* key, const char*) {
    std::string value;
    if (!read_value(section, key, value) || value.empty()) return nullptr;
    // Only a file holds a picture: reading a folder as one fails with an exception.
    const std::string path = beside_config(value);
    // The error_code overload makes a failed lookup answer false here instead of throwing into the
    // plug-in.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    auto surface = win::gdi::decode_bmp_file(bytes.data(), bytes.size());
    // Ownership of the decoded surface passes to make_bitmap; data that cannot be decoded gives a
    // null handle.
    return surface ? win::gdi::make_bitmap(std::move(surface)) : nullptr;
}

void IniWorkbayHost::ReadDisplayString(const char* section, const char* key, char* buffer,
                                       int size, const char*) {
    std::string value;
    // A missing key leaves the caller's buffer as it was, unlike ReadString. Line breaks are
    // expanded before the cut, so each counts as one character of `size`.
    if (read_value(section, key, value)) copy_bounded(expand_line_breaks(value), buffer, size);
}

int IniWorkbayHost::ReadResourceRef(const char* section, const char* key, const char*,
                                    char* path, int size, int* id) {
    std::string value;
    if (!read_value(section, key, value)) return 0;
    // The last comma divides the value, so a module path may hold commas itself: "a,b.dll,120"
    // gives module "a,b.dll" and id 120. A comma in first place means there is no module and is
    // refused.
    const auto comma = value.rfind(',');
    if (comma == std::string::npos || comma == 0) return 0;
    const std::string number = value.substr(comma + 1);
    if (number.find_first_not_of(" 0123456789") != std::string::npos) return 0;
    std::string module = value.substr(0, comma);
    while (!module.empty() && module.back() == ' ') module.pop_back();
    // The outputs are written after the checks have passed, so a return of 0 leaves `path` and
    // `id` unchanged.
    copy_bounded(beside_config(module), path, size);
    if (id != nullptr) *id = win::parse_decimal(number);
    return 1;
}
