// The Illustrator reader's parser as a libFuzzer target (configure with clang
// and -DTORVEX_FUZZ=ON): any bytes parse into paths, texts and group ends, or
// are refused whole with a reason.
#include <cstddef>
#include <cstdint>

#include "modeling/files/ai/ai_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AiParsed parsed = AI_ParseBuffer(reinterpret_cast<const char*>(data), size);
    if (parsed.damaged && (!parsed.items.empty() || parsed.faultText == 0))
        __builtin_trap();
    for (const AiItem& item : parsed.items)
        if (const auto* end = std::get_if<AiGroupEnd>(&item); end != nullptr && end->group >= parsed.groups)
            __builtin_trap();
    return 0;
}
