// Inside the platform layer: a printer's device as CreateFileA opens it (a parallel port by its
// name, a USB printer interface by its device path), its reads and writes reaching the simulated
// printer, and the device id it answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/printer_endpoint.h"
#include "win/kernel32/file.h"

namespace win {

class PrinterDevice final : public FileObject {
public:
    PrinterDevice(std::vector<std::string> names, std::string printer, DWORD access,
                  std::uint64_t sharing_token);

    // The device's name (path or port), its port and its printer: what fault switches match.
    const std::vector<std::string>& names() const { return names_; }
    // The device id as the printer answers a query now (or as a fault switch breaks it); null
    // when the printer has gone.
    struct DeviceIdAnswer {
        machine::Bytes text;  // without a terminating NUL
        bool nul = true;      // whether the printer ends it with a NUL
    };
    std::optional<DeviceIdAnswer> device_id() const;

    bool read(void* buffer, DWORD size, DWORD& done) override;
    bool write(const void* buffer, DWORD size, DWORD& done) override;
    void on_close() override;

private:
    std::shared_ptr<machine::PrinterEndpoint> endpoint() const;

    std::vector<std::string> names_;
    std::string printer_;
    DWORD access_;
    std::uint64_t sharing_token_;
};

}  // namespace win
