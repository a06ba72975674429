// The body of a rib: thin walls grown from open profile curves towards a target solid
// and joined to it, and the separation of a body into the pieces that hold curves.
//
// Each profile wire is swept along 30 times the rib's direction into a sheet, the sheet
// is thickened (to one side, to two sides by two thicknesses, or to both sides by one),
// the target with the ribs already added is cut away from it, and only the pieces that
// hold a profile curve are united with a copy of the target. Builders follow session/operations.h:
// the target is never changed, a failure is reported once and leaves the rib's body as
// it was, and every sheet, copy and piece made on the way is an owned value that goes
// with the call.
//
// The rib's fields: S1 the kind (1 one side, 2 two thicknesses, 3 both sides at once),
// S2 the flip (the other side for kind 1, the two thicknesses swapped for kind 2), S3 1
// to first extend the curves up to the target, D1 the thickness (the first of kind 2),
// D2 the second thickness for kind 2 and the draft (degrees) otherwise, D3 the draft of
// kind 2; the direction is passed in.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"

class EntData;
class kelList;

// At most this many kernel edges are gathered from a rib's profile curves.
inline constexpr int GEI_RIB_MAX_EDGES = 200;
// The profile wires are swept along the direction times this.
inline constexpr double GEI_RIB_SWEEP_FACTOR = 30.0;

// Text ids of the rib's messages.
inline constexpr uint32_t GEI_TEXT_RIB_NOT_EXTENDED = 5342;
inline constexpr uint32_t GEI_TEXT_RIB_MISSES = 5343;
inline constexpr uint32_t GEI_TEXT_RIB_KIND = 5345;

// The rib kinds of S1.
inline constexpr int16_t GEI_RIB_ONE_SIDE = 1;
inline constexpr int16_t GEI_RIB_TWO_SIDES = 2;
inline constexpr int16_t GEI_RIB_BOTH_SIDES = 3;

// Builds the rib's body from the target and the profile curves along `direction`: 1
// when the rib received it, else 0 (reported once). A curve that cannot be extended
// (S3 1) shows message 5342 once, titled "Error", and the rib is built from the curves
// as they stand. A rib no piece of which holds a curve and meets the target fails.
int16_t GEI_BuildRib(EntData* target, EntData* rib, kelList* curves, Pt3D direction);

// The rib sheets of the curves' wires: their edges (at most GEI_RIB_MAX_EDGES, counted
// edge by edge) joined into wires, each swept along direction × 30 with the draft
// (radians). 1 with *sheets holding one sheet per wire; 0 (reported with `rib`) when
// there is no edge or a sweep fails, *sheets then empty.
int16_t GEI_RibSheets(kelList* curves, Pt3D direction, double draftRadians, EntData* rib,
                      std::vector<tvk::BodyPtr>* sheets);

// Replaces each curve of the list by its extension up to the target's body
// (GEI_ExtendCurveToBody); a curve that cannot be extended stays, and the list keeps
// its order. The new curves are owned by `made`. True when every curve was extended.
bool GEI_ExtendCurvesToBody(EntData* target, kelList* curves, std::vector<std::unique_ptr<EntData>>* made);

// The pieces of the body that hold any of the curves, together in *out (the whole body
// with one piece, or when no piece holds a curve). 1; 0 only when the kernel fails or
// the body is missing. `kept` (when given) receives the number of pieces kept.
int16_t GEI_SeparateBody(const tvk::BodyPtr& body, kelList* curves, tvk::BodyPtr* out, int* kept = nullptr);

// The operation of the solid rebuild: (target, rib, curves, the rib's direction).
int16_t ACIS_Rib(EntData* target, EntData* rib, kelList* curves, Pt3D direction);
