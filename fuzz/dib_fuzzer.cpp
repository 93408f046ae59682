// Picture bytes from resources and files: BMP files and packed DIBs decoded.
#include <cstddef>
#include <cstdint>

#include "win/gdi32/gdi_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    win::gdi::decode_bmp_file(data, size);
    win::gdi::decode_packed_dib(data, size);
    return 0;
}
