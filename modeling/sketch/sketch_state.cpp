// The sketch-mode record, solving and dragging the open sketch, undo of its
// members and the hover tip (see sketch_state.h).
#include "modeling/sketch/sketch_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/sketch/sketch_create.h"
#include "modeling/sketch/sketch_layers.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_mode_port.h"
#include "modeling/sketch/sketch_support.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// This do-nothing instance stands behind g_port whenever no other port is set, so g_port is never
// null and sketch_Port can dereference it without a check.
SketchModePort g_defaultPort;
SketchModePort* g_port = &g_defaultPort;

// The pointer travel below which a drag step is not handed to the solver.
constexpr double kDragStep = 0.001;
// The ticks a pointer rests before the hover tip shows.
constexpr uint32_t kHoverTicks = 90;
constexpr int16_t kTipOffset = 6;

// One rest of the pointer passes through three stages: a position is noted with started false,
// then the clock runs from startTick, then constraint is set while its tip shows. A non-null
// constraint therefore doubles as the "tip is showing" flag.
struct HoverState {
    int16_t x = -1;
    int16_t y = -1;
    uint32_t startTick = 0;
    bool started = false;
    EntData* constraint = nullptr;  // the constraint a showing tip names
    std::vector<EntData*> marked;   // its geometries, highlighted
};
HoverState g_hover;

// A press on an end of a selected line of the sketch (the cursor snaps to
// it) drags that corner alone: for the drag no member counts as selected and
// only that end is marked, so the solver reshapes the sketch around the
// corner instead of moving every selected curve. The members' selection and
// marks come back afterwards.
class CornerGrip {
  public:
    // Takes the first selected line that has an end at the press. When there is none, held_ stays
    // empty and neither this constructor nor the destructor changes a member.
    CornerGrip(const EntUniqueList& members, const Pt3D& press) {
        for (int32_t i = 0; i < members.GetCount() && line_ == nullptr; ++i) {
            EntData* e = members.GetAt(i);
            if (e == nullptr || e->Type() != ENT_LINE || e->Flags().IsSelected() == 0 || e->NumDefPts() < 2)
                continue;
            for (int index : {0, 1})
                if (Pt3D_Distance(e->RefPts(index), press) <= kCornerReach) {
                    line_ = e;
                    index_ = index;
                    break;
                }
        }
        if (line_ == nullptr)
            return;
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            EntData* e = members.GetAt(i);
            if (e == nullptr)
                continue;
            // Selection and marks are copied before they are cleared; the destructor has no other
            // source to restore them from.
            held_.push_back({e, e->Flags().selected, e->PointMarks()});
            e->Flags().selected = 0;
            e->SetPointMarks(0, nullptr, 0);
        }
        // Added only after the loop, which clears the marks of every member, this line included.
        line_->AddPointMark(index_, DCM_MARK_CORNER);
    }
    ~CornerGrip() {
        // Runs when the grip goes out of scope. Clearing first drops the corner mark and whatever
        // else was marked meanwhile, so each member ends with exactly its saved marks.
        for (const Held& h : held_) {
            h.entity->Flags().selected = h.selected;
            h.entity->SetPointMarks(0, nullptr, 0);
            for (const PointMark& m : h.marks)
                h.entity->AddPointMark(m.index, m.kind);
        }
    }
    // A copy would restore the same members a second time, so copying is ruled out.
    CornerGrip(const CornerGrip&) = delete;
    CornerGrip& operator=(const CornerGrip&) = delete;

  private:
    // The snapped press lies on the end itself; model units.
    static constexpr double kCornerReach = 1e-6;
    struct Held {
        EntData* entity;
        uint8_t selected;
        std::vector<PointMark> marks;
    };
    EntData* line_ = nullptr;
    int index_ = 0;
    std::vector<Held> held_;
};

}  // namespace

SketchModePort& sketch_Port() {
    return *g_port;
}

void sketch_SetPort(SketchModePort* port) {
    g_port = port != nullptr ? port : &g_defaultPort;
}

std::string sketch_Text(uint32_t textId) {
    // Built once, on the first call. The English text is handed to IString_Text together with the
    // id; an id absent from the table goes with an empty text.
    static const std::unordered_map<uint32_t, const char*> english = {
        {SKETCH_STR_GROUP_LAYER, "Sketch"},
        {SKETCH_STR_CONTAINER, "Sketches"},
        {SKETCH_STR_GEOMETRY_LAYER, "Sketch Geometry"},
        {SKETCH_STR_CONSTRAINT_LAYER, "Sketch Constraints"},
        {SKETCH_STR_DIMENSION_LAYER, "Sketch Dimensions"},
        {SKETCH_STR_CONSTRUCTION_LAYER, "Sketch Construction"},
        {SKETCH_STR_DRAG, "Drag Sketch"},
        {SKETCH_STR_SOLVE, "Solve Sketch"},
        {SKETCH_STR_CREATE, "New Sketch"},
        {SKETCH_STR_EDIT, "Edit Sketch"},
        {SKETCH_STR_TITLE, "Sketch Mode"},
        {SKETCH_STR_UNSOLVED, "The sketch could not be solved: it keeps its last solved geometry."},
        {SKETCH_STR_FACE_PROJECTED,
         "The sketch's face could not be evaluated where it was stored: the sketch origin was projected onto "
         "the face."},
        {SKETCH_STR_NOT_CLOSED, "The sketch profile is not one closed chain: its body was kept as it was."},
        // The Sketch Mode tool's and the projection tool's texts.
        {6140,
         "There is nothing to start a sketch from: select curves in one plane, or pick a face, a plane or "
         "the work "
         "plane."},
        {6141, "The selected curves do not lie in one plane."},
        {6142, "A sketch cannot be started while a drawing view is active."},
        {6148, "Pick a solid edge or a curve to project into the sketch."},
        {6149, "Project Edge"},
    };
    const auto it = english.find(textId);
    return IString_Text(textId, it != english.end() ? it->second : "");
}

// A base text of "Sketch" with n = 2 gives "Sketch 2". A result longer than 319 characters is cut
// to fit the buffer.
std::string sketch_LayerName(uint32_t textId, int32_t n) {
    const std::string base = sketch_Text(textId);
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%s %d", base.c_str(), static_cast<int>(n));
    return buffer;
}

void SketchModeState::Reset() {
    sketch = nullptr;
    reserved = 0;
    active = 0;
    geometryLayer = constraintLayer = dimensionLayer = groupLayer = constructionLayer = 0;
    planeOffset = 0.0;
    baseBody = nullptr;
    baseBodyLayer = 0;
    baseBodyHidden = 0;
    baseFaceId = 0;
    baseFaceU = baseFaceV = 0.0;
    sketchWindow = -1;
    baseFaceFlag = 0;
    restoreVisibility = 1;
    // Read through the port installed at this moment, so a port set after the reset does not
    // affect the saved mode.
    savedRenderMode = sketch_Port().RenderMode();
    savedDocumentUndo = nullptr;
    sketchNumber = 1;
    if (CurrentLayerTable != nullptr) {
        // Counts up from 1 until a name is free, so gaps are filled: with numbers 1, 2 and 4 taken
        // the result is 3.
        while (CurrentLayerTable->FindByName(sketch_LayerName(SKETCH_STR_GROUP_LAYER, sketchNumber).c_str(),
                                             1, -1) >= 0)
            ++sketchNumber;
    }
}

SketchModeState& sketch_State() {
    static SketchModeState state;
    return state;
}

EntData* sketch_GetActive() {
    return sketch_State().sketch;
}

// Changes only the sketch pointer. The flag that sketch_ModeOn reports is a separate field, so
// setting a sketch here does not turn sketch mode on.
void sketch_SetActive(EntData* sketch, bool force) {
    SketchModeState& s = sketch_State();
    if (force || s.sketch == nullptr)
        s.sketch = sketch;
}

int16_t sketch_ModeOn() {
    return sketch_State().active;
}

// Opens no command itself: sketch_SolveActive and sketch_DragEntities call InitList first, and
// other callers need an open command too. Entries of the list must not be null.
void sketch_RecordListForUndo(const EntUniqueList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        EntData* e = list.GetAt(i);
        e->Undo(UNDO_MISC_DATA, 0);
        e->Undo(UNDO_PTS, 0);
    }
}

// The owning sketch is looked up first; only an entity without one is tried as a sketch itself. An
// entity that is neither records nothing.
void sketch_RecordForUndo(EntData* entity) {
    EntData* sketch = sketch_OwnerSolid(entity);
    if (sketch == nullptr && sketch_IsSketchSolid(entity))
        sketch = entity;
    if (sketch == nullptr)
        return;
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    sketch_RecordListForUndo(members);
}

int16_t sketch_SolveActive(bool withUndo) {
    EntData* sketch = sketch_GetActive();
    if (sketch == nullptr)
        return 1;
    EntUniqueList members;
    if (sketch_CollectEntities(sketch, &members, true) == 0)
        return 1;
    UndoList* history = undo_GetCurrent();
    // The command is filled and closed before the solver runs, so it holds the members as they
    // were before the solve.
    if (withUndo && history != nullptr) {
        history->InitList(sketch_Text(SKETCH_STR_SOLVE).c_str(), 1);
        sketch_RecordListForUndo(members);
        history->CloseList();
    }
    const int16_t solved = dcm_Solve(sketch, members);
    // The visible entities the solve marked, but solids and kernel surfaces, updated and redrawn.
    link_RegenerateSketchMarked();
    return solved != 0 ? 1 : 0;
}

int16_t sketch_DragEntities(const kelList& list, const Pt3D& press) {
    if (list.GetCount() == 0)
        return 0;
    EntData* first = static_cast<EntData*>(list.GetAt(0));
    EntData* sketch = sketch_IsSketchSolid(first) ? first : sketch_OwnerSolid(first);
    if (sketch == nullptr)
        return 0;
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    UndoList* history = undo_GetCurrent();
    UndoCmd* own = nullptr;
    if (history != nullptr) {
        history->InitList(sketch_Text(SKETCH_STR_DRAG).c_str(), 1);
        // Remembered so that a failed regeneration later can tell this drag's command from an
        // older one on top of the history.
        own = history->OpenCmd();
        sketch_RecordListForUndo(members);
    }
    SketchModePort& port = sketch_Port();
    // Built after the members are recorded and alive until the function returns, so the selection
    // and marks come back only after the regeneration and a possible undo below.
    const CornerGrip grip(members, press);
    Pt3D p0 = press;
    Pt3D p = press;
    bool dragged = false;
    while (port.NextDragPoint(&p)) {
        Pt3D move = p - p0;
        // p0 stays put on a skipped step, so slow travel adds up: two moves of 0.0006 in one
        // direction are skipped once, then handed over as 0.0012.
        if (move.Length() <= kDragStep)
            continue;
        if (dcm_Drag(sketch, members, &move) == DCM_DRAG_DONE)
            dragged = true;
        // Moves on whatever the solver answered, so the next step carries only the travel since
        // this point.
        p0 = p;
    }
    dcm_EndDrag();
    bool kept = false;
    // True only when closing succeeded and the drag's command is now the newest one.
    if (history != nullptr)
        kept = history->CloseList() != 0 && history->TopUndoCmd() == own && own != nullptr;
    if (dragged && port.AutoRegen()) {
        link_Propagate(1, sketch);
        // The top command is compared again because regeneration ran since the first check; the
        // undo must hit this drag's command and no other. The function still returns 1 after that
        // undo.
        if (!link_RegenerateDirty(0) && kept && history->TopUndoCmd() == own)
            history->PerformUndo(UNDO_DISCARD);
    }
    // The dragged geometry's measures reach its variables and the window.
    if (dragged)
        port.RefreshEquations();
    return dragged ? 1 : 0;
}

namespace {

// Resets the highlights and the tip but not the position or the clock; the callers set those.
void ClearHoverMarks() {
    for (EntData* e : g_hover.marked)
        sketch_Port().Highlight(e, false);
    g_hover.marked.clear();
    if (g_hover.constraint != nullptr)
        sketch_Port().Tooltip(std::string(), 0, 0);
    g_hover.constraint = nullptr;
}

// The comparison is strict: with an aperture of 4, a difference of 3 is within and 4 is not.
// Callers test x and y separately, so the area is a square.
bool Within(int16_t a, int16_t b, int16_t aperture) {
    return std::abs(static_cast<int>(a) - static_cast<int>(b)) < aperture;
}

// Returns the first match in model list order, not the nearest one.
EntData* ConstraintAt(int16_t x, int16_t y, int16_t aperture) {
    SketchModePort& port = sketch_Port();
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = EntListClass::Next(el)) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Type() != ENT_DCM || !e->HasPoints())
            continue;
        // The position first: visibility asks the layers, and few symbols lie near.
        int16_t sx = 0, sy = 0;
        if (!port.WorldToScreen(*e->AccessPts(0), &sx, &sy))
            continue;
        if (Within(sx, x, aperture) && Within(sy, y, aperture) && e->IsVisible())
            return e;
    }
    return nullptr;
}

}  // namespace

// Takes several events to show a tip. With aperture 4, a first event at (100, 50) only notes the
// place; one at (101, 50) on tick 1000 starts the clock; tick 1090 is still too early, and an
// event at tick 1091 or later looks for a constraint.
int16_t sketch_WatchHover(int16_t x, int16_t y) {
    if (ModelList == nullptr)
        return 0;
    SketchModePort& port = sketch_Port();
    const int16_t aperture = port.Aperture();
    const bool resting = Within(x, g_hover.x, aperture) && Within(y, g_hover.y, aperture);
    if (!resting) {
        ClearHoverMarks();
        g_hover.x = x;
        g_hover.y = y;
        g_hover.started = false;
        return 0;
    }
    if (g_hover.constraint != nullptr)
        return 1;
    const uint32_t now = port.Ticks();
    if (!g_hover.started) {
        g_hover.started = true;
        g_hover.startTick = now;
        // The rest is centred again where the clock starts, so later drift is measured from here.
        g_hover.x = x;
        g_hover.y = y;
        return 0;
    }
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps past
    // zero.
    if (now - g_hover.startTick <= kHoverTicks)
        return 0;
    EntData* constraint = ConstraintAt(g_hover.x, g_hover.y, aperture);
    // The clock keeps running, so each further event of the same rest searches again.
    if (constraint == nullptr)
        return 0;
    g_hover.constraint = constraint;
    EntData* g = nullptr;
    // Parents are asked for by number from 1 until the lookup reports no more; a null one is
    // skipped without ending the walk.
    for (int n = 1; link_FindParent(constraint->LinkHead(), LINK_CONSTRAINTS, n, &g); ++n) {
        if (g == nullptr)
            continue;
        port.Highlight(g, true);
        g_hover.marked.push_back(g);
    }
    char name[256] = {0};
    const char* text = constraint->GetName(name, sizeof name);
    // The name becomes a std::string for the call, so the local buffer need not outlive it. A rest
    // at (101, 50) puts the tip at (107, 44).
    port.Tooltip(text != nullptr ? text : "", static_cast<int16_t>(g_hover.x + kTipOffset),
                 static_cast<int16_t>(g_hover.y - kTipOffset));
    return 1;
}

void sketch_EndHover() {
    ClearHoverMarks();
    g_hover.started = false;
    g_hover.x = g_hover.y = -1;
}

EntData* sketch_HoverConstraint() {
    return g_hover.constraint;
}
