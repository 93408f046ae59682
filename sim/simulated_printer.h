// A simulated inkjet printer: it answers its device id composed from its state, reads the PCL
// and VRY it is sent, keeps its management objects for both routes, prints what it is asked to
// and keeps a log of what it did in words a user understands.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "counter_responder.h"
#include "management_objects.h"
#include "machine/printer_endpoint.h"
#include "pcl_interpreter.h"
#include "printer_state.h"
#include "vry_interpreter.h"

namespace sim {

class SimulatedPrinter final : public machine::PrinterEndpoint {
public:
    explicit SimulatedPrinter(PrinterState state = default_printer_state());

    // What the machine routes to the printer.
    std::string device_id() override;
    void receive(const Bytes& bytes) override;
    Bytes read(std::size_t max) override;
    void take_job(const machine::PrintJob& job) override;
    std::vector<std::string> log() const override;

    // The management route: the stand-in library reads and writes objects here.
    KvoStatus get_object(const Oid& oid, ManagedObject& object);
    KvoStatus set_object(const Oid& oid, BYTE type, const Bytes& value);

    // For tests and the machine description.
    PrinterState state() const;
    // Changes the state; the printer publishes it again on both routes.
    void update(const std::function<void(PrinterState&)>& change);
    // Answers `text` as the device id, exactly as given (broken texts too); none composes it again.
    void set_device_id_text(std::optional<std::string> text);
    // Adds, replaces or removes a management object; the printer's own publishing leaves that
    // object alone from then on.
    void define_object(const Oid& oid, BYTE type, Bytes value, bool writable);
    void remove_object(const Oid& oid);
    std::optional<ManagedObject> object(const Oid& oid) const;
    std::optional<std::int32_t> int_object(const Oid& oid) const;
    std::optional<std::string> text_object(const Oid& oid) const;
    // The newest pages printed (at most kPageHistory): PCL page data as it came, pages of
    // documents printed through a device context as their pictures.
    std::vector<Bytes> pages() const;
    // What a printer keeps of its past, so that a long run does not grow without end: more
    // than any one flow prints or logs.
    static constexpr std::size_t kPageHistory = 8;
    static constexpr std::size_t kLogHistory = 10000;
    void clear_log();

private:
    enum class Language { none, pcl, vry };
    void publish();
    void define_settings();
    void feed(const Bytes& bytes);
    void finish_input();
    void act(const pcl::Event& event);
    void act(const vry::Event& event);
    void act_on_packet(const vry::Packet& packet);
    KvoStatus apply_write(const Oid& oid, BYTE type, const Bytes& value);
    void report_write(const Oid& oid, const Bytes& value);
    void run_service(int code);
    void request_counter(std::uint16_t id);
    std::optional<std::string> counter_value(std::uint16_t id) const;
    void note(std::string line);
    void keep_page(Bytes page);

    mutable std::mutex lock_;
    PrinterState state_;
    ManagementObjects objects_;
    std::vector<Oid> published_;
    std::set<Oid> overridden_;  // objects a test set or removed: publishing leaves them alone
    CounterResponder counters_;
    std::optional<std::string> verbatim_device_id_;
    pcl::Interpreter pcl_;
    vry::Interpreter vry_;
    Language language_ = Language::none;
    std::deque<Bytes> pages_;
    std::deque<std::string> log_;
};

}  // namespace sim
