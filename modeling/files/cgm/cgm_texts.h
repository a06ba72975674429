// The string-table ids of the CGM export's texts.
#pragma once

#include <cstdint>

inline constexpr uint32_t CGM_TEXT_TITLE = 9514;
inline constexpr uint32_t CGM_TEXT_CANNOT_WRITE = 9515;
inline constexpr uint32_t CGM_TEXT_NO_PICTURE = 9516;
inline constexpr uint32_t CGM_TEXT_PRODUCT = 9513;
