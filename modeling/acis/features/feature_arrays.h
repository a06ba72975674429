// Feature arrays: one feature of a solid (a boss, a pocket, a hole, whatever a set of
// faces makes) repeated at several places, in five kinds (subtypes 247, 251 to 254).
//
// The array's LINK_SOLID_FEATURE_ARRAY parent 1 is the solid whose feature it repeats,
// and its feature records are keyed by the ids of the feature's faces. The parent's body
// is split into three: the body without the feature (its faces removed), the material the
// feature adds and the material it removes. The array starts from the body without the
// feature and, for every instance, unites a moved copy of the added material and
// subtracts a moved copy of the removed material; the instance at the feature's own place
// puts the feature back where it was.
//
// Parameters (FeatureFields, KernelFeatureArray), by kind:
//   247 instances placed by the LINK_SOLID_FEATURE_INSTANCE parents (KernelFeatureInstance)
//   251 a circle of S1 copies D1 degrees apart about the axis ArrayVector(1) through
//       ArrayVector(2), in S2 rows D3 apart along the axis; each row turned on by D4 degrees,
//       or by half a step on odd rows when S4 is set
//   252 S1 steps of D1 degrees about the normal of the points ArrayVector(3), (4), (2)
//       through ArrayVector(3), then S2 steps of D2 degrees about ArrayVector(4)
//   253 a grid of S1 copies D1 apart along ArrayVector(1) and S2 rows D2 apart along
//       ArrayVector(2), optionally laid onto a face of the parent (at its parameters D4, D5)
//   254 S2 rings D3 apart about the axis ArrayVector(1) through the centre ArrayVector(3),
//       towards ArrayVector(2), of S1 copies D1 degrees apart (with S4, as many as fit along
//       the ring's swept angle D2); copies turn with the pattern when S3 is set; the
//       reference point is ArrayVector(4)
//
// A kind fails, and the array keeps its body, when the parent is missing, its feature's
// faces cannot be removed, or every instance failed; each failed instance is reported on
// its own (without an entity) and the others go on.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;

inline constexpr uint8_t GEI_INSTANCE_ARRAY_SOLID = 247;
inline constexpr uint8_t GEI_ARRAY_INSTANCE_SOLID = 248;
inline constexpr uint8_t GEI_AXIAL_ARRAY_SOLID = 251;
inline constexpr uint8_t GEI_TWO_AXIS_ARRAY_SOLID = 252;
inline constexpr uint8_t GEI_GRID_ARRAY_SOLID = 253;
inline constexpr uint8_t GEI_RING_ARRAY_SOLID = 254;
// Text ids: an instance's name, and the refusal of three points on one line (with its
// caption "Error").
inline constexpr uint32_t GEI_TEXT_ARRAY_INSTANCE = 5476;
inline constexpr uint32_t GEI_TEXT_ARRAY_COLLINEAR = 5602;
// The log line of a missing parent.
inline constexpr const char* GEI_MISSING_ARRAY_PARENT =
    "(!LINK_GetPLink (solid->Links, LINK_SOLID_FEATURE_ARRAY, 1, &pTemp))";

// Implemented by the solid entity: the array's vectors and the face it is laid on.
class KernelFeatureArray {
  public:
    virtual ~KernelFeatureArray() = default;
    // arrayVector1 to arrayVector4 (n from 1 to 4).
    virtual Pt3D ArrayVector(int n) const = 0;
    // The face to lay the pattern on, and its older 16-bit form (used when the first is not
    // positive).
    virtual int32_t ArrayPlaceFaceId() const = 0;
    virtual int16_t ArrayPlaceFaceId16() const = 0;
};

// Implemented by the instances of an instance-driven array: linked instances of the
// repeated feature that the user places.
class KernelFeatureInstance {
  public:
    virtual ~KernelFeatureInstance() = default;
    // A suppressed instance is skipped (it still counts in the numbering).
    virtual bool InstanceSuppressed() const = 0;
    // The instance's placement; false when it has none (no body).
    virtual bool InstancePlacement(Matrix3D* out) const = 0;
    // Replaces the instance's feature records by records keyed by these edge ids.
    virtual void SetInstanceEdgeIds(const std::vector<int32_t>& ids) = 0;
};

const KernelFeatureArray* GEI_FeatureArrayOf(const EntData* entity);
KernelFeatureInstance* GEI_FeatureInstanceOf(EntData* entity);

// The parent's body without the feature (*result), the material the feature adds (parent
// minus result) and the material it removes (result minus parent). A failed subtraction is
// reported (no entity) and leaves its body null. 0 when the feature's faces cannot be
// removed.
int16_t GEI_SplitFeatureBodies(EntData* array, EntData* parent, tvk::BodyPtr* result, tvk::BodyPtr* add,
                               tvk::BodyPtr* remove);
// Removes the faces whose ids the array's records hold (GEI_RemoveFacesFromBody, which
// shows its own messages); 1 when the remainder is a closed solid (*body replaced), else 0.
int16_t GEI_RemoveFeatureFaces(tvk::BodyPtr* body, EntData* array);

// The instance-driven array repeats the feature at each instance's placement. With one
// instance whose placement is not rigid (a scale), or whose faces are not a feature that
// can be split off the body (the faces of a plain block), the recorded faces themselves
// are carried by the placement instead (GEI_TransformFeatureFaces): this is how a face
// transform made with the transform tools moves, turns, scales or mirrors faces.
int16_t GEI_BuildInstanceArray(EntData* parent, EntData* array);
// A copy of the parent's body with the planar faces the array's records name carried by
// the map, their neighbours extended or trimmed to meet them; the array receives it. A
// face that is not planar, or faces that cannot be joined again, fail with the kernel's
// message (the array keeps its body): 0.
int16_t GEI_TransformFeatureFaces(EntData* parent, EntData* array, const Matrix3D& placement);
int16_t GEI_BuildAxialArray(EntData* parent, EntData* array);
int16_t GEI_BuildTwoAxisArray(EntData* parent, EntData* array);
int16_t GEI_BuildGridArray(EntData* parent, EntData* array);
int16_t GEI_BuildRingArray(EntData* parent, EntData* array);

// Moves the body by the instance's placement; false (logged "!profile entity") for an
// instance without one.
bool GEI_MoveToInstance(tvk::BodyPtr* body, EntData* instance);
// Inserts the id of every edge of the body.
void GEI_CollectEdgeIds(std::set<int32_t>* ids, const tvk::Body& body);

// The placement of one instance of the circular (251) and ring (254) kinds: row `row`,
// column `column` of `count`, rotated about `axis` through `centre`. Without rings a row is
// stepped along `stepDirection` by row x spacing; with rings it lies row x spacing out
// along `radial`, moved by centre - reference, and the ring's angle step is recomputed so
// that an arc has a copy at each end and a full circle none twice. Copies that turn with
// the pattern are rotated; the others are only moved where the rotation carries the
// reference point. Angles in degrees.
struct GEI_InstanceLayout {
    Pt3D axis;
    Pt3D radial;
    Pt3D centre;
    Pt3D reference;
    Pt3D stepDirection;
    int row = 0;
    int column = 0;
    int count = 1;
    bool rotateCopies = true;
    bool rings = false;
    double angleOffset = 0.0;
    double angleStep = 0.0;
    double sweptAngle = 0.0;
    double spacing = 0.0;
};
Matrix3D GEI_ArrayInstanceTransform(const GEI_InstanceLayout& layout);
// The number of copies on ring `ring` of a ring array by arc length over `sweptAngle`:
// trunc(ring x sweptAngle x 2 pi / 360), plus 1 for an arc (not a full circle), at least 1.
int GEI_RingCopyCount(int ring, double sweptAngle);

// The rebuild of the five kinds: parent 1 of the array's LINK_SOLID_FEATURE_ARRAY link;
// a missing parent is logged with GEI_MISSING_ARRAY_PARENT and builds nothing (0).
int16_t GEI_RebuildFeatureArray(EntData* array);
