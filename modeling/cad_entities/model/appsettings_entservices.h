// ModelEntServices: the entity services that the application state, the layer
// table and the current view can answer on their own, for the application's
// own services to build on (it overrides the drawing, selection and window
// parts). Default pen and display options come from `globals`, layer questions
// from CurrentLayerTable, the view mapping from CurrentView, the dimming of
// entities off the active work plane from the work-plane module.
#pragma once

#include "modeling/cad_entities/entity/entservices.h"

class ModelEntServices : public EntServices {
  public:
    LineFont DefaultPen() const override;
    uint8_t DefaultDisplayOptions() const override;
    int16_t CurrentLayer() const override;
    int32_t ActiveDrawingViewId() const override;
    int32_t PointBufferSize() const override;
    bool HasLayerTable() const override;
    bool LayerIsVisible(int16_t layer) const override;
    bool LayerHasColorOverride(int16_t layer) const override;
    Color8 LayerColor(int16_t layer) const override;
    Pt3D WorldToView(const Pt3D& p) const override;
    void cp_AdjustColorForWorkPlane(const EntData& entity, Color8* color) const override;
};
