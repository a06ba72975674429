// The drawing views' part of the program's wiring: documents read drawing-view records
// (type 31) as AuxViewClass entities, and the questions other subsystems ask about
// drawing views (a view's scale, the view of an id, a view's own camera, whether a
// rebuilt view keeps its unmatched curves, the new curve standing for an old one) are
// answered from the views. Each interface keeps its one installer; those installers
// forward here.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class ModelView;
class ViewClass;
class kelList;

void program_InstallDrawingViews();
void program_RemoveDrawingViews();

namespace program_drawingviews {

// A view's scale; for null, the active drawing view's, or 1 without one.
double Scale(const EntData* view);
// The drawing view of an entity id, or null.
EntData* Find(int32_t id);
// A drawing view's own camera, or null for another entity.
ViewClass* OwnView(EntData* view);
ModelView* OwnModelView(EntData& view);
// During a view's hidden-line pass the curves of its shading pass stay beside the new ones.
bool KeepsUnmatched(const EntData& view);
// The new curve of a rebuilt set that stands for an old one.
EntData* FindCounterpart(EntData& old, kelList& fresh);
// Membership of the active drawing view (model space with none active).
bool InActiveSheetView(const EntData& entity);
// Whether the entity belongs to a drawing view through a view-dependent link.
bool ViewDependent(const EntData& entity);
// The model-space centre of the circular model edge behind a view's line.
bool EdgeCircleCenter(EntData& line, Pt3D* center);
// Deactivates one view; every active view.
void Deactivate(EntData* view);
void DeactivateAll();
// Fits a drawing view's contents to its frame (scale times factor); pans its window.
void ScaleToFit(EntData* view, double factor);
void Pan(EntData* view, double dx, double dy);
// The drawing-views-drawn flag (cleared while a rectangle is dragged); answers the old value.
int16_t SetViewsDrawn(int16_t value);
// The window redraw's drawing-view passes (30 hidden-line, 31 shade).
void DrawAll(int16_t pass);
// A press in a drawing window offered to the drawing views; whether one took it.
bool Press(int16_t x, int16_t y, int16_t window, bool buttonDown);
// A view's menu at a screen point of a context click inside its frame.
void Popup(EntData& view, int16_t x, int16_t y);
// The drawing view whose frame holds the screen point, or null.
EntData* ViewAt(int16_t x, int16_t y);
// Whether a drawing view is active, and pasting the clipboard into it.
bool ActiveForPaste();
void Paste(const Matrix3D& transform);

}  // namespace program_drawingviews
