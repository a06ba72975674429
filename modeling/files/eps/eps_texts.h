// The string-table ids of the EPS export's texts.
#pragma once

#include <cstdint>

inline constexpr uint32_t EPS_TEXT_TITLE = 9510;
inline constexpr uint32_t EPS_TEXT_CANNOT_WRITE = 9511;
inline constexpr uint32_t EPS_TEXT_NO_WINDOW = 9512;
inline constexpr uint32_t EPS_TEXT_PRODUCT = 9513;
