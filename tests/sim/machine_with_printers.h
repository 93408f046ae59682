// A machine of its own for each test, with a PCL printer on a USB port and a VRY printer on a
// network port, and the stand-in libraries loaded from the build's program folder.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/printers.h"
#include "simulated_printer.h"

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
        for (void* module : modules_) dlclose(module);
        machine::install(std::move(previous_));
    }

    // An entry of a stand-in library in the program folder, beside the test program.
    template <class Proc>
    Proc entry(const char* library, const char* name) {
        const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / library;
        void* module = dlopen(path.string().c_str(), RTLD_NOW);
        EXPECT_NE(module, nullptr) << dlerror();
        if (!module) return nullptr;
        modules_.push_back(module);
        return reinterpret_cast<Proc>(dlsym(module, name));
    }

    std::shared_ptr<SimulatedPrinter> usb_printer = std::make_shared<SimulatedPrinter>();
    std::shared_ptr<SimulatedPrinter> net_printer = std::make_shared<SimulatedPrinter>();

private:
    std::unique_ptr<machine::Machine> previous_;
    std::vector<void*> modules_;
};

}  // namespace sim::test
