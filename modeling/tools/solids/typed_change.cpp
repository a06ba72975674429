// A typed change of a solid, recorded only when the solid was rebuilt with
// it, and the solid a tool's typed values go on changing (see typed_change.h).
#include "modeling/tools/solids/typed_change.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/editbar/editbar.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// What a write may change: the parameter block and the points.
struct Written {
    SolidData data;
    std::vector<Pt3D> points;
};

Written Take(const SolidClass& solid) {
    Written w;
    w.data = solid.data;
    for (int32_t i = 0; i < solid.AllocatedPts(); ++i)
        w.points.push_back(solid.RefPts(i));
    return w;
}

// The body and what was drawn from it stay; the written values go back.
void Put(SolidClass& solid, const Written& w) {
    const KernelObject body = solid.data.Body;
    solid.data = w.data;
    solid.data.Body = body;
    solid.AssignPts(w.points.data(), static_cast<int32_t>(w.points.size()));
}

// Numbers that went through the bar's text and unit conversion come back a
// rounding away from the ones they were made from.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool Near(const Pt3D& a, const Pt3D& b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

bool SameRecord(const BlendEdgeRec& a, const BlendEdgeRec& b) {
    return Near(a.Value1, b.Value1) && Near(a.Value2, b.Value2) && Near(a.Value3, b.Value3) &&
           Near(a.Value4, b.Value4) && Near(a.Value5, b.Value5) && a.EdgeId == b.EdgeId && a.Ref1 == b.Ref1 &&
           a.Ref2 == b.Ref2 && a.Ref3 == b.Ref3 && a.Ref4 == b.Ref4 && a.Kind == b.Kind &&
           a.Option == b.Option;
}

bool SameRecords(const SolidData& a, const SolidData& b) {
    const size_t na = a.BlendEdges ? a.BlendEdges->size() : 0;
    const size_t nb = b.BlendEdges ? b.BlendEdges->size() : 0;
    if (na != nb)
        return false;
    for (size_t i = 0; i < na; ++i)
        if (!SameRecord((*a.BlendEdges)[i], (*b.BlendEdges)[i]))
            return false;
    return true;
}

// Whether the solid holds what it held: the fields the bar editors write.
bool Same(const SolidClass& solid, const Written& w) {
    const SolidData& a = solid.data;
    const SolidData& b = w.data;
    const double da[] = {a.D1, a.D2, a.D3, a.D4, a.D5, a.D6, a.D7, a.D8, a.D9, a.D10};
    const double db[] = {b.D1, b.D2, b.D3, b.D4, b.D5, b.D6, b.D7, b.D8, b.D9, b.D10};
    for (size_t i = 0; i < std::size(da); ++i)
        if (!Near(da[i], db[i]))
            return false;
    if (a.S1 != b.S1 || a.S2 != b.S2 || a.S3 != b.S3 || a.S4 != b.S4 || a.S5 != b.S5 || a.S6 != b.S6 ||
        a.I1 != b.I1 || a.I2 != b.I2 || a.L1 != b.L1 || a.L2 != b.L2 || a.FlipNormals != b.FlipNormals)
        return false;
    for (const auto& [p, q] :
         {std::pair{&a.XAxis, &b.XAxis}, std::pair{&a.YAxis, &b.YAxis}, std::pair{&a.P1, &b.P1},
          std::pair{&a.P2, &b.P2}, std::pair{&a.P3, &b.P3}, std::pair{&a.P4, &b.P4}})
        if (!Near(*p, *q))
            return false;
    if (a.Feature.faceId != b.Feature.faceId || a.Feature.secondFaceId != b.Feature.secondFaceId ||
        !Near(a.Feature.u, b.Feature.u) || !Near(a.Feature.v, b.Feature.v) ||
        a.Feature.kind != b.Feature.kind)
        return false;
    if (!SameRecords(a, b))
        return false;
    if (solid.AllocatedPts() != static_cast<int32_t>(w.points.size()))
        return false;
    for (int32_t i = 0; i < solid.AllocatedPts(); ++i)
        if (!Near(solid.RefPts(i), w.points[static_cast<size_t>(i)]))
            return false;
    return true;
}

// The solid rebuilt, and, inside a feature chain (a hidden solid), what
// depends on it: true when all of it was built.
bool Rebuild(SolidClass& solid, bool* solidBuilt) {
    *solidBuilt = solid.Update() != 0 && solid.Body();
    if (!*solidBuilt)
        return false;
    return solid.Flags().hiddenState == 0 || link_RegenerateDirty(0) != 0;
}

// Records the solid into the caller's open command, writes and marks it: the
// caller regenerates once and takes its command back when that fails.
SolTypedOutcome JoinOpenCommand(const SolTypedChange& change) {
    SolidClass& solid = *change.solid;
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || !history->IsOpen())
        return SolTypedOutcome::kUnchanged;
    solid.Undo(UNDO_MISC_DATA, 0);
    if (change.movesPoints)
        undo_SavePoints(&solid);
    change.write(solid);
    link_Propagate(1, &solid);
    return SolTypedOutcome::kChanged;
}

}  // namespace

SolTypedOutcome soltool_ApplyTypedChange(const SolTypedChange& change) {
    if (change.solid == nullptr || !change.write)
        return SolTypedOutcome::kUnchanged;
    SolidClass& solid = *change.solid;
    // A trial on the solid itself, put back at once, finds whether the
    // values differ from those in force; nothing is drawn or recorded.
    const Written before = Take(solid);
    change.write(solid);
    const bool differs = !Same(solid, before);
    Put(solid, before);
    if (!differs)
        return SolTypedOutcome::kUnchanged;
    if (change.joinsOpenCommand)
        return JoinOpenCommand(change);

    solid.DrawAs(4);
    UndoList* history = undo_GetCurrent();
    const bool open = history != nullptr && history->InitList(IString_Text(change.undoText).c_str(), 1) != 0;
    if (open) {
        solid.Undo(UNDO_MISC_DATA, 0);
        if (change.movesPoints)
            undo_SavePoints(&solid);
    }
    change.write(solid);
    bool built = false;
    if (Rebuild(solid, &built)) {
        if (open)
            history->CloseList();
        // Where the new body reaches beyond the old one is painted too.
        solid.DrawAs(5);
        solid.DrawAs(1);
        return SolTypedOutcome::kChanged;
    }
    // The refused values go with the command that recorded them; a body
    // already built from them goes too, and what depends on the solid
    // follows the body it has again.
    if (open)
        history->AbortOpen();
    else
        Put(solid, before);
    if (built) {
        bool again = false;
        Rebuild(solid, &again);
    }
    solid.Flags().SetNeedsRegen(0);
    solid.DrawAs(1);
    return SolTypedOutcome::kRefused;
}

struct SolTypedValues::Taken {
    Written values;
};

SolTypedValues::SolTypedValues(const SolidClass& solid) : taken_(std::make_unique<Taken>()) {
    taken_->values = Take(solid);
}

SolTypedValues::~SolTypedValues() = default;

SolTypedOutcome SolTypedValues::Apply(SolidClass& solid, uint32_t undoText) const {
    // What was written goes back out and comes in again as the change's
    // write, after the values before it were recorded.
    const Written written = Take(solid);
    Put(solid, taken_->values);
    SolTypedChange change;
    change.solid = &solid;
    change.undoText = undoText;
    change.write = [written](SolidClass& s) { Put(s, written); };
    change.movesPoints = true;
    return soltool_ApplyTypedChange(change);
}

void SolKeptSolid::Keep(SolidClass* solid) {
    solid_ = solid;
    entity_ = solid;
    id_ = solid != nullptr ? solid->GetId() : 0;
}

void SolKeptSolid::Forget() {
    Keep(nullptr);
}

SolidClass* SolKeptSolid::Live() const {
    if (entity_ == nullptr)
        return nullptr;
    // Only the model list is asked: the kept pointer is not followed until
    // the list shows it is still an entity there.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (e->GetEntity() != entity_)
            continue;
        if (entity_->GetId() != id_ || entity_->Type() != ENT_SOLID ||
            entity_->Flags().DeleteState() != ENT_LIVE)
            return nullptr;
        return solid_;
    }
    return nullptr;
}

SolBarKeepsEntity::SolBarKeepsEntity() {
    if (EditBar* bar = editbar_Get())
        mode_ = bar->Mode();
    EditBar_SetMode(0);
}

SolBarKeepsEntity::~SolBarKeepsEntity() {
    EditBar_SetMode(mode_);
}
