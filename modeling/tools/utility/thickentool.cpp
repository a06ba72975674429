// The thicken tool: a picked surface, text, solid or face of a solid made
// into a solid of the remembered thickness; Control turns the side of the
// solid made last (see utiltools.h).
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/utility/util_steps.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

constexpr int kMessageKind = 3;

// The face a solid source is thickened on: -1 when the pick covered every
// face of the solid (the whole solid), else the first picked face.
int32_t PickedFace(SolidClass* source, const PickResult& record) {
    std::vector<int32_t> faces = source->FaceIds();
    if (faces.empty())
        Solid_CollectOwnFaceIds(source, &faces);
    const int32_t first = record.FirstId();
    if (first <= 0 || record.ids.size() >= faces.size())
        return -1;
    return first;
}

}  // namespace

void thickentool_ShowValues(double thickness) {
    proftool_Values().thickness1 = thickness;
    const std::vector<std::string> labels = {IString_Text(THICKEN_TEXT_THICKNESS)};
    const double values[1] = {thickness};
    const uint8_t kinds[1] = {PROFTOOL_KIND_LENGTH};
    EditBar_SetValues(1, labels, values, kinds);
}

int16_t thickentool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                             int16_t live) {
    const auto f = proftool_Read(texts);
    if (f[0] == 0.0) {
        beep_Port().win_Beep();
        return 1;
    }
    proftool_Values().thickness1 = f[0];
    utiltool::Change(UTILTOOL_THICKEN_SUBTYPE, live, THICKEN_TEXT_UNDO,
                     [](SolidClass& s) { s.data.D1 = proftool_Values().thickness1; });
    return 1;
}

void thickentool_Run() {
    // Every way out, "no memory" too, removes the value handler and the hook.
    ProfToolScope scope(thintool_OnControlKey);
    thickentool_ShowValues(proftool_Values().thickness1);
    proftool_Setup(thickentool_OnValues);
    while (gLeaveTool == 0) {
        PickRequest request = utiltool::Request(ENT_ASURF, 1, 32000);
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
        SelectFilter::Set(request, ENT_TEXT, SELFILTER_SET);
        request.subElements = PICK_SUB_FACES;
        request.shiftHint = 0;
        if (!utiltool::Pick(request, THICKEN_TEXT_PICK))
            continue;
        const PickResult record = gSelect->Record(0);
        EntData* source = record.entity;
        if (source == nullptr || source->Flags().DeleteState() != ENT_LIVE) {
            utiltool::ClearSelection();
            continue;
        }
        auto* thicken = new (std::nothrow) SolidClass();
        if (thicken == nullptr)
            return;
        thicken->SetSubType(UTILTOOL_THICKEN_SUBTYPE);
        thicken->data.D1 = proftool_Values().thickness1;
        thicken->data.L1 = -1;
        thicken->data.S1 = 0;
        SolFeatureRequest made;
        made.feature = thicken;
        made.undoText = THICKEN_TEXT_UNDO;
        made.attachToBar = true;
        if (auto* solid = source->Type() == ENT_SOLID ? dynamic_cast<SolidClass*>(source) : nullptr) {
            thicken->data.L1 = PickedFace(solid, record);
            thicken->RefFace1() = thicken->data.L1;
            made.parent = solid;
            made.parentLinkType = LINK_SOLID_THICKEN;
            // Undoing a thickened solid clears the redo list.
            made.redoable = 0;
        } else {
            made.inputs.push_back({source, LINK_SOLID_THICKEN, SOLTOOL_LINK_INPUT});
        }
        utiltool::ClearSelection();
        if (soltool_MakeFeature(made) == nullptr)
            app_MessageBox(kMessageKind, IString_Text(THICKEN_TEXT_FAILED),
                           IString_Text(THICKEN_TEXT_FAILED_TITLE));
    }
}
