// Module files: the search rule, reading a file as data, and the loader's view of libraries.
#include "win/module_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>

#include "machine/machine.h"
#include "machine/paths.h"
#include "win/error.h"
#include "win/module_image.h"

namespace win {
namespace {

// Finds module files on disk, opens them as data and asks the dynamic loader about libraries
// already in the process. find_module_file turns a name into an absolute path; open_data_module
// maps such a file and parses its resources, while loaded_module_record builds the record for a
// library the loader holds. The remaining functions trace an address or symbol back to the library
// that contains it. Both kinds of record find their resource table through locate_resource_table.
bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A colon counts as well, so a drive-relative name such as "C:x.dll" is not treated as bare.
bool names_a_folder(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos || name.find(':') != std::string::npos;
}

// A whole regular file mapped for reading; nothing of it is ever run.
class MappedFile {
public:
    // The descriptor can be closed at once because a mapping outlives it. Any failure leaves
    // readable_ false and the span empty.
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            readable_ = true;
            size_ = static_cast<std::size_t>(info.st_size);
            // mmap refuses a length of zero, so an empty file stays unmapped but still counts as
            // readable.
            if (size_ > 0) {
                void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
                if (at == MAP_FAILED) readable_ = false;
                else data_ = at;
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(data_, size_);
    }
    // A copy would unmap the same pages a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool readable() const { return readable_; }
    std::span<const BYTE> bytes() const {
        if (data_ == nullptr) return {};
        return {static_cast<const BYTE*>(data_), size_};
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool readable_ = false;
};

std::string normal_absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

std::optional<std::string> find_module_file(const std::string& name, const std::string& asking_folder) {
    auto& m = machine::current();
    if (names_a_folder(name)) {
        // A folder that starts at no root or drive lies in the asking module's folder, as a bare
        // name does: never in the current one.
        const bool rooted = name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos;
        // Without an absolute asking folder the joined path would be resolved against the current
        // directory, so the search ends here.
        if (!rooted && (asking_folder.empty() || asking_folder[0] != '/')) return std::nullopt;
        auto path = machine::to_host_path(m, rooted ? name : asking_folder + "/" + name);
        if (path && is_regular_file(*path)) return normal_absolute(*path);
        return std::nullopt;
    }
    // The order is the search rule: a file beside the asking module hides one of the same name in
    // the system folder.
    std::vector<std::string> folders{asking_folder};
    if (auto system = m.part<machine::Modules>().system_folder()) folders.push_back(*system);
    for (const auto& folder : folders) {
        if (folder.empty() || folder[0] != '/') continue;
        auto path = machine::to_host_path(m, folder + "/" + name);
        if (path && is_regular_file(*path)) return normal_absolute(*path);
    }
    return std::nullopt;
}

// Identifies the file's present state by device, inode, size and modification time to the
// nanosecond, so a replaced or rewritten file normally gives a different text. Empty when the file
// cannot be examined.
std::string file_version(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::shared_ptr<machine::ModuleRecord> open_data_module(const std::string& path) {
    // The record keeps the mapping: the resources are read in place, never copied.
    auto file = std::make_shared<const MappedFile>(path);
    if (!file->readable()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto place = locate_resource_table(file->bytes());
    auto record = std::make_shared<machine::ModuleRecord>();
    record->kind = machine::ModuleRecord::Kind::data;
    record->path = path;
    record->version = file_version(path);
    record->image = file;
    std::optional<ResourceTable> table;
    // An ELF file without a resource section still opens, with an empty table. Only an
    // unrecognised file or a table that does not parse is refused as ERROR_BAD_EXE_FORMAT.
    if (place && place->table.empty()) table = ResourceTable();
    else if (place) table = ResourceTable::parse(place->table);
    if (!table) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    record->resources = std::move(*table);
    return record;
}

std::string main_program_path() {
    // The link names the running executable whatever the current directory is; an unreadable link
    // gives an empty path.
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::optional<LinkedLibrary> linked_library_at(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    // With RTLD_DL_LINKMAP, dladdr1 writes the loader's own entry for the containing object into
    // map; that pointer identifies the library.
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        return std::nullopt;
    LinkedLibrary library{map, {}, map->l_name != nullptr ? map->l_name : ""};
    // The loader lists the main program under an empty name, so its path has to come from
    // elsewhere.
    library.path = library.loader_name.empty() ? main_program_path() : normal_absolute(library.loader_name);
    return library;
}

// Resources are optional here: when they cannot be found or parsed, the record is still returned,
// just without them.
std::shared_ptr<machine::ModuleRecord> loaded_module_record(void* library, const std::string& path) {
    auto record = std::make_shared<machine::ModuleRecord>();
    record->kind = machine::ModuleRecord::Kind::loaded;
    record->path = path;
    record->library = library;
    link_map* map = nullptr;
    if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return record;
    // This mapping serves only to find the section and ends with the function. The table itself is
    // parsed from the loader's copy, which stays valid while the library is loaded.
    MappedFile file(path);
    auto place = locate_resource_table(file.bytes());
    if (!place || place->table.empty() || !place->is_elf) return record;
    // The loader mapped the section at the library's base plus the section's address.
    const auto* mapped = reinterpret_cast<const BYTE*>(map->l_addr + place->address);
    if (auto table = ResourceTable::parse({mapped, place->table.size()})) record->resources = std::move(*table);
    return record;
}

// dlsym on a library handle also searches that library's dependencies. Comparing link maps turns
// away a symbol that really lives in one of those.
void* own_symbol(void* library, const char* name) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) return nullptr;
    link_map* map = nullptr;
    if (::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
    auto holder = linked_library_at(symbol);
    return holder && holder->map == map ? symbol : nullptr;
}

}  // namespace win
