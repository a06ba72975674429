// The Draft and Offset face tools (see facetools.h).
#include <cmath>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_services.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/solids/feature_step.h"

using namespace facetool;

namespace {

// The share of the view's width the direction marker is long.
constexpr double kMarkerShare = 0.1;

// Runs two face tools as loops that pick faces of a solid, build a TaperSolidClass feature from
// them and hand it to Make, until gLeaveTool is set. The current number lives in the
// FaceToolValues reference: the edit bar handlers write it, and the loops read it again when they
// build a feature, so a number typed between picks reaches the next one. The same handlers pass
// the number through Change to existing features. Drafting also needs a pull direction and a root
// point, and shows the direction with a temporary arrow line that its loop owns and must drop.
double ViewWidth() {
    if (gCurView == nullptr)
        return view_CurrentWidth();
    // The absolute value keeps the width positive even if the view's x limits are reversed.
    return std::fabs(gCurView->Data().viewMax.x - gCurView->Data().viewMin.x);
}

// The marker leaves the model and the views; it was never recorded.
void DropMarker(LineClass** marker) {
    // A null marker is accepted, so the draft loop can call this at the start of a cycle and again
    // at the end without tracking whether an arrow exists.
    if (*marker == nullptr)
        return;
    (*marker)->DrawAs(4);
    // The model list and the selection both have to let go of the line before the delete, or they
    // could keep a pointer to freed memory.
    if (ModelList != nullptr)
        ModelList->RemoveEntity(*marker);
    selection_Port().ForgetEntity(**marker);
    delete *marker;
    *marker = nullptr;
}

// Every face record of the feature gets the value, and value1 too.
void SetAllFaces(SolidClass& feature, double value) {
    // D1 is set before the test, so a feature without face records still takes the new value.
    feature.data.D1 = value;
    if (!feature.data.BlendEdges)
        return;
    // The ids are copied out first, so SetEdgeValue is not called on the feature while its
    // BlendEdges are being iterated.
    std::vector<int32_t> faces;
    for (const BlendEdgeRec& record : *feature.data.BlendEdges)
        faces.push_back(record.EdgeId);
    for (int32_t face : faces)
        feature.SetEdgeValue(3, face, 0, value);
}

// The list must not be empty, since front() is read without a test; both callers check this first.
// With faces 12 and 15 and a value of 5, faceId becomes 12, D1 becomes 5, and both faces get a
// record holding 5.
TaperSolidClass* NewFaceFeature(uint8_t subType, const std::vector<int32_t>& faces, double value) {
    auto* feature = new TaperSolidClass();
    feature->SetSubType(subType);
    feature->data.Feature.faceId = faces.front();
    feature->data.D1 = value;
    for (int32_t face : faces)
        feature->SetFaceRecord(face, -1, value);
    return feature;
}

}  // namespace

// Returns a unit vector and leaves the arrow in the caller's pointer. The work plane's normal and
// origin are the starting values, and they stay in force when nothing is picked or when the picked
// edge or face yields no usable vector.
Pt3D soltool_PickDraftDirection(LineClass** marker) {
    Pt3D direction = PlaneNormal();
    Pt3D base = PlaneOrigin();
    PickRequest request = SolidRequest(kEdges | kFaces, 1, false);
    // With a minimum of zero the pick may end empty, which is why the count is tested before
    // Record(0) is read.
    request.minimumCount = 0;
    request.keepAndCollect = 0;
    drawtool_Status(1, FACETOOL_TEXT_DRAFT_DIRECTION);
    ClearSelection();
    if (gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gSelect->Count() > 0) {
        const PickResult& record = gSelect->Record(0);
        const int32_t id = record.FirstId();
        if (record.kind == PICK_KIND_EDGE && id > 0) {
            Pt3D start, end, startDerivative, endDerivative;
            int32_t curveType = 0, edgeCount = 0;
            double length = 0.0;
            // The tangent at the edge's start is used, so a curved edge gives its direction at
            // that end. A derivative of nearly zero length is refused and the plane normal stays.
            if (GEI_GetEdgeEnds(record.entity, id, &curveType, &start, &end, &startDerivative, &endDerivative,
                                &length, &edgeCount) != 0 &&
                startDerivative.Length() > DRAWTOOL_ZERO_VECTOR) {
                direction = startDerivative;
                base = start;
            }
        } else if (record.kind == PICK_KIND_FACE && id > 0) {
            const Pt3D click = record.Point(0);
            double u = 0.0, v = 0.0;
            Pt3D point, normal;
            // The click is first turned into the face's u and v, then the face is evaluated there,
            // so a curved face gives the normal at the clicked spot and the arrow starts at the
            // evaluated point.
            if (GEI_FaceParamsAtPoint(record.entity, id, click, &u, &v) != 0 &&
                GEI_EvalFaceByIdAt(record.entity, id, u, v, &point, &normal) != 0 &&
                normal.Length() > DRAWTOOL_ZERO_VECTOR) {
                direction = normal;
                base = point;
            }
        }
    }
    // Direction and base are copies by now, so the record may go; the picked edge or face must not
    // linger into the face pick that follows.
    ClearSelection();
    if (!direction.Normalize())
        direction = Pt3D(0, 0, 1);
    // Leaving the tool during the pick returns before an arrow is created or moved.
    if (gLeaveTool != 0)
        return direction;
    // A view 200 wide gives an arrow 20 long, with a head 5 long and 2.5 wide.
    const double length = kMarkerShare * ViewWidth();
    const Pt3D ends[2] = {base, base + direction * length};
    if (*marker != nullptr) {
        (*marker)->DrawAs(4);
        (*marker)->AssignPts(ends, 2);
    } else {
        auto* line = new LineClass(&ends[0], &ends[1]);
        LineFont& pen = line->Pen();
        pen.SetArrowEndStyle(2);
        pen.SetArrowEndShow(true);
        pen.SetArrowLength(static_cast<float>(length / 4));
        pen.SetArrowWidth(static_cast<float>(length / 8));
        line->Flags().shown = 1;
        // If the line cannot be listed it is deleted and the caller's pointer stays null; the
        // direction is still valid, just not shown.
        if (ModelList == nullptr || !ModelList->Append(line)) {
            delete line;
            return direction;
        }
        *marker = line;
    }
    (*marker)->SetColor(redraw_Services().ForegroundColor());
    (*marker)->Update();
    (*marker)->DrawAs(1);
    return direction;
}

// The angle is captured by value, and SetAllFaces writes it over all face records of the feature,
// so faces do not keep separate angles after an edit.
int16_t soltool_DraftBarHandler(const EditBarTexts& texts, int16_t live) {
    FaceToolValues& values = soltool_FaceToolValues();
    ReadNumber(texts[0], &values.draftAngle);
    const double angle = values.draftAngle;
    Change(FACETOOL_SUBTYPE_DRAFT, live, FACETOOL_TEXT_DRAFT_CHANGE,
           [angle](SolidClass& feature) { SetAllFaces(feature, angle); });
    return 0;
}

void soltool_RunDraft() {
    FaceToolValues& values = soltool_FaceToolValues();
    SetupBar({IString_Text(FACETOOL_TEXT_DRAFT_ANGLE)}, {EDITBAR_ANGLE}, {values.draftAngle},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_DraftBarHandler(texts, live);
             });
    LineClass* marker = nullptr;
    // A cycle asks for direction, faces and root point in that order. A failed face pick starts
    // again from the direction, with the old arrow removed first.
    while (gLeaveTool == 0) {
        DropMarker(&marker);
        const Pt3D pull = soltool_PickDraftDirection(&marker);
        // A break rather than a return, so that the arrow and the edit bar are still removed below
        // the loop.
        if (gLeaveTool != 0)
            break;
        PickRequest request = SolidRequest(kFaces, kMostFaces, true);
        if (!Pick(request, FACETOOL_TEXT_DRAFT_FACES))
            continue;
        EntData* solid = PickedSolid();
        const std::vector<int32_t> faces = PickedIds(solid);
        if (solid == nullptr || faces.empty()) {
            ClearSelection();
            continue;
        }
        drawtool_Status(1, FACETOOL_TEXT_DRAFT_ROOT);
        Pt3D root;
        // Unlike an empty face pick, refusing the root point ends the whole tool.
        if (!OnePoint(&root)) {
            ClearSelection();
            break;
        }
        TaperSolidClass* feature = NewFaceFeature(FACETOOL_SUBTYPE_DRAFT, faces, values.draftAngle);
        // The root point is the feature's single definition point, and the pull direction travels
        // separately in XAxis.
        feature->AssignPts(&root, 1);
        feature->data.XAxis = pull;
        ClearSelection();
        Make(feature, solid, LINK_SOLID_TAPER, FACETOOL_TEXT_DRAFT_UNDO, true);
    }
    DropMarker(&marker);
    RemoveBar();
}

// Works like the draft handler, but on offsetDistance and on features of the offset subtype.
int16_t soltool_OffsetBarHandler(const EditBarTexts& texts, int16_t live) {
    FaceToolValues& values = soltool_FaceToolValues();
    ReadNumber(texts[0], &values.offsetDistance);
    const double distance = values.offsetDistance;
    Change(FACETOOL_SUBTYPE_OFFSET, live, FACETOOL_TEXT_OFFSET_CHANGE,
           [distance](SolidClass& feature) { SetAllFaces(feature, distance); });
    return 0;
}

void soltool_RunOffsetFaces() {
    FaceToolValues& values = soltool_FaceToolValues();
    SetupBar({IString_Text(FACETOOL_TEXT_OFFSET_DISTANCE)}, {EDITBAR_LENGTH}, {values.offsetDistance},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_OffsetBarHandler(texts, live);
             });
    while (gLeaveTool == 0) {
        PickRequest request = SolidRequest(kFaces, kMostFaces, true);
        if (!Pick(request, FACETOOL_TEXT_OFFSET_FACES))
            continue;
        EntData* solid = PickedSolid();
        const std::vector<int32_t> faces = PickedIds(solid);
        // The solid pointer and the face ids are already held locally, so one clear here serves
        // both the rejected and the accepted pick.
        ClearSelection();
        if (solid == nullptr || faces.empty())
            continue;
        TaperSolidClass* feature = NewFaceFeature(FACETOOL_SUBTYPE_OFFSET, faces, values.offsetDistance);
        Make(feature, solid, LINK_SOLID_OFFSET_FACE, FACETOOL_TEXT_OFFSET_UNDO, true);
    }
    RemoveBar();
}
