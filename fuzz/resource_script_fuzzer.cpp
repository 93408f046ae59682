// Resource scripts: whatever the text, the compiler ends with a table or one problem, never a
// crash; a table it makes reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rc/compiler.h"
#include "win/resource_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    rc::SourceOptions options;
    // Every other file the script names is one small header, so includes stay cheap.
    options.read_file = [&](const std::string& path) -> std::optional<std::string> {
        if (path == "/fuzz/main.rc") return script;
        return std::string("#define IDS_FUZZ 7\n");
    };
    const auto result = rc::compile_script("/fuzz/main.rc", options);
    if (!result.error && !win::ResourceTable::parse(result.table)) __builtin_trap();
    return 0;
}
