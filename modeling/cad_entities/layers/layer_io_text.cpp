// Texts of the layer-table reader and the layer commands, with fallbacks.
#include "modeling/cad_entities/layers/layer_io_text.h"

#include "modeling/base/istring.h"

std::string layer_Text(uint32_t id, const char* fallback) {
    const std::string result = IString_Text(id);
    const std::string placeholder = "[" + std::to_string(id) + "]";
    if (result.empty() || result == placeholder)
        return fallback != nullptr ? fallback : "";
    return result;
}
