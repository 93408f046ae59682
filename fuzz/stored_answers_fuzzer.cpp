// The usage software's stored answers file ("50.ini"), whatever its bytes: the answer it gives is
// one the survey may send (at most 64 characters, "1.0" and its parts), or none. The file's first
// line is also checked as a name for the file's path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/stored_answers.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzing::write_scratch("50.ini", data, size);
    const auto answer = ReadUsageDataAnswers(path.c_str());
    if (answer && (answer->size() > 64 || answer->rfind("1.0", 0) != 0 ||
                   answer->find_first_not_of("0123456789.") != std::string::npos))
        __builtin_trap();
    const std::string name = text.substr(0, text.find('\n'));
    if (IsUsagePathName(name) &&
        (name.empty() || name.size() > 64 || name.find("..") != std::string::npos ||
         name.find_first_of("\\/:") != std::string::npos))
        __builtin_trap();
    return 0;
}
