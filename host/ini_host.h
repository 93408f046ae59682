// The reference host's answers to the plug-in: the printer it shows and every configuration read,
// served from the host's INI configuration file (sections and keys without regard to case).
#pragma once

#include <optional>
#include <string>

#include "plugin/workbay_host.h"

// The host's own settings stand in the section [Workbay] of the configuration file:
//   Printer, Port, PortType, ProductKey, DeviceSection  - what the host reports of its printer;
//   Reach                                               - the reach answer of every section
//                                                         without an entry of its own in [Reach].
// [Reach] maps section names to their reach answer (2: through the management library).
// Values the plug-in reads are written as follows:
//   a display string: the text itself ("\n" stands for a line break);
//   a picture: a BMP file, its path relative to the configuration file's folder;
//   a resource reference: "<module>,<id>", the module's path relative to the same folder.
class IniWorkbayHost final : public AWorkbayHost {
public:
    // `configFile` is the INI file's path (a Linux path or a path of the machine).
    explicit IniWorkbayHost(std::string configFile);

    // Reports this printer, port, port type and reach in place of the configuration's [Workbay]
    // values; [Reach] still gives single sections their own reach.
    void use_printer(const std::string& printer, const std::string& port, int portType, int reach);

    const char* GetPrinterName() override { return printer_.c_str(); }
    const char* GetPortName() override { return port_.c_str(); }
    int GetPortType() override { return port_type_; }
    const char* GetProductKey() override { return product_key_.c_str(); }
    const char* GetConfigFile() override { return config_file_.c_str(); }
    const char* GetDeviceSection() override { return device_section_.c_str(); }
    int QueryReach(const char* section, const char* configFile) override;
    int ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   int size, const char* configFile) override;
    int ReadInt(const char* section, const char* key, int defaultValue,
                const char* configFile) override;
    void Reserved11() override {}
    HBITMAP ReadBitmap(const char* section, const char* key, const char* configFile) override;
    void Reserved13() override {}
    void ReadDisplayString(const char* section, const char* key, char* buffer, int size,
                           const char* configFile) override;
    int ReadResourceRef(const char* section, const char* key, const char* configFile,
                        char* path, int size, int* id) override;

private:
    // The value of a key, or nothing when the key is missing.
    bool read_value(const char* section, const char* key, std::string& value) const;
    std::string beside_config(const std::string& relative) const;

    std::string config_file_;
    std::string printer_;
    std::string port_;
    int port_type_ = 0;
    std::optional<int> reach_;  // the chosen printer's reach, in place of [Workbay] Reach
    std::string product_key_;
    std::string device_section_;
};
