// The string-table ids of the Illustrator export's texts.
#pragma once

#include <cstdint>

inline constexpr uint32_t AI_TEXT_PRODUCT = 9513;
inline constexpr uint32_t AI_TEXT_TITLE = 9517;
inline constexpr uint32_t AI_TEXT_CANNOT_WRITE = 9518;
inline constexpr uint32_t AI_TEXT_NO_WINDOW = 9519;
// The busy indicator while the entities are written.
inline constexpr uint32_t AI_TEXT_PROGRESS = 3993;
// The Illustrator import's.
inline constexpr uint32_t AI_TEXT_CANNOT_READ = 9630;
inline constexpr uint32_t AI_TEXT_IMPORT_TITLE = 9631;
inline constexpr uint32_t AI_TEXT_BAD_NUMBER = 9632;
inline constexpr uint32_t AI_TEXT_CUT_PATH = 9633;
inline constexpr uint32_t AI_TEXT_BAD_BOX = 9634;
inline constexpr uint32_t AI_TEXT_NOT_OPENED = 9635;
inline constexpr uint32_t AI_TEXT_NO_DRAWING = 9636;
inline constexpr uint32_t AI_TEXT_LINE = 9637;
