// The steps the feature tools share: the commit that keeps a surface only
// when it builds, the undoable change of a surface's fields that a refused
// value takes back, and the bar's attached surface (see surftool_features.h).
#include <cstdio>
#include <string>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/hook/undo_types.h"

double gBlendValue = SURFFEAT_BLEND_START;
double gDraftAngle = 0.0;
int16_t gDraftControlOption = 0;
int16_t gFilletControlOption = 0;

namespace {

bool Built(ASurfClass* surface) {
    return surface->Update() != 0 && surface->body && surface->fields.FailureState != ASURF_FAILED;
}

}  // namespace

bool surffeat_Commit(ASurfClass* surface, uint32_t undoName, const SurfHidden* hide) {
    if (surface == nullptr)
        return false;
    // Built before it joins the model: a surface that fails never reaches the
    // model list, the history or the saved document, and no parent keeps a
    // link to it.
    if (!Built(surface)) {
        surftool_Discard(surface, nullptr);
        return false;
    }
    DrawCommand command(undoName);
    if (!command.Append(surface)) {
        command.Abort();
        surftool_Discard(surface, nullptr);
        return false;
    }
    for (EntData* e : hide != nullptr ? *hide : SurfHidden()) {
        if (e == nullptr || e->Flags().hiddenState != 0)
            continue;
        e->DrawAs(4);
        e->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
    }
    command.Keep();
    surface->DrawAs(1);
    return true;
}

bool surffeat_Change(ASurfClass* surface, uint32_t undoName, const SurfFieldsChange& change) {
    if (surface == nullptr || !change)
        return false;
    DrawCommand command(undoName);
    surface->DrawAs(4);
    // Recorded before anything changes, so that taking the command back
    // restores the old fields.
    surface->Undo(UNDO_MISC_DATA, 0);
    change(surface->fields);
    if (!Built(surface)) {
        command.Abort();
        surface->Update();
        surface->DrawAs(1);
        beep_Port().win_Beep();
        return false;
    }
    command.Keep();
    surface->DrawAs(1);
    return true;
}

ASurfClass* surffeat_AttachedSurface(uint8_t kind) {
    auto* surface = dynamic_cast<ASurfClass*>(EditBar_GetEntity(true));
    if (surface == nullptr || surface->IsSubType() != kind || surface->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return surface;
}

bool surffeat_ReadNumber(const std::string& text, double* value) {
    double v = 0.0;
    if (value == nullptr || std::sscanf(text.c_str(), "%lf", &v) != 1)
        return false;
    *value = v;
    return true;
}
