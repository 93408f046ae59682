// A test case's name from the words that describe it: every letter and digit kept, every other
// character an underscore.
#pragma once

#include <cctype>
#include <string>

inline std::string CaseName(std::string what) {
    for (char& c : what)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return what;
}
