// Chains of curves: ordering a set of curves end to end, finding the open end of a
// chain, turning curves so that each runs on from the previous one, growing a chain
// forward from its first curve, and collecting the model curves that run on from a
// curve.
//
// Curves are entities of category 1 in kelList pointer lists whose order is kept;
// the ends of a curve are its points at t = 0 and t = 1. Ends are found through a
// spatial hash, so chains of many curves are ordered in near-linear time while the
// answers stay those of a scan in list order (the first matching entry wins).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class kelList;

// Chain ends match within this distance unless the caller passes another.
inline constexpr double CURVE_CHAIN_TOLERANCE = 1e-4;
// Ends meet exactly within this distance (curve_EndsMeet).
inline constexpr double CURVE_ENDS_MEET_TOLERANCE = 1e-6;

// Appends the curves of `in` to `out` end to end: from curve_ChainStart, each next
// curve is the first entry (in list order) not yet taken with an end within the
// tolerance of an end of the curve taken last. Without connectedOnly the entries
// left over follow in list order. Curves are not reversed. A list with a member
// that is not a curve is appended as it stands. 0 for an empty list, else 1.
int16_t curve_SortChain(kelList* in, kelList* out, double tolerance, int16_t connectedOnly);
// 1 when one of |A0 - B0|, |A0 - B1|, |A1 - B0|, |A1 - B1| is below the tolerance,
// p = (A start, A end, B start, B end).
int16_t curve_EndsTouch(const Pt3D p[4], double tolerance);
// The first curve of the list that touches exactly one other (an open chain's end,
// at CURVE_CHAIN_TOLERANCE); the first entry when there is none; null for an empty list.
EntData* curve_ChainStart(kelList* list);
// Reverses curves of an ordered list so that each runs on from the end of the one
// before: the first when its start meets the second; each later one whose start is
// farther than the tolerance from the previous end. 0 for fewer than two curves.
int16_t curve_OrientChain(kelList* list, double tolerance);
// The four end distances of two curves: start a - start b, end a - start b,
// start a - end b, end a - end b.
void curve_EndDistances(CurveClass& a, CurveClass& b, double out[4]);
// Grows a chain forward from the first entry: the first entry not yet taken whose
// start (or end, which reverses it) lies within the tolerance of the chain's end
// joins, until none does. 0 for an empty list, else 1.
int16_t curve_GrowChain(kelList* in, kelList* out, double tolerance);

// 1 when an end of a lies within CURVE_ENDS_MEET_TOLERANCE of an end of b.
int16_t curve_EndsMeet(EntData* a, EntData* b);
// 1 when the entity is not in the list.
int16_t curve_IsNotInList(const kelList* list, const EntData* entity);
// The first visible model curve of the active drawing view, not the curve itself and
// not in the list, whose ends meet the curve's; null when there is none.
EntData* curve_NextConnected(EntData* curve, const kelList* list);
// Appends the curve, then the curve that runs on from the one appended last, until
// none does (one path through the connected curves). 1.
int16_t curve_CollectChain(EntData* curve, kelList* list);
