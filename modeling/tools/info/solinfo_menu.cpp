// The Information menu's dispatch and menu states, and its commands that
// change the model or only open a dialog: point coordinates (item 1), the
// angle and point-distance dialogs (2, 3), the direction and curvature-plot
// display switches (12, 13) and the settings, counts and validation dialogs
// (14, 16, 17).
#include "modeling/tools/info/solinfo.h"

#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/info/solinfo_common.h"
#include "modeling/tools/info/solinfo_interference.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Runs a menu item between two brackets held by solinfo_RunCommand: option 0 of gSCData is set to
// 1 and put back afterwards, and the message flag is taken once before the item and once after it.
// RunItem turns the item number into a report, a dialog or a toggle. Entities are read in model
// order for display flags and as pick records in pick order for points, because a record also
// carries the picked id. Changes made here are recorded for undo before they happen, and both
// toggles end in solinfo_UpdateMenu so that the check marks follow the flags.
constexpr uint32_t kTextEmpty = 696;
constexpr uint32_t kPromptPoints = 1626;
constexpr uint32_t kUndoMovePoint = 1629;
constexpr uint32_t kUndoDirection = 3730;
constexpr uint32_t kUndoCurvature = 5198;
// Single bits of displayOptions, so the two displays are independent: 0x06 has both on, and
// clearing 0x04 from it leaves 0x02.
constexpr uint8_t kShowsCurvature = 0x02;
constexpr uint8_t kShowsDirection = 0x04;
constexpr int16_t kDisplayModeMenu = 204;
constexpr uint32_t kCurvatureFlags = 0x8000001;
constexpr uint32_t kCountsFlags = 1;
constexpr uint32_t kValidationFlags = 0x8000009;

// Relies on the numeric order of the entity types: a type numbered between these two counts as a
// curve and gains both displays.
bool IsCurveKind(int32_t type) {
    return type >= ENT_LINE && type <= ENT_ELLIPSE;
}
bool ShowsDirectionKind(int32_t type) {
    return type == ENT_MESH || type == ENT_SOLID || IsCurveKind(type) ||
           (type >= ENT_ASURF && type <= ENT_BSPL);
}
// The kinds of ShowsDirectionKind without the mesh, so a selected mesh is passed over by the
// curvature toggle.
bool ShowsCurvatureKind(int32_t type) {
    return type == ENT_SOLID || IsCurveKind(type) || (type >= ENT_ASURF && type <= ENT_BSPL);
}

// A definition point the record names: a picked point whose id is within the
// entity's definition points. An id beyond them names no point.
bool NamesDefPoint(const PickResult& record) {
    // The entity is dereferenced, so the record must have one. With four allocated points the ids
    // 0 to 3 name a point, while 4 and -1 do not.
    const int32_t id = record.FirstId();
    return record.kind == PICK_KIND_VERTEX && id >= 0 && id < record.entity->AllocatedPts();
}

void MovePickedPoint(EntData* entity, int32_t number, const Pt3D& point) {
    if (entity->Type() == ENT_TEXT || entity->Type() == ENT_DIMENSION)
        return;
    // A solid is handed over whole to Solid_MoveDefPoint; the drawing and updating steps below are
    // for the other kinds.
    if (entity->Type() == ENT_SOLID) {
        Solid_MoveDefPoint(entity, 1, number, point);
        return;
    }
    // DrawAs(0) has to run while the entity still holds its old coordinates; after SetPts the
    // former picture could no longer be reproduced.
    entity->DrawAs(0);
    entity->SetPts(number, point.x, point.y, point.z);
    entity->Update();
    entity->DrawAs(1);
}

// One display bit switched on the entities by `next` (which answers the new
// state of each), in one undo command.
template <class Next>
void ToggleDisplay(const std::string& undoName, uint8_t bit, int32_t onCode, int32_t offCode,
                   bool (*kind)(int32_t), Next next) {
    // Model order makes front() the first selected entity of the model, which need not be the one
    // picked first.
    const std::vector<EntData*> selected = solinfo_SelectedInModelOrder();
    if (selected.empty()) {
        solinfo_StatusMessage(kTextEmpty);
        return;
    }
    // Opened after the empty test, so an empty selection leaves no undo command behind.
    UndoCommandScope command(undoName.c_str());
    // Read once before the loop, because the loop changes this very flag. Read afresh on each
    // pass, a first entity switched from off to on would make the second one switch off.
    const bool firstOn = (selected.front()->Flags().displayOptions & bit) != 0;
    for (EntData* entity : selected) {
        if (!kind(entity->Type()))
            continue;
        // `next` gets the state of the first entity and the entity's own, and uses whichever its
        // command follows.
        const bool on = next(firstOn, (entity->Flags().displayOptions & bit) != 0);
        if (on) {
            // Recorded before the bit changes; the code tells the history which way the switch
            // went.
            entity->Undo(UNDO_FLAG, onCode);
            entity->Flags().displayOptions |= bit;
        } else {
            entity->Undo(UNDO_FLAG, offCode);
            // Drawn with 0 while the bit is still set, so that the entity is handled in the state
            // in which it was last shown.
            entity->DrawAs(0);
            // The complement is computed as an int, hence the cast back to eight bits: for 0x04
            // the mask is 0xFB and the other bits survive.
            entity->Flags().displayOptions &= static_cast<uint8_t>(~bit);
        }
        entity->DrawAs(entity->Flags().IsSelected() != 0 ? 2 : 1);
    }
}

void RunItem(int16_t item) {
    SolInfoDialogs& dialogs = solinfo_Dialogs();
    switch (item) {
        case SOLINFO_VERIFY_POINTS:
            solinfo_VerifyPoints();
            break;
        case SOLINFO_VERIFY_ANGLE:
            dialogs.VerifyAngle();
            break;
        case SOLINFO_POINT_DISTANCE:
            // The prompt goes out first, since PickDistance asks for its points itself and may not
            // return until they are given.
            ui_ShowStatus(1, 0, app_Text(kPromptPoints).c_str());
            dialogs.PickDistance();
            break;
        case SOLINFO_OBJECT_DISTANCE:
            solinfo_ObjectDistance();
            break;
        case SOLINFO_LENGTHS:
            solinfo_ReportLengths();
            break;
        case SOLINFO_AREA:
            solinfo_ReportArea();
            break;
        case SOLINFO_VOLUMES:
            solinfo_ReportVolumes();
            break;
        case SOLINFO_MASS_PROPERTIES:
            solinfo_MassProperties();
            break;
        case SOLINFO_INTERFERENCE:
            solinfo_InterferenceCheck();
            break;
        case SOLINFO_DIRECTION:
            solinfo_ToggleDirection();
            break;
        case SOLINFO_CURVATURE_PLOT:
            solinfo_ToggleCurvaturePlot();
            break;
        case SOLINFO_CURVATURE_SETTINGS:
            dialogs.CurvatureSettings(kCurvatureFlags);
            break;
        case SOLINFO_OBJECT_COUNTS:
            dialogs.ObjectCounts(kCountsFlags);
            break;
        case SOLINFO_VALIDATION_LOG:
            if (solinfo_CountSelected() > 0)
                dialogs.ValidationLog(kValidationFlags);
            break;
        // An unlisted number does nothing here, and solinfo_RunCommand still restores option 0 and
        // the prompt.
        default:
            break;
    }
}

}  // namespace

// Tries three sources in order: the first point of a point or surf entity, the definition point
// the record names, and last the picked position, which is for display only. `number` is the index
// that SetPts later needs. When the entity has no points the answer is false and *point is left as
// it was.
bool solinfo_RecordPoint(const PickResult& record, Pt3D* point, bool* editable, int32_t* number) {
    EntData* entity = record.entity;
    if (entity == nullptr || point == nullptr || editable == nullptr || number == nullptr)
        return false;
    *editable = false;
    *number = 0;
    // Tested before the picked id, so that these kinds are edited through point 0 whatever id the
    // record carries.
    if (entity->Type() == ENT_SURF || entity->Type() == ENT_POINT) {
        if (!entity->HasPoints())
            return false;
        *point = entity->RefPts(0);
        *editable = true;
        return true;
    }
    if (NamesDefPoint(record)) {
        *number = record.FirstId();
        *point = entity->RefPts(*number);
        *editable = true;
        return true;
    }
    *point = record.Point(0);
    return true;
}

void solinfo_VerifyPoints() {
    for (const PickResult& record : solinfo_SelectedInPickOrder()) {
        Pt3D point;
        bool editable = false;
        int32_t number = 0;
        if (!solinfo_RecordPoint(record, &point, &editable, &number))
            continue;
        // The dialog writes into `point`, so the shown value is kept to tell whether the user
        // changed it.
        const Pt3D shown = point;
        // Cancelling ends the whole command: later records are not shown, while points moved
        // earlier keep their new place.
        if (!solinfo_Dialogs().VerifyPoint(&point, solinfo_KindTitle(record.entity)))
            return;
        // A position that names no definition point is shown but never written back, and an
        // unchanged point makes no undo command.
        if (!editable || point == shown)
            continue;
        // The scope is one pass of the loop, so each moved point is its own undo step.
        UndoCommandScope command(app_Text(kUndoMovePoint).c_str());
        record.entity->Undo(UNDO_PTS, 0);
        MovePickedPoint(record.entity, number, point);
    }
}

// The whole selection follows its first entity: with the first on and the second off, both end up
// off.
void solinfo_ToggleDirection() {
    ToggleDisplay(app_Text(kUndoDirection), kShowsDirection, UNDO_FLAG_OPTION4_ON, UNDO_FLAG_OPTION4_OFF,
                  ShowsDirectionKind, [](bool firstOn, bool) { return !firstOn; });
    solinfo_UpdateMenu();
}

// Each entity flips its own state, so a selection of one on and one off becomes one off and one
// on.
void solinfo_ToggleCurvaturePlot() {
    ToggleDisplay(app_Text(kUndoCurvature), kShowsCurvature, UNDO_FLAG_OPTION2_ON, UNDO_FLAG_OPTION2_OFF,
                  ShowsCurvatureKind, [](bool, bool own) { return !own; });
    solinfo_UpdateMenu();
}

void solinfo_RunCommand(int16_t item) {
    const int16_t option = gSCData != nullptr ? gSCData->GetOption(0) : 0;
    if (gSCData != nullptr)
        gSCData->SetOption(0, 1);
    // The answer is dropped on purpose: this clears a flag left by an earlier command, which would
    // otherwise keep the prompt from coming back below.
    solinfo_TakeMessageShown();
    RunItem(item);
    // The prompt that was showing comes back, unless the command has just
    // told the user something there (an empty selection): that stays.
    if (!solinfo_TakeMessageShown())
        ui_ShowStatus(5, 0, "");
    if (gSCData != nullptr)
        gSCData->SetOption(0, option);
}

void solinfo_UpdateMenu() {
    ShellServices& s = shell_Services();
    const std::vector<EntData*> selected = solinfo_SelectedInModelOrder();
    // The same entity that ToggleDisplay takes as first, so the direction check mark shows the
    // state the next toggle will reverse. An empty selection unchecks both items.
    const uint8_t flags = selected.empty() ? 0 : selected.front()->Flags().displayOptions;
    s.MenuCheck(SOLINFO_MENU, SOLINFO_DIRECTION, (flags & kShowsDirection) != 0);
    s.MenuCheck(SOLINFO_MENU, SOLINFO_CURVATURE_PLOT, (flags & kShowsCurvature) != 0);
    bool editablePoint = false, body = false, solid = false;
    for (const PickResult& record : solinfo_SelectedInPickOrder()) {
        const int32_t type = record.entity->Type();
        // Point and surf entities qualify by type alone, matching the first case of
        // solinfo_RecordPoint.
        editablePoint = editablePoint || type == ENT_POINT || type == ENT_SURF || NamesDefPoint(record);
    }
    for (EntData* entity : selected) {
        const int32_t type = entity->Type();
        body = body || type == ENT_SURF || type == ENT_ASURF || type == ENT_SOLID || type == ENT_MESH;
        solid = solid || type == ENT_SOLID;
    }
    s.MenuEnable(SOLINFO_MENU, SOLINFO_VERIFY_POINTS, editablePoint);
    s.MenuEnable(SOLINFO_MENU, SOLINFO_OBJECT_DISTANCE, selected.size() >= 2);
    s.MenuEnable(SOLINFO_MENU, SOLINFO_VALIDATION_LOG, !selected.empty());
    // Volume measures solids only. The selection-wide update of the menus
    // greys it without a selection but never enables it again, so it is
    // enabled here, after that update, whenever a solid is selected.
    s.MenuEnable(SOLINFO_MENU, SOLINFO_VOLUMES, solid);
    s.MenuEnable(SOLINFO_MENU, SOLINFO_DISPLAY_MODE_MENU, true);
    // A solid also counts as a body, so it enables items 4, 5 and 8, whereas a mesh enables 4 and
    // 5.
    s.MenuEnable(kDisplayModeMenu, 4, body);
    s.MenuEnable(kDisplayModeMenu, 5, body);
    s.MenuEnable(kDisplayModeMenu, 8, solid);
}
