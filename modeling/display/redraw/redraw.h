// The view redraw dispatcher: every full redraw of a view goes through
// view_Redraw, which decides by the drawing mode how the picture is made:
// by the photorender engine (modes 21..27, drawn shaded through OpenGL while
// no renderer exists), through OpenGL when it is available and no output
// pass runs, and otherwise through the 2D window layer (the hidden-line pass
// for modes 7 and 8, else a wireframe pass and, for shaded modes, the
// software-shaded pass over it). Around the model it draws the decorations,
// a 2D overlay pass for the entities OpenGL leaves out, the drawing views of
// the sheet and the window-corner markers, and it keeps the drawing state
// consistent: gCurView, the pass mode, the drawing-in-progress flag and the
// culling switch are as they were after every redraw, except the pass mode,
// which stays at the mode drawn.
//
// Modes (RenderMode): 1 wireframe, 12 wireframe with the selection last, 16
// the wireframe variant (1 and 12 become 16 when the variant is asked for),
// 2..6 shaded, 7 and 8 hidden lines, 9 analysis colours, 21..27 photorender,
// 33 and 34 zebra analysis.
#pragma once

#include <cstdint>
#include <functional>

class EntData;
class ViewClass;

// Modes of the redraw beyond the named render modes.
inline constexpr int16_t REDRAW_WIREFRAME_SELECTED_LAST = 12;
inline constexpr int16_t REDRAW_WIREFRAME_VARIANT = 16;

// ViewClass::Redraw: activate makes the OpenGL route make the current drawing
// window the drawing port before and after the frame; variant turns modes 1
// and 12 into 16; extra is the drawing view that redraws its own view (null
// otherwise). Nothing while a document is being read.
void view_Redraw(ViewClass* view, int16_t mode, int16_t activate, int16_t variant, EntData* extra);
// One window-layer pass through gWindowView.
void view_RedrawGDI(ViewClass* view, int16_t mode, int16_t erase);
// The hidden-line window-layer pass (modes 7 and 8).
void view_RedrawHiddenGDI(int16_t mode);
// The OpenGL route.
void view_RedrawGL(ViewClass* view, int16_t mode, int16_t activate, EntData* extra);
// The 2D pass after an OpenGL frame: the entities the model pass left out.
void view_DrawOverlayEntities();
// The handles of every shown selected entity, drawn while an OpenGL frame is
// open so that they land on the window's overlay, which the frame emptied.
void view_DrawSelectionHandles(const ViewClass& view);
// Marks that a window keeps over the model while it is open (the edge or
// face an editor points at): each painter draws into every redraw of a view,
// after the model and the selection handles, so that no redraw wipes them.
// Add answers the painter's handle (never 0); Remove takes it away.
using ViewMarkPainter = std::function<void(const ViewClass& view)>;
int view_AddMarkPainter(ViewMarkPainter painter);
void view_RemoveMarkPainter(int handle);
// Every painter, in the order added.
void view_DrawMarkPainters(const ViewClass& view);
// Every plane surface loses the clip plane an earlier redraw gave it (the
// OpenGL route does this first, so that a plane beyond the sixth has none).
void view_ResetClipSlots();
// The clip-plane surfaces of the model become OpenGL clip planes, at most
// six in model-list order; answers how many were set.
int16_t view_ApplyClipPlanes();
// While a drawing view is active, the work plane follows its own view.
void view_AfterRedrawWorkPlane();
