// Interactive rotation of the current view with the mouse.
//
// While the user drags with a button held in the current drawing window, the
// view turns about a pivot as if a trackball sphere centred on the pivot's
// pixel were rolled under the pointer; each move is redrawn in the dynamic
// display mode inside fast-swap frames, and the release redraws in the static
// mode when the two differ. Each pixel of movement turns the view five times
// as far as the trackball alone would, and moves of at most 2 pixels
// horizontally without a vertical change are ignored as jitter. While the
// tool runs, the edit bar offers three fields in which rotation angles about
// the world X, Y and Z axes through the target can be typed instead.
//
// The pivot is the centre of the view-space box of the shown model, or the
// trackball panel's model origin when the panel has one; the sphere's radius
// is the pixel length of 0.45 of the view window's width.
//
// What the tool needs of subsystems built above it (the trackball panel, the
// drawing views of sheets, sketches, the edit bar, the facet preparation) goes
// through ViewManipServices; the program installs the real answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class ViewClass;

// A pixel of the current drawing window.
struct ScreenPoint {
    int16_t h = 0;
    int16_t v = 0;
};

// Text ids: the three angle labels and the status message of the tool.
inline constexpr uint32_t VIEWMANIP_STR_ANGLE_X = 508;
inline constexpr uint32_t VIEWMANIP_STR_ANGLE_Y = 509;
inline constexpr uint32_t VIEWMANIP_STR_ANGLE_Z = 510;
inline constexpr uint32_t VIEWMANIP_STR_STATUS = 511;
// The cursors while a button is held and while it is not.
inline constexpr int16_t VIEWMANIP_CURSOR_HELD = 124;
inline constexpr int16_t VIEWMANIP_CURSOR_FREE = 125;
// The factor by which a drag's movement is extrapolated.
inline constexpr int VIEWMANIP_DRAG_GAIN = 5;

// The edit bar's handler for the typed angles: the three field texts and the
// status (nonzero for an automatic apply, which changes nothing).
using ViewAngleHandler = std::function<int16_t(const std::string texts[3], int16_t status)>;

class ViewManipServices {
  public:
    virtual ~ViewManipServices() = default;
    // TBALL_GetModelOrigin: the trackball panel's model origin (world); false
    // when there is no panel or it has none.
    virtual bool TrackballModelOrigin(Pt3D* /*origin*/) const { return false; }
    // render_PrepareFacets: every shown entity gets facets; false when the user
    // interrupted.
    virtual bool PrepareFacets() { return true; }
    // auxview_HandleClick: a press offered to the drawing views of the sheet.
    virtual void DrawingViewClick(int16_t /*h*/, int16_t /*v*/, int16_t /*window*/, int16_t /*button*/) {}
    // auxview_DeactivateAll.
    virtual void DeactivateDrawingViews() {}
    // sketch_RefreshWindow.
    virtual void RefreshSketchWindow() {}
    // The edit bar: three angle fields (labels, values 0) with the handler;
    // and the bar cleared (no fields, no handler).
    virtual void ShowAngleFields(const std::vector<std::string>& /*labels*/, ViewAngleHandler /*handler*/) {}
    virtual void ClearEditBar() {}
};

ViewManipServices& viewmanip_Services();
// The caller keeps ownership; null restores the default.
void viewmanip_SetServices(ViewManipServices* services);

// The tool: waits for a press in the current drawing window and rotates the
// view while the button is held. Mode 2 (every caller's) ends after one drag
// unless the application state's repeat word asks for more; any other mode
// runs until the leave-current-tool flag is set.
void view_DynamicRotate(int16_t mode);
// The set-up: the current view becomes the working view, facets are prepared
// (unless the dynamic mode is wireframe), then the pivot (view space), its
// pixel and the sphere's radius (at least 1). 0 when the user interrupted the
// facet preparation, else 1.
int16_t view_RotateSetup(Pt3D* pivot, ScreenPoint* centre, int16_t* radius);
// One step: the rotation carrying the trackball point of `to` onto that of
// `from` is applied to the camera about the pivot, and the view is redrawn in
// the dynamic mode.
void view_RotateStep(ViewClass& view, const Pt3D& pivot, ScreenPoint from, ScreenPoint to, ScreenPoint centre,
                     int16_t radius);
// The rotation (view space, row vectors) that turns the trackball point of a
// onto that of b about the pivot: identity when the two are (nearly) parallel.
Matrix3D view_ArcballRotation(ScreenPoint a, ScreenPoint b, ScreenPoint centre, int16_t radius,
                              const Pt3D& pivot);
// The point of the unit sphere under a pixel (x right, y up, z towards the
// viewer); a pixel beyond the sphere's rim maps onto the rim (z = 0).
Pt3D view_TrackballPoint(ScreenPoint p, ScreenPoint centre, int16_t radius);
// The edit bar with the three angle fields and view_RotateByAngles as handler.
void view_ShowAngleBar();
// Typed angles in degrees about the world X, then Y, then Z axis through the
// view's target: the rotations compose in that order, the eye turns as a
// point and the up as a direction. A nonzero status returns it with nothing
// done; unreadable text counts as 0. 1 when the view was turned and redrawn,
// 0 without a current view.
int16_t view_RotateByAngles(const std::string texts[3], int16_t status);
// The menu-command hook while the tool runs: the working view is made current
// again and the extents refreshed; with flag 0 the window's record takes the
// current state and its title is rebuilt. Always 1.
int16_t view_RotateMenuHook(int16_t command, int16_t item, int16_t flag);
// The cursor state's snapping back on.
void view_RotateEnd();
// Solids and kernel surfaces forget the kind of view their view-dependent
// display data was made for, so that they rebuild it at their next drawing.
void view_MarkViewDependentStale();
