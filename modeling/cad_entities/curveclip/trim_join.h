// Two curves joined into one: collinear two-point lines merged, polylines
// concatenated at their nearest ends, any other pair through the curve
// utilities' join. The new curve is made but appended to no list: the caller
// owns it. The inputs are never changed.
#pragma once

#include <cstdint>

class CurveClass;
class EntData;

// The most points a concatenated polyline may have.
inline constexpr int TRIM_CONCAT_CAPACITY = 4000;
// Ends closer than this touch, for the collinear merge.
inline constexpr double TRIM_MERGE_GAP = 1e-4;

// Two lines merged or concatenated into *out; 1 joined, 0 not (other kinds: 0).
int16_t trim_JoinCurves(EntData* a, EntData* b, double tolerance, EntData** out);
// As trim_JoinCurves, and any pair that the line methods cannot join goes to
// the curve utilities' join with the tolerance.
int16_t join_JoinPair(EntData* a, EntData* b, double tolerance, EntData** out);
// Two polylines concatenated at their nearest ends into one plain polyline,
// without a repeated shared point; 0 when the nearest ends lie farther apart
// than the tolerance or the points would exceed TRIM_CONCAT_CAPACITY.
int16_t trim_ConcatenateLines(EntData* a, EntData* b, double tolerance, EntData** out);
// Two collinear two-point lines whose ends touch (within TRIM_MERGE_GAP)
// merged into one two-point line from their far ends; 1 merged, 0 not.
int16_t trim_MergeCollinearLines(EntData* a, EntData* b, EntData** out);
