// Generator points: hidden points that own plain child points through links
// and move, add or delete them whenever their parent geometry changes.
//
// Three kinds: the points where a curve crosses a planar surface (subtype 20,
// link type LINK_PLNCURVE_ISECT; parents 1 the curve and 2 the surface), a
// number of points spaced evenly along a curve (subtype 21, link type
// LINK_PT_ALONG_CURVE; parent 1 the curve), and a rows x columns grid over a
// kernel surface (subtype 52, the same link type; parent 1 the surface). The
// generator's point count byte holds the along-curve count and the grid's
// rows; the grid's columns are the point's own field.
//
// Children are ordinary points; a regeneration reuses them in link order:
// moved children are updated (so their own dependents follow), surplus ones
// are deleted (delete state 2, links kept, so undo can bring them back) and
// missing ones made. Grid children that fall off the trimmed surface are
// construction-hidden.
//
// point_RegisterGenerators installs the three regenerations into PointClass's
// Update; the program does that at start-up.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/curves/point.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// The most positions one curve-plane regeneration or along-curve count keeps.
inline constexpr int POINT_GENERATOR_CAPACITY = 500;
// The most rows or columns of a grid (and points along a curve).
inline constexpr int POINT_MAX_COUNT = 255;
// Undo name of a placement along curves without a name of its own.
inline constexpr uint32_t POINT_TEXT_ALONG_CURVES = 336;

// What the placement asks of the edit bar: the first child attached to it
// (which makes it the only selection). The edit bar sits above the entity
// model, so the program installs the real answer; the default attaches
// nothing.
class PointGeneratorServices {
  public:
    virtual ~PointGeneratorServices() = default;
    virtual void AttachToEditBar(EntData* /*entity*/) {}
};
PointGeneratorServices& pointgen_Services();
// The caller keeps ownership; null restores the defaults.
void pointgen_SetServices(PointGeneratorServices* services);

// Makes the generator's children of the link type match the positions (see the
// file comment). drawFlag draws new children. No undo is recorded.
void point_SyncChildren(PointClass* generator, const Pt3D* positions, int count, uint8_t linkType,
                        int16_t drawFlag);
// The regenerations PointClass::Update runs: 1 done; 0 when the along-curve or
// grid generator has lost its parent (the children stay as they are).
int16_t point_RegenPlaneCurveIsect(PointClass* generator);
int16_t point_RegenAlongCurve(PointClass* generator);
int16_t point_RegenOnSurface(PointClass* generator);

// One generator per curve of the list with `count` children spaced evenly
// along it (1 at the start), in one undo command named by undoName (the text
// POINT_TEXT_ALONG_CURVES when null). 0 (nothing made) for an empty list or a
// count below 1; counts above POINT_MAX_COUNT are taken as that.
int16_t point_MakeAlongCurves(kelList* curves, int16_t count, const char* undoName);
// A grid generator on the surface with its children, recorded in the open
// undo command. Nothing for counts of POINT_MAX_COUNT or more; null without a
// surface.
PointClass* point_MakeOnSurface(EntData* surface, int16_t rows, int16_t columns);

// Installs (and removes) the three regenerations.
void point_RegisterGenerators();
void point_UnregisterGenerators();
