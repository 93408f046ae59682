// Reads what a PCL printer is sent: management requests in ESC&b#W blocks, alignment and counter
// records in ESC*o#W blocks, the universal exit (UEL), PJL lines and page data. Input may arrive
// in pieces; an unfinished command waits for the next piece.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "management_objects.h"

namespace sim::pcl {

struct ManagementRequest {
    Oid oid;
    BYTE type = 0;
    Bytes value;  // integers back in host order
};
struct AlignmentRecord {
    int record = 0;
    int pattern = 0;
    int value = 0;
};
struct CounterRequest {
    std::uint16_t id = 0;
};
struct JobBoundary {};
struct PjlCommand {
    std::string line;
};
// A finished page: the page's bytes as they came.
struct Page {
    Bytes data;
};
// Well-formed input the printer does not act on.
struct Ignored {
    std::string what;
};
struct Malformed {
    std::string what;
};

using Event = std::variant<ManagementRequest, AlignmentRecord, CounterRequest, JobBoundary,
                           PjlCommand, Page, Ignored, Malformed>;

class Interpreter {
public:
    // Reads more input; answers what it found complete.
    std::vector<Event> feed(const Bytes& bytes);
    // The input has ended (the end of a job): an unfinished command is malformed, a page with
    // content is printed.
    std::vector<Event> finish();
    // Nothing is waiting and no page has begun: the printer is between commands.
    bool idle() const;

private:
    enum class Step { done, need_more };
    Step step(std::vector<Event>& events);
    Step escape(std::vector<Event>& events);
    Step pjl_line(std::vector<Event>& events);
    void block(char group, const Bytes& data, std::vector<Event>& events);
    void end_page(std::vector<Event>& events);
    void page_bytes(std::size_t count, bool content);

    Bytes pending_;
    std::size_t pos_ = 0;
    bool pjl_mode_ = false;
    Bytes page_;
    bool page_has_content_ = false;
};

// A management request's block (after ESC&b#W) read back; a Malformed event when it is not one.
Event decode_management_block(const Bytes& data);

}  // namespace sim::pcl
