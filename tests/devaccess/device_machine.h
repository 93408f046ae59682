// A machine for the device-access tests: printers on a parallel port, on USB ports with and
// without a USB printer interface, on a network port and on Bluetooth ports, each answered by a
// printer that keeps what reaches it and answers the device id a test gives it.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "machine/call_log.h"
#include "machine/device_sharing.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/print_queues.h"
#include "machine/printer_endpoint.h"
#include "machine/printers.h"
#include "simulated_printer.h"
#include "test_bytes.h"

namespace devtest {

// Keeps every port write and job; answers `id`, or what `answer` makes of each query.
class RecordingPrinter : public machine::PrinterEndpoint {
public:
    std::string device_id() override {
        std::lock_guard guard(lock);
        ++idQueries;
        return answer ? answer() : id;
    }
    void receive(const machine::Bytes& bytes) override {
        std::lock_guard guard(lock);
        received.push_back(bytes);
        if (onReceive) onReceive(bytes);
    }
    machine::Bytes read(std::size_t) override { return {}; }
    void take_job(const machine::PrintJob& job) override {
        std::lock_guard guard(lock);
        jobs.push_back(job);
        if (onReceive) onReceive(job.data);
    }
    std::vector<std::string> log() const override { return {}; }

    // Every port write and every raw job, in order, as hex dumps.
    std::vector<std::string> Traffic() {
        std::lock_guard guard(lock);
        std::vector<std::string> out;
        for (const auto& bytes : received) out.push_back(Dump(bytes));
        for (const auto& job : jobs) out.push_back(Dump(job.data));
        return out;
    }

    std::recursive_mutex lock;
    std::string id = "MFG:Maker;MDL:Inkjet 5000;CMD:PCL,DYN;SN:CN0001;";
    std::function<std::string()> answer;
    std::function<void(const machine::Bytes&)> onReceive;
    int idQueries = 0;
    std::vector<machine::Bytes> received;
    std::vector<machine::PrintJob> jobs;
};

// The ports of the machine; each test adds the printers it needs on them.
class DeviceMachine {
public:
    DeviceMachine() {
        machine::install(std::make_unique<machine::Machine>());
        auto& printers = Printers();
        printers.add_monitor({"Local Port", "localspl.dll"});
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
        printers.add_monitor({"Bluetooth Monitor", "btmon.dll"});
        printers.add_port({"LPT1:", "Local Port", "Printer Port", ""});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"USB002", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port",
                           "10.0.0.7"});
        printers.add_port({"BTH001", "Bluetooth Monitor", "Bluetooth printer port", ""});
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = 1;
        printers.add_usb_interface(usb);
    }
    ~DeviceMachine() { machine::install(std::make_unique<machine::Machine>()); }
    DeviceMachine(const DeviceMachine&) = delete;
    DeviceMachine& operator=(const DeviceMachine&) = delete;

    std::shared_ptr<RecordingPrinter> AddPrinter(const std::string& name, const std::string& port,
                                                 bool holdJobs = false) {
        auto printer = std::make_shared<RecordingPrinter>();
        machine::PrinterDescription queue;
        queue.name = name;
        queue.port = port;
        queue.driver = "Inkjet 5000 Series";
        queue.hold_jobs = holdJobs;
        Printers().add_printer(queue, printer);
        return printer;
    }

    // The simulated printer of the simulators, with its languages and its log.
    std::shared_ptr<sim::SimulatedPrinter> AddSimulatedPrinter(const std::string& name,
                                                               const std::string& port,
                                                               sim::PrinterState state) {
        auto printer = std::make_shared<sim::SimulatedPrinter>(std::move(state));
        machine::PrinterDescription queue;
        queue.name = name;
        queue.port = port;
        queue.driver = "Inkjet 5000 Series";
        Printers().add_printer(queue, printer);
        return printer;
    }
    // A simulated printer speaking `commandSet`.
    std::shared_ptr<sim::SimulatedPrinter> AddSimulatedPrinter(const std::string& name,
                                                               const std::string& port,
                                                               const std::string& commandSet) {
        sim::PrinterState state = sim::default_printer_state();
        state.identity.command_set = commandSet;
        return AddSimulatedPrinter(name, port, std::move(state));
    }
    // Every successful call's bytes, as hex dumps.
    static std::vector<std::string> Written(const std::string& call) {
        std::vector<std::string> out;
        for (const auto& record : Calls(call)) {
            if (record.ok) out.push_back(Dump(record.data));
        }
        return out;
    }

    // Serves USB002 through a USB printer interface as well.
    void AddUsbInterface(std::uint32_t portNumber) {
        machine::UsbInterfaceDescription usb;
        usb.base_name = "USB";
        usb.port_number = portNumber;
        Printers().add_usb_interface(usb);
    }

    static machine::Printers& Printers() { return machine::current().part<machine::Printers>(); }
    static machine::PrintQueues& Queues() { return machine::current().part<machine::PrintQueues>(); }
    static machine::Faults& Faults() { return machine::current().part<machine::Faults>(); }
    static std::vector<machine::CallRecord> Calls(const std::string& call) {
        return machine::current().part<machine::CallLog>().calls_to(call);
    }
    // The device path of the USB printer interface that serves USB001.
    static constexpr const char* kUsb001Path =
        "\\\\?\\usb#vid_0000&pid_0000#USB001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    // How many opens of a device are still open.
    static std::size_t OpenCount(const std::string& device) {
        return machine::current().part<machine::DeviceSharing>().open_count(device);
    }
    static machine::VirtualClock& Clock() { return *machine::current().virtual_clock(); }
};

}  // namespace devtest

namespace devtest {

// A printer that publishes its numbered counters in the "CTR" value of its device id when asked
// in PCL or VRY, after a scripted delay, and clears the value on the trailer (counter 0).
class CounterPrinter : public RecordingPrinter {
public:
    std::map<unsigned, std::string> counters;  // counter -> value text; others answer "0"
    int lateBy = 0;      // device-id queries after the request that still show `stale`
    std::string stale;   // what "CTR" shows before the answer ("" for no CTR field)
    bool silent = false;  // never publishes an answer
    std::vector<unsigned> requested;  // the counters asked for, in order (0 is a trailer)

    CounterPrinter() {
        onReceive = [this](const machine::Bytes& bytes) { Take(bytes); };
        answer = [this] { return Compose(); };
    }

private:
    void Take(const machine::Bytes& b) {
        static const machine::Bytes pcl = Hex("1B 2A 6F 35 57 C0 01 00");
        unsigned counter;
        if (b.size() >= 10 && std::equal(pcl.begin(), pcl.end(), b.begin())) {
            counter = static_cast<unsigned>(b[8] << 8 | b[9]);
        } else if (b.size() == 16 && b[0] == '$' && b[5] == 12 && b[10] == 5) {
            counter = static_cast<unsigned>(b[13] << 8 | b[14]);
        } else {
            return;
        }
        requested.push_back(counter);
        asked_ = counter;
        queriesSinceRequest_ = 0;
    }
    std::string Compose() {
        std::string ctr;
        if (asked_ != 0) {
            if (silent || queriesSinceRequest_ < lateBy) {
                ctr = stale;
            } else {
                const auto it = counters.find(asked_);
                ctr = it != counters.end() ? std::to_string(asked_) + " " + it->second : "0";
            }
            ++queriesSinceRequest_;
        }
        return id + (ctr.empty() ? "" : "CTR:" + ctr + ";");
    }

    unsigned asked_ = 0;
    int queriesSinceRequest_ = 0;
};

}  // namespace devtest
