// The kernel side of the precise hidden line of drawing views: the scene bodies with the
// program entity that owns each one, view-facing triangle sheets for meshes, edge pieces
// on model edges' curves, the full-circle test and the flattening of output curves onto
// the view plane.
//
// The scene holds copies of the solids' and surfaces' bodies (sharing their shapes, which
// never change, so nothing done to the scene reaches an entity's body) and triangle sheets
// made only for the scene, which also go into the temporary list that the driver releases
// after its computation. The body-owner list has one entry per scene body, in order: the
// driver reads entry i as the owner of scene body i.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"

class EntData;
class KernelView;
class kelList;

// A scene list or a temporary list of kernel bodies.
using AcisBodyList = std::vector<tvk::BodyPtr>;

// Collects the scene: the bodies of the entities (a pointer list), each entity once, and
// of the solids and surfaces among the members of the list's groups; every facet of a
// mesh entity as a triangle sheet turned towards the view (also in `temporary`). Without
// a list: the shown solids and surfaces of the model list, with a wire body (temporary)
// for every entity attached to a solid. The body-owner list is cleared first and gets one
// entry per scene body. Answers 1.
int16_t GEI_CollectPreciseHiddenLineBodies(const KernelView* view, kelList* entities, AcisBodyList* scene,
                                           AcisBodyList* temporary);

// The body-owner list of the last collection.
const std::vector<EntData*>& GEI_PreciseHiddenLineOwners();

// The owner of a body: for a feature-history holder (solid subtype 53) the feature owner
// of its first history parent, when it has one; otherwise the entity itself.
EntData* GEI_HiddenLineBodyOwner(EntData* entity);

// A new edge on the model edge's curve from its point nearest `start` to the one nearest
// `end`; empty when the two points lie within the kernel's tolerance of each other.
KernelObject GEI_MakeEdgePieceByPoints(const KernelObject& edge, const Pt3D& start, const Pt3D& end);

// A new edge on the model edge's curve between two curve parameters; a closed edge when
// the points at them coincide. Empty when the kernel cannot make it.
KernelObject GEI_MakeEdgePieceByParams(const KernelObject& edge, double start, double end);

// Whether the drawing views treat an edge (or a face) as a full circle: with a face, 1 when
// it lies on a cone or cylinder and one of its edges is a circle or an ellipse spanning more
// than 6.28318 in parameter; without one, the same question of the edge. 0 otherwise.
int16_t GEI_IsFullCircleCase(const KernelObject& edge, const KernelObject& face);

// A curve flattened onto the plane through the origin across the view's normal, for a view
// whose normal lies within 0.9999 of an axis (others leave *out the input, 1). A line's
// points move onto the plane in place; any other curve gives a new flattened curve in *out,
// which the caller keeps (0 when it cannot be made, *out then the input).
int16_t GEI_ProjectCurveToViewPlane(EntData* curve, const KernelView* view, EntData** out);
