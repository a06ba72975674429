// What the SAT writer and reader agree on: the end marker, the version from which
// records carry their id and history fields, and the resolutions written.
#pragma once

namespace tvk::sat {

inline constexpr const char* kEndMarker = "End-of-ACIS-data";
// Save versions are written as major * 100 + minor.
inline constexpr int kHistoryFieldsFrom = 700;
inline constexpr double kResAbs = 1e-6;
inline constexpr double kResNor = 1e-10;

}  // namespace tvk::sat
