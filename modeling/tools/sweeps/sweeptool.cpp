// The sweep tool: a profile carried along a path of curves, placed by a style
// and ended by an end condition chosen in the data-entry bar, with two angles
// in the edit bar (see sweep_tools.h).
#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/sweeps/sweep_tools.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kCurveGroup = 1;
// The origin marker's arrow start style.
constexpr int kMarkerArrow = 12;
constexpr uint8_t kEndBetweenPoints = 3;
constexpr uint8_t kEndUpToTarget = 2;
constexpr uint8_t kStyleKeepOrientation = 3;

// The solid of the last successful pass, owned by the model and not by this pointer. It only
// serves to put that solid back on the edit bar when the next pass starts; sweeptool_OnValues gets
// its target from proftool_AttachedSolid instead. A new round or a failed build sets it to null.
SolidClass* g_current = nullptr;

void ShowAngles(const uint8_t* kinds = nullptr) {
    const SweepToolValues& v = sweeptool_Values();
    const std::vector<std::string> labels = {IString_Text(SWEEP_TEXT_ANGLE_A),
                                             IString_Text(SWEEP_TEXT_ANGLE_B)};
    const double values[2] = {v.angleA, v.angleB};
    const uint8_t angleKinds[2] = {PROFTOOL_KIND_ANGLE, PROFTOOL_KIND_ANGLE};
    EditBar_SetValues(2, labels, values, kinds != nullptr ? kinds : angleKinds);
}

// The path curves, picked while the profile's own curves cannot be picked.
std::vector<EntData*> PickPath(kelList* profileCurves) {
    if (gSelect == nullptr)
        return {};
    PickRequest request = gSelect->SelectionMask;
    request.addSketches = 1;
    SelectFilter::Set(request, kCurveGroup, SELFILTER_ONLY);
    request.startFromSelection = 0;
    request.minimumCount = 1;
    // The profile stays selected from its pick: a path pick ended without a
    // pick must not take the profile's curves as the path.
    proftool_ClearSelection();
    drawtool_Status(1, SWEEP_TEXT_PATH);
    // The lock comes off again before the result is looked at. A return between the two lock calls
    // would leave the profile's curves unpickable after a cancelled pick.
    profile_SetPickLock(profileCurves, 1);
    const bool picked = pick_PickEntities(*gSelect, request, false);
    profile_SetPickLock(profileCurves, 0);
    if (!picked || gLeaveTool != 0)
        return {};
    return proftool_Selected();
}

// Clears up after a sweep that was not kept. sweeptool_AppendAndBuild has already destroyed the
// solid, so the marker and the profile are what is left. The marker loses its links and its place
// in the model before it is deleted, so that neither still refers to freed memory.
void Discard(PointClass* marker, EntData* profile) {
    if (marker != nullptr) {
        link_RemoveAll(marker, 0, 0);
        ModelList->RemoveEntity(marker);
        delete marker;
    }
    profile_Release(profile);
}

// Built: one command records the marker, the region or face copy made for
// the profile and the solid, and draws it. Not built, or the user left the
// tool: everything made for it goes again, nothing is recorded.
bool KeepSweep(SolidClass* solid, EntData* profile, PointClass* marker) {
    // Building comes before the history is touched, so a failure has no command to take back.
    // After a false answer the solid pointer must not be used again: the solid is deleted.
    if (!sweeptool_AppendAndBuild(solid)) {
        Discard(marker, profile);
        return false;
    }
    UndoList* history = undo_GetCurrent();
    const bool open = history != nullptr && history->InitList(IString_Text(SWEEP_TEXT_UNDO).c_str(), 1) != 0;
    if (open) {
        if (marker != nullptr)
            marker->Undo(UNDO_REMOVE, 0);
        profile_RecordMade(profile);
        solid->Undo(UNDO_REMOVE, 0);
    }
    solid->DrawAs(1);
    if (open)
        history->CloseList();
    return true;
}

// One pass: profile, start point, path, points, the solid and its target.
void SweepPass(int16_t styleValue, int16_t end, Pt3D* startPoint) {
    // Gathers the input in a fixed order and creates the solid only once the required picks are
    // there, so the early returns have at most the profile to give back. Links and data must be
    // complete before KeepSweep, because the build happens inside it. The start point belongs to
    // the round and carries over from pass to pass.
    SweepToolValues& v = sweeptool_Values();
    if (g_current != nullptr && g_current->Flags().DeleteState() == ENT_LIVE)
        EditBar_AttachSelected(g_current);
    drawtool_Status(1, SWEEP_TEXT_PROFILE);
    PickRequest request;
    EntData* profile = nullptr;
    int32_t faceId = 0;
    if (profile_Pick(&request, &profile, &faceId, 1, 0) == 0)
        return;
    kelList profileCurves;
    profile_LinkSelection(profile, &profileCurves);
    if (styleValue == 0 && gLeaveTool == 0) {
        drawtool_Status(1, SWEEP_TEXT_START_POINT);
        // The point goes in with its last value, (0, 0, 0) in the first pass of a round, and is
        // replaced only when a point comes back. Ending the input without one therefore reuses the
        // previous start point.
        std::vector<Pt3D> points(1, *startPoint);
        int32_t count = 1;
        int16_t button = 0;
        input_PickPoints(&count, points, 1, &button, 0, nullptr);
        if (count >= 1)
            *startPoint = points[0];
    }
    std::vector<EntData*> path;
    if (gLeaveTool == 0)
        path = PickPath(&profileCurves);
    InputEvent points(2, 2);
    if (end == kEndBetweenPoints && gLeaveTool == 0 && !path.empty()) {
        drawtool_Status(1, SWEEP_TEXT_POINTS);
        points.input_TrackPoints(INPUT_TRACK_MIN);
    }
    const bool pointsMissing = end == kEndBetweenPoints && points.NumPts < 2;
    if (gLeaveTool != 0 || path.empty() || pointsMissing) {
        profile_Release(profile);
        return;
    }
    auto* solid = new (std::nothrow) SolidClass();
    if (solid == nullptr) {
        profile_Release(profile);
        return;
    }
    solid->SetSubType(SWEEPTOOL_SWEEP_SUBTYPE);
    solid->data.L1 = faceId;
    if (end == kEndBetweenPoints) {
        const Pt3D two[2] = {points.RefPts(0), points.RefPts(1)};
        solid->AssignPts(two, 2);
        // This reads the solid's defining points, so it has to follow AssignPts; with no points
        // assigned its loop would have nothing to go through.
        sweeptool_SetPathParams(solid, path);
    }
    // Profile, path curves and target all go in under the same link type, in that order. Keep the
    // order when changing this part, since the type alone does not tell which is which.
    link_Add(profile, solid, LINK_SOLID_SWEEP_PATH, 0, 1);
    for (EntData* e : path)
        link_Add(e, solid, LINK_SOLID_SWEEP_PATH, 0, 1);
    if (end == kEndUpToTarget) {
        // A null target adds no link and the build is still tried. If the user left the tool
        // during this pick, sweeptool_AppendAndBuild refuses the solid and KeepSweep clears up.
        if (EntData* target = sweeptool_PickTarget())
            link_Add(target, solid, LINK_SOLID_SWEEP_PATH, 0, 1);
    }
    PointClass* marker = nullptr;
    if (styleValue == 0 && gLeaveTool == 0)
        marker = Solid_MakeOriginMarker(solid, *startPoint);
    solid->data.D1 = v.angleA;
    solid->data.D2 = v.angleB;
    solid->data.S1 = styleValue;
    solid->data.S2 = end;
    if (KeepSweep(solid, profile, marker)) {
        // The angles are read back after the build, so the remembered values and the edit bar show
        // what the solid now holds.
        v.angleA = solid->data.D1;
        v.angleB = solid->data.D2;
        ShowAngles();
        g_current = solid;
    } else {
        g_current = nullptr;
    }
}

}  // namespace

uint8_t sweeptool_ClampChoice(uint8_t choice) {
    return choice >= 1 && choice <= 3 ? choice : 1;
}

int16_t sweeptool_StyleValue(int16_t item) {
    if (item == 2)
        return 0;
    if (item == kStyleKeepOrientation)
        return 2;
    return 1;
}

// Two loops are nested here. This one reads style and end condition from the bar and hands them to
// sweeptool_RunRound, which goes on making sweeps with those same choices until gLeaveTool is set.
// A changed list item is therefore read only when a new round starts.
void sweeptool_Run() {
    ProfToolScope scope;
    LastStyleSelect = sweeptool_ClampChoice(LastStyleSelect);
    LastTermSelect = sweeptool_ClampChoice(LastTermSelect);
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        const std::string label = IString_Text(PROFTOOL_TEXT_TYPE_LABEL);
        bar->SetField(ENTRYBAR_CHOICE, 0, 1, LastStyleSelect, SWEEP_STYLE_LIST, label.c_str(), "");
        bar->SetField(ENTRYBAR_CHOICE, 1, 1, LastTermSelect, SWEEP_END_LIST, label.c_str(), "");
        bar->ClearFocus();
        bar->Draw();
    }
    while (gLeaveTool == 0) {
        if (bar != nullptr) {
            bar->Draw();
            double style = LastStyleSelect, end = LastTermSelect;
            bar->GetField(0, &style, nullptr);
            bar->GetField(1, &end, nullptr);
            LastStyleSelect = sweeptool_ClampChoice(static_cast<uint8_t>(std::trunc(style)));
            LastTermSelect = sweeptool_ClampChoice(static_cast<uint8_t>(std::trunc(end)));
        }
        // Style 3 with end 3 becomes end 1, in the remembered value and in the bar, and no round
        // runs in this turn. The next turn reads the bar again, gets 3 and 1 and starts the round.
        // If the bar still held 3, the loop would keep coming back here.
        if (LastStyleSelect == kStyleKeepOrientation && LastTermSelect == kEndBetweenPoints) {
            // A sweep that keeps its orientation cannot end between two points.
            LastTermSelect = 1;
            if (bar != nullptr)
                bar->SetFieldValue(1, 1, nullptr);
        } else {
            sweeptool_RunRound(LastStyleSelect, LastTermSelect);
        }
        input_CheckCancel();
    }
    if (bar != nullptr)
        bar->Close();
}

// The pass loop ends only through its condition, so the value handler installed before it is
// removed however the last pass ended.
void sweeptool_RunRound(int16_t style, int16_t end) {
    ShowAngles();
    proftool_Setup(sweeptool_OnValues);
    g_current = nullptr;
    Pt3D startPoint(0, 0, 0);
    const int16_t styleValue = sweeptool_StyleValue(style);
    while (gLeaveTool == 0) {
        SweepPass(styleValue, end, &startPoint);
        if (!profile_TakeMarkersShown())
            proftool_ClearSelection();
    }
    proftool_Setup(nullptr);
}

EntData* sweeptool_PickTarget() {
    if (gSelect == nullptr)
        return nullptr;
    PickRequest request = gSelect->SelectionMask;
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    request.startFromSelection = 0;
    // A minimum of 0 lets the user finish without a target. The selection must then be empty
    // beforehand, or proftool_FirstSelected would return a path curve that is still selected.
    request.minimumCount = 0;
    request.maximumCount = 1;
    request.selectionValue = 1;
    // The path's curves are not the target.
    proftool_ClearSelection();
    drawtool_Status(1, SWEEP_TEXT_TARGET);
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return nullptr;
    return proftool_FirstSelected();
}

void sweeptool_SetPathParams(SolidClass* solid, const std::vector<EntData*>& path) {
    if (solid == nullptr)
        return;
    const int32_t n = std::min<int32_t>(solid->NumDefPts(), 2);
    for (int32_t i = 0; i < n; ++i) {
        const Pt3D point = solid->RefPts(i);
        for (EntData* e : path) {
            CurveClass* curve = curve_Cast(e);
            if (curve == nullptr)
                continue;
            Pt3D foot;
            double t = 0.0;
            curve->ClosestPoint(0, point, &foot, nullptr, &t);
            // The comparison is strict: a foot 0.0004 from the point stores t, one exactly 0.001
            // away does not. The loop goes on after a hit, so at a joint of two path curves the
            // parameter on the later one replaces the first.
            if (Pt3D_Distance(foot, point) < SWEEP_ON_PATH)
                (i == 0 ? solid->data.D6 : solid->data.D7) = t;
        }
    }
}

// Leaves either a marker that is in the model and linked to the solid, or nothing at all. The
// solid is not in the model yet at this point, so the link exists by the time KeepSweep builds it.
// If that build fails, Discard must remove the marker, as sweeptool_AppendAndBuild takes away only
// the solid.
PointClass* Solid_MakeOriginMarker(SolidClass* solid, const Pt3D& point) {
    if (solid == nullptr || ModelList == nullptr)
        return nullptr;
    auto* marker = new (std::nothrow) PointClass(point);
    if (marker == nullptr)
        return nullptr;
    if (!ModelList->Append(marker)) {
        delete marker;
        return nullptr;
    }
    marker->AssignPts(&point, 1);
    marker->Update();
    marker->Flags().hiddenState = 1;
    marker->Pen().SetArrowStartStyle(kMarkerArrow);
    link_Add(marker, solid, LINK_ORIGIN_MARKER, 0, 1);
    return marker;
}

// Typing -30 and -45 keeps 30 and -45, as only the first angle loses its sign. With live set the
// values are just remembered for the next sweep and no solid is changed.
int16_t sweeptool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t /*field*/, int16_t live) {
    SweepToolValues& v = sweeptool_Values();
    const auto f = proftool_Read(texts);
    v.angleA = std::fabs(f[0]);
    v.angleB = f[1];
    if (live != 0)
        return 1;
    SolidClass* target = proftool_AttachedSolid(true);
    if (target == nullptr || target->IsSubType() != SWEEPTOOL_SWEEP_SUBTYPE)
        return 1;
    const double a = v.angleA, b = v.angleB;
    if (proftool_ChangeSolid(target, SWEEP_TEXT_CHANGE, [&](SolidClass& s) {
            s.data.D1 = a;
            s.data.D2 = b;
        }))
        ShowAngles(kinds);
    return 1;
}
