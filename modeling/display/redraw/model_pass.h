// The OpenGL model pass: what a redraw draws of the model inside an OpenGL
// frame. It draws the work-plane grid, the world axes and the sheet outline,
// then sweeps the entity list up to three times (everything OpenGL draws;
// the selected entities, blended and moved slightly towards the eye; the
// transparent ones, blended), and last the curves again over the shaded
// picture, moved slightly towards the eye and depth-tested against it,
// unless curves are depth-buffered. Entities that OpenGL does not
// draw (texts and dimensions in other fonts than the model font, older
// dimension records, symbols, pictures, some polygons, points and lines of
// certain kinds, groups) are left to the 2D overlay pass after the frame.
//
// Entities are drawn through the entity model's draw sink (drawpass.h), so
// that tests can watch the order. Nothing here allocates: the sweeps walk
// the list in place.
#pragma once

#include <cstdint>

class EntData;
class EntListClass;
class ViewClass;

// 1 while an entity of a transparent sweep draws (groups read it to choose
// which members to draw); 0 outside the pass.
extern int16_t gTransparentPass;

// Results of view_GLModelPass.
inline constexpr int16_t MODELPASS_VIEWS_ONLY = -1;  // drawing views met, nothing left
inline constexpr int16_t MODELPASS_NOTHING_LEFT = 0;
inline constexpr int16_t MODELPASS_LEFT = 1;        // something left for the overlay pass
inline constexpr int16_t MODELPASS_VIEWS_LEFT = 2;  // drawing views met and something left

// The font id of the model font drawn through OpenGL.
inline constexpr int16_t MODEL_FONT_ID = 32000;

// Whether an entity is drawn by the redraw passes at all: live, not hidden,
// shown, on a visible layer and not owned by a drawing view.
bool view_EntityShown(const EntData& entity);

// The pass over a list (null: the model list); view null draws no decorations.
int16_t view_GLModelPass(ViewClass* view, int16_t mode, EntListClass* list);
// One sweep; answers 1 when something was left for the overlay pass.
int16_t view_GLDrawEntities(int16_t selectedOnly, int16_t unselectedOnly, int16_t* drawingViewSeen,
                            int16_t* selectedSeen, int16_t mode, int16_t transparentSweep,
                            EntListClass* list);
// The curves of the model drawn again, moved towards the eye by the edge
// offset, with the depth test on (hidden behind shaded faces, whole on the
// faces they lie on); the depth test is off afterwards. 1.
int16_t view_GLDrawCurvesOnTop();
// The edge offset of a selected entity that is not a solid, kernel surface or
// mesh (those offset their own highlights).
void view_SelectedEdgeOffset(EntData* entity, int16_t phase);
// Appends to the list every model entity of types 6, 33 and 5 (kind 1) or 37
// and 5 (kind 2); other kinds append nothing.
void view_CollectOverlayKinds(EntListClass* list, int16_t kind);
// The kernel's hidden lines of the solids of gCurView, with the prompt line
// showing string 560 meanwhile.
void view_DrawHiddenLines(int16_t mode);
