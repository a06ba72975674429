// CATIA v4 model files (file type 38): no reader or writer of them exists in
// this program. Both entries tell the user so and answer 0.
#pragma once

#include <cstdint>

class FileSpec;

inline constexpr int16_t CATIA_FILE_TYPE = 38;
inline constexpr uint32_t CATIA_STR_UNAVAILABLE = 9121;
inline constexpr uint32_t CATIA_STR_TITLE = 9122;

int16_t CATIA_Import(const FileSpec& spec);
int16_t CATIA_Export(const FileSpec& spec, int16_t mode);
