// Reverse (see reverse.h).
#include "modeling/selcmds/reverse.h"

#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint32_t kTextSelectFirst = 696;
constexpr uint32_t kTextReverse = 900;
constexpr uint32_t kTextLightCaption = 3986;
constexpr uint32_t kTextLightQuestion[4] = {5695, 5696, 5697, 5698};
constexpr uint8_t kSubtypeAreaLight = 6;
constexpr uint8_t kLinkLightSurface = 127;

bool IsAreaLight(const EntData& e) {
    return e.Category() == ENT_LIGHT && e.Flags().subType == kSubtypeAreaLight;
}

void RecordReversal(EntData* e) {
    e->Undo(UNDO_FLAGS, 0);
    e->Undo(UNDO_FLAG, UNDO_FLAG_REVERSE);
}

bool IsCurveCategory(int32_t category) {
    return category == 1 || category == ENT_ACURVE || category == ENT_BSPL;
}

// Shows a curve's direction (its arrows) on the drawing window.
void ShowDirection(EntData* e) {
    if (auto* curve = dynamic_cast<CurveClass*>(e))
        curve->Reverse(int16_t{1});
}

// Reverses a curve; drawn at once with its new direction shown when `draw`,
// else the caller redraws and shows the direction afterwards.
void ReverseCurve(EntData* curve, bool update, bool draw) {
    curve->Reverse();
    if (update)
        curve->Update();
    if (draw) {
        curve->DrawAs(1);
        ShowDirection(curve);
    }
}

void ReverseLight(EntData* e) {
    SelCmdServices& s = selcmd_Services();
    kelList surfaces;
    if (IsAreaLight(*e) && link_CollectOfType(&surfaces, e, 2, kLinkLightSurface) > 0) {
        std::string question;
        for (int i = 0; i < 4; ++i) {
            question += s.Text(kTextLightQuestion[i]);
            if (i < 3)
                question += '\n';
        }
        if (s.Ask(question, s.Text(kTextLightCaption)))
            for (int32_t i = 0; i < surfaces.GetCount(); ++i)
                rev_ReverseLightSurface(static_cast<EntData*>(surfaces.GetAt(i)));
        return;
    }
    RecordReversal(e);
    e->Undo(UNDO_PTS, 0);
    e->Reverse();
    link_Propagate(0, e);
}

}  // namespace

void rev_ReverseLinkedSurface(EntData* entity) {
    if (entity == nullptr)
        return;
    entity->Reverse();
    EntData* decal = nullptr;
    for (int n = 1; link_FindChild(entity->LinkHead(), LINK_RENDER_DECAL, n, &decal); ++n) {
        decal->DrawAs(0);
        decal->Update();
        decal->DrawAs(1);
    }
}

void rev_ReverseLightSurface(EntData* entity) {
    if (entity == nullptr)
        return;
    RecordReversal(entity);
    if (entity->Category() == ENT_MESH)
        entity->Reverse();
    else if (entity->Category() == ENT_ASURF)
        rev_ReverseLinkedSurface(entity);
}

void rev_ReverseSelection() {
    const std::vector<EntData*> entities = selcmd_Selected();
    // Many entities: one redraw when all are reversed, then the curves'
    // directions shown, instead of erasing and drawing each.
    const bool each = !selcmd_RedrawOnce(entities.size());
    std::vector<EntData*> curves;
    for (EntData* e : entities) {
        const int32_t category = e->Category();
        const bool curve = IsCurveCategory(category);
        // A curve's header and reversal go in one action (every curve class
        // records them as plain header and flag records); an area light
        // records itself only when it has no surfaces to flip.
        if (curve)
            undo_SaveReversal(e);
        else if (!IsAreaLight(*e))
            RecordReversal(e);
        if (each)
            e->DrawAs(0);
        switch (category) {
            case 1:
                ReverseCurve(e, false, each);
                break;
            case ENT_ACURVE:
            case ENT_BSPL:
                ReverseCurve(e, true, each);
                break;
            case ENT_SURF:
                if (each)
                    e->DrawAs(0);
                e->Reverse();
                link_Propagate(0, e);
                if (each) {
                    e->DrawAs(1);
                    e->DrawAs(3);
                }
                break;
            case ENT_MESH:
                e->Reverse();
                break;
            case ENT_POLY:
                e->Undo(UNDO_PTS, 0);
                e->Reverse();
                link_Propagate(0, e);
                break;
            case ENT_ASURF:
                rev_ReverseLinkedSurface(e);
                break;
            case ENT_LIGHT:
                ReverseLight(e);
                break;
            default:
                break;
        }
        if (each)
            e->DrawAs(1);
        else if (curve)
            curves.push_back(e);
    }
    if (each || entities.empty())
        return;
    selcmd_Services().RedrawActive();
    // The directions go on the drawing window; without one (as for any
    // drawing, EntData::SetupPen) there is nothing to show them on.
    if (ent_Services().HasDrawWindow())
        for (EntData* e : curves)
            ShowDirection(e);
}

void rev_ReverseCommand() {
    SelCmdServices& s = selcmd_Services();
    if (!selcmd_AnySelected()) {
        s.Status(s.Text(kTextSelectFirst));
        return;
    }
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(s.Text(kTextReverse).c_str(), 1);
    rev_ReverseSelection();
    if (history != nullptr)
        history->CloseList();
    editobject_Port().Refresh(0);
    if (s.AutoRegen())
        s.RegenerateDirty();
}
