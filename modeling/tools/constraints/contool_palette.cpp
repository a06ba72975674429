// The constraint palette and its tools (see contool_palette.h).
#include "modeling/tools/constraints/contool_palette.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_driving.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/sketch/sketch_autocon.h"
#include "modeling/sketch/sketch_constrain.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/constraints/sketch_project_tool.h"
#include "modeling/tools/constraints/sketch_tool.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/wintablewin.h"

namespace {

// One row of the palette. AddItems uses the string of `text` both as the caption and as the
// tooltip.
struct PaletteItem {
    int16_t picture;
    uint32_t text;
    const char* key;
};

// The row index becomes the item number that contool_Run hands to contool_RunItem, so a row cannot
// move without its CONTOOL constant. AddItems takes rows from the front, which means the items
// offered outside sketch mode have to come first.
constexpr PaletteItem kItems[CONTOOL_ITEMS_ACTIVE] = {
    {309, 5143, "Sketch Mode"}, {162, 5144, "Animate"},    {324, 5145, "Auto"},
    {269, 5146, "Horizontal"},  {305, 5147, "Vertical"},   {273, 5148, "Coincident"},
    {270, 5149, "Tangent"},     {271, 5150, "Parallel"},   {272, 5151, "Perpendicular"},
    {276, 5152, "Fixed"},       {275, 5153, "Concentric"}, {277, 5154, "Symmetric"},
    {315, 5155, "Equal"},       {313, 5156, "Colinear"},   {319, 5157, "Offset"},
};

// One column of buttons (a vertical bar).
constexpr int16_t kWindowKind = 3;
constexpr int kSkinSizeClass = 3;
constexpr uint32_t kTitleText = 4430;
constexpr uint32_t kOffsetLabel = 222;
constexpr int kCentreLineName = 4153;

// Prompts and undo names.
constexpr uint32_t kHorizontalPrompt = 4832, kHorizontalUndo = 4833;
constexpr uint32_t kVerticalPrompt = 4834, kVerticalUndo = 4835;
constexpr uint32_t kFixedPrompt = 4836, kFixedUndo = 4837;
constexpr uint32_t kTangentPrompt = 4838, kTangentUndo = 4839;
constexpr uint32_t kConcentricPrompt = 4840, kConcentricUndo = 4841;
constexpr uint32_t kSymmetricAxis = 4842, kSymmetricFirst = 4843, kSymmetricSecond = 4844,
                   kSymmetricUndo = 4845;
constexpr uint32_t kParallelFirst = 4848, kParallelSecond = 4849, kParallelUndo = 4850;
constexpr uint32_t kColinearFirst = 4851, kColinearSecond = 4852, kColinearUndo = 4853;
constexpr uint32_t kPerpendicularFirst = 4857, kPerpendicularSecond = 4858, kPerpendicularUndo = 4859;
constexpr uint32_t kEqualPick = 4860, kEqualReference = 4861, kEqualUndo = 4862;
constexpr uint32_t kOffsetFirst = 4863, kOffsetSecond = 4864, kOffsetUndo = 4865;
constexpr uint32_t kCoincidentFirst = 4869, kCoincidentPoint1 = 4870, kCoincidentSecond = 4871,
                   kCoincidentPoint2 = 4872, kCoincidentUndo = 4873;
constexpr uint32_t kAnimatePrompt = 4875;
constexpr uint32_t kAutoPrompt = 4877, kAutoUndo = 4878;
// The point pair's texts, vertical then horizontal.
constexpr uint32_t kPointPairFirst[2] = {4822, 4823};
constexpr uint32_t kPointPairPoint1[2] = {4824, 4825};
constexpr uint32_t kPointPairSecond[2] = {4826, 4827};
constexpr uint32_t kPointPairPoint2[2] = {4828, 4829};
constexpr uint32_t kPointPairUndo[2] = {4830, 4831};

// Stamp of the last Control press that ControlHook acted on, or -1 before the first. It lets one
// held key post one request although the hook may run many times meanwhile.
int32_t g_lastControl = -1;
// Whether the palette showed when sketch mode was entered.
bool g_shownBeforeSketch = false;
// The point pair waiting to be run: 0 for none, 1 for vertical, 2 for horizontal. ControlHook
// writes it and contool_TakePointPairRequest empties it.
int16_t g_pointPairRequest = 0;

ContoolAnimation g_defaultAnimation;
// A replacement for the default animation, null while there is none. It is borrowed: nothing here
// deletes it.
ContoolAnimation* g_animation = nullptr;

// The parts of a pick record the tools need, copied out so that they outlast the DeselectAll that
// comes before most constraints are built. The entity pointer is not owned. An edge of 0 means the
// entity itself was picked and not an edge of a solid.
struct Hit {
    EntData* entity = nullptr;
    int32_t edge = 0;
    Pt3D point;
};

void Prompt(uint32_t id) {
    sketch_Port().Status(sketch_Text(id));
}

void Refuse(uint32_t id) {
    sketch_Port().Status(sketch_Text(id));
}

// Gives an edge id only for an edge pick on a solid with a positive id. Every other pick gives 0,
// so callers can pass the number on without testing the entity type.
int32_t EdgeOf(const PickResult& r) {
    return r.entity != nullptr && r.entity->Type() == ENT_SOLID && r.kind == PICK_KIND_EDGE && r.FirstId() > 0
               ? r.FirstId()
               : 0;
}

Hit HitOf(const PickResult& r) {
    Hit h;
    h.entity = r.entity;
    h.edge = EdgeOf(r);
    h.point = r.Point(0);
    return h;
}

// The curve group (points, lines, circles, conics, splines, ellipses).
PickRequest CurveRequest(bool solids, bool twoGeometry) {
    // Starts from a copy of the current selection mask, so the tool's changes stay in its own
    // request. The ONLY call has to precede the SET call, or the solids just added would be
    // filtered out again.
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, 1, SELFILTER_ONLY);
    if (solids)
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    request.minimumCount = 1;
    if (twoGeometry) {
        request.subElements = 2;
        request.includeLocked = 1;
    }
    return request;
}

// One pick; the newest hit, or nothing (a pick that ended the tool, or none).
bool PickOne(PickRequest& request, Hit* hit) {
    if (gSelect == nullptr || gLeaveTool != 0)
        return false;
    // A plain click replaces the selection, so the second pick of a pair
    // leaves the count as it was: a new pick is a changed count or a newest
    // record that names other geometry.
    const int32_t before = gSelect->Count();
    // Stays empty when nothing was selected before, so the first pick cannot be mistaken for a
    // repeat.
    Hit last;
    if (before > 0)
        last = HitOf(gSelect->Record(before - 1));
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return false;
    if (gSelect->Count() == 0)
        return false;
    *hit = HitOf(gSelect->Record(gSelect->Count() - 1));
    // With edge 3 of a solid selected, a click on edge 5 of the same solid leaves the count at 1
    // but changes the edge, so it is accepted. With the same count, entity and edge it is taken as
    // no new pick. Callers that want the same geometry accepted again must deselect first.
    if (gSelect->Count() == before && hit->entity == last.entity && hit->edge == last.edge)
        return false;
    return hit->entity != nullptr;
}

std::vector<Hit> AllHits() {
    std::vector<Hit> hits;
    if (gSelect == nullptr)
        return hits;
    for (int32_t i = 0; i < gSelect->Count(); ++i)
        hits.push_back(HitOf(gSelect->Record(i)));
    return hits;
}

// One point read with a click; false when the tool ends first.
bool ReadPoint(Pt3D* point) {
    // Events that come back without a button are passed over, and the loop asks again. The
    // caller's point may already have been overwritten when false comes back, so it must not be
    // used then.
    while (gLeaveTool == 0) {
        int16_t button = 0;
        uint8_t key = INPUT_KEY_NONE;
        input_GetOnePoint(1, &button, &key, point);
        if (gLeaveTool != 0)
            return false;
        if (button != 0)
            return true;
    }
    return false;
}

bool InSketch(EntData* e) {
    EntData* sketch = sketch_GetActive();
    if (e == nullptr || sketch == nullptr)
        return false;
    // Solids and surfaces pass whenever a sketch is active, whatever they belong to, which lets a
    // sketch curve be constrained to model edges. Other entities must be owned by the active
    // sketch.
    if (e->Type() == ENT_SOLID || e->Type() == ENT_SURF)
        return true;
    return sketch_OwnerSolid(e) == sketch;
}

// Starts a named undo command and returns its list, or null when there is no current history.
// Close accepts that null, so tools can pair the two calls without a test.
UndoList* Open(uint32_t id) {
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(sketch_Text(id).c_str(), 1);
    return history;
}

// The command the last Close closed, while it was the newest afterwards:
// the one the common finish takes back after a failed re-solve.
const UndoCmd* g_closed = nullptr;

void Close(UndoList* history) {
    g_closed = nullptr;
    if (history == nullptr)
        return;
    // The command must be read while it is still open. Comparing it with the top of the history
    // afterwards tells whether it was really kept: if another command is on top, g_closed stays
    // null and Finish cannot take back an unrelated older step.
    const UndoCmd* own = history->OpenCmd();
    history->CloseList();
    if (own != nullptr && history->TopUndoCmd() == own)
        g_closed = own;
}

// The common finish after a tool's command closed: the sketch re-solved, and
// the command taken back when the solve fails.
int16_t Finish(EntData* entity) {
    // The remembered command is used up here, so a later Finish cannot act on it a second time.
    // Call this straight after the Close it belongs to; another Close in between would replace the
    // command.
    const UndoCmd* own = g_closed;
    g_closed = nullptr;
    return sketch_ApplyClosedChange(entity, own);
}

// Draws a new constraint and hands it to the edit bar, unless it is null or invisible. The tools
// call it before Finish, while the constraint still exists for certain.
void ShowMade(DCMClass* c) {
    if (c != nullptr && c->IsVisible()) {
        c->DrawAs(1);
        EditBar_AttachSelected(c);
    }
}

// Builds a two-geometry object, records it in its own command and has the
// sketch re-solved: the Parallel cycle's steps 4 to 10.
DCMClass* MakeTwo(int16_t kind, const Hit& a, const Hit& b, uint32_t undo, double value) {
    // EdgeIds runs parallel to the geometry array: the first id belongs to a, the second to b.
    // Both the ids and the value are set before constr_Commit receives the object.
    auto* c = new DCMClass(kind);
    c->EdgeIds = {a.edge, b.edge};
    c->Value = value;
    EntData* g[2] = {a.entity, b.entity};
    constr_Commit(c, g, 2, false, false);
    UndoList* history = Open(undo);
    // The geometry is recorded before Finish re-solves the sketch, so the positions from before
    // the solve are in the command. The UNDO_REMOVE entry makes undo take the new constraint away
    // in the same step.
    sketch_RecordForUndo(a.entity);
    c->Undo(UNDO_REMOVE, 0);
    Close(history);
    ShowMade(c);
    Finish(a.entity);
    // Finish may have taken the command back by now, so a caller that goes on using the result
    // must check its delete state, as contool_Offset does.
    return c;
}

// Decides whether two hits can form a pair, and also checks that both may be used in the active
// sketch. Edges 3 and 5 of one solid pass; the same edge twice, or the same curve twice, is
// refused with a message. A missing entity fails without one.
bool Differ(const Hit& a, const Hit& b) {
    if (a.entity == nullptr || b.entity == nullptr)
        return false;
    if (a.entity == b.entity && a.edge == b.edge) {
        Refuse(CONTOOL_TEXT_SAME_ENTITY);
        return false;
    }
    if (!InSketch(a.entity) || !InSketch(b.entity)) {
        Refuse(CONTOOL_TEXT_NOT_IN_SKETCH);
        return false;
    }
    return true;
}

// The shared two-pick cycle of Parallel, Colinear, Offset and Perpendicular.
void TwoPickTool(PickRequest first, PickRequest second, const std::string& prompt1,
                 const std::string& prompt2, const std::function<void(const Hit&, const Hit&)>& make) {
    // Each round needs two fresh picks. If the second fails, the first is dropped as well and the
    // round starts over at the first prompt. The selection is emptied before `make` runs, which
    // works from the two Hit copies.
    while (gLeaveTool == 0) {
        sketch_Port().Status(prompt1);
        Hit a;
        if (!PickOne(first, &a))
            continue;
        sketch_Port().Status(prompt2);
        Hit b;
        if (!PickOne(second, &b)) {
            if (gSelect != nullptr)
                gSelect->DeselectAll(true);
            continue;
        }
        if (gSelect != nullptr)
            gSelect->DeselectAll(true);
        if (Differ(a, b))
            make(a, b);
    }
}

void AxisTool(bool horizontal) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_LINE, SELFILTER_ONLY);
    // While this tool runs, a Control press switches from constraining lines to constraining a
    // pair of points. Each way out of the loop passes the call at the end that removes the hook,
    // so it does not stay behind for other tools.
    drawtool_SetControlHook(horizontal ? contool_HorizontalCtrlHook : contool_VerticalCtrlHook);
    while (gLeaveTool == 0) {
        Prompt(horizontal ? kHorizontalPrompt : kVerticalPrompt);
        Hit hit;
        const bool picked = PickOne(request, &hit);
        // This has to be tested before `picked`: the hook sets gLeaveTool to end the pick, so
        // PickOne reports failure in just this case. Taking the request clears gLeaveTool again,
        // without which contool_PointPair could not pick anything. Afterwards the flag is set once
        // more to end the tool.
        if (const int16_t mode = contool_TakePointPairRequest(); mode != 0) {
            if (gSelect != nullptr)
                gSelect->DeselectAll(true);
            contool_PointPair(mode);
            gLeaveTool = 1;
            break;
        }
        if (!picked)
            continue;
        kelList selected;
        // The whole selection is read, not just the newest hit, so several lines picked together
        // get their constraints in one command.
        gSelect->CollectSelected(true, &selected);
        gSelect->DeselectAll(true);
        EntData* last = nullptr;
        UndoList* history = nullptr;
        for (int32_t i = 0; i < selected.GetCount(); ++i) {
            auto* line = static_cast<EntData*>(selected.GetAt(i));
            if (line == nullptr || line->Type() != ENT_LINE)
                continue;
            if (!InSketch(line)) {
                Refuse(CONTOOL_TEXT_NOT_IN_SKETCH);
                continue;
            }
            // The command is opened at the first usable line. A selection without one opens none,
            // and Close then receives null.
            if (history == nullptr)
                history = Open(horizontal ? kHorizontalUndo : kVerticalUndo);
            if (horizontal)
                constr_AddHorizontal(line);
            else
                constr_AddVertical(line);
            last = line;
        }
        // Each accepted line is owned by the active sketch, so the last one can stand for all of
        // them when the sketch is recorded and re-solved.
        if (last != nullptr)
            sketch_RecordForUndo(last);
        Close(history);
        if (last != nullptr)
            Finish(last);
    }
    drawtool_SetControlHook(nullptr);
}

void TwoHitRule(uint32_t prompt, uint32_t undo, bool concentric) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    if (concentric) {
        SelectFilter::Set(request, ENT_CIRCLE, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_POINT, SELFILTER_SET);
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    } else {
        request = CurveRequest(true, false);
    }
    // Common to both modes: a pick must supply at least two hits, and edges of solids count as
    // hits too.
    request.subElements = 2;
    request.includeLocked = 1;
    request.minimumCount = 2;
    while (gLeaveTool == 0) {
        Prompt(prompt);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        const std::vector<Hit> hits = AllHits();
        gSelect->DeselectAll(true);
        if (hits.size() < 2)
            continue;
        // Exactly two hits are checked as a pair and constrained with their edges. Three or more
        // go as a list to the functions that work among many entities.
        if (hits.size() == 2) {
            const Hit& a = hits[0];
            const Hit& b = hits[1];
            if (!Differ(a, b))
                continue;
            // The test below needs the resolved geometry, because the type of a picked solid edge
            // is ENT_SOLID and tells nothing about the edge's shape. If either side does not
            // resolve, the test is skipped.
            EntData* ra = dcm_ResolveGeometry(a.entity, a.edge);
            EntData* rb = dcm_ResolveGeometry(b.entity, b.edge);
            // Geometry that cannot take the constraint is refused before any
            // command opens: two lines are never tangent, a line has no centre.
            if (!concentric && ra != nullptr && rb != nullptr && ra->Type() == ENT_LINE &&
                rb->Type() == ENT_LINE) {
                Refuse(CONTOOL_TEXT_TANGENT_LINES);
                continue;
            }
            UndoList* history = Open(undo);
            if (concentric)
                constr_AddConcentric(a.entity, b.entity, a.edge, b.edge);
            else
                constr_AddTangent(a.entity, b.entity, a.edge, b.edge);
            sketch_RecordForUndo(a.entity);
            Close(history);
            Finish(a.entity);
            continue;
        }
        kelList list;
        // Filled in step with the list, so edges[i] belongs to the i-th entity, with 0 for plain
        // curves.
        std::vector<int32_t> edges;
        for (const Hit& h : hits) {
            list.Add(h.entity);
            edges.push_back(h.edge);
        }
        UndoList* history = Open(undo);
        if (concentric)
            constr_ConcentricAmong(list, true);
        else
            constr_TangentAmong(list, true, &edges);
        sketch_RecordForUndo(hits[0].entity);
        Close(history);
        Finish(hits[0].entity);
    }
}

// Compares type, subtype and number of points, not size or position: a line never matches a
// circle, while two lines of different length can match.
bool SameShape(EntData* a, EntData* b) {
    return a->Type() == b->Type() && a->IsSubType() == b->IsSubType() &&
           a->AllocatedPts() == b->AllocatedPts();
}

// Supplies the pen pattern for symmetry axes. When it is null or returns a negative number, the
// axis keeps its pattern.
int16_t (*g_centreLinePattern)() = nullptr;

}  // namespace

// ---- the palette ----

PopUpClass* contool_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(CONTOOL_PALETTE_ID, &palette) ? palette : nullptr;
}

namespace {

void AddItems(PopUpClass* palette, int16_t count) {
    for (int16_t i = 0; i < count; ++i) {
        const std::string text = sketch_Text(kItems[i].text);
        palette->AddCustomItem(PopupCustomItem{kItems[i].picture, text.c_str(), text.c_str(), kItems[i].key});
    }
}

}  // namespace

void sketch_BuildConstraintPalette() {
    if (contool_Palette() != nullptr)
        return;
    auto* palette = new PopUpClass(kWindowKind, POPUP_SKINNED, kSkinSizeClass, 1, 132, 100);
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(CONTOOL_PALETTE_ID);
    AddItems(palette, CONTOOL_ITEMS_IDLE);
    palette->SetName(sketch_Text(kTitleText));
    palette->SetKey("Constraints:");
    // On failure the palette is deleted and nothing is recorded in the application state, so the
    // slot never holds the id of a window that did not open.
    if (palette->Open(0) == 0) {
        delete palette;
        return;
    }
    win_SetWindowTitle(palette->GetWindowId(), sketch_Text(kTitleText).c_str());
    if (globals != nullptr) {
        globals->SetPaletteId(CONTOOL_PALETTE_SLOT, palette->GetWindowId());
        globals->ClearPaletteShown(CONTOOL_PALETTE_SLOT);
    }
}

void contool_FillPalette(bool active, bool select) {
    PopUpClass* palette = contool_Palette();
    if (palette == nullptr)
        return;
    // The item list is rebuilt from the start, so each call ends with exactly the rows of the
    // requested mode and repeated calls do not pile up buttons.
    palette->ClearItems();
    AddItems(palette, active ? CONTOOL_ITEMS_ACTIVE : CONTOOL_ITEMS_IDLE);
    // Sized and drawn again: entering sketch mode shows the palette with its
    // constraint tools; leaving keeps it where the user has it.
    // Leaving sketch mode puts the palette back as the user had it before.
    const bool shown = active ? palette->Shown() : g_shownBeforeSketch;
    // Taken before the palette is forced into view below. If the user had it hidden, false is
    // stored here, the palette is shown for the sketch, and the call on leaving reads false and
    // hides it again.
    if (active)
        g_shownBeforeSketch = shown;
    palette->Reopen();
    if (!shown)
        popup_ManageWindows(palette->GetWindowId(), -1, -1, POPUP_OP_HIDE_WINDOW);
    if (globals != nullptr) {
        // The id is read after Reopen, so the slot refers to the window as it is now.
        globals->SetPaletteId(CONTOOL_PALETTE_SLOT, palette->GetWindowId());
        globals->SetPaletteShown(CONTOOL_PALETTE_SLOT, shown);
    }
    if (active) {
        // Entering sketch mode overrides both the hiding and the flag set just above. This call
        // goes by the palette id, whereas the hiding call goes by the window id.
        popup_ManageWindows(CONTOOL_PALETTE_ID, -1, -1, POPUP_OP_SHOW);
        if (globals != nullptr)
            globals->SetPaletteShown(CONTOOL_PALETTE_SLOT, true);
    }
    if (select)
        palette->SelectItem(0, 0);
}

// Both conditions are needed: the mode switched on and a sketch active. Otherwise the user gets a
// message and the caller 0.
int16_t contool_RequireSketch() {
    if (sketch_ModeOn() != 0 && sketch_GetActive() != nullptr)
        return 1;
    sketch_Port().Message(CONTOOL_TEXT_NEEDS_SKETCH, CONTOOL_TEXT_TITLE);
    return 0;
}

void contool_RunItem(int16_t item) {
    switch (item) {
        case CONTOOL_SKETCH_MODE:
            sketch_ToolStart();
            break;
        case CONTOOL_ANIMATE:
            contool_Animate();
            break;
        case CONTOOL_AUTO:
            contool_Auto();
            break;
        case CONTOOL_HORIZONTAL:
            contool_Horizontal();
            break;
        case CONTOOL_VERTICAL:
            contool_Vertical();
            break;
        case CONTOOL_COINCIDENT:
            contool_Coincident();
            break;
        case CONTOOL_TANGENT:
            contool_Tangent();
            break;
        case CONTOOL_PARALLEL:
            contool_Parallel();
            break;
        case CONTOOL_PERPENDICULAR:
            contool_Perpendicular();
            break;
        case CONTOOL_FIXED:
            contool_Fixed();
            break;
        case CONTOOL_CONCENTRIC:
            contool_Concentric();
            break;
        case CONTOOL_SYMMETRIC:
            contool_Symmetric();
            break;
        case CONTOOL_EQUAL:
            contool_Equal();
            break;
        case CONTOOL_COLINEAR:
            contool_Colinear();
            break;
        case CONTOOL_OFFSET:
            contool_Offset();
            break;
        // The table of buttons has no row for this item, so it arrives as a sub-tool number.
        case CONTOOL_PROJECT:
            sketch_ProjectEdgeTool();
            break;
        default:
            input_WaitForClick();
            break;
    }
}

void contool_Run(int16_t subTool) {
    PopUpClass* palette = contool_Palette();
    // A sub-tool of 0 or more decides the item; a negative one means the palette's selection does.
    // Without a palette that falls back to item 0.
    int16_t item = subTool >= 0 ? subTool : (palette != nullptr ? palette->GetSelection() : int16_t{0});
    const int16_t value = palette != nullptr ? palette->GetSelectionValue() : 0;
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    // Most tools start with an empty selection. Coincident is left out because it can work on
    // entities selected beforehand, and Sketch Mode also receives the selection untouched.
    if (item != CONTOOL_SKETCH_MODE && item != CONTOOL_COINCIDENT && gSelect != nullptr)
        gSelect->DeselectAll(true);
    // Animate is the one constraint item that runs without an active sketch. For the others the
    // item is changed to Sketch Mode, so picking Parallel outside a sketch shows the message and
    // then starts sketch mode instead. The palette and the current sub-tool are changed along with
    // it, so that they agree with what runs.
    if (item != CONTOOL_SKETCH_MODE && item != CONTOOL_ANIMATE && contool_RequireSketch() == 0) {
        // Outside sketch mode the palette lands on its Sketch Mode item.
        if (palette != nullptr)
            palette->SelectItem(CONTOOL_SKETCH_MODE, value);
        if (globals != nullptr && globals->CurrentTool == TOOL_SKETCH)
            globals->CurrentSubTool = CONTOOL_SKETCH_MODE;
        item = CONTOOL_SKETCH_MODE;
    }
    contool_RunItem(item);
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
    if (palette != nullptr)
        palette->ContinueToolLoop();
    // A finished Sketch Mode item resets the tool. This is skipped when gLeaveTool is set, as the
    // tool is already being left.
    if (gLeaveTool == 0 && item == CONTOOL_SKETCH_MODE)
        sketch_Port().ResetTool();
}

// ---- the tools ----

void contool_Animate() {
    ContoolAnimation& animation = contool_Animation();
    // If the dialog does not open, there is nothing to close. The wait for a click keeps the tool
    // from returning at once and being started again in a tight loop.
    if (!animation.Open()) {
        Refuse(CONTOOL_TEXT_ANIMATE_MISSING);
        input_WaitForClick();
        return;
    }
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, ENT_DIMENSION, SELFILTER_ONLY);
    Prompt(kAnimatePrompt);
    Hit hit;
    while (PickOne(request, &hit)) {
        animation.Animate(hit.entity);
        // Needed for picking one dimension twice in a row: with it still selected, the second
        // click would leave count and entity unchanged, and PickOne would report no pick and end
        // the loop.
        gSelect->DeselectAll(true);
    }
    animation.Close();
}

void contool_Auto() {
    PickRequest request = CurveRequest(false, false);
    SelectFilter::Set(request, ENT_POINT, SELFILTER_SET);
    request.minimumCount = 2;
    while (gLeaveTool == 0) {
        Prompt(kAutoPrompt);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
            gSelect->Count() == 0)
            continue;
        kelList list;
        gSelect->CollectSelected(true, &list);
        gSelect->DeselectAll(true);
        UndoList* history = Open(kAutoUndo);
        // The picked entities are recorded as the first step of the command, ahead of the rule
        // passes that may change them. All five passes work on the same list inside this one
        // command, so a single undo takes back everything Auto added.
        EntUniqueList unique;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            unique.Add(static_cast<EntData*>(list.GetAt(i)));
        sketch_RecordListForUndo(unique);
        const double tolerance = autocon_SetTolerance(list);
        constr_CoincidentAmong(list, false, tolerance);
        constr_AxisRulesAmong(list);
        constr_TangentAmong(list, false);
        constr_ConcentricAmong(list, false);
        constr_EqualRadiusAmong(list);
        Close(history);
    }
}

void contool_Horizontal() {
    AxisTool(true);
}

void contool_Vertical() {
    AxisTool(false);
}

void contool_Tangent() {
    TwoHitRule(kTangentPrompt, kTangentUndo, false);
}

void contool_Concentric() {
    TwoHitRule(kConcentricPrompt, kConcentricUndo, true);
}

void contool_Parallel() {
    const PickRequest request = CurveRequest(true, true);
    TwoPickTool(request, request, sketch_Text(kParallelFirst), sketch_Text(kParallelSecond),
                [](const Hit& a, const Hit& b) { MakeTwo(dcmkind::parallel, a, b, kParallelUndo, 0.0); });
}

void contool_Colinear() {
    PickRequest request = CurveRequest(true, true);
    // Narrowing the request to lines also removes the solids that CurveRequest had allowed, so
    // they are added again for the sake of their edges.
    SelectFilter::Set(request, ENT_LINE, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    TwoPickTool(request, request, sketch_Text(kColinearFirst), sketch_Text(kColinearSecond),
                [](const Hit& a, const Hit& b) { MakeTwo(dcmkind::colinear, a, b, kColinearUndo, 0.0); });
}

void contool_Perpendicular() {
    // The two picks differ: the first must be a line, while the second may be a curve or an edge
    // of a solid.
    PickRequest first = CurveRequest(false, true);
    SelectFilter::Set(first, ENT_LINE, SELFILTER_ONLY);
    const PickRequest second = CurveRequest(true, true);
    TwoPickTool(first, second, sketch_Text(kPerpendicularFirst), sketch_Text(kPerpendicularSecond),
                [](const Hit& a, const Hit& b) {
                    UndoList* history = Open(kPerpendicularUndo);
                    constr_AddPerpendicular(a.entity, b.entity, a.edge, b.edge);
                    sketch_RecordForUndo(a.entity);
                    Close(history);
                    Finish(a.entity);
                });
}

void contool_Offset() {
    // The field opens with the default distance before anything is picked. A value typed then goes
    // through offset_OnEditBarValue into the default, and the next offset made reads it from
    // there.
    offset_ShowValue(nullptr);
    EditBar_Setup(offset_OnEditBarValue, true);
    const PickRequest request = CurveRequest(true, true);
    TwoPickTool(request, request, sketch_Text(kOffsetFirst), sketch_Text(kOffsetSecond),
                [](const Hit& a, const Hit& b) {
                    DCMClass* c = MakeTwo(dcmkind::offset, a, b, kOffsetUndo, contool_OffsetDefault());
                    // A failed re-solve can already have taken the new constraint back, and a
                    // deleted one must not be tied to the edit bar.
                    if (c != nullptr && c->Flags().DeleteState() == ENT_LIVE) {
                        offset_ShowValue(c);
                        EditBar_Setup(offset_OnEditBarValue, true);
                        EditBar_AttachSelected(c);
                    }
                });
    // Removes the handler, so later input in the bar does not reach the offset code.
    EditBar_Setup(nullptr, true);
}

void contool_Fixed() {
    PickRequest request = CurveRequest(false, false);
    while (gLeaveTool == 0) {
        Prompt(kFixedPrompt);
        Hit hit;
        if (!PickOne(request, &hit))
            continue;
        gSelect->DeselectAll(true);
        EntData* e = hit.entity;
        if (!InSketch(e)) {
            Refuse(CONTOOL_TEXT_NOT_IN_SKETCH);
            continue;
        }
        // A result of 0 means the entity already has a fixed constraint, so picking it again adds
        // no second one.
        if (constr_NoneOfKind(e, nullptr, dcmkind::fixed) == 0)
            continue;
        auto* c = new DCMClass(dcmkind::fixed);
        // -1 stands for no particular end. For a line, 0 or 1 names the end that was clicked. With
        // an aperture of 5, a click at (100, 100) and end 1 at (103, 98), the differences 3 and 2
        // are both below 5, so the value becomes 1. A difference of exactly 5 is outside. If both
        // ends lie within reach, end 1 wins because the loop runs on.
        c->Value = -1.0;
        if (e->Type() == ENT_LINE && e->AllocatedPts() >= 2) {
            const int16_t aperture = sketch_Port().Aperture();
            int16_t hx = 0, hy = 0;
            if (sketch_Port().WorldToScreen(hit.point, &hx, &hy)) {
                for (int end = 0; end < 2; ++end) {
                    int16_t x = 0, y = 0;
                    if (sketch_Port().WorldToScreen(e->RefPts(end), &x, &y) && std::abs(x - hx) < aperture &&
                        std::abs(y - hy) < aperture)
                        c->Value = end;
                }
            }
        }
        EntData* g[1] = {e};
        constr_Commit(c, g, 1, false, false);
        UndoList* history = Open(kFixedUndo);
        sketch_RecordForUndo(e);
        c->Undo(UNDO_REMOVE, 0);
        Close(history);
        ShowMade(c);
        Finish(e);
    }
}

void contool_Symmetric() {
    while (gLeaveTool == 0) {
        // Built anew for each round, because the picks below change its mask and the axis pick
        // must start from lines and solids alone.
        PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        SelectFilter::Set(request, ENT_LINE, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
        request.subElements = 2;
        request.includeLocked = 1;
        Prompt(kSymmetricAxis);
        Hit axis, first, second;
        if (!PickOne(request, &axis))
            continue;
        SelectFilter::Set(request, 1, SELFILTER_SET);
        // The first of the two mirrored entities cannot be a solid, so its edge is 0; this is why
        // the call that builds the constraint passes edges for the axis and the second entity
        // only.
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_CLEAR);
        Prompt(kSymmetricFirst);
        if (!PickOne(request, &first)) {
            gSelect->DeselectAll(true);
            continue;
        }
        SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
        Prompt(kSymmetricSecond);
        if (!PickOne(request, &second)) {
            gSelect->DeselectAll(true);
            continue;
        }
        gSelect->DeselectAll(true);
        // The axis is compared by entity alone, so an edge of a solid cannot serve as axis for
        // another edge of that same solid.
        if (!Differ(first, second) || axis.entity == first.entity || axis.entity == second.entity)
            continue;
        if (!SameShape(first.entity, second.entity)) {
            sketch_Port().Message(CONTOOL_TEXT_SYMMETRY_MISMATCH, CONTOOL_TEXT_SYMMETRY_TITLE);
            continue;
        }
        UndoList* history = Open(kSymmetricUndo);
        // The axis's centre-line pen is part of the command, so that undo
        // gives the axis its pen back.
        axis.entity->DrawAs(0);
        // Must be recorded before the pen is touched, or undo would bring back the changed pen.
        axis.entity->Undo(UNDO_FLAGS, 0);
        if (g_centreLinePattern != nullptr && g_centreLinePattern() >= 0)
            axis.entity->Pen().SetPattern(static_cast<uint8_t>(g_centreLinePattern()));
        axis.entity->Pen().SetPatScale(1.0f);
        axis.entity->DrawAs(1);
        DCMClass* c = constr_AddSymmetric(axis.entity, first.entity, second.entity, axis.edge, second.edge);
        if (c != nullptr)
            c->Undo(UNDO_REMOVE, 0);
        sketch_RecordForUndo(axis.entity);
        Close(history);
        ShowMade(c);
        Finish(axis.entity);
    }
}

void contool_Equal() {
    while (gLeaveTool == 0) {
        PickRequest request = CurveRequest(true, true);
        Prompt(kEqualPick);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0 ||
            gSelect->Count() == 0)
            continue;
        // Copied now, because the reference pick that follows can replace the selection.
        const std::vector<Hit> listed = AllHits();
        request.minimumCount = 1;
        request.maximumCount = 1;
        Prompt(kEqualReference);
        Hit reference;
        if (!PickOne(request, &reference)) {
            gSelect->DeselectAll(true);
            continue;
        }
        gSelect->DeselectAll(true);
        UndoList* history = Open(kEqualUndo);
        for (const Hit& h : listed) {
            // The reference may be among the entities picked first; it is passed over, since
            // nothing can be made equal to itself. Three circles picked, one of them then chosen
            // as reference, give two constraints.
            if (h.entity == nullptr || h.entity == reference.entity ||
                h.entity->Flags().DeleteState() != ENT_LIVE)
                continue;
            // An entity outside the sketch is left out on its own; the rest of the list is still
            // constrained.
            if (!InSketch(h.entity)) {
                Refuse(CONTOOL_TEXT_NOT_IN_SKETCH);
                continue;
            }
            // The listed entity decides the kind: lines are matched in length, anything else in
            // radius.
            auto* c =
                new DCMClass(h.entity->Type() == ENT_LINE ? dcmkind::equalLength : dcmkind::equalRadius);
            c->EdgeIds = {h.edge, reference.edge};
            EntData* g[2] = {h.entity, reference.entity};
            constr_Commit(c, g, 2, false, false);
            c->Undo(UNDO_REMOVE, 0);
            ShowMade(c);
        }
        sketch_RecordForUndo(reference.entity);
        Close(history);
        Finish(reference.entity);
    }
}

void contool_Coincident() {
    // With two or more entities selected beforehand there is nothing to ask for. They are
    // constrained together, and the tool ends after this single operation.
    if (gSelect != nullptr && gSelect->Count() > 1) {
        kelList list;
        gSelect->CollectSelected(true, &list);
        constr_CoincidentAmong(list, true, -1.0);
        gSelect->DeselectAll(true);
        gLeaveTool = 1;
        return;
    }
    while (gLeaveTool == 0) {
        PickRequest request = CurveRequest(true, true);
        SelectFilter::Set(request, ENT_SURF, SELFILTER_SET);
        Prompt(kCoincidentFirst);
        Hit a, b;
        if (!PickOne(request, &a))
            continue;
        // One pick can also bring in several entities. They are treated like an earlier selection,
        // and no points are asked for.
        if (gSelect->Count() > 1) {
            kelList list;
            gSelect->CollectSelected(true, &list);
            constr_CoincidentAmong(list, true, -1.0);
            gSelect->DeselectAll(true);
            gLeaveTool = 1;
            return;
        }
        Prompt(kCoincidentPoint1);
        Pt3D p1 = a.point, p2;
        if (!ReadPoint(&p1))
            break;
        Prompt(kCoincidentSecond);
        // The outcome is kept in a flag so that the selection is emptied below whether or not a
        // second entity was picked.
        const bool second = PickOne(request, &b);
        if (second) {
            Prompt(kCoincidentPoint2);
            p2 = b.point;
            if (!ReadPoint(&p2))
                break;
        }
        gSelect->DeselectAll(true);
        if (!second || !Differ(a, b))
            continue;
        UndoList* history = Open(kCoincidentUndo);
        DCMClass* c = constr_AddCoincidentAt(a.entity, b.entity, p1, p2, nullptr, nullptr, a.edge, b.edge);
        sketch_RecordForUndo(a.entity);
        Close(history);
        // No constraint means nothing for the sketch to solve, so the finish is skipped.
        if (c != nullptr)
            Finish(a.entity);
    }
}

void contool_PointPair(int16_t mode) {
    // Turns the mode into an index for the text pairs: mode 1 gives 0, the vertical texts, and
    // mode 2 gives 1, the horizontal ones. The same test on the mode selects the constraint kind
    // further down, so the two must agree.
    const int m = mode == 1 ? 0 : 1;
    PickRequest request = CurveRequest(true, true);
    request.shiftHint = 0;
    Prompt(kPointPairFirst[m]);
    Hit a, b;
    if (!PickOne(request, &a))
        return;
    Prompt(kPointPairPoint1[m]);
    Pt3D p1 = a.point, p2;
    if (!ReadPoint(&p1))
        return;
    Prompt(kPointPairSecond[m]);
    if (!PickOne(request, &b))
        return;
    Prompt(kPointPairPoint2[m]);
    p2 = b.point;
    if (!ReadPoint(&p2))
        return;
    gSelect->DeselectAll(true);
    if (!Differ(a, b))
        return;
    UndoList* history = Open(kPointPairUndo[m]);
    DCMClass* c = constr_AddPointPair(mode == 1 ? dcmkind::verticalPoints : dcmkind::horizontalPoints,
                                      a.entity, b.entity, p1, p2, nullptr, nullptr, a.edge, b.edge);
    sketch_RecordForUndo(a.entity);
    Close(history);
    if (c != nullptr)
        Finish(a.entity);
}

namespace {

int16_t ControlHook(int16_t flag, int16_t mode) {
    const int32_t stamp = drawtool_ControlStamp();
    // With the key released the status line is cleared and nothing is posted.
    if (flag == 0 && !drawtool_IsPressStamp(stamp)) {
        sketch_Port().Status(std::string());
        return 0;
    }
    // Acts once per press. If the stamp is 500 and the last one handled was 300, the request is
    // posted and 500 is stored; further calls with 500 then do nothing until a new press brings
    // another stamp.
    if (drawtool_IsPressStamp(stamp) && stamp != g_lastControl) {
        g_lastControl = stamp;
        // Posted, not run here: the tool runs the interaction once the event
        // getter has returned, and then ends.
        g_pointPairRequest = mode;
        gLeaveTool = 1;
    }
    return 0;
}

}  // namespace

// The modes cross over easily: the horizontal tool posts 2 and the vertical tool posts 1, matching
// the numbers contool_PointPair expects.
int16_t contool_HorizontalCtrlHook(int16_t flag) {
    return ControlHook(flag, 2);
}

int16_t contool_VerticalCtrlHook(int16_t flag) {
    return ControlHook(flag, 1);
}

int16_t contool_TakePointPairRequest() {
    const int16_t mode = g_pointPairRequest;
    g_pointPairRequest = 0;
    // ControlHook set this flag just to get out of the pick. It is cleared only when a request was
    // waiting, so a user's own wish to leave the tool is kept.
    if (mode != 0)
        gLeaveTool = 0;
    return mode;
}

int32_t contool_LastControlPress() {
    return g_lastControl;
}

void contool_ResetState() {
    g_lastControl = -1;
    g_pointPairRequest = 0;
}

// ---- the offset field ----

double contool_OffsetDefault() {
    return sketch_OffsetToolDefault();
}

void contool_SetOffsetDefault(double value) {
    sketch_SetOffsetToolDefault(value);
}

void offset_ShowValue(EntData* offset) {
    DCMClass* c = dcm_Of(offset);
    // Without a constraint the field shows the value the next offset will get. contool_Offset
    // relies on this when it passes null at its start.
    const double value = c != nullptr ? c->Value : contool_OffsetDefault();
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {sketch_Text(kOffsetLabel)}, &value, &kind);
}

bool offset_AttachEditBar(EntData* constraint) {
    DCMClass* c = dcm_Of(constraint);
    // Anything but an offset constraint is turned down before the edit bar is touched, so its
    // present contents stay.
    if (c == nullptr || c->Kind() != dcmkind::offset)
        return false;
    offset_ShowValue(c);
    EditBar_Setup(offset_OnEditBarValue, true);
    EditBar_SetActiveField(0);
    EditBar_AttachSelected(c);
    return true;
}

int16_t offset_OnEditBarValue(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*changedField*/,
                              int16_t preview) {
    double value = 0.0;
    // Reads the number at the start of the text: "12.5 mm" gives 12.5, and "abc" is rejected. The
    // finite test is needed because the scan also accepts "inf" and "nan". Rejected text leaves
    // the default as it was.
    if (std::sscanf(texts[0].c_str(), "%lf", &value) != 1 || !std::isfinite(value))
        return 0;
    // The default follows each valid value, previews included. An existing constraint changes only
    // in a call that is not a preview.
    contool_SetOffsetDefault(value);
    if (preview != 0)
        return 0;
    DCMClass* c = dcm_Of(EditBar_GetEntity(true));
    if (c == nullptr || c->Kind() != dcmkind::offset || c->Flags().DeleteState() != ENT_LIVE)
        return 0;
    // Confirming an unchanged value stops here, so it leaves no empty step in the undo history.
    if (c->Value == value)
        return 0;
    // The old distance and the geometry the solve moves go into one command.
    UndoList* history = undo_IsOpen() ? nullptr : Open(kOffsetUndo);
    // These records must come before the new value is stored below. When a command is already
    // open, history is null: the records join that command, and Close leaves it for its owner to
    // finish.
    c->Undo(UNDO_MISC_DATA, 0);
    c->Undo(UNDO_PTS, 0);
    sketch_RecordForUndo(c->Geometry(1));
    Close(history);
    // Erased while the old value still holds, because the drawing has to be removed in the shape
    // it was made with. It is drawn again after Update has worked in the new value.
    c->DrawAs(0);
    c->Value = value;
    c->Update();
    if (c->IsVisible())
        c->DrawAs(1);
    EntData* sketch = sketch_OwnerSolid(c->Geometry(1));
    if (sketch != nullptr) {
        // Dependents are told of the change in any case, but the solve and the redraw wait when
        // automatic regeneration is off.
        link_Propagate(1, sketch);
        if (sketch_Port().AutoRegen()) {
            sketch_SolveActive(false);
            sketch_Port().RedrawView();
        }
    }
    // The solve may have moved the geometry, so the constraint is updated a second time before the
    // edit bar is tied to it again.
    c->Update();
    EditBar_AttachSelected(c);
    return 0;
}

// ---- the animation dialog ----

ContoolAnimation& contool_Animation() {
    return g_animation != nullptr ? *g_animation : g_defaultAnimation;
}

void contool_SetAnimation(ContoolAnimation* animation) {
    // The object stays the caller's and must live as long as it is set here. Passing null brings
    // the default back.
    g_animation = animation;
}

void contool_SetCentreLinePattern(int16_t (*pattern)()) {
    g_centreLinePattern = pattern;
}

void contool_Register() {
    // Registers the palette's builder and the tool's entry together. One entry serves all
    // sub-tools; contool_Run sorts them out by number.
    palette_SetBuilder(PALETTE_STEP_CONSTRAINTS, PaletteBuilder{[] { sketch_BuildConstraintPalette(); }, {}});
    tool_SetEntry(TOOL_SKETCH, TOOL_ANY_SUBTOOL, [](int16_t subTool) { contool_Run(subTool); });
}

void contool_Unregister() {
    // Empty entries replace both registrations, in the reverse of the order in which they were
    // made.
    tool_SetEntry(TOOL_SKETCH, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_CONSTRAINTS, PaletteBuilder{});
}
