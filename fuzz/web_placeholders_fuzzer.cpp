// The web pages' placeholder expander over any page and any configured texts, and the reader of
// the usage-data component's buffer over any bytes. The first byte picks which (bit 0) and the
// code page (bit 1: the double-byte one).
//
// Expander input: the page, then NUL-separated pairs of key and display string of the section.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/system.h"
#include "plugin/com_byte_fetch.h"
#include "plugin/web_page_builder.h"
#include "plugin/workbay_host.h"

namespace {

class FuzzHost final : public AWorkbayHost {
public:
    std::map<std::string, std::string> texts;  // by upper-case key

    const char* GetPrinterName() override { return "Printer"; }
    const char* GetPortName() override { return "USB001"; }
    int GetPortType() override { return 2; }
    const char* GetProductKey() override { return ""; }
    const char* GetConfigFile() override { return ""; }
    const char* GetDeviceSection() override { return ""; }
    int QueryReach(const char*, const char*) override { return 1; }
    int ReadString(const char*, const char*, const char* defaultValue, char* buffer, int size,
                   const char*) override {
        copy(defaultValue ? defaultValue : "", buffer, size);
        return 0;
    }
    int ReadInt(const char*, const char*, int defaultValue, const char*) override { return defaultValue; }
    void Reserved11() override {}
    HBITMAP ReadBitmap(const char*, const char*, const char*) override { return nullptr; }
    void Reserved13() override {}
    void ReadDisplayString(const char*, const char* key, char* buffer, int size, const char*) override {
        auto it = texts.find(upper(key ? key : ""));
        if (it != texts.end()) copy(it->second, buffer, size);
    }
    int ReadResourceRef(const char*, const char*, const char*, char*, int, int*) override { return 0; }

    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

private:
    static void copy(const std::string& s, char* buffer, int size) {
        const std::size_t n = std::min(s.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
};

// Whether escaped text holds none of the bytes that end an attribute or start markup, and every
// '&' starts one of the five references; read byte by byte, not through the code page's search.
bool is_escaped(const std::string& text) {
    static const std::string kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '>' || c == '"' || c == '\'') return false;
        if (c != '&') continue;
        bool known = false;
        for (const std::string& reference : kReferences)
            known = known || text.compare(i, reference.size(), reference) == 0;
        if (!known) return false;
    }
    return true;
}

std::vector<std::string> split_at_nul(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    machine::current().part<machine::System>().set_code_page(data[0] & 2 ? 932 : 1252);
    if (data[0] & 1) {
        CString xml;
        if (ReadFetchedXml(data + 1, static_cast<int>(size - 1), xml) &&
            static_cast<std::size_t>(xml.GetLength()) > size - 1)
            std::abort();
        return 0;
    }
    const auto parts = split_at_nul(data + 1, size - 1);
    FuzzHost host;
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) host.texts[FuzzHost::upper(parts[i])] = parts[i + 1];
    CWebPageBuilder builder(&host, "USAGETALLY", nullptr);
    const CString page = builder.ExpandPlaceholders(parts[0].c_str());
    // However the texts refer to each other, the expansion stays bounded.
    if (static_cast<std::size_t>(page.GetLength()) > parts[0].size() + (1u << 20) + 1000) std::abort();
    if (!is_escaped(HtmlEscape(page).str())) std::abort();
    return 0;
}
