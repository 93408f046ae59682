// Files opened as data: whatever the bytes, finding and reading their resource table (strings,
// dialog templates) stays inside them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/resource_table.h"
#include "win/kernel32/module_image.h"
#include "win/user32/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto place = win::locate_resource_table({data, size});
    if (!place || place->table.empty()) return 0;
    const auto table = machine::ResourceTable::parse(place->table);
    if (!table) return 0;
    for (const auto& entry : table->entries()) {
        if (entry.type == machine::ResourceKey::of(machine::kTypeString))
            for (int i = 0; i < machine::kStringsPerBlock; ++i) (void)machine::string_in_block(entry.data, i);
        if (entry.type == machine::ResourceKey::of(machine::kTypeDialog)) (void)win::decode_dialog_template(entry.data);
    }
    (void)machine::find_string(*table, 9011);
    return 0;
}
