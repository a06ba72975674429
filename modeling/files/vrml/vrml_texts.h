// The numbered texts of the VRML export.
#pragma once

#include <cstdint>

// "Select the entities first.": the selection held nothing to write.
inline constexpr uint32_t VRML_TEXT_NOTHING_SELECTED = 696;
inline constexpr uint32_t VRML_TEXT_EXPORT_TITLE = 8840;
inline constexpr uint32_t VRML_TEXT_HEADER = 8841;
inline constexpr uint32_t VRML_TEXT_LIGHTS = 8842;
inline constexpr uint32_t VRML_TEXT_ENTITIES = 8843;
inline constexpr uint32_t VRML_TEXT_WRITTEN = 8844;
inline constexpr uint32_t VRML_TEXT_CANNOT_WRITE = 8845;
inline constexpr uint32_t VRML_TEXT_LEFT_OUT = 8846;
