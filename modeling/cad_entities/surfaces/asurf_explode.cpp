// Solids and surfaces exploded into free surfaces (see asurf_explode.h).
#include "modeling/cad_entities/surfaces/asurf_explode.h"

#include <memory>
#include <new>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/booleans/body_sections.h"

namespace {

// The solid subtype whose exploded surfaces start in state 1.
constexpr uint8_t kSolidOfStateOne = 31;
constexpr char kUndoName[] = "Explode";

}  // namespace

int16_t GEI_ExplodeToSurfaces(EntData* entity, int16_t onCurrentLayer, const ExplodeFaceColor& faceColor) {
    tvk::BodyPtr body;
    if (entity == nullptr || ModelList == nullptr || GEI_CopyBody(entity, &body) == 0 || !body)
        return 0;
    // The body and its sheets are obtained before the undo command is opened, so a refusal leaves
    // no empty command behind.
    tvk::FaceSheets sheets = tvk::faceSheets(*body);
    if (!sheets.ok())
        return 0;
    // One command for all the surfaces, unless the caller has one open.
    UndoList* history = undo_GetCurrent();
    // True only if the command was opened here. A caller's open command is joined and left for the
    // caller to close.
    const bool own = history != nullptr && !history->IsOpen() && history->InitList(kUndoName, 1) != 0;
    int16_t result = 1;
    for (size_t i = 0; i < sheets.sheets.size(); ++i) {
        tvk::BodyPtr sheet = sheets.sheets[i];
        GEI_AssignIds(&sheet, true);
        std::unique_ptr<ASurfClass> made;
        try {
            made = std::make_unique<ASurfClass>();
        } catch (const std::bad_alloc&) {
            result = 0;
            // Leaving the loop instead of returning lets the command opened above be closed.
            break;
        }
        ASurfClass* s = made.get();
        s->SetSubType(ASURF_FREE);
        s->fields.IntParam2 = static_cast<int32_t>(i);
        // The body goes in before the surface joins the model. Until Append succeeds the
        // unique_ptr owns the surface and deletes it on the way out; after that it must let go.
        if (GEI_ReplaceBody(s, KernelObject::OfBody(sheet), false) == 0 || !ModelList->Append(s))
            continue;
        made.release();
        s->Update();
        EntData::CopyAttributes(entity, s);
        Color8 color;
        // The face's colour is set after the attributes are copied, so that it prevails over the
        // source's. The sheet's index also serves as the face's index in the body, so both lists
        // must keep the same order.
        if (entity->Type() == ENT_SOLID && faceColor && faceColor(body->faceId(static_cast<int>(i)), &color))
            s->SetColor(color);
        const int16_t layer = onCurrentLayer != 0 && CurrentLayerTable != nullptr
                                  ? CurrentLayerTable->GetCurrentIndex()
                                  : entity->GetLayer();
        s->SetLayer(layer, nullptr);
        if (entity->Type() == ENT_SOLID && entity->IsSubType() == kSolidOfStateOne) {
            s->SetState(1);
            // The first update ran before the state was set, so the surface is updated again with
            // it.
            s->Update();
        }
        s->Undo(UNDO_REMOVE, 0);
        // The flag is set before drawing, as Draw turns mode 1 into the highlight mode for a
        // selected surface.
        s->Flags().SetSelected(1);
        s->Draw(1);
    }
    if (own)
        history->CloseList();
    return result;
}

int16_t Surf_FromSheetBodies(const std::vector<tvk::BodyPtr>& sheets, std::vector<ASurfClass*>* made) {
    if (made == nullptr || ModelList == nullptr)
        return 0;
    for (const tvk::BodyPtr& sheet : sheets) {
        std::unique_ptr<ASurfClass> surface;
        try {
            surface = std::make_unique<ASurfClass>();
        } catch (const std::bad_alloc&) {
            return 0;
        }
        surface->SetSubType(ASURF_FREE);
        // The tests run in this order: an empty sheet is never handed on, and a surface without
        // its body never reaches the model list.
        if (!sheet || GEI_ReplaceBody(surface.get(), KernelObject::OfBody(sheet), false) == 0 ||
            !ModelList->Append(surface.get()))
            return 0;
        ASurfClass* s = surface.release();
        s->Update();
        // The pointers collected here do not own the surfaces, and entries already in the vector
        // are kept.
        made->push_back(s);
    }
    return 1;
}
