// The numbered texts of the COB reader.
#pragma once

#include <cstdint>

inline constexpr uint32_t COB_TEXT_IMPORT_TITLE = 8560;
inline constexpr uint32_t COB_TEXT_CANNOT_OPEN = 8561;
inline constexpr uint32_t COB_TEXT_READING = 8562;
inline constexpr uint32_t COB_TEXT_NOT_COB = 8563;
inline constexpr uint32_t COB_TEXT_TRUNCATED = 8564;
inline constexpr uint32_t COB_TEXT_FACES_SKIPPED = 8565;
