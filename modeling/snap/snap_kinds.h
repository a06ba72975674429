// The vocabulary of the cursor and snap state: what a snap found (the snap
// kinds every tool compares with), the kinds of the alignment lines, and the
// indices of the snap filters.
//
// A snap kind is a 16-bit code. Index i of the filter arrays gates snap kind i
// where a kind of that number exists; the other indices are kept, copied,
// pushed and popped like the rest but no snapping reads them.
#pragma once

#include <cstdint>

using SnapKind = int16_t;

inline constexpr SnapKind SNAP_NONE = 0;
inline constexpr SnapKind SNAP_MIDPOINT = 1;
inline constexpr SnapKind SNAP_ENDPOINT = 2;
inline constexpr SnapKind SNAP_ON_CURVE = 3;
inline constexpr SnapKind SNAP_INTERSECTION = 4;
inline constexpr SnapKind SNAP_ON_FACE = 5;
inline constexpr SnapKind SNAP_TRACKED = 7;
inline constexpr SnapKind SNAP_CENTER = 8;
inline constexpr SnapKind SNAP_GRID = 9;
inline constexpr SnapKind SNAP_QUADRANT = 10;
inline constexpr SnapKind SNAP_TANGENT = 11;
inline constexpr SnapKind SNAP_PERPENDICULAR = 12;
inline constexpr SnapKind SNAP_KEY_POINT = 13;
inline constexpr SnapKind SNAP_DIVISION = 14;
inline constexpr SnapKind SNAP_ACQUIRED = 15;  // the marker of acquired points only
inline constexpr SnapKind SNAP_ALIGNMENT = 18;
inline constexpr SnapKind SNAP_ORIGIN = 19;

// Kinds of the alignment lines.
inline constexpr SnapKind ALIGN_NORMAL = 123;         // along the work plane's normal
inline constexpr SnapKind ALIGN_TANGENT = 124;        // along the guide's tangent
inline constexpr SnapKind ALIGN_PERPENDICULAR = 125;  // along the guide's perpendicular
inline constexpr SnapKind ALIGN_ANGLE = 126;          // at an angle in the work plane

// The filter arrays hold entries 0..21.
inline constexpr int SNAP_FILTER_COUNT = 22;
// SCData::SelectOnlySnapFilter's stand-in for entry 0 among the negative indices.
inline constexpr int16_t SNAP_FILTER_ONLY_ZERO = -100;

// The fixed capacities of the state's point lists.
inline constexpr int SNAP_ANGLE_SLOTS = 10;
inline constexpr int SNAP_LINE_SLOTS = 10;
inline constexpr int SNAP_RECENT_SLOTS = 10;
inline constexpr int SNAP_ACQUIRED_SLOTS = 10;
inline constexpr int SNAP_TRACKED_SLOTS = 15;
// The entries of the pick-hit buffer.
inline constexpr int SNAP_PICK_HIT_CAPACITY = 25;

// Tracking's starting best squared distance, and the lower one of a caller
// whose flag is set: both far above any distance inside the aperture.
inline constexpr int32_t SNAP_BEST_START = 620000;
inline constexpr int32_t SNAP_BEST_START_FLAGGED = 520000;
// The entries of tracking's set of found kinds.
inline constexpr int SNAP_FOUND_SLOTS = 22;
// The key that callers pass for ordinary motion.
inline constexpr uint8_t SNAP_KEY_MOTION = '~';
