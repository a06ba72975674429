// ModelView: what the model extents, the drawing pass and the application state
// ask of a view, and the two view globals CurrentView and WindowView.
//
// The views module's view class implements this interface; tests use fakes.
// Drawing, extents and point transforms run through CurrentView. Code that
// computes for another view sets CurrentView for the duration and restores it
// (ModelViewScope does both).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class ModelView {
  public:
    virtual ~ModelView() = default;
    // ViewClass::WorldToViewPoints: carries world points into this view's
    // coordinates in place (with the perspective divide when mode is 1 and the
    // view shows perspective).
    virtual void WorldToViewPoints(int32_t count, Pt3D* points, int mode) const = 0;
    // The visible window in view units: left and right x, top (the larger y)
    // and bottom y.
    virtual void GetViewWindow(double* left, double* right, double* top, double* bottom) const = 0;
};

// The view being drawn (a drawing view's view while one is active) and the view
// of the active drawing window; both null while no drawing window exists.
inline ModelView* CurrentView = nullptr;
inline ModelView* WindowView = nullptr;

// Makes a view current for a scope and restores the previous one.
class ModelViewScope {
  public:
    explicit ModelViewScope(ModelView* view) : previous_(CurrentView) { CurrentView = view; }
    ~ModelViewScope() { CurrentView = previous_; }
    ModelViewScope(const ModelViewScope&) = delete;
    ModelViewScope& operator=(const ModelViewScope&) = delete;

  private:
    ModelView* previous_;
};
