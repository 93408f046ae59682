// tvstub: the stand-in of the maker's add-device tool, which the network diagnostic starts
// through the shell. It does nothing but record how it was started: each argument on a line of
// its own, then an empty line, appended to the file that TVSTUB_RECORD names, or written to the
// standard output when that is not set.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* record = std::getenv("TVSTUB_RECORD");
    std::FILE* out = record != nullptr && *record != '\0' ? std::fopen(record, "a") : stdout;
    if (out == nullptr) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
    std::fprintf(out, "\n");
    return out == stdout ? 0 : (std::fclose(out) == 0 ? 0 : 1);
}
