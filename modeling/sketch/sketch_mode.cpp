// Entering and leaving sketch mode (see sketch_mode.h).
#include "modeling/sketch/sketch_mode.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr uint8_t kProfileSurfaceSubType = 36;
// The L-shaped band along the badge's upper and left edges that ignores presses.
constexpr int16_t kBandShort = 36;
constexpr int16_t kBandLong = 70;

// The sketch's own history and the entities the session began with.
std::unique_ptr<UndoList> g_sketchUndo;
// Entities recorded with their earlier state in the document's command, filled by
// sketch_BeginUndoList and sketch_NoteJoining. An entity found at the end but missing here counts
// as made in the session. The pointers are only compared, not owned.
std::unordered_set<const EntData*> g_entryEntities;
// True while a session is being recorded into the document's command, whether that command was
// opened here or was already open.
bool g_commandOpen = false;

bool IsLiveSketch(EntData* e) {
    // The solid test comes first and stops the expression, so the flags are read only for an
    // entity that passed it. sketch_FindParentSketch may hand in a null child.
    return sketch_IsSketchSolid(e) && e->Flags().DeleteState() == ENT_LIVE;
}

EntData* ParentAt(EntData* e, int n) {
    // The n-th parent of any link type.
    int seen = 0;
    // An entity's own record has the child role when the other end is its parent. Counting starts
    // at 1 and skips records without another end; a result of null tells callers that there are no
    // more parents.
    for (LinkRecord* r = e != nullptr ? e->LinkHead() : nullptr; r != nullptr; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr && ++seen == n)
            return r->other;
    return nullptr;
}

EntData* FirstChild(EntData* e) {
    for (LinkRecord* r = e != nullptr ? e->LinkHead() : nullptr; r != nullptr; r = r->next)
        if (r->role != LINK_ROLE_CHILD && r->other != nullptr)
            return r->other;
    return nullptr;
}

// Every entity of a sketch session: the sketch, its support and axes, its
// members (of any state) and the constraints and dimensions hanging below
// them, each once.
std::vector<EntData*> SessionEntities(EntData* sketch) {
    std::vector<EntData*> out;
    std::unordered_set<const EntData*> seen;
    // The set drops repeats, such as a dimension reached from both of the curves it measures,
    // while the vector keeps the order of discovery with the sketch first.
    auto add = [&](EntData* e) {
        if (e != nullptr && seen.insert(e).second)
            out.push_back(e);
    };
    add(sketch);
    std::vector<EntData*> geometry;
    // The curves and points are parents of the sketch solid, over the same link type as its
    // support, so one walk over its child-role records finds them all. They are gathered first and
    // their own links are walked afterwards.
    for (LinkRecord* r = sketch->LinkHead(); r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD || r->other == nullptr)
            continue;
        if (r->type == LINK_SKETCH || r->type == LINK_SKETCH_AXIS) {
            add(r->other);
            geometry.push_back(r->other);
        }
    }
    // Constraints are recognised by link type, dimensions by entity type whatever link they hang
    // on.
    for (EntData* g : geometry)
        for (LinkRecord* r = g->LinkHead(); r != nullptr; r = r->next)
            if (r->role != LINK_ROLE_CHILD && r->other != nullptr &&
                (r->type == LINK_CONSTRAINTS || r->other->Type() == ENT_DIMENSION))
                add(r->other);
    return out;
}

// The members whose liveness decides whether a sketch is kept: its curves,
// points and dimensions.
void CollectMembersForLeave(EntData* sketch, kelList* out) {
    for (LinkRecord* r = sketch->LinkHead(); r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD || r->type != LINK_SKETCH || r->other == nullptr)
            continue;
        // Surfaces and solids on this link are the sketch's support. Counting them as members
        // would keep a sketch whose curves are all gone.
        if (r->other->Type() == ENT_SURF || r->other->Type() == ENT_SOLID || r->other->Type() == ENT_ASURF)
            continue;
        out->Add(r->other);
        // A dimension between two members can be added twice. That does no harm, as the list is
        // only checked for a live entry.
        for (LinkRecord* c = r->other->LinkHead(); c != nullptr; c = c->next)
            if (c->role != LINK_ROLE_CHILD && c->other != nullptr && c->other->Type() == ENT_DIMENSION)
                out->Add(c->other);
    }
}

// Whether a live entity that is not the sketch's own (the sketch, its plane
// surface and axis lines) lies on one of the sketch's layers: a curve drawn
// in the session that joined no sketch keeps the layers, and the sketch, alive.
bool LayersHoldOthers(EntData* sketch) {
    const SketchModeState& s = sketch_State();
    const int16_t layers[] = {s.groupLayer, s.geometryLayer, s.constraintLayer, s.dimensionLayer,
                              s.constructionLayer};
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == sketch || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        const int16_t layer = entity->GetLayer();
        // Layers of 0 and below are passed over; otherwise an entity on layer -1 would match a
        // layer id that was left unset.
        if (layer <= 0 || std::find(std::begin(layers), std::end(layers), layer) == std::end(layers))
            continue;
        // A link to the sketch marks the entity as its own. Members are linked too, and are judged
        // by CollectMembersForLeave instead.
        if (link_FindRecordTo(entity, sketch) == nullptr)
            return true;
    }
    return false;
}

void SetWorkPlaneToSketch(EntData* sketch) {
    SketchFrame f;
    if (ActivePlane == nullptr || !sketch_GetFrame(sketch, &f))
        return;
    // The Y axis is the cross product of normal and X: a normal of +Z with X along +X gives +Y.
    ActivePlane->SetAxes(f.x, f.normal ^ f.x, f.normal, f.origin);
}

int16_t CurrentWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

}  // namespace

int16_t sketch_FindInList(const kelList& list, EntData** out) {
    // The first entry that is a sketch or belongs to one decides, in list order. When nothing is
    // found, out keeps the value it had.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = static_cast<EntData*>(list.GetAt(i));
        if (e == nullptr)
            continue;
        EntData* found = sketch_IsSketchSolid(e) ? e : sketch_OwnerSolid(e);
        if (found != nullptr) {
            if (out != nullptr)
                *out = found;
            return 1;
        }
    }
    return 0;
}

EntData* sketch_FindParentSketch(EntData* entity) {
    for (int n = 1;; ++n) {
        EntData* p = ParentAt(entity, n);
        if (p == nullptr)
            return nullptr;
        if (IsLiveSketch(p))
            return p;
        // A profile surface is not linked to the sketch itself. Its parents are tried one by one,
        // and the first child of each is accepted if it is a live sketch; if none fits, the outer
        // loop goes on with the entity's next parent.
        if (p->Type() == ENT_ASURF && p->IsSubType() == kProfileSurfaceSubType) {
            for (int m = 1;; ++m) {
                EntData* q = ParentAt(p, m);
                if (q == nullptr)
                    break;
                EntData* c = FirstChild(q);
                if (IsLiveSketch(c))
                    return c;
            }
        }
    }
}

int16_t sketch_FindForEntity(EntData* entity, int32_t elementId, EntData** out) {
    EntData* found = nullptr;
    // Tried from the most to the least specific: the feature that owns the picked element, then
    // the entity's parents, then the entity itself or the sketch it belongs to. An elementId of 0
    // skips the first step.
    if (entity != nullptr && entity->Type() == ENT_SOLID && elementId != 0) {
        EntData* feature = nullptr;
        if (Solid_FindFeatureLink(entity, elementId, &feature, 1) && feature != nullptr)
            found = sketch_FindParentSketch(feature);
    }
    if (found == nullptr)
        found = sketch_FindParentSketch(entity);
    if (found == nullptr) {
        // This route can lead to a deleted sketch, so liveness is checked once more. Unlike
        // sketch_FindInList, out is written on failure too, with null.
        found = sketch_IsSketchSolid(entity) && IsLiveSketch(entity) ? entity : sketch_OwnerSolid(entity);
        if (found != nullptr && !IsLiveSketch(found))
            found = nullptr;
    }
    if (out != nullptr)
        *out = found;
    return found != nullptr ? 1 : 0;
}

int16_t sketch_EditEntity(EntData* entity) {
    if (entity == nullptr || sketch_ModeOn() != 0)
        return 0;
    kelList list;
    list.Add(entity);
    EntData* sketch = nullptr;
    if (sketch_FindInList(list, &sketch) == 0 || sketch == nullptr)
        return 0;
    // Must come before sketch_Enter: it resets the state, which would wipe the saved options and
    // the active flag that entering stores there.
    sketch_PrepareEdit(sketch);
    sketch_Enter(sketch);
    return 1;
}

void sketch_Enter(EntData* sketch) {
    SketchModeState& s = sketch_State();
    SketchModePort& port = sketch_Port();
    SetWorkPlaneToSketch(sketch);
    // Each option is read before it is overwritten, as sketch_Leave puts back exactly what is
    // saved here. The same holds for the axis display and the render mode further down.
    s.savedAssistA = port.AssistOption(0);
    port.SetAssistOption(0, 1);
    s.savedAssistB = port.AssistOption(1);
    port.SetAssistOption(1, 1);
    s.savedAxisDisplay = port.AxisDisplay();
    port.SetAxisDisplay(0, false);
    // Records the sketch as it is now and then makes the session's own history current, so it has
    // to run before the user can change anything.
    sketch_BeginUndoList(sketch, SKETCH_STR_EDIT);
    s.sketchWindow = CurrentWindow();
    s.active = 1;
    s.savedRenderMode = port.RenderMode();
    port.SetRenderMode(1);
    s.sketch = sketch;
    if (globals != nullptr)
        globals->SketchMode = 1;
    sketch_FillPaletteActive();
    sketch_HidePalettes();
    port.RedrawView();
    port.ResetTool();
    port.RefreshEquations();
}

// An empty list gives 1, so a sketch in which nothing was drawn counts as emptied when it is left.
int16_t sketch_AllDeleted(const kelList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const EntData* e = static_cast<const EntData*>(list.GetAt(i));
        if (e != nullptr && e->Flags().DeleteState() == ENT_LIVE)
            return 0;
    }
    return 1;
}

void sketch_Leave() {
    SketchModeState& s = sketch_State();
    SketchModePort& port = sketch_Port();
    sketch_EndHover();
    port.StoreDocumentState();
    port.SetAssistOption(0, s.savedAssistA);
    port.SetAssistOption(1, s.savedAssistB);
    s.active = 0;
    port.SetAxisDisplay(s.savedAxisDisplay, true);
    EntData* sketch = s.sketch;
    bool emptied = false;
    if (ModelList != nullptr && sketch != nullptr) {
        // The session history is counted while it still exists. The solve then runs before the
        // switch back to the document's list.
        const bool edited = g_sketchUndo != nullptr && g_sketchUndo->CountUndo() > 0;
        // The last edit is solved before the session is recorded: a failed
        // solve keeps the geometry as last solved and says so.
        if (edited && sketch_SolveActive(false) == 0)
            port.Message(SKETCH_STR_UNSOLVED, SKETCH_STR_TITLE);
        // From here on changes are recorded in the document's command. The call has to precede the
        // removal of links below, because it finds the session's entities by following them.
        sketch_ReturnToDocumentUndo(sketch);
        for (int n = 1; n <= 2; ++n) {
            EntData* axis = nullptr;
            if (link_FindParent(sketch->LinkHead(), LINK_SKETCH_AXIS, n, &axis) && axis != nullptr)
                axis->Flags().hiddenState = 1;
        }
        kelList members;
        CollectMembersForLeave(sketch, &members);
        // Both tests are needed: the first looks at linked members, the second at loose entities
        // on the sketch's layers, which would lose their layer if the sketch were dropped.
        if (sketch_AllDeleted(members) != 0 && !LayersHoldOthers(sketch)) {
            emptied = true;
            // Header and links are saved before the delete state changes and the links go, so that
            // undo has the earlier state to return to.
            undo_SaveHeader(sketch);
            undo_SaveLinks(sketch);
            sketch->Flags().SetDeleteState(ENT_DELETED);
            link_RemoveAll(sketch, 1, 0);
        }
        if (s.baseBody != nullptr) {
            s.baseBody->SetLayer(s.baseBodyLayer, nullptr);
            s.baseBody->Flags().hiddenState = s.baseBodyHidden;
        }
        // Dependants are regenerated only when something was edited and the sketch still exists;
        // opening and leaving a sketch unchanged costs no regeneration.
        if (edited && !emptied) {
            link_Propagate(1, sketch);
            link_RegenerateDirty(0);
        }
    } else {
        sketch_ReturnToDocumentUndo(sketch);
    }
    // Needs the layer ids, base body and saved list in the state, so it runs before Reset.
    if (ModelList != nullptr && CurrentLayerTable != nullptr && sketch != nullptr)
        sketch_LeaveLayers(sketch, emptied);
    s.sketchWindow = -1;
    port.LeaveCurrentTool();
    if (globals != nullptr)
        globals->SketchMode = 0;
    port.SetRenderMode(s.savedRenderMode);
    // Closes the document's command only after the deletion and layer steps above. It takes the
    // document's list from the state, so it too must come before Reset.
    sketch_EndUndoList();
    s.Reset();
    if (CurrentLayerTable != nullptr)
        designexplorer_Port().RefreshLayers(0);
    port.ResetTool();
    port.RedrawView();
    sketch_FillPaletteIdle();
    sketch_RestorePalettes();
    // Set after Reset, so that the value holds whatever Reset does with it; sketch_LeaveLayers
    // reads it as the rule for hiding the working layers.
    s.restoreVisibility = 1;
}

int16_t sketch_LeaveBeforeCommand() {
    if (sketch_ModeOn() != 0)
        sketch_Leave();
    return 1;
}

bool sketch_BadgeHit(int16_t x, int16_t y, int16_t w, int16_t h) {
    const int16_t x1 = static_cast<int16_t>(w - SKETCH_BADGE_SIZE);
    const int16_t y1 = static_cast<int16_t>(h - SKETCH_BADGE_SIZE);
    if (x < x1 || x > w || y < y1 || y > h)
        return false;
    // Together the two tests cut an L out of the badge's upper left. Measured from that corner, a
    // press at (30, 60) falls in the upright arm (36 wide, 70 high) and one at (60, 30) in the
    // level arm, so both are ignored. A press at (50, 50) passes both tests.
    if (x <= x1 + kBandShort && y <= y1 + kBandLong)
        return false;
    if (x <= x1 + kBandLong && y <= y1 + kBandShort)
        return false;
    return true;
}

void sketch_DrawBadge() {
    SketchModePort& port = sketch_Port();
    // The corner overlay is drawn on every call, before the tests that limit the badge to the
    // sketch window of an active session.
    port.DrawCornerOverlay();
    const SketchModeState& s = sketch_State();
    if (s.active == 0 || CurrentWindow() != s.sketchWindow)
        return;
    int16_t w = 0, h = 0;
    if (!port.ClientSize(s.sketchWindow, &w, &h))
        return;
    port.DrawBadge(static_cast<int16_t>(w - SKETCH_BADGE_SIZE), static_cast<int16_t>(h - SKETCH_BADGE_SIZE),
                   w, h);
}

int16_t sketch_BadgeClick(int16_t x, int16_t y) {
    const SketchModeState& s = sketch_State();
    // Only the sketch window shows the badge, so only there does a press leave.
    if (s.active == 0 || CurrentWindow() != s.sketchWindow)
        return 0;
    int16_t w = 0, h = 0;
    // The hit test uses the window size at the moment of the press, so it agrees with a badge
    // drawn for the same size, anchored at the lower right corner.
    if (!sketch_Port().ClientSize(s.sketchWindow, &w, &h) || !sketch_BadgeHit(x, y, w, h))
        return 0;
    sketch_Leave();
    return 1;
}

void sketch_FillPaletteActive() {
    sketch_Port().FillConstraintPalette(true, true);
}

void sketch_FillPaletteIdle() {
    sketch_Port().FillConstraintPalette(false, false);
}

void sketch_EnableMenuItems(bool sketchOn) {
    // Items 1 to 14 except 10 are switched opposite to sketch mode; item 10 is left as it is.
    SketchModePort& port = sketch_Port();
    for (int16_t item = 1; item <= 14; ++item)
        if (item != 10)
            port.EnableMenuItem(SKETCH_TOOLS_MENU, item, !sketchOn);
}

void sketch_HidePalettes() {
    SketchModeState& s = sketch_State();
    SketchModePort& port = sketch_Port();
    // All six shown flags are noted before any palette is hidden. A second call without
    // sketch_RestorePalettes in between would note the palettes as hidden and lose the user's
    // arrangement.
    for (int i = 0; i < 6; ++i) {
        const int slot = SKETCH_PALETTE_SLOTS[i];
        s.savedPaletteShown[i] = globals != nullptr && globals->IsPaletteShown(slot) ? 1 : 0;
        port.EnableMenuItem(SKETCH_PALETTE_MENU, static_cast<int16_t>(slot), false);
    }
    sketch_EnableMenuItems(true);
    for (int i = 0; i < 6; ++i) {
        const int slot = SKETCH_PALETTE_SLOTS[i];
        if (globals != nullptr)
            globals->SetPaletteShown(slot, false);
        if (s.savedPaletteShown[i] != 0)
            port.ShowPalette(slot, false);
    }
}

void sketch_RestorePalettes() {
    SketchModeState& s = sketch_State();
    SketchModePort& port = sketch_Port();
    for (int slot : SKETCH_PALETTE_SLOTS)
        port.EnableMenuItem(SKETCH_PALETTE_MENU, static_cast<int16_t>(slot), true);
    sketch_EnableMenuItems(false);
    // Only palettes noted as shown come back. sketch_Leave calls this after Reset, so it depends
    // on the saved flags outliving that call.
    for (int i = 0; i < 6; ++i) {
        if (s.savedPaletteShown[i] == 0)
            continue;
        const int slot = SKETCH_PALETTE_SLOTS[i];
        port.ShowPalette(slot, true);
        if (globals != nullptr)
            globals->SetPaletteShown(slot, true);
    }
}

int16_t sketch_BeginUndoList(EntData* sketch, uint32_t nameId) {
    SketchModeState& s = sketch_State();
    UndoList* document = undo_GetCurrent();
    // Both are cleared before the early return, so a start that fails leaves no entries from an
    // earlier session and the later undo steps see no open command.
    g_entryEntities.clear();
    g_commandOpen = false;
    if (document == nullptr || sketch == nullptr)
        return 0;
    // A list that is already open, as when the sketch has just been created, is continued under
    // its own name. The session then becomes part of that command.
    if (!document->IsOpen())
        document->InitList(sketch_Text(nameId).c_str(), 1);
    g_commandOpen = true;
    // The earlier state of each entity goes into the document's command while that list is still
    // current. One undo of this command therefore returns the whole sketch to how it was on entry.
    for (EntData* e : SessionEntities(sketch)) {
        g_entryEntities.insert(e);
        e->Undo(UNDO_MISC_DATA, 0);
        undo_SaveHeader(e);
        undo_SaveLinks(e);
    }
    s.savedDocumentUndo = document;
    g_sketchUndo = std::make_unique<UndoList>();
    // Edits from here on land in the session's own history, so undo inside the sketch goes step by
    // step without touching the document's list.
    undo_SetCurrent(g_sketchUndo.get());
    g_sketchUndo->SetMenuText(1);
    g_sketchUndo->SetRedoMenuText(1);
    sketch_Port().StoreDocumentState();
    return 1;
}

void sketch_ReturnToDocumentUndo(EntData* sketch) {
    UndoList* document = sketch_State().savedDocumentUndo;
    if (document == nullptr)
        return;
    undo_SetCurrent(document);
    if (sketch == nullptr || !g_commandOpen)
        return;
    // What the sketch holds now but did not hold on entry is recorded so that undoing the command
    // removes it. If the session began with the sketch and line A and line B was drawn, only B is
    // recorded here; the set stops the second search below from recording it again.
    std::unordered_set<const EntData*> recorded;
    for (EntData* e : SessionEntities(sketch))
        if (g_entryEntities.count(e) == 0 && recorded.insert(e).second)
            undo_SaveRemove(e, UNDO_REMOVE_KEEP_DEPENDENTS);
    // What the session made that joined no sketch goes with the session too:
    // the sketch's own history, which alone knew of it, ends here.
    if (g_sketchUndo == nullptr)
        return;
    for (int16_t i = 0; i < g_sketchUndo->CountUndo(); ++i) {
        const UndoCmd* command = g_sketchUndo->UndoCmdAt(i);
        for (int32_t k = 0; command != nullptr && k < command->ActionCount(); ++k) {
            const UndoAction* action = command->Action(k);
            // For an action of this type entity2 is the entity the session made. Those that are
            // live, not known from the entry and not recorded above are added to the document's
            // command.
            EntData* e = action != nullptr && action->type == UNDO_REMOVE ? action->entity2 : nullptr;
            if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE || g_entryEntities.count(e) != 0 ||
                !recorded.insert(e).second)
                continue;
            undo_SaveRemove(e, UNDO_REMOVE_KEEP_DEPENDENTS);
        }
    }
}

void sketch_EndUndoList() {
    SketchModeState& s = sketch_State();
    UndoList* document = s.savedDocumentUndo;
    // The pointer is cleared below, so a second call ends here and does nothing.
    if (document == nullptr)
        return;
    // The document's list must be current before the session history is destroyed, or the current
    // list would point to freed memory.
    undo_SetCurrent(document);
    if (g_commandOpen && document->IsOpen())
        document->CloseList();
    g_commandOpen = false;
    g_entryEntities.clear();
    g_sketchUndo.reset();
    s.savedDocumentUndo = nullptr;
    document->SetMenuText(0);
    document->SetRedoMenuText(0);
    sketch_Port().RefreshUndoMenu();
    sketch_Port().StoreDocumentState();
}

void sketch_NoteJoining(EntData* entity) {
    UndoList* document = sketch_State().savedDocumentUndo;
    // The insert stands last, so an entity is registered only when a session is being recorded,
    // and its result turns a second call for the same entity into nothing. Registering also keeps
    // sketch_ReturnToDocumentUndo from treating an older curve as made in the session.
    if (entity == nullptr || document == nullptr || !g_commandOpen || !g_entryEntities.insert(entity).second)
        return;
    UndoList* current = undo_GetCurrent();
    // The document's list is current just long enough to record the entity. Call this before the
    // entity is linked to the sketch, since the links are saved as they are at this moment.
    undo_SetCurrent(document);
    entity->Undo(UNDO_MISC_DATA, 0);
    undo_SaveHeader(entity);
    undo_SaveLinks(entity);
    undo_SetCurrent(current);
}

UndoList* sketch_UndoList() {
    // Null outside a session. The list belongs to this module and is destroyed by
    // sketch_EndUndoList, so callers must not hold on to the pointer.
    return g_sketchUndo.get();
}

UndoList* sketch_SessionUndoFor(UndoList* documentList) {
    const SketchModeState& s = sketch_State();
    // Only the document whose list was current on entry is answered with the session history; any
    // other list, or null, comes back unchanged.
    if (g_sketchUndo != nullptr && documentList != nullptr && s.savedDocumentUndo == documentList)
        return g_sketchUndo.get();
    return documentList;
}
