// The Move face tool (see facetools.h): faces, an edge or a vertex of a solid
// moved along a vector given by two points or typed into the edit bar.
#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/faces/face_steps.h"
#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"

using namespace facetool;

namespace {

// Set when a vector typed while no feature is attached ended the point input.
bool g_typedVector = false;

}  // namespace

int16_t soltool_MoveBarHandler(const EditBarTexts& texts, int16_t live) {
    if (live != 0)
        return 0;
    FaceToolValues& values = soltool_FaceToolValues();
    ReadNumber(texts[0], &values.moveVector.x);
    ReadNumber(texts[1], &values.moveVector.y);
    ReadNumber(texts[2], &values.moveVector.z);
    if (AttachedOf(FACETOOL_SUBTYPE_MOVE) == nullptr) {
        // The point input in progress ends, and the cycle moves by the vector.
        g_typedVector = true;
        gLeaveTool = 1;
        return 0;
    }
    const Pt3D vector = values.moveVector;
    Change(FACETOOL_SUBTYPE_MOVE, live, FACETOOL_TEXT_MOVE_CHANGE, [vector](SolidClass& feature) {
        if (feature.NumDefPts() < 2)
            return;
        const Pt3D to = feature.RefPts(0) + vector;
        feature.SetPts(1, to.x, to.y, to.z);
    });
    return 0;
}

void soltool_RunMoveFaces() {
    FaceToolValues& values = soltool_FaceToolValues();
    values.moveVector = Pt3D();
    g_typedVector = false;
    SetupBar({IString_Text(FACETOOL_TEXT_DX), IString_Text(FACETOOL_TEXT_DX + 1),
              IString_Text(FACETOOL_TEXT_DX + 2)},
             {EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2}, {0.0, 0.0, 0.0},
             [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
                 return soltool_MoveBarHandler(texts, live);
             });
    ShowPopup(FACETOOL_TEXT_MOVE_KIND, FACETOOL_MOVE_KIND_LIST, LastMoveSelect);
    for (;;) {
        // A new choice on the data-entry bar ends the wait with a 2, which
        // only restarts the cycle.
        input_CheckCancel();
        if (gLeaveTool != 0)
            break;
        const int16_t kind = BarChoice(LastMoveSelect);
        LastMoveSelect = static_cast<uint8_t>(kind);
        uint32_t sub = kFaces;
        uint32_t prompt = FACETOOL_TEXT_MOVE_FACES;
        uint32_t second = FACETOOL_TEXT_MOVE_FACES;
        bool finish = true;
        if (kind == FACETOOL_MOVE_VERTEX) {
            sub = kVertices;
            prompt = FACETOOL_TEXT_MOVE_VERTEX;
            second = FACETOOL_TEXT_MOVE_VERTEX_POINTS;
            finish = false;
        } else if (kind == FACETOOL_MOVE_EDGE) {
            sub = kEdges;
            prompt = FACETOOL_TEXT_MOVE_EDGE;
            second = FACETOOL_TEXT_MOVE_EDGE_POINTS;
        } else if (kind == FACETOOL_MOVE_FACES) {
            second = FACETOOL_TEXT_MOVE_FACES_POINTS;
        }
        PickRequest request = SolidRequest(sub, kMostFaces, finish);
        if (!Pick(request, prompt))
            continue;
        EntData* solid = PickedSolid();
        const std::vector<int32_t> ids = PickedIds(solid);
        if (solid == nullptr || ids.empty()) {
            ClearSelection();
            continue;
        }
        drawtool_Status(1, second);
        Pt3D from, to;
        g_typedVector = false;
        const bool given = TwoPoints(&from, &to);
        if (g_typedVector) {
            g_typedVector = false;
            gLeaveTool = 0;
            from = solid->NumDefPts() > 0 ? solid->RefPts(0) : Pt3D();
            to = from + values.moveVector;
        } else if (!given) {
            ClearSelection();
            // Leaving the points ends the cycle; the loop then ends with the tool.
            continue;
        }
        auto* feature = new TaperSolidClass();
        feature->SetSubType(FACETOOL_SUBTYPE_MOVE);
        const Pt3D ends[2] = {from, to};
        feature->AssignPts(ends, 2);
        feature->data.S4 = kind;
        feature->data.Feature.faceId = ids.front();
        for (int32_t id : ids)
            feature->SetFaceRecord(id, -1, 0.0);
        ClearSelection();
        if (Make(feature, solid, LINK_SOLID_MOVE_FACE, FACETOOL_TEXT_MOVE_UNDO, true) != nullptr) {
            const Pt3D moved = to - from;
            EditBar_SetFieldValue(0, moved.x);
            EditBar_SetFieldValue(1, moved.y);
            EditBar_SetFieldValue(2, moved.z);
        }
    }
    RemoveBar();
    CloseEntryBar();
}
