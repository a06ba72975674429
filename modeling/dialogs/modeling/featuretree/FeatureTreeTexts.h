// The texts of the Feature Tree that have ids of their own.
#pragma once

#include <cstdint>

inline constexpr uint32_t FEATURETREE_TEXT_NAME_TOO_LONG = 11180;
inline constexpr uint32_t FEATURETREE_TEXT_NAME_TAKEN = 11181;
inline constexpr uint32_t FEATURETREE_TEXT_NAME_EMPTY = 11182;
inline constexpr uint32_t FEATURETREE_TEXT_RENAME_CAPTION = 11183;
inline constexpr uint32_t FEATURETREE_TEXT_REFRESH = 11184;
