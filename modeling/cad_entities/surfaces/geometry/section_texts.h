// The texts the section surfaces and the two-rail sweep show.
#pragma once

#include <cstdint>

inline constexpr uint32_t SECT_TEXT_PROFILE_OFF_RAILS = 6380;
inline constexpr uint32_t SECT_TEXT_TWO_RAIL_CAPTION = 4396;
inline constexpr uint32_t SECT_TEXT_ENDS_NOT_COVERED = 6381;
inline constexpr uint32_t SECT_TEXT_ENDS_NOT_COVERED_HINT = 6382;
