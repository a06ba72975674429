// The numbered texts of the STL filter, reader and writers.
#pragma once

#include <cstdint>

// Fixes one number for each text of the STL filter, running from 8250 to 8270 without a gap or
// repeat; the writer hands such a number to DOC_Text beside its English wording, so the two must
// stay paired.
inline constexpr uint32_t STL_TEXT_READING_BINARY = 8250;
inline constexpr uint32_t STL_TEXT_READING_ASCII = 8251;
inline constexpr uint32_t STL_TEXT_IMPORT_TITLE = 8252;
inline constexpr uint32_t STL_TEXT_WRONG_SIZE = 8253;
inline constexpr uint32_t STL_TEXT_COUNT_MISMATCH = 8254;
inline constexpr uint32_t STL_TEXT_CANNOT_OPEN = 8255;
inline constexpr uint32_t STL_TEXT_DAMAGED = 8256;
inline constexpr uint32_t STL_TEXT_NOT_NUMBERS = 8257;
inline constexpr uint32_t STL_TEXT_NO_TRIANGLES = 8258;
inline constexpr uint32_t STL_TEXT_NO_MEMORY = 8259;
// Chosen for scope 3 when no entity can be taken; with any other scope the writer shows the next
// text instead.
inline constexpr uint32_t STL_TEXT_NOTHING_SELECTED = 8260;
inline constexpr uint32_t STL_TEXT_NOTHING_TO_EXPORT = 8261;
inline constexpr uint32_t STL_TEXT_EXPORT_TITLE = 8262;
inline constexpr uint32_t STL_TEXT_COLLECTING = 8263;
inline constexpr uint32_t STL_TEXT_WRITING = 8264;
inline constexpr uint32_t STL_TEXT_WRITTEN = 8265;
inline constexpr uint32_t STL_TEXT_CANNOT_WRITE = 8266;
inline constexpr uint32_t STL_TEXT_FORMAT_FRAME = 8267;
inline constexpr uint32_t STL_TEXT_ASCII = 8268;
inline constexpr uint32_t STL_TEXT_BINARY = 8269;
inline constexpr uint32_t STL_TEXT_UNITS_FRAME = 8270;
