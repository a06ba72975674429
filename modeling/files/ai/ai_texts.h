// The string-table ids of the Illustrator export's texts.
#pragma once

#include <cstdint>

inline constexpr uint32_t AI_TEXT_PRODUCT = 9513;
inline constexpr uint32_t AI_TEXT_TITLE = 9517;
inline constexpr uint32_t AI_TEXT_CANNOT_WRITE = 9518;
inline constexpr uint32_t AI_TEXT_NO_WINDOW = 9519;
