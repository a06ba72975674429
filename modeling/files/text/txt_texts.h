// The numbered texts of the text-file import and export.
#pragma once

#include <cstdint>

// Compile-time message ids, consecutive from 8550 to 8558 with none used twice; as inline
// constants they can be included by several sources without clashing definitions.
inline constexpr uint32_t TXT_TEXT_NOT_TEXT = 8550;
inline constexpr uint32_t TXT_TEXT_IMPORT_TITLE = 8551;
inline constexpr uint32_t TXT_TEXT_UNDO_NAME = 8552;
inline constexpr uint32_t TXT_TEXT_WRITING = 8553;
inline constexpr uint32_t TXT_TEXT_FIELDS_CUT = 8554;
inline constexpr uint32_t TXT_TEXT_LINE_TOO_LONG = 8555;
inline constexpr uint32_t TXT_TEXT_CANNOT_WRITE = 8556;
inline constexpr uint32_t TXT_TEXT_EXPORT_TITLE = 8557;
inline constexpr uint32_t TXT_TEXT_NO_MEMORY = 8558;
