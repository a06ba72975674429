// The closed skin through a ring of curves, built as a net surface: the ring's
// curves are one family, cross curves through the points of all ring curves at
// one parameter t the other. Cross curves are taken at 0, 1/3, 2/3 and 1 first,
// then wherever the current net strays more than the tolerance from the cross
// curve at t, refining by halves around 0.5 (depth first, lower half first, and
// only below a parameter whose cross curve did not fit). The caller closes the
// ring by listing its first curve again at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class ASurfClass;
class EntData;
class kelList;

// At most this many cross curves are held.
inline constexpr int AdaptNet_MaxSections = 199;
// The tolerance of the skinned surfaces' ring net.
inline constexpr double AdaptNet_Tolerance = 0.001;

// Makes the cross curve at t (a new entity the caller owns), or null.
using AdaptNetBuilder = EntData* (*)(double t, void* data);
// The distance from a point to the surface's body: 1 with *distance set.
using AdaptNetDistance = int16_t (*)(ASurfClass* surface, const Pt3D& point, double* distance);

// The builder data of the ring's own cross curves.
struct AdaptNetRing {
    kelList* ring = nullptr;
    double tolerance = AdaptNet_Tolerance;
};

// One build. The context owns the cross curves it holds (AdaptNet_Release frees
// them); the ring and the surface are the caller's.
struct AdaptNetContext {
    ASurfClass* surface = nullptr;
    std::vector<double> params;      // increasing
    std::vector<EntData*> sections;  // the cross curve at each parameter
    EntData* marker1 = nullptr;      // both set for the refinement to run
    EntData* marker2 = nullptr;
    void* data = nullptr;
    AdaptNetBuilder builder = nullptr;
    kelList* ring = nullptr;  // the first family of the net
    double tolerance = AdaptNet_Tolerance;
    AdaptNetDistance distance = nullptr;  // AdaptNet_DistanceToSurface when null
    int16_t lastRebuild = 0;              // the result of the latest rebuild
    int rebuilds = 0;
};

// The closed net through the ring given to the surface, tolerance 0.001: the
// result of the last rebuild (0 as well when no cross curve could be made at 0 or
// at 1). Every cross curve made is deleted before it returns.
int16_t Srf_NetThroughRing(kelList* ring, ASurfClass& surface);

// The first cross curves, the first net and the refinement: the last rebuild's result.
int16_t AdaptNet_Build(AdaptNetContext& context);
// The builder at t; a miss at 0 (or 1) is tried again at t + 0.1 tolerance,
// t + 0.2 tolerance ... (or downward from 1), at most 200 calls in all.
EntData* AdaptNet_SectionWithRetry(double t, AdaptNetContext& context);
// Held at t: the first, the second, or between the neighbours strictly around t.
// Any other t is not inserted (0; the curve stays the caller's).
int16_t AdaptNet_InsertSection(double t, EntData* curve, AdaptNetContext& context);
// The net through the ring and the cross curves in parameter order: 1 when built.
int16_t AdaptNet_Rebuild(AdaptNetContext& context);
// 0 without a curve or with the limit held; 1 without change for a held t (the
// curve deleted); otherwise inserted and rebuilt, answering the rebuild.
int16_t AdaptNet_AddAndRebuild(double t, EntData* curve, AdaptNetContext& context);
// Checks the cross curve at t against the net and refines at t - h and t + h with h / 2.
int16_t AdaptNet_Refine(double t, double h, AdaptNetContext& context);
int16_t AdaptNet_DistanceToSurface(ASurfClass* surface, const Pt3D& point, double* distance);
// The ring's cross curve at t: the spline through the ring curves' points at t,
// leaving and entering its seam along the chord from the second-to-last point to
// the second; a point entity when every point is the same (a pole).
EntData* AdaptNet_RingCrossCurve(double t, void* data);
// Deletes every cross curve held.
void AdaptNet_Release(AdaptNetContext& context);
