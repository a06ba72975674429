// The texts the B-spline entries show.
#pragma once

#include <cstdint>

inline constexpr uint32_t NURBS_TEXT_CAPTION = 6334;
inline constexpr uint32_t NURBS_TEXT_CANNOT_WORK = 6335;
// The five texts from here to KNOT_COUNT are shown after CANNOT_WORK and a space, so each is
// worded as the end of that sentence.
inline constexpr uint32_t NURBS_TEXT_SHAPE = 6336;
inline constexpr uint32_t NURBS_TEXT_POINT = 6337;
inline constexpr uint32_t NURBS_TEXT_WEIGHT = 6338;
inline constexpr uint32_t NURBS_TEXT_KNOT_ORDER = 6339;
inline constexpr uint32_t NURBS_TEXT_KNOT_COUNT = 6340;
inline constexpr uint32_t NURBS_TEXT_NOT_SHARED = 6341;
inline constexpr uint32_t NURBS_TEXT_MATCH_CAPTION = 6342;
