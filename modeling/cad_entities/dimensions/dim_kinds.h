// The kinds of dimension. A dimension's kind is one character kept in the
// subtype byte of its flag record; every operation dispatches on it, so a
// dimension read from a file behaves by its kind alone.
#pragma once

#include <cstdint>

inline constexpr int32_t DIM_ENTITY_TYPE = 33;

inline constexpr uint8_t DIM_KIND_LINEAR = 'L';  // along the measured points
inline constexpr uint8_t DIM_KIND_HORIZONTAL = 'M';
inline constexpr uint8_t DIM_KIND_VERTICAL = 'N';
inline constexpr uint8_t DIM_KIND_PARALLEL = 'O';  // along the measured points
inline constexpr uint8_t DIM_KIND_CENTER_MARK = 'R';
inline constexpr uint8_t DIM_KIND_ANGULAR = 'S';
inline constexpr uint8_t DIM_KIND_BALLOON_FIRST = 'T';  // 'T' to '[' and 'g'
inline constexpr uint8_t DIM_KIND_BALLOON_LAST = '[';
inline constexpr uint8_t DIM_KIND_BALLOON_LEADER = 'g';
inline constexpr uint8_t DIM_KIND_RADIAL_FIRST = '\\';  // radius and diameter, '\\' to '_'
inline constexpr uint8_t DIM_KIND_RADIAL_LAST = '_';
inline constexpr uint8_t DIM_KIND_ORDINATE_FIRST = '`';  // '`' to 'b'
inline constexpr uint8_t DIM_KIND_ORDINATE_LAST = 'b';
inline constexpr uint8_t DIM_KIND_SECTION_FIRST = 'c';  // 'c' to 'e'
inline constexpr uint8_t DIM_KIND_SECTION_LAST = 'e';
inline constexpr uint8_t DIM_KIND_DETAIL = 'f';
inline constexpr uint8_t DIM_KIND_GDT = 'h';
inline constexpr uint8_t DIM_KIND_LENGTH = 'i';
inline constexpr uint8_t DIM_KIND_ALIGNED_SECTION = 'j';

inline bool dim_IsLinearKind(uint8_t kind) {
    return kind >= DIM_KIND_LINEAR && kind <= DIM_KIND_PARALLEL;
}
inline bool dim_IsBalloonKind(uint8_t kind) {
    return (kind >= DIM_KIND_BALLOON_FIRST && kind <= DIM_KIND_BALLOON_LAST) ||
           kind == DIM_KIND_BALLOON_LEADER;
}
inline bool dim_IsRadialKind(uint8_t kind) {
    return kind >= DIM_KIND_RADIAL_FIRST && kind <= DIM_KIND_RADIAL_LAST;
}
inline bool dim_IsOrdinateKind(uint8_t kind) {
    return kind >= DIM_KIND_ORDINATE_FIRST && kind <= DIM_KIND_ORDINATE_LAST;
}
