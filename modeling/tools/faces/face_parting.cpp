// The Parting line tool (see facetools.h): a solid and the curves of its
// parting line, the faces on both sides tilted by the two angles.
#include <algorithm>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/solids/feature_step.h"

using namespace facetool;

namespace {

// The curve filter entry of the pick requests.
constexpr int kAnyCurve = 1;

}  // namespace

// Builds a parting line feature from one picked solid and a set of picked curves, repeating until
// gLeaveTool is set. The two angles sit in the shared FaceToolValues: the edit bar handler stores
// them and passes them through Change to existing features as D1 and D2, and the loop copies the
// same fields into a new feature. The first angle is the draftAngle field that the Draft tool also
// uses, so a value typed in one tool carries over to the other.
int16_t soltool_PartingLineBarHandler(const EditBarTexts& texts, int16_t live) {
    FaceToolValues& values = soltool_FaceToolValues();
    ReadNumber(texts[0], &values.draftAngle);
    ReadNumber(texts[1], &values.partingAngle2);
    const double first = values.draftAngle, second = values.partingAngle2;
    Change(FACETOOL_SUBTYPE_PARTING, live, FACETOOL_TEXT_PARTING_CHANGE,
           [first, second](SolidClass& feature) {
               feature.data.D1 = first;
               feature.data.D2 = second;
           });
    return 0;
}

void soltool_RunPartingLine() {
    FaceToolValues& values = soltool_FaceToolValues();
    SetupBar({IString_Text(FACETOOL_TEXT_PARTING_ANGLE1), IString_Text(FACETOOL_TEXT_PARTING_ANGLE2)},
             {EDITBAR_ANGLE, EDITBAR_ANGLE}, {values.draftAngle, values.partingAngle2},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_PartingLineBarHandler(texts, live);
             });
    while (gLeaveTool == 0) {
        PickRequest request = SolidRequest(PICK_SUB_FACES, 1, false);
        request.subElements = 32;
        request.keepAndCollect = 0;
        if (!Pick(request, FACETOOL_TEXT_PARTING_SOLID))
            continue;
        EntData* solid = PickedSolid();
        if (solid == nullptr) {
            ClearSelection();
            continue;
        }
        // The curve request starts as a copy of the solid's request, so settings not overridden
        // below, such as subElements, stay the same for both picks.
        PickRequest curves = request;
        SelectFilter::Set(curves, kAnyCurve, SELFILTER_ONLY);
        curves.maximumCount = kMostFaces;
        curves.shiftHint = 1;
        curves.selectionValue = 2;
        if (!Pick(curves, FACETOOL_TEXT_PARTING_CURVES)) {
            ClearSelection();
            continue;
        }
        // The solid may still be among the selected records, so it is skipped by pointer, along
        // with null entities and those of another category. Repeats are dropped and pick order is
        // kept: a solid followed by curves A, B, A gives A, B.
        std::vector<EntData*> picked;
        for (const PickResult& record : gSelect->SelList())
            if (record.entity != nullptr && record.entity != solid && record.entity->Category() == 1 &&
                std::find(picked.begin(), picked.end(), record.entity) == picked.end())
                picked.push_back(record.entity);
        // Without a usable curve no feature is allocated, and the cycle begins again with the
        // solid.
        if (picked.empty()) {
            ClearSelection();
            continue;
        }
        // The pull along the work plane's normal from the origin.
        const Pt3D base;
        auto* feature = new SolidClass();
        feature->SetSubType(FACETOOL_SUBTYPE_PARTING);
        feature->AssignPts(&base, 1);
        feature->data.XAxis = PlaneNormal();
        feature->data.D1 = values.draftAngle;
        feature->data.D2 = values.partingAngle2;
        // The curves go to Make as extra inputs beside the solid, all with the history link state.
        std::vector<std::pair<EntData*, uint8_t>> inputs;
        for (EntData* curve : picked)
            inputs.push_back({curve, LINK_STATE_HISTORY});
        // The entity pointers were copied out of the selection records above, so clearing the
        // selection does not lose the inputs.
        ClearSelection();
        Make(feature, solid, LINK_SOLID_PARTINGLINE, FACETOOL_TEXT_PARTING_UNDO, true, inputs);
    }
    RemoveBar();
}
