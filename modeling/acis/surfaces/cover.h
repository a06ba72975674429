// Planar covers under the surface-building contract: a body copied from one entity to
// another, the wires of several curves united into one wire body, and the planar
// cover of a chain of curves given to a body or to a surface entity.
//
// A cover that the kernel makes but that encloses no area (below GEI_COVER_MIN_AREA) is
// tried once more with the first curve moved to the end; when that one encloses none
// either, the curves are left selected and string 5269 is shown. A cover the kernel
// refuses shows the kernel's words and is not tried again. Nothing reaches the target
// before the body is finished: a failure leaves its previous body.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"

class EntData;
class kelList;

inline constexpr double GEI_COVER_MIN_AREA = 1e-12;
inline constexpr uint32_t GEI_TEXT_COVER_NO_AREA = 5269;

// A body of one planar disk face of the radius, centred on a plane surface's centre
// and square to its normal: the cutting and imprinting sheet of a plane. Null for any
// entity but a plane surface (type 2, subtype 10), a radius that is not above 0, or a
// disk the kernel cannot make; nothing is reported.
tvk::BodyPtr GEI_MakePlaneDisk(EntData* entity, double radius);

// A copy of the source's body given to the target (its ids carried over from the
// target's old body). The two lists are part of the call and not read. 1 when given.
int16_t GEI_AssignBodyCopy(kelList* list1, kelList* list2, EntData* source, EntData* target);

// One wire body holding the wires of every entity of the list in list order (with
// `rotate`, the second to the last entity followed by the first); entities without a
// wire are skipped. Null when no entity has a wire.
tvk::BodyPtr GEI_UniteCurveWires(kelList* entities, int16_t rotate);

// The planar cover of the curves, single-sided: 1 with *body set. 0 when no curve has
// a wire (silently) or no cover with an area could be made (reported).
int16_t GEI_CoverCurvesToBody(kelList* curves, tvk::BodyPtr* body);

// GEI_CoverCurvesToBody given to the target: 1 when it received the cover.
int16_t GEI_CoverCurvesInto(kelList* curves, EntData* target);
