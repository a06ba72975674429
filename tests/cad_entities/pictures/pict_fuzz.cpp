// The raster read as a libFuzzer target (configure with clang and
// -DTORVEX_FUZZ=ON): any bytes give a whole picture within the size limit,
// whose pixels match its size, or none.
#include <cstddef>
#include <cstdint>

#include "modeling/cad_entities/pictures/pict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<PictClass> picture = pict_ReadImageBuffer(data, size);
    if (picture == nullptr)
        return 0;
    const int w = picture->Width(), h = picture->Height();
    if (w < 1 || h < 1 || w > PICT_MAX_SIDE || h > PICT_MAX_SIDE ||
        picture->PixelBuffer().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        __builtin_trap();
    return 0;
}
