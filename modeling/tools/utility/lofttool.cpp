// The face loft tool: a loft joining a picked face of one solid to a picked
// face of another (see utiltools.h).
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/utility/util_steps.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

constexpr uint8_t kPlainNumber = 1;

void ShowValue(double value) {
    proftool_Values().loftValue = value;
    const std::vector<std::string> labels = {IString_Text(LOFT_TEXT_VALUE)};
    const double values[1] = {value};
    const uint8_t kinds[1] = {kPlainNumber};
    EditBar_SetValues(1, labels, values, kinds);
}

// The faces picked so far, one per solid, in pick order.
struct FacePick {
    EntData* solid = nullptr;
    int32_t face = 0;
};
std::vector<FacePick> PickedFaces() {
    std::vector<FacePick> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* e = record.entity;
        if (e == nullptr || e->Type() != ENT_SOLID || e->Flags().DeleteState() != ENT_LIVE)
            continue;
        bool seen = false;
        for (const FacePick& p : out)
            seen = seen || p.solid == e;
        if (!seen)
            out.push_back({e, record.FirstId()});
    }
    return out;
}

}  // namespace

int16_t lofttool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                          int16_t live) {
    const auto f = proftool_Read(texts);
    proftool_Values().loftValue = f[0];
    if (live != 0)
        return 1;
    SolidClass* target = utiltool::Attached(UTILTOOL_LOFT_SUBTYPE);
    if (target == nullptr)
        return 1;
    soltool_ChangeFeature(live, LOFT_TEXT_CHANGE, [](SolidClass& s) {
        s.data.D1 = proftool_Values().loftValue;
        s.data.D2 = proftool_Values().loftValue;
    });
    // A value that could not be built was taken back: the bar shows the loft's own.
    ShowValue(target->data.D1);
    return 1;
}

void lofttool_Run() {
    // Every way out, "no memory" too, removes the value handler.
    ProfToolScope scope;
    ShowValue(proftool_Values().loftValue);
    proftool_Setup(lofttool_OnValues);
    SolidClass* last = nullptr;
    while (gLeaveTool == 0) {
        if (last != nullptr && last->Flags().DeleteState() == ENT_LIVE)
            EditBar_AttachSelected(last);
        // Two faces on two solids; a pick that ends with fewer is asked again.
        std::vector<FacePick> faces;
        while (gLeaveTool == 0 && faces.size() < 2) {
            PickRequest request = utiltool::Request(ENT_SOLID, 2, 2);
            request.subElements = PICK_SUB_FACES;
            request.shiftHint = 0;
            if (!utiltool::Pick(request, LOFT_TEXT_PICK))
                break;
            faces = PickedFaces();
        }
        if (gLeaveTool != 0 || faces.size() < 2) {
            utiltool::ClearSelection();
            continue;
        }
        auto* loft = new (std::nothrow) SolidClass();
        if (loft == nullptr)
            return;
        loft->SetSubType(UTILTOOL_LOFT_SUBTYPE);
        loft->data.D1 = proftool_Values().loftValue;
        loft->data.D2 = proftool_Values().loftValue;
        loft->data.L1 = faces[0].face;
        loft->data.L2 = faces[1].face;
        loft->RefFace1() = faces[0].face;
        loft->RefFace2() = faces[1].face;
        SolFeatureRequest made;
        made.feature = loft;
        made.parent = faces[0].solid;
        made.parentLinkType = LINK_SOLID_LOFT;
        made.inputs.push_back({faces[1].solid, LINK_SOLID_LOFT, SOLTOOL_LINK_INPUT});
        made.alsoHidden.push_back(faces[1].solid);
        made.copyAttributes = false;
        made.undoText = LOFT_TEXT_UNDO;
        made.attachToBar = true;
        utiltool::ClearSelection();
        last = soltool_MakeFeature(made);
    }
    utiltool::ClearSelection();
}
