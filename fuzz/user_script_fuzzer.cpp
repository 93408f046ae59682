// The person's steps as a host's command line gives them: read, or refused whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "machine/machine.h"
#include "machine/user.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static machine::Machine machine;
    machine::User person(machine);
    std::string error;
    person.add_script(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
