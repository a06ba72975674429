// The Claris CAD reader as a libFuzzer target (configure with clang and
// -DTORVEX_FUZZ=ON): any bytes are read into objects or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modeling/files/claris/claris_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClarisCad::ClarisCadDocument document;
    std::string diagnostics;
    if (!ClarisCad_ReadBuffer(data, size, &document, &diagnostics) && diagnostics.empty())
        __builtin_trap();
    return 0;
}
