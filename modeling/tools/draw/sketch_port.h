// What the drawing tools ask of sketch mode and its constraints: the
// distance constraint that ties a parallel line to its source. Sketch mode
// answers it (the program installs it); the default adds nothing, and the
// tools never depend on the outcome.
#pragma once

#include <cstdint>

class EntData;

class SketchConstraintPort {
  public:
    virtual ~SketchConstraintPort() = default;
    // sketch_AddDistanceConstraint: while a palette tool runs and automatic
    // constraints are on, a distance constraint between the source (a curve,
    // or a solid with the id of its edge) and the new curve, or the existing
    // one between them updated. A distance of 0 is measured by the constraint.
    virtual void AddDistanceConstraint(EntData* /*source*/, int32_t /*edgeId*/, EntData* /*curve*/,
                                       double /*distance*/) {}
    // sketch_DeleteConstraints: every sketch constraint on the curve deleted,
    // recorded into the open undo command (a trimmed curve that goes).
    virtual void DeleteConstraints(EntData* /*curve*/) {}
    // sketch_RevisitConstraints: sketch mode looks again at the constraints
    // the source had, for a piece that replaces part of it.
    virtual void RevisitConstraints(EntData* /*source*/, EntData* /*piece*/) {}
    // sketch_OnCornerCurve: a corner arc made between two curves joins the
    // open sketch; in keep mode (1) alone, otherwise with the neighbours'
    // coincidences replaced and the arc constrained to them.
    virtual void OnCornerCurve(EntData* /*first*/, EntData* /*second*/, EntData* /*arc*/, int16_t /*mode*/) {}
};

// The installed port (a default instance when none is installed); the caller
// keeps ownership; null restores the default.
SketchConstraintPort& sketch_ConstraintPort();
void sketch_SetConstraintPort(SketchConstraintPort* port);
void sketch_AddDistanceConstraint(EntData* source, int32_t edgeId, EntData* curve, double distance);
void sketch_OnCornerCurve(EntData* first, EntData* second, EntData* arc, int16_t mode);
