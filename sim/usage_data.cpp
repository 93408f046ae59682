// The usage-data service: switches, the hold, and the XML the component answers.
#include "usage_data.h"


#include "machine/machine.h"
#include "machine/printer_endpoint.h"
#include "simulated_printer.h"
#include "tvusage.h"

namespace sim {

// Composes the byte buffer that a GetData call answers, while another thread may steer it. The
// setters, the hold and answer() share one mutex, and one condition variable carries both sides of
// the hold: a caller arriving and the hold ending. answer() first waits out the hold, then takes a
// preset buffer, else a preset XML, else XML composed from the printer's state; both kinds of XML
// go through usage_data_buffer. The failure value is only stored here; the component acts on it.
void UsageDataService::set_failure(UsageDataFailure failure) {
    std::lock_guard guard(lock_);
    failure_ = failure;
}

UsageDataFailure UsageDataService::failure() const {
    std::lock_guard guard(lock_);
    return failure_;
}

void UsageDataService::set_xml(std::optional<std::string> xml) {
    std::lock_guard guard(lock_);
    xml_ = std::move(xml);
}

void UsageDataService::set_buffer(std::optional<std::vector<std::uint8_t>> buffer) {
    std::lock_guard guard(lock_);
    buffer_ = std::move(buffer);
}

void UsageDataService::hold() {
    std::lock_guard guard(lock_);
    held_ = true;
}

void UsageDataService::release() {
    {
        std::lock_guard guard(lock_);
        held_ = false;
    }
    // Woken threads need lock_ to leave their wait, so it is given up first. notify_all, because
    // several held calls may be waiting.
    changed_.notify_all();
}

bool UsageDataService::wait_for_held(unsigned count, std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    // answer() raises waiting_ and notifies under the same lock, so an arrival between the test
    // and the wait is not missed.
    return changed_.wait_for(guard, limit, [&] { return waiting_ >= count; });
}

std::optional<std::vector<std::uint8_t>> UsageDataService::answer(const std::string& queue) {
    std::optional<std::string> xml;
    {
        std::unique_lock guard(lock_);
        if (held_) {
            ++waiting_;
            changed_.notify_all();
            // The wait gives up lock_, which lets release() and the setters run meanwhile. The
            // presets are read afterwards, so a change made during the hold reaches the held call.
            changed_.wait(guard, [&] { return !held_; });
            --waiting_;
        }
        if (buffer_) return buffer_;
        xml = xml_;
    }
    if (!xml) {
        // Runs without lock_. A null pointer means either no printer on the queue or an endpoint
        // of another type.
        auto printer =
            std::dynamic_pointer_cast<SimulatedPrinter>(machine::find_printer_of_queue(queue));
        if (!printer) return std::nullopt;
        xml = usage_data_xml(queue, printer->state());
    }
    return usage_data_buffer(*xml);
}

UsageDataService& usage_data_service() {
    return machine::current().part<UsageDataService>();
}

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    // One pass over the input, so the '&' of an inserted entity is not escaped again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Character data that may hold anything: "]]>" is split across two sections.
std::string cdata(const std::string& text) {
    std::string out = "<![CDATA[";
    std::size_t from = 0;
    // Each cut falls after the two brackets, and the '>' opens the next section: a]]>b gives the
    // contents a]] and >b.
    for (std::size_t end; (end = text.find("]]>", from)) != std::string::npos; from = end + 2)
        out += text.substr(from, end + 2 - from) + "]]><![CDATA[";
    return out + text.substr(from) + "]]>";
}

std::string element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + escaped(text) + "</" + name + ">\n";
}

}  // namespace

std::string usage_data_xml(const std::string& queue, const PrinterState& state) {
    const Identity& id = state.identity;
    std::string xml = "<?xml version='1.0'?>\n<UsageData>\n";
    xml += element("Access_Method", "component");
    xml += element("Language", "en");
    xml += "<Printer>\n<Queue_Name>" + cdata(queue) + "</Queue_Name>\n";
    xml += element("Manufacturer", id.manufacturer);
    xml += element("Model", id.model);
    xml += element("Serial_Number", id.serial_number);
    xml += element("Product_Number", id.product_number);
    xml += element("Firmware_Version", id.firmware_version);
    xml += element("Date_Code", id.date_code);
    xml += "</Printer>\n<Pens>\n";
    for (const Pen& pen : state.pens) {
        xml += "<Pen kind='" + std::string(pen.kind == PenKind::printhead ? "printhead" : "supply") +
               "' type='" + std::to_string(pen.pen_type) + "' status='" +
               std::to_string(pen.status) + "' level='" + std::to_string(pen.level) + "'/>\n";
    }
    xml += "</Pens>\n<Counters>\n";
    for (const auto& [counter, value] : state.counters)
        xml += "<Counter id='" + std::to_string(counter) + "'>" + escaped(value) + "</Counter>\n";
    return xml + "</Counters>\n</UsageData>\n";
}

std::vector<std::uint8_t> usage_data_buffer(const std::string& xml) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(TV_USAGE_XML_OFFSET + xml.size() + 1);
    buffer.resize(TV_USAGE_XML_OFFSET, 0);
    buffer[0] = 'T';
    buffer[1] = 'V';
    buffer[2] = 'U';
    buffer[3] = 'D';
    buffer[4] = TV_USAGE_XML_OFFSET & 0xFF;
    buffer[5] = (TV_USAGE_XML_OFFSET >> 8) & 0xFF;
    buffer[6] = 1;
    const auto length = static_cast<std::uint32_t>(xml.size());
    // Low byte first, in bytes 8 to 11, and without the closing zero: 300 is 0x12C, stored as 2C
    // 01 00 00.
    for (int i = 0; i < 4; ++i) buffer[8 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    for (char c : xml) buffer.push_back(static_cast<std::uint8_t>(c));
    buffer.push_back(0);
    return buffer;
}

}  // namespace sim
