// A machine of its own for each test, with a PCL printer on a USB port and another on a
// network port, and the stand-in libraries loaded by name as the device library loads them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/printers.h"
#include "simulated_printer.h"
#include "win/kernel32/module.h"

namespace sim::test {

class MachineWithPrinters : public testing::Test {
protected:
    void SetUp() override {
        previous_ = machine::install(std::make_unique<machine::Machine>());
        auto& printers = machine::current().part<machine::Printers>();
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port", "10.0.0.7"});
        machine::PrinterDescription usb;
        usb.name = "Kestrel 5400 Series";
        usb.port = "USB001";
        usb.driver = usb.name;
        printers.add_printer(usb, usb_printer);
        machine::PrinterDescription net;
        net.name = "Kestrel 7700 Series";
        net.port = "IP_10.0.0.7";
        net.driver = net.name;
        printers.add_printer(net, net_printer);
    }
    void TearDown() override {
        for (HMODULE module : modules_) FreeLibrary(module);
        machine::install(std::move(previous_));
    }

    // An entry of a stand-in library, found by its bare name beside the test program.
    template <class Proc>
    Proc entry(const char* library, const char* name) {
        HMODULE module = LoadLibraryA(library);
        EXPECT_NE(module, nullptr) << library;
        if (!module) return nullptr;
        modules_.push_back(module);
        return reinterpret_cast<Proc>(GetProcAddress(module, name));
    }

    std::shared_ptr<SimulatedPrinter> usb_printer = std::make_shared<SimulatedPrinter>();
    std::shared_ptr<SimulatedPrinter> net_printer = std::make_shared<SimulatedPrinter>();

private:
    std::unique_ptr<machine::Machine> previous_;
    std::vector<HMODULE> modules_;
};

}  // namespace sim::test
