// The Hole tool: its loop, the option bar and the three kinds' input loops
// (see holetools.h).
#include <algorithm>
#include <string>
#include <vector>

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/input/input_cursor.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/holes/anchor_index.h"
#include "modeling/tools/holes/feature_locations.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/holes/holetools.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/solids/feature_step.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

namespace {

// Option bar: pictures and labels of the kind buttons, the choice fields' labels and lists.
constexpr int16_t kPlainPicture = 1071, kCounterborePicture = 1070, kCountersinkPicture = 264;
constexpr uint32_t kPlainLabel = 1229, kCounterboreLabel = 1230, kCountersinkLabel = 1231;
constexpr uint32_t kFirstEndLabel = 5943, kSecondEndLabel = 5858, kDirectionLabel = 5853;
constexpr uint32_t kLocationLabel = 5896;
constexpr uint8_t kFirstEndClickList = 20, kFirstEndPointsList = 76, kSecondEndList = 73;
constexpr uint8_t kDirectionList = 25, kTwoPointsList = 75, kLocationList = 74;
// These numbers serve both when the bar is laid out and as the cases that read it back. Fields 0
// to 2 are the kind buttons, so a choice field must not take one of those.
constexpr uint8_t kFirstEndField = 3, kSecondEndField = 4, kDirectionField = 5, kLocationField = 6;
// Sub-element masks: whole solids, faces.
constexpr uint32_t kWholeSolid = 32;

// What differs between the three kinds; Round and RunKind are otherwise shared. The "again"
// prompts are shown once a hole has been placed in this run, and the twoPoints pair replaces the
// other while the direction is given by two points.
struct HoleKind {
    uint8_t subType;
    uint32_t twoPointsPrompt, twoPointsAgain;
    uint32_t prompt, again;
    HoleBarLoader loader;
    int16_t (*handler)(const EditBarTexts&, const uint8_t*, int16_t, int16_t);
};

const HoleKind kPlain{
    HOLE_SUB_PLAIN, 5824, 5908, 1219, 5918, soltool_LoadPlainHoleBar, soltool_PlainHoleBarHandler};
const HoleKind kCounterbore{HOLE_SUB_COUNTERBORE,         5825, 5910, 1227, 5920, soltool_LoadCounterboreBar,
                            soltool_CounterboreBarHandler};
const HoleKind kCountersink{HOLE_SUB_COUNTERSINK,         5826, 5909, 1223, 5919, soltool_LoadCountersinkBar,
                            soltool_CountersinkBarHandler};

// The prompt for the location once the solid was picked.
uint32_t PlacementPrompt(uint8_t subType) {
    return subType == HOLE_SUB_PLAIN ? 1220 : subType == HOLE_SUB_COUNTERBORE ? 1228 : 1224;
}

void SetHook(AppState::KeyHook hook) {
    if (AppState* state = app_State())
        state->SetControlKeyHook(hook);
}

void ClearSelection() {
    selection_Port().DeselectAll(true);
}

// Without a bar, or if the field gives nothing, the result is 0. Callers subtract 1 from it,
// because bar entries count from 1, and clamp the resulting -1 before they store it.
double Field(uint8_t index) {
    double v = 0.0;
    if (gDataEntryBar != nullptr)
        gDataEntryBar->GetField(index, &v, nullptr);
    return v;
}

// Starts from a copy of the current selection mask, so the changes stay in this request. The
// two-point direction needs no face and picks the whole solid; every other direction picks through
// a face, whose id Round then uses.
PickRequest SolidRequest() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_ONLY);
    request.minimumCount = 1;
    request.maximumCount = 1;
    request.endWhenShiftUp = 0;
    request.subElements = gHoleDirType == SOLDIR_TWO_POINTS ? kWholeSolid : PICK_SUB_FACES;
    return request;
}

// True means that at least one record is selected and the user is not leaving, so callers may read
// record 0 at once. Without a selection object no pick can ever succeed, so the tool is ended
// instead of letting the loops spin.
bool Pick(PickRequest& request) {
    if (gSelect == nullptr) {
        gLeaveTool = 1;
        return false;
    }
    return pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 && gSelect->Count() > 0;
}

// One round's locations, their surface parameters (click mode) and direction.
struct Placement {
    // In point mode u and v keep their zeros, since no surface was clicked; click mode yields
    // exactly one location.
    std::vector<Pt3D> locations;
    double u = 0.0, v = 0.0;
    Pt3D direction;
};

// The request comes in by value, so it can be turned from solids to point entities without
// touching the caller's copy. False means the round has to be given up, whether through a cancel,
// a miss or an empty pick; on true there is at least one location.
bool FindLocations(PickRequest request, EntData* source, int32_t faceId, Placement* out) {
    if (gHoleLocType == HOLE_AT_POINTS) {
        SelectFilter::Set(request, ENT_POINT, SELFILTER_ONLY);
        request.maximumCount = HOLE_MAX_LOCATIONS;
        request.endWhenShiftUp = 1;
        ClearSelection();
        if (!Pick(request))
            return false;
        for (int32_t i = 0; i < gSelect->Count() && i < HOLE_MAX_LOCATIONS; ++i) {
            const EntData* point = gSelect->Record(i).entity;
            // Entities without an allocated point are skipped, because RefPts(0) would have
            // nothing to refer to.
            if (point != nullptr && point->AllocatedPts() > 0)
                out->locations.push_back(point->RefPts(0));
        }
        ClearSelection();
        if (out->locations.empty())
            return false;
        // Asked only once the points are known, and the user can still leave during this step,
        // hence the second look at gLeaveTool.
        out->direction = soltool_GetDirection(gHoleDirType, 0);
        return gLeaveTool == 0;
    }
    SolSurfaceHit hit;
    if (!soltool_PickPointOnSolid(source, faceId, gHoleDirType, &hit, 0, &out->direction)) {
        // Only a real click that missed the surface is reported; leaving the tool or ending the
        // pick without a click stays silent.
        if (gLeaveTool == 0 && hit.clicked && !hit.onSurface)
            soltool_ReportClickOffSolid(faceId, HOLE_TEXT_OFF_FACE_TITLE);
        return false;
    }
    out->locations.push_back(hit.point);
    out->u = hit.u;
    out->v = hit.v;
    return true;
}

// The hole's fields from the options and values of the moment.
void WriteFields(HoleClass& hole, const Placement& placement, int32_t upToFirst, int32_t upToSecond) {
    hole.RefFace2() = upToFirst;
    hole.data.I1 = upToSecond;
    hole.data.S5 = gHoleDirType;
    hole.data.P1 = placement.direction;
    // The offset belongs to point mode only, so a clicked hole keeps its D8 as it was.
    soltool_WriteHoleValues(hole, gHoleLocType == HOLE_AT_POINTS);
    if (hole.IsSubType() != HOLE_SUB_PLAIN) {
        hole.data.Feature.u = placement.u;
        hole.data.Feature.v = placement.v;
    }
    hole.data.S6 = gHoleLocType;
}

// Both tests are needed: the update has to report success and a body has to exist afterwards.
bool Built(SolidClass* hole) {
    return hole->Update() != 0 && hole->Body();
}

// The anchors of the locations after the first, each found or made, all
// rebuilt at once; on a failure they are taken off again one by one and the
// locations added singly, so that only those that cannot be cut are dropped.
void AddLaterLocations(HoleClass* hole, AnchorIndex& index, const std::vector<Pt3D>& locations,
                       std::vector<EntData*>* anchors) {
    // An anchor that was found belongs to the model already and is only unlinked; one made for
    // this hole is deleted as well, through an undo record.
    auto drop = [&](EntData* anchor, bool made) {
        link_Unlink(anchor, hole);
        if (made)
            anchor->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    };
    std::vector<std::pair<EntData*, bool>> batch;
    // The locations go onto the hole before anchors are sought, because FindOrMake is told only
    // the index of a location.
    hole->AssignPts(locations.data(), static_cast<int32_t>(locations.size()));
    for (size_t i = 1; i < locations.size(); ++i) {
        bool made = false;
        if (EntData* anchor = index.FindOrMake(hole, static_cast<int32_t>(i), &made))
            batch.emplace_back(anchor, made);
    }
    // The first location already has its anchor, so four locations need a batch of three. A single
    // missing anchor is enough to fall back to the slow way, even if the hole could be built.
    if (batch.size() + 1 == locations.size() && Built(hole)) {
        for (const auto& [anchor, made] : batch)
            anchors->push_back(anchor);
        return;
    }
    for (const auto& [anchor, made] : batch)
        drop(anchor, made);
    // Starts again from the first location alone, which Round has already built successfully.
    std::vector<Pt3D> kept{hole->RefPts(0)};
    for (size_t i = 1; i < locations.size(); ++i) {
        kept.push_back(locations[i]);
        hole->AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
        bool made = false;
        // The index is the place in the kept list, not in the picked one. If location 2 of 0 to 3
        // was dropped, location 3 is stored and anchored as index 2, so the hole's points stay
        // without gaps.
        EntData* anchor = index.FindOrMake(hole, static_cast<int32_t>(kept.size()) - 1, &made);
        if (anchor != nullptr && Built(hole)) {
            anchors->push_back(anchor);
            continue;
        }
        if (anchor != nullptr)
            drop(anchor, made);
        kept.pop_back();
        hole->AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
        // Rebuilds without the rejected location, so the hole has its last good shape again before
        // the next try or the return.
        Built(hole);
    }
}

// Picks everything first and creates afterwards: solid, locations, direction, then the faces to
// end at. Each early return up to that point therefore leaves the model unchanged. The hole is
// then built with one location, and only when that works are the others added.
void Round(const HoleKind& kind) {
    PickRequest request = SolidRequest();
    const bool twoPoints = gHoleDirType == SOLDIR_TWO_POINTS;
    const bool again = gPlacedFeature != nullptr;
    const uint32_t prompt =
        twoPoints ? (again ? kind.twoPointsAgain : kind.twoPointsPrompt) : (again ? kind.again : kind.prompt);
    // With a hole from an earlier round the bar edits that hole while the next solid is being
    // picked.
    if (gPlacedFeature != nullptr)
        EditBar_AttachSelected(gPlacedFeature);
    ClearSelection();
    drawtool_Status(1, prompt);
    if (!Pick(request)) {
        ClearSelection();
        return;
    }
    EntData* source = gSelect->Record(0).entity;
    // A whole-solid pick has no face to restrict the placement to, so any face is accepted.
    const int32_t faceId = twoPoints ? SOLTOOL_ANY_FACE : gSelect->Record(0).FirstId();
    gPlacedSource = source;
    gPlacedFaceId = faceId;
    drawtool_Status(1, PlacementPrompt(kind.subType));
    Placement placement;
    if (source == nullptr || !FindLocations(request, source, faceId, &placement)) {
        ClearSelection();
        return;
    }
    int16_t first = static_cast<int16_t>(Field(kFirstEndField) - 1.0);
    // The point-mode list is one entry shorter before the up-to-face end. Its third entry reads as
    // 3, becomes 2 here and is raised to 3, the same value that the fourth entry of the click list
    // gives directly.
    if (gHoleLocType == HOLE_AT_POINTS && first == 2)
        first = HOLE_END_UP_TO_FACE;
    const auto second = static_cast<int16_t>(Field(kSecondEndField) - 1.0);
    int32_t upToFirst = 0, upToSecond = 0;
    if (first == HOLE_END_UP_TO_FACE)
        upToFirst = soltool_PickFaceOfSolid(source, 1);
    // The first face pick may have ended the tool, in which case the second is not asked for.
    if (gLeaveTool == 0 && second == HOLE_END_UP_TO_FACE)
        upToSecond = soltool_PickFaceOfSolid(source, 2);
    if (gLeaveTool != 0) {
        ClearSelection();
        return;
    }

    // One command for the round, opened before the first anchor is made, so
    // that the anchors the tool makes are recorded with the hole.
    UndoList* history = undo_GetCurrent();
    // Without a history, or when the list cannot be opened, the hole is still made; every undo
    // step below then has to be skipped.
    const bool open = history != nullptr && history->InitList(IString_Text(HOLE_TEXT_UNDO).c_str(), 1) != 0;
    // The clamp turns the -1 of an unreadable field into 0 and keeps both end types within 0 to 3.
    auto* hole =
        new HoleClass(kind.subType, std::clamp<int16_t>(first, 0, 3), std::clamp<int16_t>(second, 0, 3));
    link_Add(source, hole, LINK_SOLID_HOLE, 0, SOLTOOL_LINK_HISTORY_PARENT);
    WriteFields(*hole, placement, upToFirst, upToSecond);
    // Only the first location for now, so that a failure below means the hole itself cannot be
    // cut, not that one of many points is bad.
    hole->AssignPts(placement.locations.data(), 1);
    // The source stops being drawn while its drilled successor takes its place; the failure branch
    // draws it again.
    source->DrawAs(0);
    AnchorIndex index(hole);
    std::vector<EntData*> anchors;
    bool made = false;
    EntData* anchor = nullptr;
    const bool appended = ModelList != nullptr && ModelList->Append(hole);
    if (appended)
        anchor = index.FindOrMake(hole, 0, &made);
    // Also reached when there is no model list, since the anchor then stays null.
    if (anchor == nullptr || !Built(hole)) {
        // Nothing of a hole that cannot be cut stays: its links, the hole,
        // and with the command the anchor it made.
        link_RemoveAll(hole, 0, 0);
        // The hole leaves the list before it is deleted, or the list would keep a dangling
        // pointer.
        if (appended)
            ModelList->RemoveEntity(hole);
        delete hole;
        if (open)
            history->AbortOpen();
        source->DrawAs(1);
        ClearSelection();
        return;
    }
    anchors.push_back(anchor);
    // Recorded only after the first successful build, so the failure branch above never deletes a
    // hole that this function has put into the undo list.
    if (open)
        hole->Undo(UNDO_REMOVE, 0);
    if (placement.locations.size() > 1)
        AddLaterLocations(hole, index, placement.locations, &anchors);
    // Runs after the later locations are in, so the attributes and the record of created faces are
    // applied to the finished hole.
    EntData::CopyAttributes(source, hole);
    Ent_CopyAttributes(source, hole);
    Solid_RecordCreatedFaces(*hole);
    // The source and the anchors leave the views inside the command, so
    // Undo shows them again and the saved document keeps the anchors.
    if (open) {
        source->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        for (EntData* a : anchors) {
            a->DrawAs(0);
            a->Undo(UNDO_FLAG, UNDO_FLAG_HIDE);
        }
        history->CloseList();
    } else {
        // With no open command there is nothing to record the change in, so the hidden state is
        // set directly.
        source->Flags().hiddenState = 1;
        for (EntData* a : anchors)
            a->Flags().hiddenState = 1;
    }
    hole->DrawAs(1);
    // Shows the new hole's own values in the bar. Setting gPlacedFeature next makes the following
    // round attach this hole and use the "again" prompts.
    kind.loader(hole);
    gPlacedFeature = hole;
    ClearSelection();
}

// Sets up the edit bar and the Control hook, repeats rounds until gLeaveTool is set, then takes
// everything down again. A failed or abandoned round does not end the loop by itself.
void RunKind(const HoleKind& kind) {
    // The hole attached to the bar stays attached after a confirmed value, so
    // that further typed values change it too.
    int16_t mode = 1;
    if (EditBar* bar = editbar_Get())
        mode = bar->Mode();
    EditBar_SetMode(0);
    // A feature left from another kind must not be edited through this kind's bar. With no hole,
    // the loader fills the bar from the shared hole values.
    gPlacedFeature = nullptr;
    kind.loader(nullptr);
    EditBar_Setup(kind.handler, true);
    SetHook(soltool_FeatureControlKey);
    while (gLeaveTool == 0)
        Round(kind);
    // The hook goes first, so that no Control key reaches it while the placed feature is being
    // forgotten.
    SetHook(nullptr);
    soltool_ClearPlacedFeature();
    EditBar_Setup(nullptr, true);
    EditBar_SetMode(mode);
}

}  // namespace

void soltool_RunPlainHole() {
    RunKind(kPlain);
}

void soltool_RunCounterboreHole() {
    RunKind(kCounterbore);
}

void soltool_RunCountersinkHole() {
    RunKind(kCountersink);
}

// Besides drawing, this brings the remembered options into line with the location mode, so it has
// to run after that mode changes and before the next pick.
void soltool_ShowHoleOptionBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    // Preselects the remembered kind. If no other field is clicked, soltool_ReadHoleOptionBar
    // reads this same number back and the kind stays.
    bar->clickedField = LastHoleSelect;
    const std::string plain = IString_Text(kPlainLabel), bore = IString_Text(kCounterboreLabel),
                      sink = IString_Text(kCountersinkLabel);
    bar->SetField(ENTRYBAR_PICTURE, 0, 1, kPlainPicture, 0, "", plain.c_str());
    bar->SetField(ENTRYBAR_PICTURE, 1, 1, kCounterborePicture, 0, "", bore.c_str());
    bar->SetField(ENTRYBAR_PICTURE, 2, 1, kCountersinkPicture, 0, "", sink.c_str());
    // The up-to-face end is entry 3 of the point-entity list and entry 4 of
    // the click list: switching the location mode back and forth keeps it.
    const bool atPoints = gHoleLocType == HOLE_AT_POINTS;
    if (atPoints) {
        if (gHoleThruType == HOLE_END_UP_TO_FACE)
            gHoleThruType = 2;
    } else if (gHoleThruType == 2 && gHoleLocChanged) {
        // Done only right after a change of location mode. In click mode 2 is a valid choice of
        // its own, the third entry, and without the flag each redraw would turn it into
        // up-to-face.
        gHoleThruType = HOLE_END_UP_TO_FACE;
    }
    const std::string firstEnd = IString_Text(kFirstEndLabel);
    bar->SetField(ENTRYBAR_CHOICE, kFirstEndField, 1, gHoleThruType + 1,
                  atPoints ? kFirstEndPointsList : kFirstEndClickList, firstEnd.c_str(), "");
    // Cleared once the end type has been converted, so later redraws leave the user's choice
    // alone.
    gHoleLocChanged = false;
    const std::string secondEnd = IString_Text(kSecondEndLabel);
    bar->SetField(ENTRYBAR_CHOICE, kSecondEndField, 1, gHoleOptType + 1, kSecondEndList, secondEnd.c_str(),
                  "");
    const std::string direction = IString_Text(kDirectionLabel);
    if (atPoints) {
        gHoleDirType = SOLDIR_CLOSEST;
        bar->SetField(ENTRYBAR_CHOICE, kDirectionField, 1, 1, kTwoPointsList, direction.c_str(), "");
        // Point mode works with the two-point direction only, which also makes SolidRequest pick
        // whole solids. The bar shows it as entry 1 of its own list, so the entry number is not
        // the stored value plus one here.
        gHoleDirType = SOLDIR_TWO_POINTS;
    } else {
        bar->SetField(ENTRYBAR_CHOICE, kDirectionField, 1, gHoleDirType + 1, kDirectionList,
                      direction.c_str(), "");
    }
    const std::string location = IString_Text(kLocationLabel);
    bar->SetField(ENTRYBAR_CHOICE, kLocationField, 1, gHoleLocType + 1, kLocationList, location.c_str(), "");
    bar->ClearFocus();
    bar->Draw();
}

void soltool_ReadHoleOptionBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    const uint8_t chosen = bar->clickedField;
    // Turns a bar entry into the stored value: entry 1 becomes 0, entry 4 becomes 3.
    auto value = [&](uint8_t index) { return static_cast<int16_t>(Field(index) - 1.0); };
    switch (chosen) {
        case kFirstEndField:
            gHoleThruType = std::clamp<int16_t>(value(chosen), 0, 3);
            break;
        case kSecondEndField:
            gHoleOptType = std::clamp<int16_t>(value(chosen), 0, 3);
            break;
        case kDirectionField:
            gHoleDirType = std::clamp<int16_t>(value(chosen), 0, 4);
            // The point-mode list numbers its entries differently, so whatever was read is
            // replaced by the one direction that mode uses.
            if (gHoleLocType == HOLE_AT_POINTS)
                gHoleDirType = SOLDIR_TWO_POINTS;
            break;
        case kLocationField:
            gHoleLocType = std::clamp<int16_t>(value(chosen), 0, 1);
            // Tells the redraw below that the end type may need converting to the other list.
            gHoleLocChanged = true;
            break;
        default:
            // Any other field number is taken as a kind. Buttons 0, 1 and 2 match the HOLE_KIND
            // values, and soltool_RunHole deals with a number that fits none. No choice field
            // changed, so the bar is not drawn again.
            LastHoleSelect = chosen;
            return;
    }
    soltool_ShowHoleOptionBar();
}

// Alternates between running the chosen kind and reading what was clicked on the option bar, so a
// new kind or option takes effect when the kind's loop returns.
void soltool_RunHole() {
    soltool_ShowHoleOptionBar();
    while (gLeaveTool == 0) {
        switch (LastHoleSelect) {
            case HOLE_KIND_PLAIN:
                soltool_RunPlainHole();
                break;
            case HOLE_KIND_COUNTERBORE:
                soltool_RunCounterboreHole();
                break;
            case HOLE_KIND_COUNTERSINK:
                soltool_RunCountersinkHole();
                break;
            default:
                win_Beep();
                // Waits for the user to choose something else; without the wait an unknown kind
                // would beep in an endless rush.
                input_WaitForClick();
                break;
        }
        soltool_ReadHoleOptionBar();
        input_CheckCancel();
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    // Repeats the cleanup of RunKind, so the tool also ends without hook or placed feature when
    // the last pass ran no kind.
    SetHook(nullptr);
    soltool_ClearPlacedFeature();
}
