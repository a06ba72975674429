// DrawView: what the drawing layer needs of a view.
//
// The OpenGL frames and the drawing primitives map world points to view
// coordinates and pixels exactly as the view model does, so that what is drawn
// lands where picking and snapping look for it. The view model is built above
// this layer, so it reaches the layer through this small interface: the view's
// camera, projection, window onto the view plane and screen rectangle, from
// which the layer derives everything it draws.
//
// The conversions are virtual with defaults that follow the view mapping
// formula for formula (row-vector view matrix with homogeneous division, the
// perspective divide about the window centre, the half-pixel rounding and the
// two 16-bit clamps), so a fixed view only fills the fields, while the real
// view can answer with its own conversions.
//
// The current view is whatever the installed source answers; with no source
// there is no current view and the primitives draw nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

// The view's screen rectangle in pixels (SMinX, SMaxX, SMinY, SMaxY).
struct DrawScreenRect {
    int16_t minX = 0;
    int16_t maxX = 0;
    int16_t minY = 0;
    int16_t maxY = 0;
};

class DrawView {
  public:
    virtual ~DrawView() = default;

    // ---- the view's fields ----
    // World to view coordinates, row vectors ((x, y, z, 1) x M), and its inverse.
    virtual Matrix3D ViewMatrix() const = 0;
    virtual Matrix3D ViewMatrixInverse() const = 0;
    // The view window ("View Min", "View Max"), view coordinates.
    virtual Pt3D ViewMin() const = 0;
    virtual Pt3D ViewMax() const = 0;
    virtual DrawScreenRect ScreenRect() const = 0;
    // Pixels per view unit ("X-Scale", "Y-Scale").
    virtual double XScale() const = 0;
    virtual double YScale() const = 0;
    // The distance d of the perspective divide; 0 or less for a parallel view.
    virtual double PerspectiveDistance() const = 0;
    // "Eye Pt", "Ref Pt", "Up Pt" (a direction) and "View Norm".
    virtual Pt3D EyePt() const = 0;
    virtual Pt3D RefPt() const = 0;
    virtual Pt3D UpPt() const = 0;
    virtual Pt3D ViewNorm() const = 0;
    // The eye and target of the view's frame and its near and far clipping
    // distances along the viewing direction (ViewClass::GetEyeAndTarget).
    virtual void GetEyeAndTarget(Pt3D* eye, Pt3D* target, double* nearDistance,
                                 double* farDistance) const = 0;
    // The own view of a drawing view or title block: it draws into the sheet's
    // frame without clearing it.
    virtual bool IsDrawingView() const { return false; }

    bool IsPerspective() const { return PerspectiveDistance() > 0.0; }

    // ---- conversions ----
    // Converts count world points in place into view coordinates.
    virtual void WorldToViewPoints(Pt3D* points, int count) const;
    // A view point back to world (inverse matrix, no perspective undone).
    virtual Pt3D ViewToWorld(const Pt3D& view) const;
    // A world point to pixels, first clamp only (−32736 … 32735).
    virtual void WorldToScreen(const Pt3D& world, int16_t* h, int16_t* v) const;
    // A view point to pixels, both clamps (±16000, ±32700 while printing).
    virtual void ViewToScreen(const Pt3D& view, int16_t* h, int16_t* v) const;
    // A pixel to view-plane coordinates (z = 0); the double form has no integer step.
    virtual Pt3D ScreenToView(int h, int v) const;
    virtual Pt3D ScreenToViewD(double h, double v) const;
    // The world point on the view plane under a pixel (perspective aware).
    virtual Pt3D ScreenToWorld(int h, int v) const;
};

// The current view through which the primitives draw; null when there is none.
DrawView* draw_CurrentView();
// Installs the source of the current view (the view model's current view).
// An empty function means there is no current view.
void draw_SetViewSource(std::function<DrawView*()> source);

// Makes one view current for the life of a scope and restores the previous source.
class DrawViewScope {
  public:
    explicit DrawViewScope(DrawView* view);
    ~DrawViewScope();
    DrawViewScope(const DrawViewScope&) = delete;
    DrawViewScope& operator=(const DrawViewScope&) = delete;

  private:
    std::function<DrawView*()> previous_;
};

// The pixel clamps of the view mapping: the first holds a value to
// −32736 … 32735 (a NaN gives −32736) and truncates; the second holds it to
// ±16000, or ±32700 while printing.
int16_t draw_ClampPixel(double f);
int16_t draw_ClampPixelOutput(int16_t p);
