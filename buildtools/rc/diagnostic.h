// A problem in a resource script: where it stands and what it is.
#pragma once

#include <string>

namespace rc {

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string problem;

    // One line: "file:line: problem".
    std::string text() const { return file + ":" + std::to_string(line) + ": " + problem; }
};

}  // namespace rc
