// Object Resolution and the display of defining points (see attributes.h).
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/shell/app_menu.h"
#include "modeling/undo/undolist.h"

namespace {

// Changes how selected entities are displayed: their resolution and display mode through a dialog,
// and whether their defining points are shown. The resolution command gathers the entities that
// have such settings, lets the dialog answer once for the whole group, and applies that answer
// entity by entity. Both commands open one undo list around their loop and record an entity before
// altering it. The defining-points command works on a program-wide default when nothing is
// selected, and ends by bringing the menu check mark in line with the new state.
constexpr uint32_t kTextResolution = 899;
constexpr uint32_t kTextDefPoints = 3237;
constexpr uint32_t kCurveResolutionBit = 0x8000u;
constexpr int16_t kDefPointsItem = 19;

// Expects the caller to have recorded the entity for undo and called DrawAs(0) on it; the
// DrawAs(1) at the end is the counterpart.
void ApplyResolution(EntData* e, int32_t category, const ResolutionResult& r) {
    SelCmdServices& s = selcmd_Services();
    bool resolutionChanged = false;
    if (category == ENT_ASURF || category == ENT_SOLID) {
        ResolutionValues v;
        // The entity's current values are the starting point, so in a mixed selection a value the
        // user left alone stays different from entity to entity. When they cannot be read, nothing
        // is written.
        if (s.Resolution(*e, &v)) {
            if (r.firstChanged)
                v.first = r.first;
            if (r.secondChanged)
                v.second = r.second;
            if (r.stateChanged)
                v.state = r.state ? 1 : 0;
            if (r.lockedChanged)
                v.locked = r.locked;
            s.SetResolution(*e, v);
        }
        resolutionChanged = r.firstChanged || r.secondChanged || r.stateChanged;
    } else if (category == 1 && r.curveFlagChanged) {
        if (r.curveFlag)
            e->Flags().flags |= kCurveResolutionBit;
        else
            e->Flags().flags &= ~kCurveResolutionBit;
    }
    // A polygon takes the dialog's display mode whatever changed; the
    // entities after it in the walk keep their own (the change applies to
    // each entity alone). A mode that is no resolution code (the dialog's
    // answer for a mix of codes) is never written.
    const bool validMode = r.displayMode >= 1 && r.displayMode <= 5;
    // With a polygon and a curve selected, only the curve flag changed and displayMode 3, the
    // polygon is still given mode 3 and tessellated, while the curve keeps its own mode.
    const bool modeChanged = validMode && (r.displayModeChanged || category == ENT_POLY);
    if (!modeChanged && !r.lockedChanged) {
        if (resolutionChanged)
            e->Tessellate(1, 0, 0);
    } else {
        e->SetDisplayMode(r.displayMode);
        if (category == ENT_POLY)
            e->Tessellate(1, 0, 0);
    }
    e->DrawAs(1);
}

void SetDefPoints(EntData* e, bool on) {
    // A non-zero answer leaves the entity as it was: the bit changes only when Undo returns 0.
    if (e->Undo(UNDO_FLAG, on ? UNDO_FLAG_DEFPTS_ON : UNDO_FLAG_DEFPTS_OFF) != 0)
        return;
    if (on)
        e->Flags().displayOptions |= 0x01;
    else
        e->Flags().displayOptions &= static_cast<uint8_t>(~0x01);
}

}  // namespace

// The category is written only when the result is 1, and a null pointer is accepted by callers
// that need just the yes or no.
int16_t res_Classify(const EntData* entity, int32_t* category) {
    if (entity == nullptr)
        return 0;
    const int32_t c = entity->Category();
    if (c != 1 && c != ENT_SOLID && c != ENT_POLY && c != ENT_ASURF)
        return 0;
    if (category != nullptr)
        *category = c;
    return 1;
}

void res_ObjectResolutionCommand() {
    SelCmdServices& s = selcmd_Services();
    std::vector<ResolutionObject> objects;
    std::vector<std::pair<EntData*, int32_t>> targets;
    for (EntData* e : selcmd_Selected()) {
        int32_t category = 0;
        if (res_Classify(e, &category) == 0)
            continue;
        ResolutionObject o;
        o.category = category;
        o.displayMode = e->Flags().displayMode;
        if (category == ENT_ASURF || category == ENT_SOLID)
            s.Resolution(*e, &o.values);
        else if (category == 1)
            o.curveFlag = (e->Flags().flags & kCurveResolutionBit) != 0;
        // Both vectors grow in step: the dialog reads the objects, while the targets keep each
        // entity with its category so the apply loop need not classify again.
        objects.push_back(o);
        targets.emplace_back(e, category);
    }
    ResolutionResult r;
    if (objects.empty() || !s.ObjectResolutionDialog(objects, &r))
        return;
    // Leaving here, before InitList, keeps a confirmed but unchanged dialog from adding an undo
    // entry or tessellating polygons.
    if (!r.displayModeChanged && !r.firstChanged && !r.secondChanged && !r.stateChanged && !r.lockedChanged &&
        !r.curveFlagChanged)
        return;
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(s.Text(kTextResolution).c_str(), 1);
    for (auto& [e, category] : targets) {
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(e);
        // Erased while it still has its old settings, so that what leaves the screen matches what
        // was drawn.
        e->DrawAs(0);
        ApplyResolution(e, category, r);
    }
    if (history != nullptr)
        history->CloseList();
    editobject_Port().Refresh(0);
}

bool defpts_SelectionState() {
    const std::vector<EntData*> selected = selcmd_Selected();
    if (!selected.empty())
        return (selected.front()->Flags().displayOptions & 0x01) != 0;
    return globals != nullptr && globals->ShowDefiningPointsDefault != 0;
}

void defpts_UpdateCheck(int16_t fromSelection) {
    const bool on = fromSelection == 1 ? defpts_SelectionState()
                                       : globals != nullptr && globals->ShowDefiningPointsDefault != 0;
    selcmd_Services().MenuCheck(MENU_EDIT, kDefPointsItem, on);
}

void defpts_ToggleCommand() {
    SelCmdServices& s = selcmd_Services();
    // Decided once before the loop, so a mixed selection ends up uniform: with the first entity on
    // and the second off, both go off.
    const bool on = !defpts_SelectionState();
    const std::vector<EntData*> selected = selcmd_Selected();
    UndoList* history = undo_GetCurrent();
    if (!selected.empty()) {
        if (history != nullptr)
            history->InitList(s.Text(kTextDefPoints).c_str(), 1);
        for (EntData* e : selected) {
            SetDefPoints(e, on);
            // Follows the flag change so the extents are computed for the new state; the null then
            // drops the old snap cache.
            e->ComputeExtents(17);
            e->SetSnapCache(nullptr);
        }
        if (history != nullptr)
            history->CloseList();
        s.RedrawActive();
    } else if (globals != nullptr) {
        globals->ShowDefiningPointsDefault = on ? 1 : 0;
    }
    // Passing 1 suits both branches, because with nothing selected defpts_SelectionState reads the
    // default that was just flipped.
    defpts_UpdateCheck(1);
}
