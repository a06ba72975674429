// The model drawing pass: draws the current document's model list into the
// current view, unselected entities first and selected ones after them, so the
// selection always comes out on top.
//
// Drawing goes through a ModelDrawSink: by default an entity draws itself
// (EntData::Draw) and a box redraw asks the view to draw the box; tests install
// a recording sink to see the order.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/draw_reveal.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

class EntData;

// Modes of entlist_DrawModel.
inline constexpr int16_t DRAWMODEL_NORMAL = 1;
inline constexpr int16_t DRAWMODEL_BOXES = 2;
inline constexpr int16_t DRAWMODEL_NORMAL_KIND12 = 3;

// Kinds of entlist_DrawPass.
inline constexpr int16_t DRAWPASS_BOXES = 2;
inline constexpr int16_t DRAWPASS_UNSELECTED = 4;
inline constexpr int16_t DRAWPASS_SELECTED = 5;

class ModelDrawSink {
  public:
    virtual ~ModelDrawSink() = default;
    // Draws one entity in the current view.
    virtual void DrawEntity(EntData& entity, int drawMode);
    // view_DrawBox: the 12 edges of a world box in the current view.
    virtual void view_DrawBox(const Pt3D& /*min*/, const Pt3D& /*max*/) {}
};

ModelDrawSink& entlist_DrawSink();
// The caller keeps ownership; null restores the default.
void entlist_SetDrawSink(ModelDrawSink* sink);

// Draws the model list in the current view: mode 1 and 3 the entities, mode 2
// the boxes of their world extents (while printing always the entities). Does
// nothing without the application state or without a current drawing window
// (AppSettings::CurDrawWindow -1). Calls the redraw-done hook with 1 afterwards.
void entlist_DrawModel(int16_t mode);
// One walk over the model list: every drawable entity gets drawn mark
// DrawMarkValue, every other one 0. Kind 4 draws the unselected entities and
// answers 1 when it passed over a drawable selected one; kind 5 draws the
// selected ones; kind 2 draws boxes. Otherwise 0.
int16_t entlist_DrawPass(int16_t kind);
