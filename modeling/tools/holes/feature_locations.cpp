// Locations added with the Control key (see feature_locations.h).
#include "modeling/tools/holes/feature_locations.h"

#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/holes/anchor_index.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

SolidClass* gPlacedFeature = nullptr;
EntData* gPlacedSource = nullptr;
int32_t gPlacedFaceId = SOLTOOL_ANY_FACE;
uint8_t gBossActive = 0;

namespace {

constexpr double kRayTolerance = 0.001;
constexpr int kRayOnFace = 3;

int32_t g_pressStamp = -2;    // the last stamp soltool_FeatureControlKey saw
int32_t g_releaseStamp = -2;  // the last stamp soltool_EndFeatureLocationsKey saw
bool g_stop = false;
int16_t g_savedCursor = 0;
bool g_saveCursor = true;

int32_t Stamp() {
    return drawtool_ControlStamp();
}

void SetHook(AppState::KeyHook hook) {
    if (AppState* state = app_State())
        state->SetControlKeyHook(hook);
}

void CursorOption(int16_t on) {
    if (gSCData != nullptr)
        gSCData->SetOption(0, on);
}

// The location added to the placed feature, on the face of that id, as one
// undo command (see soltool_AddFeatureLocation).
bool AddLocation(const Pt3D& location, int32_t faceId);

// The click brought onto the source: along the feature's direction (then
// against it), or to the closest point of the picked face; the click itself
// when nothing is found. The face found becomes the picked face.
Pt3D OntoSource(const SolidClass& feature, const Pt3D& clicked) {
    EntData* source = gPlacedSource;
    if (source == nullptr)
        return clicked;
    const int16_t mode = feature.data.S5;
    double u = 0.0, v = 0.0;
    int32_t face = gPlacedFaceId;
    if (mode != 0) {
        const Pt3D axis = feature.data.P1;
        const int pick = gPlacedFaceId == SOLTOOL_ANY_FACE ? GEI_RAY_FIRST_FACE : kRayOnFace;
        for (const Pt3D& direction : {axis, axis * -1.0}) {
            Pt3D points[2];
            Pt3D normal;
            face = gPlacedFaceId;
            if (GEI_RayPick(source, pick, direction, clicked, kRayTolerance, points, &normal, &u, &v,
                            &face) != 0) {
                gPlacedFaceId = face;
                return points[0];
            }
        }
        return clicked;
    }
    Pt3D closest;
    if (GEI_ClosestPoint(source, clicked, &closest, &u, &v, &face) == 0)
        return clicked;
    gPlacedFaceId = face;
    return closest;
}

}  // namespace

void soltool_SetPlacedFeature(SolidClass* feature, EntData* source, int32_t faceId) {
    gPlacedFeature = feature;
    gPlacedSource = source;
    gPlacedFaceId = faceId;
}

void soltool_ClearPlacedFeature() {
    gPlacedFeature = nullptr;
    gPlacedSource = nullptr;
    gPlacedFaceId = SOLTOOL_ANY_FACE;
    g_pressStamp = -2;
    g_releaseStamp = -2;
    g_stop = false;
    g_saveCursor = true;
}

int16_t soltool_FeatureControlKey(int16_t) {
    const int32_t stamp = Stamp();
    if (stamp == -1) {
        drawtool_Status(5, 0);
        return 1;
    }
    if (stamp != g_pressStamp && drawtool_IsPressStamp(stamp) && gPlacedFeature != nullptr) {
        g_pressStamp = stamp;
        // The press must not reach this hook again while the adding runs.
        SetHook(nullptr);
        if (g_saveCursor) {
            g_savedCursor = globals != nullptr ? globals->CursorId : 0;
            g_saveCursor = false;
        }
        input_SetCursorMode(INPUT_CURSOR_APPLY, FEATLOC_CURSOR, 0);
        CursorOption(1);
        // By the tool and hole kind; a kind without a hint clears the line (id 0).
        drawtool_Status(4, gBossActive != 0                          ? FEATLOC_TEXT_BOSS_HINT
                           : LastHoleSelect == HOLE_KIND_PLAIN       ? FEATLOC_TEXT_PLAIN_HINT
                           : LastHoleSelect == HOLE_KIND_COUNTERBORE ? FEATLOC_TEXT_COUNTERBORE_HINT
                           : LastHoleSelect == HOLE_KIND_COUNTERSINK ? FEATLOC_TEXT_COUNTERSINK_HINT
                                                                     : 0);
        soltool_AddFeatureLocations();
        SetHook(soltool_FeatureControlKey);
    }
    return 1;
}

int16_t soltool_EndFeatureLocationsKey(int16_t) {
    const int32_t stamp = Stamp();
    if (stamp == -1 || stamp == 0) {
        drawtool_Status(5, 0);
        g_stop = true;
        CursorOption(0);
        input_SetCursorMode(INPUT_CURSOR_APPLY, g_savedCursor, 0);
        g_saveCursor = true;
    } else if (stamp != g_releaseStamp) {
        g_releaseStamp = stamp;
        g_stop = false;
    }
    return 0;
}

void soltool_AddFeatureLocations() {
    SetHook(soltool_EndFeatureLocationsKey);
    g_releaseStamp = -2;
    g_stop = false;
    while (gLeaveTool == 0 && !g_stop) {
        std::vector<Pt3D> points(1);
        int32_t count = 1;
        int16_t button = 0;
        input_PickPoints(&count, points, 0, &button, 0, nullptr);
        if (gLeaveTool != 0 || g_stop || count < 1 || button == 0)
            continue;
        Pt3D clicked = points[0];
        if (gSCData != nullptr)
            gSCData->GetCursorPoint(clicked);
        // A click on the source places the location on the face under the
        // cursor, as the tool's own click does; one beside it is brought onto
        // the source as a typed location is.
        SolSurfaceHit hit;
        hit.faceId = gPlacedFaceId;
        if ((gHoleLocType == HOLE_AT_CLICK || gBossActive != 0) && gPlacedFeature != nullptr &&
            soltool_SurfaceUnderClick(gPlacedSource, clicked, &hit))
            AddLocation(hit.point, hit.faceId);
        else
            soltool_AddFeatureLocation(clicked);
        // Presses that arrived while the feature was rebuilt are not clicks of their own.
        while (win_PollMouseButton() != 0) {
        }
    }
}

bool soltool_AddFeatureLocation(const Pt3D& clicked) {
    SolidClass* feature = gPlacedFeature;
    if (feature == nullptr || !feature->HasPoints())
        return false;
    const int32_t faceBefore = gPlacedFaceId;
    Pt3D location = clicked;
    if (gHoleLocType == HOLE_AT_CLICK || gBossActive != 0)
        location = OntoSource(*feature, clicked);
    const int32_t faceFound = gPlacedFaceId;
    gPlacedFaceId = faceBefore;
    return AddLocation(location, faceFound);
}

namespace {

bool AddLocation(const Pt3D& location, int32_t faceId) {
    SolidClass* feature = gPlacedFeature;
    if (feature == nullptr || !feature->HasPoints())
        return false;
    UndoList* history = undo_GetCurrent();
    const bool open =
        history != nullptr &&
        history->InitList(
            IString_Text(gBossActive != 0 ? FEATLOC_TEXT_ADD_BOSS : FEATLOC_TEXT_ADD_HOLE).c_str(), 1) != 0;
    // Everything the addition changes is recorded before it changes: the
    // parameters the rebuild rewrites, the locations and the links.
    if (open) {
        feature->Undo(UNDO_MISC_DATA, 0);
        feature->Undo(UNDO_PTS, 0);
        undo_SaveLinks(feature);
    }
    const int32_t faceBefore = gPlacedFaceId;
    gPlacedFaceId = faceId;
    std::vector<Pt3D> before(static_cast<size_t>(feature->NumDefPts()));
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = feature->RefPts(static_cast<int32_t>(i));

    // The locations as the anchors give them now (the user may have moved one).
    kelList anchors;
    link_CollectOfType(&anchors, feature, 2, SOLTOOL_LINK_ANCHOR);
    std::vector<Pt3D> positions;
    positions.reserve(static_cast<size_t>(anchors.GetCount()) + 1);
    for (int32_t i = 0; i < anchors.GetCount(); ++i) {
        Pt3D at;
        if (soltool_AnchorPosition(static_cast<EntData*>(anchors.GetAt(i)), &at))
            positions.push_back(at);
    }
    if (!positions.empty()) {
        feature->AssignPts(positions.data(), static_cast<int32_t>(positions.size()));
        feature->UpdateFeatureRefs();
    }
    positions.push_back(location);
    feature->AssignPts(positions.data(), static_cast<int32_t>(positions.size()));
    AnchorIndex index(feature);
    bool made = false;
    EntData* anchor = index.FindOrMake(feature, static_cast<int32_t>(positions.size()) - 1, &made);
    const bool built = anchor != nullptr && feature->Update() != 0 && feature->Body();
    if (built) {
        if (open)
            history->CloseList();
        feature->DrawAs(1);
        return true;
    }
    // The failed location goes with its command, and only that command: the
    // points, links, parameters and a new anchor come back as they were.
    if (open) {
        history->AbortOpen();
    } else {
        if (anchor != nullptr)
            link_Unlink(anchor, feature);
        if (anchor != nullptr && made)
            anchor->Flags().SetDeleteState(ENT_DELETED);
        feature->AssignPts(before.data(), static_cast<int32_t>(before.size()));
    }
    gPlacedFaceId = faceBefore;
    feature->Flags().SetNeedsRegen(0);
    // The body the failed rebuild may have left is the one of the restored locations again.
    feature->Update();
    feature->DrawAs(1);
    return false;
}

}  // namespace
