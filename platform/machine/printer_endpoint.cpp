// The registry of printer factories.
#include "machine/printer_endpoint.h"

#include <map>
#include <mutex>

namespace machine {
namespace {
// Maps each kind of printer to the factory that makes it; registering a kind again replaces its
// factory, and a lookup returns a copy, so the caller runs it without the lock.
struct Factories {
    std::mutex lock;
    std::map<std::string, PrinterFactory> by_kind;
};
Factories& factories() {
    // Built on first use, so a library registering while it loads finds the table ready.
    static Factories f;
    return f;
}
}  // namespace

void register_printer_factory(const std::string& kind, PrinterFactory factory) {
    auto& f = factories();
    std::lock_guard guard(f.lock);
    f.by_kind[kind] = std::move(factory);
}

PrinterFactory find_printer_factory(const std::string& kind) {
    auto& f = factories();
    std::lock_guard guard(f.lock);
    auto it = f.by_kind.find(kind);
    return it == f.by_kind.end() ? nullptr : it->second;
}

}  // namespace machine
