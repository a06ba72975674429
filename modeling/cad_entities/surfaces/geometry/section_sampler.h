// The section sampler: the kernel surfaces whose shape is a row of cross-section
// curves (a profile swept or revolved, a profile between two rails) are built by
// taking sections at parameters v in [0, 1] and skinning them.
//
// The sampler starts with the sections at 0, 0.5 and 1 and then either refines
// adaptively (a section is added where the end points of the section at v stray
// further than the tolerance from the rail curves through the end points of the
// sections already held) or takes a fixed count of equally spaced sections.
//
//   - adaptive: the schedule 0.2, 0.4, 0.6, 0.8 (step 0.1), then 0.12 .. 0.96 (step
//     0.04), each refined depth-first; at most SECT_MAX_ADAPTIVE sections, none
//     within SECT_MIN_SPACING of a held one;
//   - fixed: n - 1 inner sections at k / n, so at most n + 1 sections;
//   - a start section the function cannot make is retried up to 200 times, moved
//     inwards by a tenth of the tolerance each time, and held at its nominal
//     parameter;
//   - the user's break (the kernel interrupt) stops the refinement and empties the
//     set; the busy indicator of the status line turns at every step.
//
// The rails through the end points are local cubic interpolants (each piece a
// Hermite cubic whose tangents come from the neighbouring points), so a section
// added costs no refit of the whole rail.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;

inline constexpr int SECT_CAPACITY = 200;
inline constexpr int SECT_MAX_ADAPTIVE = 199;
inline constexpr double SECT_MIN_SPACING = 0.001;
inline constexpr int SECT_START_ATTEMPTS = 200;
inline constexpr int16_t SECT_ADAPTIVE = 0;
inline constexpr int16_t SECT_FIXED = 1;
inline constexpr int16_t SECT_DEFAULT_FIXED_COUNT = 50;
// The tolerance of the kinds that do not take the surface's own.
inline constexpr double SECT_TOLERANCE = 0.005;

// The kind's inputs during one sampling run.
struct SectionContext {
    EntData* inputs[6] = {};
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double tolerance = 0.0;
};

// The section at v as a new curve entity the caller owns, or null.
using SectionFn = CurveClass* (*)(double v, const SectionContext& context);

// An interpolating curve through points kept in parameter order.
class SectionRail {
  public:
    void Assign(const Pt3D* points, int count);
    void Insert(int index, const Pt3D& point);
    void Erase(int index);
    int Count() const { return static_cast<int>(points_.size()); }
    // The distance from p to the nearest point of the curve.
    double DistanceTo(const Pt3D& p) const;
    // The curve's point at u in [0, count - 1] (piece floor(u), local u - floor(u)).
    Pt3D At(double u) const;

  private:
    void Bezier(int piece, Pt3D out[4]) const;
    std::vector<Pt3D> points_;
};

struct SectionSet {
    double params[SECT_CAPACITY] = {};
    CurveClass* sections[SECT_CAPACITY] = {};
    std::unique_ptr<SectionRail> rail0;
    std::unique_ptr<SectionRail> rail1;
    int16_t count = 0;
    const SectionContext* context = nullptr;
    SectionFn sectionFn = nullptr;
    int16_t mode = SECT_ADAPTIVE;
    int16_t fixedCount = 0;
};

// Fills the set for the surface's kind: 0 when the set is null, a parent the kind
// needs is missing (no sections then) or the two-rail check fails; 1 otherwise,
// also when fewer than two sections could be made. Every held section is hidden.
int16_t sect_BuildSections(ASurfClass& surface, SectionSet* set);
// Samples with the set's function and context (count 0 first).
void sect_Sample(SectionSet& set);
// Holds s at v where v falls strictly between two held parameters (or as one of
// the three start sections); destroys s otherwise. Answers whether s is held.
bool sect_Insert(SectionSet& set, double v, CurveClass* s);
// One adaptive step at v with the half-width h; true when a section was added.
bool sect_Refine(SectionSet& set, double v, double h);
// Destroys every held section; answers 1.
int16_t sect_FreeSections(SectionSet& set);
// Whether the user has broken off the running work (the kernel interrupt polled).
bool sect_Interrupted();

// The tolerance of the kinds between curves and surfaces: the surface's Param7,
// or SECT_TOLERANCE when that is below 1e-5 or the entity is no kernel surface.
double sect_SurfTolerance(const EntData& surface);

// The kind routines (each prepares its context and samples).
int16_t sect_Sweep(ASurfClass& surface, SectionSet& set);
int16_t sect_Revolution(ASurfClass& surface, SectionSet& set);
int16_t sect_Rail2(ASurfClass& surface, SectionSet& set);
// Between two boundary curves in the planes square to a spine (LINK_POLY_SURF
// parents): 15 a conic by a rho law and a slope-control curve, 17 a conic through
// a shoulder curve, 26 a conic leaving along the spine frame's axes by a rho law,
// 65 a straight line. A rho law curve's z at v is the rho in hundredths.
int16_t sect_ApexConic(ASurfClass& surface, SectionSet& set);
int16_t sect_ShoulderConic(ASurfClass& surface, SectionSet& set);
int16_t sect_FrameConic(ASurfClass& surface, SectionSet& set);
int16_t sect_SpineLine(ASurfClass& surface, SectionSet& set);
// Between two surfaces: 56 along an edge curve of each found by the edge ids in
// Param3 and Param4 (LINK_POLY_SURF: S1, S2, the rho law, the spine), 59 along two
// edge curves given (E1, E2, S1, S2, the rho law, the spine), 61 about a hold line
// between faces of two bodies (LINK_SURFACE_HOLDLINE: the line, B1, B2; Param1
// the blend distance, Param3 and Param4 the face ids, -1 any face).
int16_t sect_EdgeBlend(ASurfClass& surface, SectionSet& set);
int16_t sect_SurfaceBlend(ASurfClass& surface, SectionSet& set);
int16_t sect_Holdline(ASurfClass& surface, SectionSet& set);
// The curve of the surface's edge curves that stands for the edge of that id.
EntData* sect_FindEdgeCurve(EntData* surface, int32_t edgeId);
// The kernel surface's point nearest to `point` and its normal there; false for
// any other entity and when the query fails.
bool sect_SurfaceClosestNormal(EntData* entity, const Pt3D& point, Pt3D* closest, Pt3D* normal);

// The section functions of those kinds.
CurveClass* sect_SweepSection(double v, const SectionContext& c);
CurveClass* sect_RevolutionSection(double v, const SectionContext& c);
CurveClass* sect_Rail2Section(double v, const SectionContext& c);
CurveClass* sect_Rail2CircleSection(double v, const SectionContext& c);
CurveClass* sect_Rail2EllipseSection(double v, const SectionContext& c);
CurveClass* sect_Rail2ArcSection(double v, const SectionContext& c);
CurveClass* sect_ApexConicSection(double v, const SectionContext& c);
CurveClass* sect_ShoulderConicSection(double v, const SectionContext& c);
CurveClass* sect_FrameConicSection(double v, const SectionContext& c);
CurveClass* sect_SpineLineSection(double v, const SectionContext& c);
CurveClass* sect_EdgeBlendSection(double v, const SectionContext& c);
CurveClass* sect_SurfaceBlendSection(double v, const SectionContext& c);
CurveClass* sect_HoldlineSection(double v, const SectionContext& c);

// The two-rail check: the profile c must touch both rails (within 0.001); the
// flags tell which rail runs backwards from the profile. A full circle passes
// with both flags 0.
bool sect_Rail2Check(EntData* a, EntData* b, EntData* c, int16_t* flagA, int16_t* flagB);
