// Face blend features and fillet surfaces: blends between two shapes rather than along
// picked edges.
//
// A face blend feature (subtype 236) rounds between two faces of its input solid, or of
// two solids joined by a union (the round then runs along the edges where they meet),
// or makes the point-radius (mode 3) or radius-graph (mode 6) blends of
// variable.h. A fillet surface (an ASurfClass linked to two inputs) is the
// fillet between two surfaces, or faces of solids: each input's sheet is turned to face
// the fillet's help point (the middle of its two picked points), the part of each sheet
// in front of the other is kept, and the fillet rolls between them. Without trimmed
// inputs the fillet surface is the fillet's own faces, all of them sewn into one sheet.
//
// The kernel rounds edges, not pairs of faces: blends between an edge and a face or two
// edges, faces that meet along no edge, and a solid joined with a surface (which would
// leave the surface as a fin on the solid) have no form here and fail with a message.
// Failures follow session/operations.h: face blends report their final failure with the feature;
// fillet surfaces report only the failure of their last attempt, with no entity.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/ops.h"

class EntData;

// Text ids of the builders' own messages.
inline constexpr uint32_t GEI_TEXT_EDGE_FACE_BLEND = 5676;
inline constexpr uint32_t GEI_TEXT_SURFACE_SOLID_BLEND = 5677;
inline constexpr uint32_t GEI_TEXT_FACE_BLEND_MISSING = 5678;

// Face blend modes (the feature's S1).
inline constexpr int16_t GEI_FACE_BLEND_EDGE_FACE = 1;
inline constexpr int16_t GEI_FACE_BLEND_TWO_FACES = 2;
inline constexpr int16_t GEI_FACE_BLEND_POINTS = 3;
inline constexpr int16_t GEI_FACE_BLEND_GRAPH = 6;
inline constexpr int16_t GEI_FACE_BLEND_TWO_EDGES = 10;

// Implemented by the fillet surface entity.
class KernelFilletSurface {
  public:
    virtual ~KernelFilletSurface() = default;
    // Nonzero: keep the joined, trimmed inputs with the fillet; 0: the fillet's faces alone.
    virtual int16_t FilletTrimInputs() const = 0;
    virtual double FilletRadius() const = 0;
    // The face of input 1 or 2 used when that input is a solid (an id held as a double).
    virtual double FilletFaceId(int input) const = 0;
};

// The entity's fillet fields, or null when it keeps none.
const KernelFilletSurface* GEI_FilletSurfaceOf(const EntData* entity);

// The face blend feature's rebuild: 1 when the feature received a new body.
int16_t GEI_BuildFaceBlend(EntData* feature);

// The blend where a solid and a surface meet: refused with a message (see above).
tvk::Outcome GEI_BlendBodyIntersection(EntData* input1, EntData* input2, EntData* feature, tvk::BodyPtr* out);
// Copies of both inputs' bodies, a flipped surface's turned over. 1 when both were made.
int16_t GEI_CopyBlendInputs(EntData* input1, EntData* input2, tvk::BodyPtr* copy1, tvk::BodyPtr* copy2);
// The edges a union made (positions on its body) that lie on the face with `faceId` (any
// face when it is -1).
void GEI_CollectIntersectionEdges(const tvk::OpResult& joined, tvk::Id faceId, std::vector<int>* out);
// The round between the feature's two entities on the working body (faces RefFace1 and
// RefFace2 in mode 2) with radius D1. `attempt` 1 or 2.
tvk::Outcome GEI_BlendEntityPair(EntData* feature, tvk::BodyPtr* body, int attempt);

// The fillet surface's rebuild from its two inputs: 1 when the fillet received a new body.
int16_t GEI_BuildSurfaceFillet(EntData* input1, EntData* input2, EntData* fillet);
// The fillet's own faces as one sheet. 1 on success; 0 without a message.
int16_t GEI_FilletSurfacesBySheet(EntData* input1, EntData* input2, EntData* fillet);
// Copies of both inputs as sheets: a surface's sheet (turned over when flipped), or the
// face of a solid named by the fillet's face id for that input. 1 when both were made.
int16_t GEI_CopyFilletInputs(EntData* input1, EntData* input2, EntData* fillet, tvk::BodyPtr* copy1,
                             tvk::BodyPtr* copy2);
// Turns the sheet to face the fillet's help point, when the fillet has exactly two picked
// points.
void GEI_OrientSheetToPoint(EntData* fillet, tvk::BodyPtr* copy);
// Joins the two sheets where they cross (each kept in front of the other) into *joined;
// the positions of the edges the join made (where the sheets meet) go to *out. Their
// count; 0 when the sheets do not meet in front of each other.
int GEI_NewEdgesAfterJoin(const tvk::BodyPtr& sheet1, const tvk::BodyPtr& sheet2, tvk::BodyPtr* joined,
                          std::vector<int>* out);
// The fillet with the trimmed inputs kept when the fillet asks for them, else its own
// faces alone. Attempt 2 makes the result tolerant and reports a failure.
int16_t GEI_FilletSurfacesByFaces(EntData* input1, EntData* input2, EntData* fillet, int attempt);
// Every blend face of a filleted body (the faces that continue no input face) sewn into
// one sheet and given to the fillet. 1 on success.
int16_t GEI_KeepBlendFaces(const tvk::OpResult& filleted, EntData* fillet);
