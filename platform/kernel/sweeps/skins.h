// Skins: a surface passed through an ordered series of section wires, closed into a
// solid by planar caps on its end sections; a skin steered along one guide curve; and
// the loft between two faces.
//
// The faces a skin makes are new: the result carries no ids until it is given to an
// entity. Forms the kernel cannot build (take-off angles at the end sections, several
// guide curves, a loft that leaves its faces tangentially) are refused by the callers
// with their own messages; nothing here approximates them.
#pragma once

#include <functional>
#include <span>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

struct SkinOptions {
    // Let the kernel match the sections' starting points and directions so that the
    // skin does not twist between them.
    bool noTwist = false;
    // Cap the two end sections with planar faces into a solid; the end sections must
    // then be closed and planar. Otherwise the skin is an open sheet.
    bool solid = true;
    // Run the skin on from the last section back to the first (a ring needs no caps).
    bool closed = false;
    // The point tolerance of the build; 0 uses the session's.
    double tolerance = 0.0;
    // Join neighbouring sections by straight rulings instead of one smooth surface.
    bool ruled = false;
    // With solid (and not closed): skin the open sheet and close it with planar faces
    // built on the sheet's own end edges (nothing to sew), turned outward once by the
    // sign of its volume, instead of letting the kernel cap and orient the skin, which
    // costs about half as much again as the sheet. The same faces in the same order
    // and the same volume; fails, as the kernel's capping does, when an end is open or
    // not planar.
    bool capOwnEnds = false;
};

// Whether every skin through sections matches their starts, directions and corners
// before skinning, as the no-twist switch does for one skin (on from the kernel's
// start). The setting is kernel-wide:
// set it for one call and put it back (SkinCornerScope). Answers the setting replaced.
bool setSkinCornerMatching(bool on);
bool skinCornerMatching();

// Sets the corner matching for its lifetime and puts the previous setting back when it
// ends, also when the skin in between fails or throws.
class SkinCornerScope {
  public:
    explicit SkinCornerScope(bool on) : previous_(setSkinCornerMatching(on)) {}
    ~SkinCornerScope() { setSkinCornerMatching(previous_); }
    SkinCornerScope(const SkinCornerScope&) = delete;
    SkinCornerScope& operator=(const SkinCornerScope&) = delete;

  private:
    bool previous_;
};

// The approximation tolerance of skins through sections whose options give none
// (1e-6 from the kernel's start). Kernel-wide like the corner matching: a builder
// whose sections only sample a surface of its own (the stations of a sweep) sets
// it for its skins and puts it back (SkinToleranceScope). Answers the one replaced.
double setSkinTolerance(double tolerance);
double skinTolerance();

// Sets the skins' tolerance for its lifetime and puts the previous one back when it
// ends, also when the skin in between fails or throws.
class SkinToleranceScope {
  public:
    explicit SkinToleranceScope(double tolerance) : previous_(setSkinTolerance(tolerance)) {}
    ~SkinToleranceScope() { setSkinTolerance(previous_); }
    SkinToleranceScope(const SkinToleranceScope&) = delete;
    SkinToleranceScope& operator=(const SkinToleranceScope&) = delete;

  private:
    double previous_;
};

// A seam for tests: when set, every skin first asks it and fails (Code::failed) when it
// answers true. Answers the hook it replaces.
using SkinFaultHook = std::function<bool(const SkinOptions& options)>;
SkinFaultHook setSkinFaultHook(SkinFaultHook hook);

// The skin through the sections (wire bodies, each a connected chain of edges; a single
// edge counts as a wire) in order. Fails for fewer than two sections.
OpResult skinWires(std::span<const BodyPtr> sections, const SkinOptions& options);

// Fills the starts and ends (perSection of each) of the section with the given index,
// or answers false when there is none.
using SegmentChainSection =
    std::function<bool(size_t section, std::span<Point3> starts, std::span<Point3> ends)>;

// The same skin through `sections` sections that are chains of straight segments,
// each asked of `section` in turn (`perSection` segments of starts and ends), its wire
// the one geom::makeSegmentChain makes of them: the same skin as skinWires of those
// wire bodies, without a body made for each section, and each section's wire made as
// soon as it is given, so that no array of every section's points is needed. Fails,
// as skinWires does, for fewer than two sections, for a section that makeSegmentChain
// would not make, and (Code::invalidArgument) for a section that is not given.
OpResult skinSegmentChains(size_t sections, size_t perSection, const SegmentChainSection& section,
                           const SkinOptions& options);

// The skin through the sections, swept along the guide (a wire body) with each section
// placed where it lies along it. Fails for fewer than one section or an empty guide.
OpResult skinAlongGuide(std::span<const BodyPtr> sections, const Body& guide, const SkinOptions& options);

// The skin through the sections leaving the first section at `startAngle` and arriving
// at the last at `endAngle` (radians, measured from each end section's plane normal,
// which points along the skin; positive leans outward, away from the section's centre),
// with the end tangents' lengths `startMagnitude` and `endMagnitude` times the length
// of the sections' centre chain. The sections are made compatible B-splines and each
// column of their poles is interpolated with those end derivatives: our own skin, the
// kernel has no draft conditions for its skins. A solid (options.solid) is capped with
// planar faces on the two end sections. Fails for fewer than two sections, a section
// that is not planar at an end, or sections whose rational weights differ.
OpResult skinWithEndDrafts(std::span<const BodyPtr> sections, double startAngle, double endAngle,
                           double startMagnitude, double endMagnitude, const SkinOptions& options);

// The solid between face `firstFace` of `first` and face `secondFace` of `second`,
// through their outer boundaries. Fails, before the kernel joins them, when either
// face is missing, has no surface, is not planar (Fault::loftFaceNotPlanar), or has
// an outer boundary that is empty, does not close or holds an edge without a curve
// (those of a damaged block: Fault::blockDamaged).
//
// With take-off magnitudes (either not 0) the loft leaves each face along the face's
// outward normal instead of running straight across: the boundary is carried out along
// the normal by its magnitude times a third of the distance between the two boundaries'
// centres, and the smooth skin passes through those carried copies. A magnitude of 0
// leaves its face straight towards the other.
OpResult loftFaces(const Body& first, int firstFace, const Body& second, int secondFace,
                   double firstTakeOff = 0.0, double secondTakeOff = 0.0);

}  // namespace tvk
