// The numbered texts of the legacy import.
#pragma once

#include <cstdint>

// Identifies the import's texts by consecutive, distinct numbers from 9190 to 9197; as
// compile-time constants, a changed number reaches only the sources that are recompiled.
inline constexpr uint32_t LEGACY_TEXT_TITLE = 9190;
inline constexpr uint32_t LEGACY_TEXT_TRUNCATED = 9191;
inline constexpr uint32_t LEGACY_TEXT_NOT_LEGACY = 9192;
inline constexpr uint32_t LEGACY_TEXT_NEWER = 9193;
inline constexpr uint32_t LEGACY_TEXT_DAMAGED = 9194;
inline constexpr uint32_t LEGACY_TEXT_CANNOT_OPEN = 9195;
inline constexpr uint32_t LEGACY_TEXT_NAME_TOO_LONG = 9196;
inline constexpr uint32_t LEGACY_TEXT_OUT_OF_RANGE = 9197;
