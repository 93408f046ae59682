// CreateFileA over the device openers and the host's files; ReadFile and WriteFile.
#include "win/kernel32/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "machine/paths.h"
#include "win/error.h"
#include "win/kernel32/host_error.h"
#include "win/kernel32/host_file_io.h"

namespace win {

// Serves file handles through objects with virtual read and write. CreateFileA offers a name to
// the registered device openers first, then maps it to a host path that open_host_file opens and
// wraps in a HostFile. ReadFile and WriteFile share transfer, which checks the arguments, finds
// the object and calls its method. These base methods refuse, so a derived class overrides just
// the directions it supports. The opener list is shared by the whole process under its own mutex.
bool FileObject::read(void*, DWORD, DWORD& done) {
    done = 0;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

bool FileObject::write(const void*, DWORD, DWORD& done) {
    done = 0;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

namespace {

struct Openers {
    std::mutex lock;
    std::vector<DeviceOpener> list;
};

// The list is built on the first call, so an opener registered during another unit's static
// initialization finds it ready.
Openers& openers() {
    static Openers instance;
    return instance;
}

std::optional<HANDLE> open_device(const OpenRequest& request) {
    std::vector<DeviceOpener> list;
    {
        auto& o = openers();
        std::lock_guard guard(o.lock);
        // The openers run on a copy, after the lock is released, so one of them may call
        // CreateFileA or register another without deadlocking.
        list = o.list;
    }
    // The first answer ends the search even when it is INVALID_HANDLE_VALUE: a device that refuses
    // an open must not have its name tried as a file.
    for (const auto& opener : list)
        if (auto answer = opener(request)) return answer;
    return std::nullopt;
}

// A file of the host, open for the access it was opened with.
class HostFile final : public FileObject {
public:
    HostFile(int fd, DWORD access, std::vector<std::string> names)
        : fd_(fd), access_(access), names_(std::move(names)) {}
    ~HostFile() override { ::close(fd_); }
    // The object owns the descriptor, and a copy would close it a second time.
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    bool read(void* buffer, DWORD size, DWORD& done) override {
        done = 0;
        // Testing GENERIC_READ alone is enough because open_host_file has already expanded
        // GENERIC_ALL.
        if ((access_ & GENERIC_READ) == 0) return fail(ERROR_ACCESS_DENIED);
        auto* bytes = static_cast<char*>(buffer);
        // The host may return fewer bytes than asked, so reading goes on until the request is
        // filled or the file ends. With 100 bytes wanted and 60 left, `done` is 60 and the call
        // succeeds.
        while (done < size) {
            const ssize_t n = ::read(fd_, bytes + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            // `done` keeps the bytes that arrived before the error.
            if (n < 0) return fail_from_errno();
            if (n == 0) break;
            done += static_cast<DWORD>(n);
        }
        return true;
    }

    bool write(const void* buffer, DWORD size, DWORD& done) override {
        done = 0;
        if ((access_ & GENERIC_WRITE) == 0) return fail(ERROR_ACCESS_DENIED);
        std::size_t written = 0;
        const bool ok = write_host_file(fd_, names_, buffer, size, written);
        // The count is passed on even when the write failed part way.
        done = static_cast<DWORD>(written);
        return ok;
    }

private:
    static bool fail(DWORD error) {
        SetLastError(error);
        return false;
    }

    int fd_;
    DWORD access_;
    std::vector<std::string> names_;  // for the fault switches
};

int open_flags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool reads = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    const bool writes = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    // Access with neither bit still opens the host file read-only; HostFile then refuses both
    // reading and writing.
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW: return flags | O_CREAT | O_EXCL | O_NOFOLLOW;
        case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC | O_NOFOLLOW;
        case OPEN_ALWAYS: return flags | O_CREAT | O_NOFOLLOW;
        case TRUNCATE_EXISTING: return flags | O_TRUNC | O_NOFOLLOW;
        // OPEN_EXISTING is the one disposition that ends here, and it follows a link to its file.
        default: return flags;
    }
}

bool is_read_only(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

HANDLE open_host_file(const std::string& path, DWORD access, DWORD disposition, DWORD attributes) {
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (access & GENERIC_ALL) access |= GENERIC_READ | GENERIC_WRITE;
    // These two dispositions discard the old contents, so they count as writing even when only
    // read access is asked.
    const bool writes = (access & GENERIC_WRITE) != 0 || disposition == CREATE_ALWAYS ||
                        disposition == TRUNCATE_EXISTING;
    struct stat info {};
    const bool existed = ::stat(path.c_str(), &info) == 0;
    // The host would open a folder for reading, so it has to be refused here.
    if (existed && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The read-only attribute holds as on Windows, also for a process the host lets write anyway.
    if (existed && writes && is_read_only(info)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The mode applies only to a file being created. A new 0400 file can still be written through
    // this descriptor, since the host checks the mode at later opens.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0400 : 0600;
    const int fd = ::open(path.c_str(), open_flags(access, disposition), mode);
    if (fd < 0) {
        // A link where a file is to be created or truncated is refused, not followed.
        if (errno == ELOOP) errno = EACCES;
        fail_from_errno();
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = register_handle(std::make_shared<HostFile>(fd, access, host_file_names(path)));
    // Windows reports that an existing file was opened or overwritten where it could have been made.
    const bool may_create = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // Set last, so that no earlier call can overwrite it. OPEN_ALWAYS on an existing file gives a
    // valid handle together with ERROR_ALREADY_EXISTS, so success is judged by the handle.
    SetLastError(may_create && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace

void register_device_opener(DeviceOpener opener) {
    auto& o = openers();
    std::lock_guard guard(o.lock);
    o.list.push_back(std::move(opener));
}

}  // namespace win

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags_and_attributes, HANDLE) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const win::OpenRequest request{name, access, share, disposition, flags_and_attributes};
    if (auto answer = win::open_device(request)) return *answer;
    const auto path = machine::to_host_path(name);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return win::open_host_file(*path, access, disposition, flags_and_attributes);
}

namespace {

// The file object behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<win::FileObject> file_of(HANDLE file) {
    auto object = win::find_handle_as<win::FileObject>(file);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// What a read and a write share: the checks of their arguments and the count of bytes moved,
// zero on any failure before the move. `move(object, buffer, size, done)` moves them.
template <class Buffer, class Move>
BOOL transfer(HANDLE file, Buffer buffer, DWORD size, LPDWORD count, LPOVERLAPPED overlapped, Move move) {
    // Cleared before any check, so that a refused call does not leave a stale count.
    if (count != nullptr) *count = 0;
    auto object = file_of(file);
    if (!object) return FALSE;
    // A null buffer is accepted for a transfer of zero bytes.
    if (overlapped != nullptr || (buffer == nullptr && size > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    const bool ok = move(*object, buffer, size, done);
    // Stored whether or not the move succeeded, so the caller sees a partial transfer.
    if (count != nullptr) *count = done;
    return ok ? TRUE : FALSE;
}

}  // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
    return transfer(file, buffer, size, read, overlapped,
                    [](win::FileObject& object, LPVOID into, DWORD length, DWORD& done) {
                        return object.read(into, length, done);
                    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    return transfer(file, buffer, size, written, overlapped,
                    [](win::FileObject& object, LPCVOID from, DWORD length, DWORD& done) {
                        return object.write(from, length, done);
                    });
}
