// The reference host's configuration file, whatever its text: every section and key it names is
// read through each of the host's slots (texts, numbers, reach answers, display strings, resource
// references and pictures beside the file) into buffers of several sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/ini_host.h"
#include "win/gdi32/gdi.h"
#include "win/kernel32/profile.h"
#include "scratch_file.h"

namespace {

// The NUL-separated names of a profile list.
std::vector<std::string> names_in(const std::vector<char>& list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size() && list[i] != '\0';) {
        std::string name(&list[i]);
        i += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

void read_every_slot(IniWorkbayHost& host, const std::string& section, const std::string& key) {
    const char* file = host.GetConfigFile();
    for (const int size : {1, 7, 260}) {
        std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
        host.ReadString(section.c_str(), key.c_str(), "default", buffer.data(), size, file);
        host.ReadDisplayString(section.c_str(), key.c_str(), buffer.data(), size, file);
        int id = 0;
        host.ReadResourceRef(section.c_str(), key.c_str(), file, buffer.data(), size, &id);
    }
    (void)host.ReadInt(section.c_str(), key.c_str(), -1, file);
    (void)host.QueryReach(section.c_str(), file);
    if (HBITMAP picture = host.ReadBitmap(section.c_str(), key.c_str(), file)) DeleteObject(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::write_scratch("workbay.ini", data, size);
    IniWorkbayHost host(path);
    (void)host.GetPrinterName();
    (void)host.GetPortType();
    std::vector<char> list(1 << 16);
    GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), static_cast<DWORD>(list.size()),
                             path.c_str());
    for (const std::string& section : names_in(list)) {
        std::vector<char> keys(1 << 16);
        GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(),
                                 static_cast<DWORD>(keys.size()), path.c_str());
        for (const std::string& key : names_in(keys)) read_every_slot(host, section, key);
    }
    return 0;
}
