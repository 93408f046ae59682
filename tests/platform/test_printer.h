// A printer for the spooler and device tests: it keeps everything that reaches it, answers the
// device id a test gives it, and a machine with it on a USB and a network port.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/printer_endpoint.h"
#include "machine/printers.h"

namespace testing_printer {

class TestPrinter final : public machine::PrinterEndpoint {
public:
    std::string device_id() override {
        std::lock_guard guard(lock);
        return id;
    }
    void receive(const machine::Bytes& bytes) override {
        std::lock_guard guard(lock);
        received.push_back(bytes);
    }
    machine::Bytes read(std::size_t max) override {
        std::lock_guard guard(lock);
        machine::Bytes answer(to_read.begin(),
                              to_read.begin() + static_cast<long>(std::min(max, to_read.size())));
        to_read.erase(to_read.begin(), to_read.begin() + static_cast<long>(answer.size()));
        return answer;
    }
    void take_job(const machine::PrintJob& job) override {
        std::lock_guard guard(lock);
        jobs.push_back(job);
    }
    std::vector<std::string> log() const override { return {}; }

    std::mutex lock;
    std::string id = "MFG:Kestrel;MDL:Kestrel 5400;CMD:PCL,DYN;";
    std::vector<machine::Bytes> received;
    machine::Bytes to_read;
    std::vector<machine::PrintJob> jobs;
};

inline machine::Bytes bytes_of(const std::string& s) { return machine::Bytes(s.begin(), s.end()); }

// A fresh machine with the printer "Office" on USB001 (a USB interface of port number 1) and
// "Lab" on the network port IP_10.0.0.7 (host address 10.0.0.7), both answered by test printers.
struct TwoPrinters {
    std::shared_ptr<TestPrinter> office = std::make_shared<TestPrinter>();
    std::shared_ptr<TestPrinter> lab = std::make_shared<TestPrinter>();

    TwoPrinters() {
        machine::install(std::make_unique<machine::Machine>());
        auto& printers = machine::current().part<machine::Printers>();
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port",
                           "10.0.0.7"});
        machine::PrinterDescription office_queue;
        office_queue.name = "Office";
        office_queue.port = "USB001";
        office_queue.driver = "Kestrel 5400 Series";
        printers.add_printer(office_queue, office);
        machine::PrinterDescription lab_queue;
        lab_queue.name = "Lab";
        lab_queue.port = "IP_10.0.0.7";
        lab_queue.driver = "Kestrel 7700 Series";
        printers.add_printer(lab_queue, lab);
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = 1;
        printers.add_usb_interface(usb);
    }
};

}  // namespace testing_printer
