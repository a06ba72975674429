// The entity services answered from the application state, the layer table and
// the current view (see appsettings_entservices.h).
#include "modeling/cad_entities/model/appsettings_entservices.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/cad_entities/workplane/cp_geom.h"

LineFont ModelEntServices::DefaultPen() const {
    return globals != nullptr ? globals->DefaultPen : LineFont();
}

uint8_t ModelEntServices::DefaultDisplayOptions() const {
    return globals != nullptr && globals->ShowDefiningPointsDefault != 0 ? 1 : 0;
}

int16_t ModelEntServices::CurrentLayer() const {
    if (CurrentLayerTable == nullptr)
        return 0;
    const int16_t layer = CurrentLayerTable->GetCurrentIndex();
    return layer > 0 ? layer : 0;
}

int32_t ModelEntServices::ActiveDrawingViewId() const {
    return globals != nullptr && globals->ActiveDrawingView != nullptr ? globals->ActiveDrawingView->GetId()
                                                                       : 0;
}

int32_t ModelEntServices::PointBufferSize() const {
    return globals != nullptr ? globals->PointBufferSize : EntServices::PointBufferSize();
}

bool ModelEntServices::HasLayerTable() const {
    return CurrentLayerTable != nullptr;
}

bool ModelEntServices::LayerIsVisible(int16_t layer) const {
    return CurrentLayerTable == nullptr || CurrentLayerTable->IsVisible(layer) != 0;
}

bool ModelEntServices::LayerHasColorOverride(int16_t layer) const {
    return CurrentLayerTable != nullptr && CurrentLayerTable->HasColorOverride(layer) != 0;
}

Color8 ModelEntServices::LayerColor(int16_t layer) const {
    Color8 color;
    if (CurrentLayerTable != nullptr)
        CurrentLayerTable->GetColor(layer, &color);
    return color;
}

Pt3D ModelEntServices::WorldToView(const Pt3D& p) const {
    Pt3D v = p;
    if (CurrentView != nullptr)
        CurrentView->WorldToViewPoints(1, &v, 1);
    return v;
}

void ModelEntServices::cp_AdjustColorForWorkPlane(const EntData& entity, Color8* color) const {
    cp_DimOffPlaneColor(entity, color);
}
