// The "OVERWRITEINI" command: the part numbers of the printer's cartridges written into the
// host's configuration file, as the "[InkOrderParts]" list and one section per cartridge colour,
// taken from the cartridge-details sections of the same file.
#include <optional>
#include <string>
#include <vector>

#include "plugin/feature_page.h"
#include "plugin/file_bytes.h"
#include "plugin/host_device.h"
#include "plugin/host_settings.h"
#include "plugin/ink_order_text.h"
#include "plugin/ui_helpers.h"
#include "win/kernel32/file_system.h"
#include "win/kernel32/profile.h"

namespace {

constexpr const char* kDetailsSection = "KAVCartridgeDetails";

// The printer's product number; nothing when the printer does not tell it.
std::optional<std::string> read_product_number(AWorkbayHost* host, const char* section) {
    std::string productNumber;
    if (!ReadHostProductNumber(host, section, productNumber) || productNumber.empty())
        return std::nullopt;
    return productNumber;
}

// Writes the ink-order text into the file: in place of the text (whole or cut short) that an
// earlier run of this command left there, so that the file holds these sections once, or else
// appended in text mode as the command always did. The file with the text in place is written
// beside it and takes its place only once whole, so a failed write leaves it as it was.
bool store_ink_order_text(const char* path, const std::string& text) {
    if (const std::optional<std::string> bytes = ReadFileBytes(path)) {
        if (std::optional<std::string> replaced = ReplaceInkOrderText(*bytes, text))
            return win::replace_file_bytes(path, *replaced);
    }
    return win::append_text_file(path, text);
}

}  // namespace

int CKAVWorkbayPluginDlg::WriteInkOrderParts() {
    // Without the printer's own product number the Default cartridges would be recorded as if
    // they were this printer's.
    const std::optional<std::string> model = read_product_number(host, name);
    if (!model) return 1;
    CStringArray models;
    ReadHostList(host, kDetailsSection, "PrinterModels", models);
    if (models.GetSize() == 0) return 1;

    CString modelSection;
    modelSection.Format("%s.%s", kDetailsSection, "Default");
    for (INT_PTR i = 0; i < models.GetSize(); ++i) {
        if (models[i] == model->c_str()) {
            modelSection.Format("%s.%s", kDetailsSection, model->c_str());
            break;
        }
    }
    CStringArray cartridges;
    ReadHostList(host, modelSection, "SupportedCartridges", cartridges);
    std::vector<std::string> partNumbers;
    for (INT_PTR i = 0; i < cartridges.GetSize(); ++i) {
        CString cartridgeSection;
        cartridgeSection.Format("%s.%s", modelSection.GetString(), cartridges[i].GetString());
        partNumbers.push_back(ReadHostSetting(host, cartridgeSection, "PartNumber").str());
    }
    const std::string text = InkOrderText(partNumbers);

    const char* configFile = host->GetConfigFile();
    const DWORD attributes = GetFileAttributesA(configFile);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(configFile, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (store_ink_order_text(configFile, text)) {
        SetFileAttributesA(configFile, GetFileAttributesA(configFile) | FILE_ATTRIBUTE_READONLY);
    } else if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesA(configFile, attributes);
    }
    return 1;
}
