// The Blend tool: a kernel surface lofted between two picked edges (of
// surfaces, solids or curves), every picked entity its parent, and the blend
// value typed in the edit bar (see surftool_features.h).
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftool_internal.h"
#include "modeling/tools/surfaces/surftools.h"

namespace {

constexpr int16_t kSolidCategory = 4;

void ShowValue(double value) {
    const std::vector<std::string> labels = {IString_Text(SURFFEAT_TEXT_BLEND_VALUE)};
    const double values[1] = {value};
    const uint8_t kinds[1] = {1};
    EditBar_SetValues(1, labels, values, kinds);
}

// The first id of a pick, 0 for a pick without one (a whole curve).
int32_t IdOf(const PickResult& pick) {
    return std::max(0, pick.FirstId());
}

// The face of a picked solid edge: a second pick among that solid's faces.
int32_t PickSolidFace(PickRequest request) {
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    request.subElements = PICK_SUB_FACES;
    request.minimumCount = 1;
    selection_Port().DeselectAll(true);
    if (!surftool_detail::Pick(request, SURFFEAT_TEXT_SOLID_FACE))
        return 0;
    return IdOf(gSelect->SelList().front());
}

}  // namespace

bool surftool_BlendPick(std::vector<EntData*>* list, int32_t* edge1, int32_t* face1, int32_t* edge2,
                        int32_t* face2) {
    *edge1 = *face1 = *edge2 = *face2 = 0;
    if (list == nullptr || gSelect == nullptr)
        return false;
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, 0, SELFILTER_CLEAR_ALL);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    SelectFilter::Set(request, 1, SELFILTER_SET);
    request.subElements = PICK_SUB_EDGES;
    request.minimumCount = 2;
    request.startFromSelection = 0;
    if (!surftool_detail::Pick(request, SURFFEAT_TEXT_BLEND_PROMPT))
        return false;
    const std::vector<PickResult> picks = gSelect->SelList();
    // One parent per pick: two edges of one surface link it twice.
    for (const PickResult& pick : picks)
        if (pick.entity != nullptr)
            list->push_back(pick.entity);
    if (list->size() < 2)
        return false;
    EntData* first = picks.front().entity;
    EntData* second = picks.back().entity;
    *edge1 = IdOf(picks.front());
    *edge2 = IdOf(picks.back());
    if (first->Category() == kSolidCategory)
        *face1 = PickSolidFace(request);
    if (gLeaveTool == 0 && second->Category() == kSolidCategory)
        *face2 = PickSolidFace(request);
    return gLeaveTool == 0;
}

ASurfClass* surftool_MakeBlend(const std::vector<EntData*>& list, int32_t edge1, int32_t face1, int32_t edge2,
                               int32_t face2) {
    if (list.empty())
        return nullptr;
    ASurfClass* blend = surftool_detail::NewSurface(SURF_BLEND);
    if (blend == nullptr)
        return nullptr;
    ASurfFields& f = blend->fields;
    f.Param[0] = f.Param[1] = gBlendValue;
    f.ShortParam1 = 1;
    f.ShortParam2 = 0;
    f.Param[2] = edge1;
    f.Param[3] = edge2;
    f.Param[4] = face1;
    f.Param[5] = face2;
    // The blend of every parent in order (not of exactly two edges).
    f.IntParam2 = 0;
    f.IntParam1 = 1;
    surftool_detail::LinkAll(list, blend, LINK_BLEND_SURF);
    if (!surffeat_Commit(blend, SURFFEAT_TEXT_BLEND_UNDO, nullptr))
        return nullptr;
    gBlendValue = blend->fields.Param[0];
    ShowValue(gBlendValue);
    return blend;
}

int16_t surftool_BlendEdited(double value, int16_t live) {
    gBlendValue = value;
    ASurfClass* blend = surffeat_AttachedSurface(SURF_BLEND);
    if (live != 0 || blend == nullptr)
        return live;
    surffeat_Change(blend, SURFFEAT_TEXT_BLEND_CHANGE, [value](ASurfFields& f) {
        f.Param[0] = f.Param[1] = value;
        f.ShortParam1 = 1;
        f.ShortParam2 = 0;
    });
    // A refused value leaves the blend's own, which the bar shows again.
    gBlendValue = blend->fields.Param[0];
    ShowValue(gBlendValue);
    return live;
}

void surftool_Blend() {
    ShowValue(gBlendValue);
    EditBar_Setup(
        [](const EditBarTexts& t, const uint8_t*, int16_t, int16_t live) {
            double v = 0.0;
            surffeat_ReadNumber(t[0], &v);
            return surftool_BlendEdited(v, live);
        },
        false);
    ASurfClass* current = nullptr;
    while (gLeaveTool == 0) {
        if (current != nullptr && current->Flags().DeleteState() == ENT_LIVE)
            EditBar_SetEntity(current);
        std::vector<EntData*> list;
        int32_t edge1 = 0, face1 = 0, edge2 = 0, face2 = 0;
        if (surftool_BlendPick(&list, &edge1, &face1, &edge2, &face2)) {
            if (gBlendValue == 0.0) {
                // No blend has a value of 0: the current blend stays.
                beep_Port().win_Beep();
                drawtool_Status(5, SURFFEAT_TEXT_BLEND_ZERO);
            } else {
                current = surftool_MakeBlend(list, edge1, face1, edge2, face2);
            }
        }
        selection_Port().DeselectAll(true);
    }
    EditBar_Setup(nullptr, false);
}
