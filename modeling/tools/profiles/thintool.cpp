// The thin extrusion: picked curves pushed along a dragged vector and given
// a wall thickness; the Control key turns the wall's side (see prof_tools.h).
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

constexpr uint32_t kPickPrompt = 1058;
constexpr uint32_t kDragPrompt = 1059;
// New walls start in mode 2, so the first press of Control moves them to 3.
constexpr int16_t kSideMade = 2;

// The solid the running method made last, by drag or from typed values. It is only a reference to
// a model entity, so its delete state is checked before each use.
SolidClass* g_current = nullptr;

// The side modes in the order Control steps through them.
int16_t NextSide(int16_t side) {
    // The cycle runs 2, 3, 1 and back to 2. Mode 0 enters it at 2 and is never returned to; an
    // unknown mode stays unchanged.
    switch (side) {
        case 0:
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        default:
            return side;
    }
}

// The inputs of a new wall: a sketch's profile surface alone, else every selected entity.
void LinkInputs(SolidClass* solid, const std::vector<EntData*>& selected) {
    EntData* child = nullptr;
    // Only the first selected entity is examined for a sketch link. When its child is a surface,
    // that surface becomes the wall's single input and the rest of the selection is not linked.
    if (!selected.empty() && link_FindChild(selected.front()->LinkHead(), LINK_SKETCH, 1, &child) &&
        child != nullptr && child->Type() == ENT_ASURF) {
        link_Add(child, solid, LINK_SOLID_THIN, 0, 1);
        return;
    }
    for (EntData* e : selected)
        link_Add(e, solid, LINK_SOLID_THIN, 0, 1);
}

// Second half of the hand-over begun in thintool_MakeFromValues, which raises the leave flag to
// break off the pick in progress. The new solid is looked up as the last entity of the model, so
// nothing may be appended in between. Clearing the flag lets the method's loop go on; any other
// leave value is kept and ends it.
void TakeNewSolid() {
    if (gLeaveTool != PROFTOOL_LEAVE_NEW_SOLID)
        return;
    EntData* tail = ModelList != nullptr ? ModelList->TailEntity() : nullptr;
    g_current = tail != nullptr && tail->Type() == ENT_SOLID ? dynamic_cast<SolidClass*>(tail) : nullptr;
    gLeaveTool = 0;
}

// D5 to D7 take the vector at full length, not a unit direction, and D1 repeats its length.
// Callers must pass a matching pair: (3, 0, 4) goes with 5.
void WriteWall(SolidClass& s, const Pt3D& vector, double length, double thickness) {
    s.data.D1 = length;
    s.data.D2 = thickness;
    s.data.D5 = vector.x;
    s.data.D6 = vector.y;
    s.data.D7 = vector.z;
}

}  // namespace

// The solid returned is not yet linked or in the model; the caller does both. Null means memory
// ran out.
SolidClass* Solid_MakeThinExtrusion(const Pt3D& vector, double thickness, int16_t side) {
    auto* solid = new (std::nothrow) SolidClass();
    if (solid == nullptr)
        return nullptr;
    solid->SetSubType(PROFTOOL_THIN_SUBTYPE);
    WriteWall(*solid, vector, vector.Length(), thickness);
    solid->data.S1 = side;
    return solid;
}

// Stores the values before showing them, so the next wall starts from those last displayed.
void thintool_ShowValues(const Pt3D& vector, double thickness) {
    ProfToolValues& v = proftool_Values();
    v.vector = vector;
    v.length = vector.Length();
    v.thinThickness = thickness;
    proftool_ShowVectorFields(vector, v.length, thickness, PROFTOOL_TEXT_THICKNESS, PROFTOOL_KIND_LENGTH);
}

void thintool_Run() {
    ProfToolScope scope;
    while (gLeaveTool == 0)
        thintool_RunMethod();
}

void thintool_RunMethod() {
    ProfToolScope scope(thintool_OnControlKey);
    ProfToolValues& v = proftool_Values();
    // The unit conversion runs once only; repeating it on each entry would alter a thickness the
    // user has since chosen.
    if (v.thinFirstUse) {
        v.thinFirstUse = false;
        v.thinThickness = drawtool_MetricStart(v.thinThickness);
    }
    thintool_ShowValues(v.vector, v.thinThickness);
    proftool_Setup(thintool_OnValues);
    g_current = nullptr;
    // While this is set, values typed with no solid attached make a new wall. It is cleared on the
    // way out, so later typing makes none.
    v.pending = 1;
    while (gLeaveTool == 0) {
        drawtool_Status(1, kPickPrompt);
        // The last wall may have been deleted since the previous pass, so only a live one is
        // attached again.
        if (g_current != nullptr && g_current->Flags().DeleteState() == ENT_LIVE)
            EditBar_AttachSelected(g_current);
        if (gSelect == nullptr)
            break;
        // A copy, so the sketch and filter settings below apply to this pick and leave the
        // selection's own mask alone.
        PickRequest request = gSelect->SelectionMask;
        request.addSketches = 1;
        SelectFilter::Set(request, 1, SELFILTER_SET);
        request.startFromSelection = 1;
        Pt3D vector;
        // The leave flag is tested again after the pick, because typed values may have raised it
        // meanwhile; the drag must not start then. A drag of zero length makes nothing.
        if (pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
            proftool_DragVector(kDragPrompt, &vector) && vector.Length() > 0.0) {
            const std::vector<EntData*> selected = proftool_Selected();
            SolidClass* solid =
                selected.empty() ? nullptr : Solid_MakeThinExtrusion(vector, v.thinThickness, kSideMade);
            if (solid != nullptr) {
                LinkInputs(solid, selected);
                if (proftool_KeepSolid(solid, nullptr, THIN_TEXT_UNDO)) {
                    EditBar_AttachSelected(solid);
                    thintool_ShowValues(vector, v.thinThickness);
                    g_current = solid;
                } else {
                    g_current = nullptr;
                }
            }
        }
        // A pass that showed open ends keeps its markers selected.
        if (!profile_TakeMarkersShown())
            proftool_ClearSelection();
        // Must come before the loop tests the flag again, or a wall made from typed values would
        // end the tool.
        TakeNewSolid();
    }
    v.pending = 0;
}

// Fields 0 to 2 are the vector, 3 the length and 4 the thickness. Typing a length rescales the
// vector: (3, 0, 4) with length 10 becomes (6, 0, 8). Otherwise the length follows the vector. The
// typed values are remembered even when they are then refused with a beep.
int16_t thintool_OnValues(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t field, int16_t live) {
    ProfToolValues& v = proftool_Values();
    const auto f = proftool_Read(texts);
    const Pt3D typed(f[0], f[1], f[2]);
    const double length = f[3];
    v.vector = typed;
    v.length = length;
    v.thinThickness = f[4];
    // A vector this short has no direction to scale.
    if (typed.Length() < PROFTOOL_ZERO || (field == 3 && length == 0.0)) {
        beep_Port().win_Beep();
        return 1;
    }
    // A live call stops once the values are remembered; no solid is made or changed.
    if (live != 0)
        return 1;
    SolidClass* target = proftool_AttachedSolid(true);
    Pt3D vector = v.vector;
    if (field == 3)
        Pt3D_WithLength(&vector, vector, length);
    else
        v.length = vector.Length();
    if (target == nullptr) {
        if (v.pending != 0) {
            // For a typed thickness the length field still counts, since thintool_MakeFromValues
            // scales the vector to this length.
            v.length = field == 3 || field == 4 ? length : vector.Length();
            thintool_MakeFromValues();
        }
        return 1;
    }
    const double thickness = v.thinThickness, wallLength = v.length;
    if (proftool_ChangeSolid(target, THIN_TEXT_CHANGE,
                             [&](SolidClass& s) { WriteWall(s, vector, wallLength, thickness); }))
        thintool_ShowValues(vector, thickness);
    return 1;
}

// Works on what is already selected, and with nothing selected leaves the flag alone so the pick
// continues.
void thintool_MakeFromValues() {
    const std::vector<EntData*> selected = proftool_Selected();
    if (selected.empty())
        return;
    ProfToolValues& v = proftool_Values();
    Pt3D vector;
    Pt3D_WithLength(&vector, v.vector, v.length);
    SolidClass* solid = Solid_MakeThinExtrusion(vector, v.thinThickness, kSideMade);
    if (solid == nullptr)
        return;
    for (EntData* e : selected)
        link_Add(e, solid, LINK_SOLID_THIN, 0, 1);
    if (!proftool_KeepSolid(solid, nullptr, THIN_TEXT_UNDO))
        return;
    thintool_ShowValues(v.vector, v.thinThickness);
    EditBar_AttachSelected(solid);
    // Raised only after the solid was kept, as TakeNewSolid expects to find it at the model's
    // tail.
    gLeaveTool = PROFTOOL_LEAVE_NEW_SOLID;
}

int16_t thintool_OnControlKey(int16_t callKind) {
    if (callKind != 0 || drawtool_ControlStamp() != -1)
        return 1;
    SolidClass* target = proftool_AttachedSolid(true);
    if (target == nullptr)
        return 1;
    if (proftool_ChangeSolid(target, THIN_TEXT_SIDE, [](SolidClass& s) { s.data.S1 = NextSide(s.data.S1); }))
        EditBar_AttachSelected(target);
    return 1;
}
