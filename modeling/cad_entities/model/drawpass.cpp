// The model drawing pass (see drawpass.h).
#include "modeling/cad_entities/model/drawpass.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"

namespace {

ModelDrawSink g_defaultSink;
ModelDrawSink* g_sink = nullptr;

// Whether the pass draws an entity at all (tested in this order).
bool Drawable(const EntData& ent, int16_t layer) {
    const FlagData& f = ent.Flags();
    if (f.ownerViewId != 0)
        return false;  // drawn by its drawing view
    if (f.deleteState != 0)
        return false;
    if (f.hiddenState != 0)
        return false;
    if (f.shown == 0 && (entlist_Reveal() == nullptr || !entlist_Reveal()->Reveals(ent)))
        return false;
    if (ent.Type() == ENT_AUXVIEW)
        return false;  // the view's redraw draws drawing views afterwards
    return CurrentLayerTable == nullptr || CurrentLayerTable->IsVisible(layer) != 0;
}

}  // namespace

void ModelDrawSink::DrawEntity(EntData& entity, int drawMode) {
    entity.Draw(drawMode);
}

ModelDrawSink& entlist_DrawSink() {
    return g_sink != nullptr ? *g_sink : g_defaultSink;
}
void entlist_SetDrawSink(ModelDrawSink* sink) {
    g_sink = sink;
}

int16_t entlist_DrawPass(int16_t kind) {
    if (globals == nullptr)
        return 0;
    globals->DrawMarkValue = 1;
    ModelDrawSink& sink = entlist_DrawSink();
    int16_t skippedSelected = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr)
            continue;
        ent->Flags().redrawMark = 0;
        const int16_t layer = ent->GetLayer();
        if (!Drawable(*ent, layer))
            continue;
        const bool selected = ent->Flags().selected != 0;
        switch (kind) {
            case DRAWPASS_UNSELECTED:
                if (selected) {
                    skippedSelected = 1;
                } else {
                    sink.DrawEntity(*ent, 1);
                }
                break;
            case DRAWPASS_SELECTED:
                if (selected)
                    sink.DrawEntity(*ent, 1);
                break;
            case DRAWPASS_BOXES:
                if (const ExtentsCache* cache = ent->Extents())
                    sink.view_DrawBox(cache->worldMin, cache->worldMax);
                break;
            default:
                break;
        }
        ent->Flags().redrawMark = globals->DrawMarkValue;
    }
    return kind == DRAWPASS_UNSELECTED ? skippedSelected : 0;
}

void entlist_DrawModel(int16_t mode) {
    if (globals == nullptr || globals->CurDrawWindow < 0)
        return;
    // An Escape pressed before the redraw does not cut it short.
    globals->EscapePressed() = 0;
    if (globals->Printing != 0)
        mode = DRAWMODEL_NORMAL;
    if (mode == DRAWMODEL_NORMAL || mode == DRAWMODEL_NORMAL_KIND12) {
        if (entlist_DrawPass(DRAWPASS_UNSELECTED) != 0)
            entlist_DrawPass(DRAWPASS_SELECTED);
    } else {
        entlist_DrawPass(mode);
    }
    globals->CallRedrawDoneHook(1);
}
