// Hole and boss feature builders.
//
// A hole feature's body is its parent solid's body with a hole cut at each of its
// location entities; a boss feature's body is the parent's body with a boss added at each.
// Each location is placed on the face of the current body nearest to it; the tool is built
// from cylinders and cones, or from a circle swept up to a face or up to the parent's
// body, and subtracted from (or united with) the body, one location after the other. The
// feature's body is set through GEI_ReplaceBody, so faces and edges that the tools leave
// alone keep their persistent ids.
//
// The solid entity keeps the feature's record; it reaches the builders through the small
// interface HoleBossFeature, which the feature solids implement beside KernelBodyHolder.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;
class kelList;

// Feature subtypes.
inline constexpr uint8_t GEI_HOLE_PLAIN = 212;
inline constexpr uint8_t GEI_HOLE_COUNTERBORE = 213;
inline constexpr uint8_t GEI_HOLE_COUNTERSINK = 214;
inline constexpr uint8_t GEI_BOSS = 215;

// Depth types of a hole end.
inline constexpr int16_t GEI_DEPTH_BLIND = 0;
inline constexpr int16_t GEI_DEPTH_THROUGH = 1;
inline constexpr int16_t GEI_DEPTH_UP_TO_NEXT = 2;
inline constexpr int16_t GEI_DEPTH_UP_TO_FACE = 3;

// The depth of a through-all end, and the radius at a tapered end's tip.
inline constexpr double GEI_THROUGH_DEPTH = 500.0;
inline constexpr double GEI_TAPER_TIP_RADIUS = 0.001;

// The fields of a hole or boss feature as the builders read and write them (lengths in
// model units, angles in degrees): references into wherever the feature keeps them, so
// that the solid answers from its own state block and no second copy exists.
struct HoleBossFields {
    double& radius;          // the hole's or the boss's radius
    double& firstDepth;      // the main end's depth; the boss's height
    double& angle;           // the main end's taper; the boss's fillet radius
    double& secondRadius;    // counterbore or countersink radius (and the back end's); the boss's draft
    double& counterValue;    // counterbore depth or countersink angle
    double& locationOffset;  // location mode 1: from the location to the hole's start
    double& secondDepth;     // the back end's depth
    int16_t& secondDepthType;
    int16_t& firstDepthType;
    // The face of the parent's body under the current location and the location's
    // surface parameters on it; written by the builders.
    int32_t& faceId;
    double& u;
    double& v;
    int32_t& upToMainFaceId;  // depth type 3: the main end's face
    int32_t& upToBackFaceId;  // depth type 3: the back end's face
    int16_t& directionMode;   // not 0: the axis follows the stored direction
    Pt3D& direction;
    int16_t& locationMode;  // 1: the hole starts at the location entity's own point

    int32_t UpToFaceId(bool main) const { return main ? upToMainFaceId : upToBackFaceId; }
};

// A record of those fields by value, for features that keep them apart (tests, tools).
struct HoleBossRecord {
    double radius = 0.0;
    double firstDepth = 0.0;
    double angle = 0.0;
    double secondRadius = 0.0;
    double counterValue = 0.0;
    double locationOffset = 0.0;
    double secondDepth = 0.0;
    int16_t secondDepthType = GEI_DEPTH_BLIND;
    int16_t firstDepthType = GEI_DEPTH_BLIND;
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
    int32_t upToFaceIds[2] = {-1, -1};
    int16_t directionMode = 0;
    Pt3D direction;
    int16_t locationMode = 0;

    HoleBossFields Fields() {
        return {radius,
                firstDepth,
                angle,
                secondRadius,
                counterValue,
                locationOffset,
                secondDepth,
                secondDepthType,
                firstDepthType,
                faceId,
                u,
                v,
                upToFaceIds[0],
                upToFaceIds[1],
                directionMode,
                direction,
                locationMode};
    }
};

// Implemented by the hole and boss feature solids.
class HoleBossFeature {
  public:
    virtual ~HoleBossFeature() = default;
    virtual HoleBossFields HoleBossData() = 0;
    // SolidClass::UpdateFeatureRefs: re-resolves the feature's reference geometry.
    virtual void UpdateFeatureRefs() {}
};

// Cuts one hole per location entity (a pointer list) into the parent's body, each into
// the result of the one before; the feature's body ends as the result. The point found
// for location i becomes the feature's definition point i. True when every location was
// cut. On a failure the feature keeps the body of the last location that succeeded (or
// the body it had) and the answer is false; a failed Boolean is reported.
int16_t GEI_CutHoles(EntData* parent, EntData* feature, kelList* locations);

// Adds one boss per location entity to the parent's body, the same way.
int16_t GEI_AddBosses(EntData* parent, EntData* feature, kelList* locations);

// Builds the tool of one hole (its main and back ends, united with the counterbore or
// countersink of kinds 213 and 214) and gives it to the feature as its body. `location` is
// the location entity's own point (used in location mode 1). True on success.
int16_t GEI_MakeHoleTool(EntData* parent, EntData* feature, const Pt3D& location);

// The axis of a hole or boss at a face whose normal is given: the normal, or the stored
// direction turned to the normal's side (direction mode not 0; for features of format
// 83.19 and later in direction mode 4, only bosses turn it, the others negate it).
Pt3D GEI_FeatureAxis(const EntData* feature, const Pt3D& normal);

// The profile (a circle made at `start`) swept along minus `direction` (the length, or
// three times it without a draft), the draft angle in radians, stopped at the face's
// surface.
tvk::Outcome GEI_SweepToFace(const Pt3D& start, const Pt3D& direction, double length, double draftRadians,
                             const tvk::BodyPtr& profile, const KernelObject& face, tvk::BodyPtr* out);

// The profile swept from `start` along minus `direction` up to the target body, for a path
// 30 longer than `length` (500 when that is not positive or above 5e5). When the swept
// body's volume differs from the full cylinder's (radius, path length) by 0.2 % of it or
// more, the sweep is made again up to that body; when it does not, or cannot be measured,
// the full cylinder is given. A path that cannot be made is shown ("Can't create wire
// path!") and gives none.
tvk::Outcome GEI_SweepToBody(const Pt3D& start, const Pt3D& direction, const tvk::BodyPtr& profile,
                             const tvk::BodyPtr& target, double radius, double length, tvk::BodyPtr* out);
