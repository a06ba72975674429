// The shared hit tests through which entities answer a pick.
//
// Every test compares in the view plane of one view: the box is the pick
// rectangle in view-plane coordinates, and points are carried into the view
// plane by the view's transform. A test writes its hits into a PickResult and
// answers whether it recorded any. Unless `keepAndCollect` is set (the pick
// request's keep-and-collect byte) a test stops at its first hit.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;
class ViewClass;
struct PickResult;

// PickResult::AddHit: records one hit of `entity` with `id` at `point` (kept
// while fewer than ten ids are recorded), the two parameters (zero when none
// are given) and the kind. False, with the id not added, when it cannot be stored.
bool pickresult_AddHit(PickResult& result, EntData* entity, int32_t id, const Pt3D& point,
                       const double* params, uint8_t kind);

// A pick rectangle in view-plane coordinates.
struct PickBox {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// The display-point layouts of an entity: 5 a run list (the first value's x is
// the number of runs; each run starts with a point whose x is its point count,
// then its points), 6 separate segments (point pairs), anything else one polyline.
inline constexpr int16_t DISPLAY_LAYOUT_RUNS = 5;
inline constexpr int16_t DISPLAY_LAYOUT_PAIRS = 6;

// The most ids a facet test records (it stops once the result holds more).
inline constexpr int32_t FACET_HIT_LIMIT = 98;

class HitTests {
  public:
    explicit HitTests(const ViewClass& view) : view_(view) {}

    // Selection::HitTestEntity: each definition point strictly inside the box
    // is recorded with its index and kind 1.
    bool HitTestEntity(EntData& entity, bool keepAndCollect, const PickBox& box, PickResult& result) const;
    // The same over given points standing in for the definition points (ids
    // are indexes into them), with the given kind.
    bool HitTestPoints(EntData& entity, const Pt3D* points, int32_t count, uint8_t kind, bool keepAndCollect,
                       const PickBox& box, PickResult& result) const;
    // Selection::HitTestDisplayPoints: the display points in the box, kind 1 for
    // a mesh and 2 for any other entity.
    bool HitTestDisplayPoints(EntData& entity, bool keepAndCollect, const PickBox& box,
                              PickResult& result) const;
    // Selection::SegmentInBox: whether the segment from a to b (world) crosses
    // the box, and in t the fraction along it of the middle of the piece inside
    // (0 when a and b coincide).
    bool SegmentInBox(const Pt3D& a, const Pt3D& b, const PickBox& box, double* t) const;
    // Selection::HitTestCurve: the segments between consecutive definition
    // points (the pairs (0,1), (2,3), ... for a line of separate segments); each
    // hit is recorded with id -1 and kind 2 at the point of the crossing.
    bool HitTestCurve(EntData& entity, bool keepAndCollect, const PickBox& box, PickResult& result) const;
    // The segment test over given points: points[i] to points[i + 1] for
    // i = 0, step, 2 step, ...
    bool HitTestSegments(EntData& entity, const Pt3D* points, int32_t count, int32_t step,
                         bool keepAndCollect, const PickBox& box, PickResult& result) const;
    // Selection::HitTestPolyline: the segments of the display points by their
    // layout; a run list answers at the first run that reports a hit.
    bool HitTestPolyline(EntData& entity, bool keepAndCollect, const PickBox& box, PickResult& result) const;
    // Selection::ProjectBoxCentre: the box centre taken into the world and
    // projected onto the line through `linePoint` along `direction` (the centre
    // itself for a zero direction). Always true.
    bool ProjectBoxCentre(const PickBox& box, const Pt3D& linePoint, const Pt3D& direction, Pt3D* out) const;
    // Selection::HitTestFacets: the faces of a mesh (a front face 0 and a back
    // face 1), solid or kernel surface under the box centre, one hit (kind 6,
    // parameters 0.5 and 0.5) per face at its point nearest the eye, ordered
    // nearest first. False for other entities and without facets.
    bool HitTestFacets(EntData& entity, const PickBox& box, PickResult& result) const;

    // The view-plane point of a world point.
    Pt3D ToViewPlane(const Pt3D& world) const;

  private:
    const ViewClass& view_;
};
