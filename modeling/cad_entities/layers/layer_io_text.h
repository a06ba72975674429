// The texts the layer-table reader and the layer commands show or use as
// names: the string table's text of an id, or an English fallback while the
// language file has none (a master line still holding its "[id]" placeholder).
#pragma once

#include <cstdint>
#include <string>

std::string layer_Text(uint32_t id, const char* fallback);
