// What the views answer to the layers below them, for the program to install
// behind their service interfaces: the view questions of the entity services
// (the current view's mapping, normal, width and screen rectangle, the view of
// an entity's drawing view), of the geometry context (the current view's
// transform and subtype), of the undo history (the current view's standard
// kind and applying a kind) and the redraw of the current view.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;

// ---- the current view (gCurView); the answers without a view in brackets ----
// World points carried into view space in place (unchanged).
void view_CurrentWorldToView(Pt3D* points, int count);
// The view matrix (identity) and the subtype (0).
Matrix3D view_CurrentMatrix();
int view_CurrentSubType();
// ViewToScreen of a view-space point (0, 0).
void view_CurrentViewToScreen(const Pt3D& view, int32_t* x, int32_t* y);
// The viewing direction into the screen ((0, 0, 1)).
Pt3D view_CurrentNormal();
// The width of the visible window (0).
double view_CurrentWidth();
// The whole screen rectangle (empty).
EntRect view_CurrentScreenRect();

// Makes the own view of the drawing view that owns an entity current, unless
// the current view already is a drawing view's own view; the token gives the
// previous view back (0: nothing changed).
EntViewToken view_SelectViewForEntity(const EntData& entity);
void view_RestoreViewToken(EntViewToken token);

// The window's view and its standard-view kind (its subtype); false without one.
bool view_CurrentViewKind(EntData** view, int32_t* kind);
// Applies the standard view of a kind to the current window and refreshes the
// palette, the check marks, the extents and the rotation panel.
void view_ApplyViewKind(int32_t kind);
// Redraws gCurView in the static drawing mode (the window's own view while a drawing view
// is active).
void view_RedrawCurrentView();
