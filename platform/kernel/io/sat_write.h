// SAT text of bodies: the documented text form in which solids travel between
// modellers.
//
// The text holds a header (the save version as major * 100 + minor, the record
// count, the body count, the product, kernel and date strings, and the units in
// millimetres with the absolute and normal resolutions) and then one record per
// entity, each ended by "#", pointing at others by their record index ("$N",
// "$-1" for none): body, lump, shell, face, loop, coedge, edge, vertex and point,
// wire for the edges of a wire body, and the geometry of faces and edges. From
// 7.0 on every record carries the extra id and history fields after its
// attribute pointer, and strings are written "@length text".
//
// Only these kinds of geometry are written: planes, cones (cylinders included),
// spheres, tori and exact B-spline surfaces; straight lines, ellipses (circles
// included) and exact B-spline curves. A face or edge of any other kind is refused
// by name and nothing is written.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/io/file_info.h"

namespace tvk {

// The oldest and newest save versions written.
inline constexpr int kSatOldestMajor = 1;
inline constexpr int kSatNewestMajor = 16;

// Writes `bodies` (null entries skipped) as SAT text of save version major.minor
// into `out` (replaced), with the product and units of `info` and `date` as the
// date string (empty: the current time). Coordinates are written as they are:
// `info.units` says what one of them is in millimetres. A version outside 1.5 to
// 16.0 fails with Code::invalidArgument; a face or edge of a kind SAT cannot hold
// here fails with Code::failed, its message naming it, and `out` is left empty.
Outcome writeSat(const std::vector<const Body*>& bodies, const FileInfo& info, int major, int minor,
                 std::string& out, const std::string& date = {});

}  // namespace tvk
