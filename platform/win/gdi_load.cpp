// Bitmaps and icons from resources and files: packed DIBs, BMP files, icon files and icon groups.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "machine/paths.h"
#include "win/error.h"
#include "win/gdi_icon.h"
#include "win/gdi_image.h"
#include "win/load_image.h"
#include "win/resource.h"

using namespace win::gdi;

namespace {

// Turns resource or file bytes into bitmap and icon handles. The public loaders fetch a block of
// bytes and pass it to a decoder; both icon routes pick a directory entry with nearest_icon_entry
// and meet in decode_icon_image. A Bytes value only points at resource memory and frees nothing,
// whereas a file's bytes sit in a vector that must outlive the decoding.
struct Bytes {
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

Bytes resource_bytes(HINSTANCE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* p = loaded ? LockResource(loaded) : nullptr;
    if (!p) return {};
    return Bytes{static_cast<const BYTE*>(p), SizeofResource(module, found)};
}

// A name with no host path and a file that does not open both give an empty vector, just as an
// empty file does; LoadImageA reports all three as ERROR_FILE_NOT_FOUND.
std::vector<BYTE> file_bytes(LPCSTR name) {
    const auto path = machine::to_host_path(name ? name : "");
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Copies instead of casting the pointer, since a directory field may sit at an unaligned address.
template <class T>
T read_le(const BYTE* p) {
    T v{};
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One image of an icon file: a DIB twice the icon's height, the colour rows followed by the
// AND mask's 1-bit rows.
HICON decode_icon_image(const BYTE* data, std::size_t size) {
    if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
    // The header is edited below, so the work is done on a copy and the caller's bytes stay as
    // they were.
    std::vector<BYTE> copy(data, data + size);
    auto* info = reinterpret_cast<BITMAPINFO*>(copy.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biHeight <= 0 || h.biHeight % 2 || h.biWidth <= 0) return nullptr;
    // The stored height counts colour and mask rows together: 64 for a 32-pixel icon. It must be
    // halved before the size and decode calls below, which work from this header.
    h.biHeight /= 2;
    h.biSizeImage = 0;
    const std::size_t header = dib_header_size(info);
    if (header == 0 || header > size) return nullptr;
    const std::size_t colour_bytes = dib_pixel_bytes(h);
    // The header is known to fit by now, so the subtraction cannot wrap as a sum of the sizes
    // could.
    if (colour_bytes > size - header) return nullptr;
    auto color = decode_dib(info, header, copy.data() + header, colour_bytes);
    if (!color) return nullptr;
    // Mask rows are padded to 32 bits: a width of 48 gives (48 + 31) / 32 = 2 units, or 8 bytes.
    const std::size_t mask_stride = ((static_cast<std::size_t>(h.biWidth) + 31) / 32) * 4;
    const std::size_t mask_bytes = mask_stride * static_cast<std::size_t>(h.biHeight);
    const BYTE* mask_bits = copy.data() + header + colour_bytes;
    auto mask = Surface::make(color->width(), color->height(), 1);
    if (!mask) return nullptr;
    if (mask_bytes <= size - header - colour_bytes) {
        for (int y = 0; y < mask->height(); ++y) {
            // Rows are stored bottom up, so y = 0 reads the last one. The leftmost pixel is the
            // high bit: x = 10 takes byte 1 shifted right by 5.
            const BYTE* row = mask_bits + static_cast<std::size_t>(mask->height() - 1 - y) * mask_stride;
            for (int x = 0; x < mask->width(); ++x) mask->set(x, y, (row[x / 8] >> (7 - x % 8)) & 1u);
        }
    }  // an image without its mask shows whole
    return make_icon(*color, mask.get());
}

// The entry of an icon directory (a file's 16-byte entries, or a group resource's 14-byte ones)
// nearest the wanted size, the most colours first among equals; -1 when the directory is not
// whole.
int nearest_icon_entry(const BYTE* data, std::size_t size, std::size_t entry_size, int width, int height) {
    if (!data || size < 6 || read_le<WORD>(data) != 0 || read_le<WORD>(data + 2) != 1) return -1;
    const WORD count = read_le<WORD>(data + 4);
    // Proves that the whole table is present, so the loop reads entries without further checks;
    // three 16-byte entries need 54 bytes.
    if (count == 0 || size < 6 + std::size_t{count} * entry_size) return -1;
    if (width <= 0) width = 32;
    if (height <= 0) height = 32;
    int best = -1;
    long best_distance = 0;
    int best_bits = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = data + 6 + i * entry_size;
        // A size byte of 0 stands for 256, which a byte cannot hold.
        const int w = e[0] ? e[0] : 256;
        const int h = e[1] ? e[1] : 256;
        const int bits = read_le<WORD>(e + 6);
        const long distance = std::labs(w - width) + std::labs(h - height);
        // For a wanted 32 x 32, entries of 16 x 16 and 48 x 48 both score 32, so the one with more
        // bits wins; with equal bits the earlier stays.
        if (best < 0 || distance < best_distance || (distance == best_distance && bits > best_bits)) {
            best = i;
            best_distance = distance;
            best_bits = bits;
        }
    }
    return best;
}

HICON decode_icon_file(const BYTE* data, std::size_t size, int width, int height) {
    constexpr std::size_t entry_size = 16;
    const int best = nearest_icon_entry(data, size, entry_size, width, height);
    if (best < 0) return nullptr;
    const BYTE* e = data + 6 + best * entry_size;
    const DWORD length = read_le<DWORD>(e + 8);
    const DWORD offset = read_le<DWORD>(e + 12);
    // The offset is tested first so that size - offset cannot wrap.
    if (offset > size || length > size - offset) return nullptr;
    return decode_icon_image(data + offset, length);
}

// An icon resource: the group's entry nearest the size names its image among the RT_ICON
// resources.
HICON load_icon_resource(HINSTANCE module, LPCSTR name, int width, int height) {
    const Bytes group = resource_bytes(module, name, RT_GROUP_ICON);
    constexpr std::size_t entry_size = 14;
    const int best = nearest_icon_entry(group.data, group.size, entry_size, width, height);
    if (best < 0) return nullptr;
    // A group entry ends in a 2-byte resource id at offset 12, where a file's entry has its 4-byte
    // data offset.
    const WORD image_id = read_le<WORD>(group.data + 6 + best * entry_size + 12);
    const Bytes image = resource_bytes(module, MAKEINTRESOURCEA(image_id), RT_ICON);
    return image.data ? decode_icon_image(image.data, image.size) : nullptr;
}

HBITMAP bitmap_or_fail(std::shared_ptr<Surface> surface) {
    if (!surface) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return make_bitmap(std::move(surface));
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    if (!name) return nullptr;
    const Bytes b = resource_bytes(module, name, RT_BITMAP);
    // A missing resource sets no error here; only data that fails to decode becomes
    // ERROR_INVALID_DATA.
    if (!b.data) return nullptr;
    return bitmap_or_fail(decode_packed_dib(b.data, b.size));
}

HICON LoadIconA(HINSTANCE module, LPCSTR name) {
    if (!module || !name || (IS_INTRESOURCE(name) && reinterpret_cast<ULONG_PTR>(name) == 0)) return nullptr;
    // Looked up separately so that ERROR_INVALID_DATA is set only for a group that exists but
    // yields no icon.
    if (!FindResourceA(module, name, RT_GROUP_ICON)) return nullptr;
    HICON icon = load_icon_resource(module, name, 32, 32);
    if (!icon) SetLastError(ERROR_INVALID_DATA);
    return icon;
}

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (!name || (type != IMAGE_BITMAP && type != IMAGE_ICON)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The module plays no part when loading from a file.
    if (flags & LR_LOADFROMFILE) {
        const std::vector<BYTE> file = file_bytes(name);
        if (file.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (type == IMAGE_BITMAP) return bitmap_or_fail(decode_bmp_file(file.data(), file.size()));
        return decode_icon_file(file.data(), file.size(), width, height);
    }
    if (type == IMAGE_BITMAP) return LoadBitmapA(module, name);
    return load_icon_resource(module, name, width, height);
}
