// What the geometry routines need of the layers built above them: the current
// view (its world-to-view transform, view matrix and subtype), the active work
// plane's axes, the pointer position of the current drawing window, and the
// drawing layer's polyline and palette calls.
//
// The foundation cannot call those layers directly, so they reach it through
// one installable interface. Every method has a harmless default (no view:
// world coordinates; the work plane is the world XY plane; nothing is drawn),
// so the routines run and are testable without a window. The display layer
// installs the real one at start-up; tests install small fakes.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class GeomContext {
  public:
    virtual ~GeomContext() = default;

    // ---- the current view ----
    // Carries count world points into the current view's coordinates in place
    // (ViewClass::WorldToViewPoints). Without a view the points stay as they are.
    virtual void WorldToViewPoints(Pt3D* /*points*/, int /*count*/) const {}
    // The current view's view matrix; the identity without a view.
    virtual Matrix3D ViewMatrix() const { return Matrix3D(); }
    // The current view's subtype byte; 0 without a view.
    virtual int ViewSubType() const { return 0; }

    // ---- the active work plane ----
    virtual Pt3D WorkPlaneXAxis() const { return Pt3D(1.0, 0.0, 0.0); }
    virtual Pt3D WorkPlaneNormal() const { return Pt3D(0.0, 0.0, 1.0); }

    // ---- the current drawing window ----
    // The pointer position in screen units; false when there is no drawing window.
    virtual bool PointerPosition(int16_t* /*x*/, int16_t* /*y*/) const { return false; }

    // ---- the drawing layer ----
    // draw_PolyLine3D with no pen record: an open polyline through the current view.
    virtual void draw_PolyLine3D(const Pt3D* /*points*/, int /*count*/, int /*flag*/) {}
    // win2d_SetPaletteColor: the colour of what is drawn next.
    virtual void win2d_SetPaletteColor(int /*index*/) {}
};

// The installed context, or a default one when none is installed.
GeomContext& GEOM_Context();
// Installs ctx (not owned; it must outlive its use). Null restores the default.
// Answers the context installed before, or null when that was the default.
GeomContext* GEOM_SetContext(GeomContext* ctx);
