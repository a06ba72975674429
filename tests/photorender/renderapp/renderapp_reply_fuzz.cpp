// The reply parser of the render application's hand-off as a libFuzzer
// target (configure with clang and -DTORVEX_FUZZ=ON): any bytes give a whole
// reply or an error, never a result path beyond the bytes.
#include <cstddef>
#include <cstdint>

#include "modeling/photorender/renderapp/kelrenderapp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RenderAppReply reply;
    if (renderapp_ParseReply(data, size, &reply) == RenderAppReplyError::none &&
        reply.result.size() + 4 > size)
        __builtin_trap();
    return 0;
}
