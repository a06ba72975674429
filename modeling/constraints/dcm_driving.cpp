// Driving and reference dimensions of sketches (see dcm_driving.h).
#include "modeling/constraints/dcm_driving.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_dimension_names.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/constraints/dcm_solve.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

DimenClass* AsDimension(EntData* e) {
    return dynamic_cast<DimenClass*>(e);
}

void RecordForUndo(DimenClass* d) {
    link_RecordUndo(d, UNDO_MISC_DATA, 0);
    link_RecordUndo(d, UNDO_FLAGS, 0);
}

void MarkEquation(DimenClass* d, bool driving) {
    char name[DCM_NAME_FIELD + 1] = {};
    d->GetName(name, static_cast<int>(sizeof name));
    if (name[0] == '\0')
        return;
    if (DCMEquation* eq = equation_FindByName(name, 0))
        eq->notDriving = driving ? 0 : 1;
}

}  // namespace

bool sketch_IsDrivingDimension(const EntData* dimension) {
    const auto* d = dynamic_cast<const DimenClass*>(dimension);
    return d != nullptr && (d->Style.DimFlags & DIMFLAG_TYPED_VALUE) != 0;
}

void sketch_MakeDimensionDriving(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr || sketch_IsDrivingDimension(d))
        return;
    RecordForUndo(d);
    // With the flag clear the driving value is the measured one.
    const double measured = d->GetDrivingValue(nullptr, false);
    char text[64];
    dcm_FormatDimensionValue(measured, d->Kind() == 'S', text, sizeof text);
    d->SetText(text);
    d->Style.DimFlags |= DIMFLAG_TYPED_VALUE;
    d->SetColorRGB(0, 0, 255);
    MarkEquation(d, true);
    d->Update();
}

void sketch_MakeDimensionReference(EntData* dimension) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr)
        return;
    RecordForUndo(d);
    d->SetText("(#)");
    d->Style.DimFlags &= static_cast<uint16_t>(~DIMFLAG_TYPED_VALUE);
    d->SetColorRGB(0, 0, 0);
    MarkEquation(d, false);
    d->Update();
}

// ---------------------------------------------------------------- placing

namespace {

DcmDrivingServices g_services;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

EntData* Parent(EntData* e, uint8_t type, int n) {
    EntData* p = nullptr;
    return link_FindParent(e->LinkHead(), type, n, &p) ? p : nullptr;
}

bool IsLinearKind(uint8_t k) {
    return k == 'L' || k == 'M' || k == 'N' || k == 'O';
}

int16_t EquationSubkind(uint8_t k) {
    if (k == '^' || k == '_')
        return DCM_SUB_DIAMETER;
    if (k == '\\' || k == ']')
        return DCM_SUB_RADIUS;
    if (k == 'S')
        return DCM_SUB_ANGLE;
    return DCM_SUB_LENGTH;
}

// The constraint kind for the dimension on its first geometry; 0 for none.
int16_t ConstraintKind(DimenClass* d, EntData* g1) {
    const uint8_t k = d->Kind();
    if (k == 'S')
        return Parent(d, LINK_DIMENSION, 2) != nullptr || Parent(d, LINK_DIM_TEXT, 2) != nullptr
                   ? dcmkind::angularDimension
                   : 0;
    if (IsLinearKind(k))
        return dcmkind::linearDimension;
    if (g1->Type() == ENT_CIRCLE)
        return dcmkind::radiusDimension;
    if (auto* e = dynamic_cast<EllipseClass*>(g1)) {
        const double length = d->NumDefPts() >= 2 ? Pt3D_Distance(d->RefPts(0), d->RefPts(1)) : 0.0;
        return std::fabs(length - e->GetYRadius()) <= std::fabs(length - e->GetXRadius())
                   ? dcmkind::ellipseYRadius
                   : dcmkind::ellipseXRadius;
    }
    return 0;
}

// The equation a placed dimension adds belongs to the placing command: undo
// takes it out of the list and redo puts it back at its place. The undo
// block holds one pointer to a slot that the command's two directions share
// (counted, freed with the last block); the slot holds the record while it
// is out of the list.
struct EquationSlot {
    int refs = 1;
    DCMEquation* inList = nullptr;
    std::unique_ptr<DCMEquation> held;
    size_t position = 0;
};

// The slot of each dimension's placing command, for the block of the other
// direction (the capture is handed the dimension only).
std::unordered_map<const EntData*, EquationSlot*>& Slots() {
    static std::unordered_map<const EntData*, EquationSlot*> slots;
    return slots;
}

EquationSlot* SlotOf(const void* block, int32_t size) {
    if (block == nullptr || size != static_cast<int32_t>(sizeof(EquationSlot*)))
        return nullptr;
    EquationSlot* slot = nullptr;
    std::memcpy(&slot, block, sizeof slot);
    return slot;
}

void ReleaseEquationSlot(void* block) {
    EquationSlot* slot = SlotOf(block, static_cast<int32_t>(sizeof(EquationSlot*)));
    if (slot == nullptr || --slot->refs > 0)
        return;
    for (auto it = Slots().begin(); it != Slots().end(); ++it)
        if (it->second == slot) {
            Slots().erase(it);
            break;
        }
    delete slot;
}

// Both directions exchange the same way: a record held goes back into the
// list, a record in the list comes out into the slot.
void ExchangeEquation(EntData*, void* block, int32_t size) {
    EquationSlot* slot = SlotOf(block, size);
    EquationList* list = equation_CurrentList();
    if (slot == nullptr || list == nullptr)
        return;
    if (slot->held) {
        const size_t at = std::min(slot->position, list->Size());
        slot->inList = list->Insert(at, std::move(slot->held));
    } else if (slot->inList != nullptr) {
        slot->held = list->Take(slot->inList, &slot->position);
        slot->inList = nullptr;
    }
}

// The other direction's block names the same slot.
bool CaptureEquationSlot(EntData* dimension, std::vector<unsigned char>* out) {
    const auto it = Slots().find(dimension);
    if (it == Slots().end() || out == nullptr)
        return false;
    EquationSlot* slot = it->second;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&slot);
    out->assign(bytes, bytes + sizeof slot);
    ++slot->refs;
    return true;
}

void RecordEquationForUndo(DimenClass* d, DCMEquation* added) {
    UndoList* history = undo_GetCurrent();
    if (added == nullptr || history == nullptr || !history->IsOpen())
        return;
    auto* slot = new EquationSlot;
    slot->inList = added;
    UndoMiscCallbacks callbacks;
    callbacks.restore = &ExchangeEquation;
    callbacks.release = &ReleaseEquationSlot;
    callbacks.capture = &CaptureEquationSlot;
    if (undo_SaveMiscData(d, &slot, static_cast<int32_t>(sizeof slot), callbacks) == 0) {
        delete slot;
        return;
    }
    Slots()[d] = slot;
}

void AddEquationRecord(DimenClass* d, EntData* sketch) {
    EquationList* list = equation_CurrentList();
    char name[DCM_NAME_FIELD + 1] = {};
    d->GetName(name, static_cast<int>(sizeof name));
    // A dimension made driving again keeps its name and its equation.
    if (name[0] != '\0' && list != nullptr && equation_FindByName(name, 0) != nullptr) {
        MarkEquation(d, sketch_IsDrivingDimension(d));
        return;
    }
    dcm_DefaultDimensionName(d);
    if (list == nullptr)
        return;
    d->GetName(name, static_cast<int>(sizeof name));
    auto eq = std::make_unique<DCMEquation>(EquationSubkind(d->Kind()));
    eq->SetName(name);
    eq->kind = DCM_EQ_CONSTANT;
    eq->value = d->GetDrivingValue(nullptr, true);
    eq->notDriving = sketch_IsDrivingDimension(d) ? 0 : 1;
    if (sketch == nullptr && g_services.activeSketch != nullptr)
        sketch = g_services.activeSketch();
    eq->owner = sketch != nullptr ? sketch->GetId() : 0;
    RecordEquationForUndo(d, list->Append(std::move(eq)));
}

// Takes back the command its caller has open; an older command is never undone.
// The change's own command: the open one, else the caller's closed command
// while it is still the newest.
bool TakeBackOpenCommand(const UndoCmd* own = nullptr) {
    UndoList* history = undo_GetCurrent();
    if (history == nullptr)
        return false;
    if (history->IsOpen()) {
        undo_Undo(UNDO_DISCARD);
        return true;
    }
    if (own == nullptr || history->TopUndoCmd() != own)
        return false;
    history->PerformUndo(UNDO_DISCARD);
    return true;
}

bool SolveActive(EntData* sketch, DcmCheckFindings* findings = nullptr) {
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    return dcm_SolveAndCheck(sketch, members, findings) == 1;
}

}  // namespace

void sketch_SetDrivingServices(const DcmDrivingServices& services) {
    g_services = services;
}

void sketch_AddDrivingDimension(EntData* dimension, EntData* sketch) {
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr)
        return;
    EntData* g1 = Parent(d, LINK_DIM_TEXT, 1);
    if (g1 == nullptr)
        g1 = Parent(d, LINK_DIMENSION, 1);
    if (g1 == nullptr)
        return;
    EntData* g2 = Parent(d, LINK_DIM_TEXT, 2);
    const bool angular = d->Kind() == 'S';
    const bool onSolidsOnly =
        (!angular && g2 == nullptr && IsSolid(g1)) || (g2 != nullptr && IsSolid(g1) && IsSolid(g2));
    const int16_t kind = onSolidsOnly ? 0 : ConstraintKind(d, g1);
    if (kind == 0) {
        // Nothing this dimension could drive: it shows what it measures.
        sketch_MakeDimensionReference(d);
        AddEquationRecord(d, sketch);
        return;
    }
    sketch_MakeDimensionDriving(d);
    // A dimension that was driving before gets its own constraint entity back.
    kelList own;
    dcm_CollectConstraints(d, kind, &own, true, true);
    for (int32_t i = 0; i < own.GetCount(); ++i) {
        auto* c = static_cast<EntData*>(own.GetAt(i));
        if (c->Flags().DeleteState() == ENT_LIVE)
            continue;
        link_RecordUndo(c, UNDO_FLAG, UNDO_FLAG_DELETE);
        c->Flags().SetDeleteState(ENT_LIVE);
        c->Update();
    }
    if (own.GetCount() > 0) {
        if (g_services.recordSketchForUndo != nullptr)
            g_services.recordSketchForUndo(g1);
        sketch_ApplyDimensionChange(d);
        AddEquationRecord(d, sketch);
        return;
    }
    auto* c = new DCMClass(kind);
    if (kind == dcmkind::angularDimension)
        c->Value = 45.0;
    if (ModelList != nullptr)
        ModelList->Append(c);
    link_Add(g1, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    if (angular) {
        EntData* second = Parent(d, LINK_DIMENSION, 2);
        if (second == nullptr)
            second = Parent(d, LINK_DIM_TEXT, 2);
        link_Add(second, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    }
    link_Add(d, c, LINK_CONSTRAINTS, 0, LINK_STATE_NORMAL);
    c->Update();
    c->Flags().hiddenState = 1;
    link_RecordUndo(c, UNDO_REMOVE, 0);
    if (g_services.recordSketchForUndo != nullptr)
        g_services.recordSketchForUndo(g1);
    sketch_ApplyDimensionChange(d);
    AddEquationRecord(d, sketch);
}

int16_t sketch_ApplyDimensionChange(EntData* entity) {
    return sketch_ApplyClosedChange(entity, nullptr);
}

int16_t sketch_ApplyClosedChange(EntData* entity, const UndoCmd* own) {
    if (entity == nullptr)
        return 0;
    if (g_services.autoRegen != nullptr && !g_services.autoRegen())
        return 1;
    EntData* sketch = g_services.activeSketch != nullptr ? g_services.activeSketch() : nullptr;
    if (sketch == nullptr)
        return 0;
    DcmCheckFindings findings;
    const bool solved = SolveActive(sketch, &findings);
    DimenClass* d = AsDimension(entity);
    // A constraint that only repeats what the others already hold leaves the
    // sketch over-defined but solved: it stays, coloured so, for the user to
    // take back with one Undo. Only a contradiction or a failed solve is
    // taken back here.
    const bool redundant = !solved && d == nullptr && findings.overDefined && !findings.failed;
    if (solved || redundant) {
        if (link_RegenerateDirty(0)) {
            if (redundant && g_services.tellOverDefined != nullptr)
                g_services.tellOverDefined();
            return 1;
        }
        TakeBackOpenCommand(own);
        return 0;
    }
    if (d != nullptr) {
        if (g_services.askKeepDriving != nullptr && g_services.askKeepDriving(d, findings.contradicting))
            return 1;
        sketch_MakeDimensionReference(d);
        // Its constraint entities go with undo: a reference dimension drives nothing.
        kelList constraints;
        dcm_CollectConstraints(d, dcmkind::any, &constraints, true, false);
        for (int32_t i = 0; i < constraints.GetCount(); ++i) {
            auto* c = static_cast<EntData*>(constraints.GetAt(i));
            link_RecordUndo(c, UNDO_FLAG, UNDO_FLAG_DELETE);
            c->Flags().SetDeleteState(ENT_DELETED);
        }
        d->Update();
        SolveActive(sketch);
        return 1;
    }
    if (g_services.tellUndone != nullptr)
        g_services.tellUndone();
    TakeBackOpenCommand(own);
    return 0;
}

namespace {

// Whether the dimension measures what its text says, within the solver's
// reach; an angle may be measured from either side of its lines.
bool MeasuresItsValue(DimenClass* d) {
    const double wanted = d->GetDrivingValue(nullptr, false);
    const double measured = d->GetMeasuredValue();
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(wanted));
    if (std::fabs(measured - wanted) <= tolerance)
        return true;
    if (d->Kind() != 'S')
        return false;
    return std::fabs(180.0 - measured - wanted) <= tolerance ||
           std::fabs(360.0 - measured - wanted) <= tolerance;
}

}  // namespace

int16_t sketch_ApplyTypedValue(EntData* dimension, std::vector<EntData*>* contradicting) {
    if (contradicting != nullptr)
        contradicting->clear();
    DimenClass* d = AsDimension(dimension);
    if (d == nullptr || !sketch_IsDrivingDimension(d))
        return 0;
    EntData* sketch = sketch_OwnerSolid(d);
    if (sketch == nullptr)
        return 0;
    if (g_services.recordSketchForUndo != nullptr)
        g_services.recordSketchForUndo(d);
    DcmCheckFindings findings;
    EntUniqueList members;
    sketch_CollectEntities(sketch, &members, true);
    dcm_SolveAndCheck(sketch, members, &findings);
    // Redundant constraints that all hold keep the value: only a contradiction refuses it.
    if (findings.failed) {
        if (contradicting != nullptr) {
            // The value meets the others: its own dimension's constraint is
            // not named among what it conflicts with.
            kelList own;
            dcm_CollectConstraints(d, dcmkind::any, &own, true, true);
            for (EntData* c : findings.contradicting) {
                bool mine = false;
                for (int32_t i = 0; i < own.GetCount() && !mine; ++i)
                    mine = own.GetAt(i) == c;
                if (!mine)
                    contradicting->push_back(c);
            }
        }
        return 0;
    }
    d->Update();
    return MeasuresItsValue(d) ? 1 : 0;
}

int16_t sketch_ApplyCurveDiameter(EntData* curve, double diameter, std::vector<EntData*>* contradicting) {
    if (contradicting != nullptr)
        contradicting->clear();
    auto* circle = dynamic_cast<CircleClass*>(curve);
    EntData* sketch = circle != nullptr ? sketch_OwnerSolid(circle) : nullptr;
    if (sketch == nullptr || sketch == circle)
        return -1;
    kelList held;
    dcm_CollectConstraints(circle, dcmkind::radiusDimension, &held, true, false);
    if (held.GetCount() == 0)
        return -1;
    EntUniqueList members, dimensions;
    sketch_CollectEntities(sketch, &members, false);
    sketch_CollectDimensions(sketch, members, &dimensions);
    for (int32_t i = 0; i < dimensions.GetCount(); ++i) {
        DimenClass* d = AsDimension(dimensions.GetAt(i));
        if (d == nullptr || !sketch_IsDrivingDimension(d))
            continue;
        kelList own;
        dcm_CollectConstraints(d, dcmkind::radiusDimension, &own, true, false);
        bool holds = false;
        for (int32_t k = 0; k < own.GetCount() && !holds; ++k)
            for (int32_t j = 0; j < held.GetCount() && !holds; ++j)
                holds = own.GetAt(k) == held.GetAt(j);
        if (!holds)
            continue;
        // The dimension shows the diameter or the radius, whichever it measures.
        const double radius = circle->GetRadius();
        const double measured = d->GetMeasuredValue();
        const bool across = std::fabs(measured - 2.0 * radius) < std::fabs(measured - radius);
        char text[64];
        dcm_FormatDimensionValue(across ? diameter : diameter / 2.0, false, text, sizeof text);
        d->Undo(UNDO_MISC_DATA, 0);
        d->SetText(text);
        if (equation_UpdateFromDimension(d) == 0)
            return 0;
        return sketch_ApplyTypedValue(d, contradicting);
    }
    return -1;
}

std::string sketch_NameConstraints(const std::vector<EntData*>& constraints,
                                   const std::function<std::string(int32_t textId)>& kindName) {
    std::vector<std::string> names;
    for (EntData* e : constraints) {
        auto* c = dynamic_cast<DCMClass*>(e);
        if (c == nullptr)
            continue;
        std::string name;
        // A driving dimension's constraint has the dimension as its last parent.
        for (int n = 1; name.empty(); ++n) {
            EntData* p = Parent(c, LINK_CONSTRAINTS, n);
            if (p == nullptr)
                break;
            if (AsDimension(p) != nullptr) {
                char buffer[DCM_NAME_FIELD + 1] = {};
                p->GetName(buffer, static_cast<int>(sizeof buffer));
                name = buffer;
            }
        }
        if (name.empty() && kindName)
            name = kindName(dcm_KindNameTextId(c->Kind()));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

void sketch_SyncDimensionTexts(EntData* sketch) {
    if (sketch == nullptr && g_services.activeSketch != nullptr)
        sketch = g_services.activeSketch();
    EquationList* list = equation_CurrentList();
    if (sketch == nullptr || list == nullptr)
        return;
    EntUniqueList members, dimensions;
    // The sketch's own members carry its dimensions; the solid edges the
    // solver also takes are not looked at here.
    sketch_CollectEntities(sketch, &members, false);
    sketch_CollectDimensions(sketch, members, &dimensions);
    const int32_t owner = sketch->GetId();
    char name[DCM_NAME_FIELD + 1];
    for (int32_t i = 0; i < dimensions.GetCount(); ++i) {
        DimenClass* d = AsDimension(dimensions.GetAt(i));
        if (d == nullptr)
            continue;
        name[0] = '\0';
        d->GetName(name, static_cast<int>(sizeof name));
        // The list's index finds the owner's record first.
        DCMEquation* eq = equation_FindByName(name, owner);
        if (eq == nullptr || eq->owner != owner)
            continue;
        if (sketch_IsDrivingDimension(d)) {
            double v = eq->value;
            if (eq->subkind == DCM_SUB_DIAMETER)
                v *= 2.0;
            char text[64];
            dcm_FormatDimensionValue(v, eq->subkind == DCM_SUB_ANGLE || eq->subkind == DCM_SUB_WINDOW, text,
                                     sizeof text);
            if (d->GetText() != text) {
                d->SetText(text);
                d->Update();
            }
        } else {
            eq->value = d->GetMeasuredValue();
        }
    }
}
