// The hatch entity (see hatch.h): its boundaries, lines, copies and undo
// snapshot. Its record is in hatch_record.cpp.
#include "modeling/cad_entities/hatches/hatch.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/hatches/hatch_snapshot.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/math/matrix3d.h"
#include "modeling/undo/hook/undo.h"

namespace {

// Turns a hatch's linked boundaries and its pattern definition into line segments, and draws,
// copies, explodes and restores them. Segments are held as consecutive point pairs: as display
// points while the hatch follows boundaries, as definition points once it is fixed, and LinePoints
// hides that difference from Explode and Clone. Update drives the normal path: it regenerates the
// parents, collects the live boundaries, generates the lines and passes the change on. Draw and
// Explode generate lines themselves when the hatch has none yet.
std::vector<Pt3D> LinePoints(const EntData& hatch) {
    std::vector<Pt3D> points;
    if (hatch.IsSubType() == HATCH_FIXED) {
        for (int32_t i = 0; i < hatch.NumDefPts(); ++i)
            points.push_back(hatch.RefPts(i));
        return points;
    }
    const DPt3D* d = hatch.DPoints();
    for (int32_t i = 0; d != nullptr && i < hatch.NumDPoints(); ++i)
        points.emplace_back(d[i].x, d[i].y, d[i].z);
    return points;
}

// Undo hands this function over as the restore callback. A block that does not parse, or an entity
// that is not a hatch, leaves everything unchanged. Only the definition comes back; the lines are
// not made again here.
void RestoreSnapshot(EntData* entity, void* block, int32_t size) {
    auto* hatch = dynamic_cast<HatchClass*>(entity);
    HatchDef def;
    if (hatch == nullptr || entity->Type() != ENT_HATCH ||
        !hatch_ReadSnapshot(static_cast<const unsigned char*>(block), size, &def))
        return;
    hatch->SetDefinition(def);
}

bool CaptureSnapshot(EntData* entity, std::vector<unsigned char>* out) {
    const auto* hatch = dynamic_cast<const HatchClass*>(entity);
    if (hatch == nullptr || out == nullptr)
        return false;
    *out = hatch_WriteSnapshot(hatch->Definition());
    return true;
}

}  // namespace

HatchClass::HatchClass(const HatchDef* definition) {
    SetType(ENT_HATCH);
    SetSubType(HATCH_CURVES);
    if (definition != nullptr)
        SetDefinition(*definition);
}

HatchClass::~HatchClass() = default;

// Keeps its own copy, with the name cut to HATCH_NAME_CHARS. Changes made through the non-const
// Definition() do not pass this limit.
void HatchClass::SetDefinition(const HatchDef& definition) {
    def_ = definition;
    if (def_.name.size() > HATCH_NAME_CHARS)
        def_.name.resize(HATCH_NAME_CHARS);
}

double HatchClass::GetScale(bool raw) const {
    return raw ? def_.scale : def_.scale * ent_GetLineWidthScale(this, nullptr);
}

// The inverse of GetScale: with a line-width scale of 2, SetScale(3, false) stores 1.5 and
// GetScale(false) gives 3 again. A factor near zero is not divided by; the value is then stored as
// given.
void HatchClass::SetScale(double value, bool raw) {
    const double factor = raw ? 1.0 : ent_GetLineWidthScale(this, nullptr);
    def_.scale = factor > 1e-12 ? value / factor : value;
}

// The pointer leads into def_, so a later AddLayer or SetDefinition may invalidate it.
const HLayer* HatchClass::GetLayer(int index) const {
    return index >= 0 && index < LayerCount() ? &def_.layers[index] : nullptr;
}

bool HatchClass::AddBoundary(EntData* entity) {
    if (entity == nullptr)
        return false;
    link_Add(entity, this, LINK_HATCH, 0, 1);
    return true;
}

// The output is cleared first, so a fixed hatch gives false and an empty list. Deleted parents are
// left out, which means a hatch whose boundaries are all deleted also gives false.
bool HatchClass::CollectBoundaries(std::vector<EntData*>* out) const {
    out->clear();
    const uint8_t kind = IsSubType();
    if (kind != HATCH_CURVES && kind != HATCH_SECTION && kind != HATCH_VIEW)
        return false;
    for (int n = 1;; ++n) {
        EntData* parent = nullptr;
        const bool more = link_FindParent(LinkHead(), LINK_HATCH, n, &parent);
        if (!more && parent == nullptr) {
            // A record without its entity counts; the walk ends at the first n with none at all.
            EntData* probe = nullptr;
            // Looking one number ahead lets the walk step over a single gap: with nothing at 3 but
            // a parent at 4, it goes on to 4.
            if (!link_FindParent(LinkHead(), LINK_HATCH, n + 1, &probe) && probe == nullptr)
                break;
            continue;
        }
        if (parent != nullptr && parent->Flags().DeleteState() == ENT_LIVE)
            out->push_back(parent);
    }
    return !out->empty();
}

int HatchClass::Explode(std::vector<EntData*>* out) {
    if (NumDPoints() == 0 && !HasPoints())
        Tessellate(2, 0, 0);
    const std::vector<Pt3D> points = LinePoints(*this);
    // Two points make one line, and an odd last point is dropped: five points give two lines. The
    // lines are added to whatever the list already holds.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        out->push_back(new LineClass(&points[i], &points[i + 1]));
    return 1;
}

int16_t HatchClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "modeling/cad_entities/hatches", [&] {
        // An owned copy of the definition, the plane normal left to the next generation.
        HatchDef snapshot = def_;
        snapshot.normal = Pt3D(0, 0, 0);
        const std::vector<unsigned char> block = hatch_WriteSnapshot(snapshot);
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreSnapshot;
        callbacks.capture = CaptureSnapshot;
        return undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
    });
}

void HatchClass::Tessellate(int /*kind*/, double, double) {
    if (IsSubType() == HATCH_FIXED)
        return;
    std::vector<EntData*> boundaries;
    // With no live boundary the method stops before AssignDPoints, so the previous lines stay.
    if (!CollectBoundaries(&boundaries))
        return;
    std::vector<Pt3D> lines;
    def_.GenerateLines(boundaries, &lines);
    AssignDPoints(lines.empty() ? nullptr : lines.data(), 6, static_cast<int32_t>(lines.size()));
    SetDisplayKind(6);
}

// The order matters: the parents must be current before lines are cut against them, the extents
// are taken from the new lines, and dependents are told after that. When a parent fails, the
// needs-regeneration flag is not cleared.
int HatchClass::Update() {
    // A boundary that fails to regenerate leaves the lines as they were.
    if (!link_RegenerateParents(this))
        return 0;
    Tessellate(1, 0, 0);
    ComputeExtents(17);
    link_Propagate(0, this);
    Flags().SetNeedsRegen(0);
    return 1;
}

void HatchClass::Draw(int mode) {
    if (NumDPoints() == 0 && !HasPoints())
        Tessellate(2, 0, 0);
    if (IsSubType() == HATCH_FIXED) {
        // The segments are the def points, drawn in pairs as a line of separate segments draws them.
        const int32_t type = Type();
        const uint8_t subType = IsSubType();
        // The base Draw sees a line of subtype 2 for the length of this call. Type and subtype
        // were saved first and must both be put back, or the hatch would stay a line.
        SetType(ENT_LINE);
        SetSubType(2);
        EntData::Draw(mode);
        SetType(type);
        SetSubType(subType);
        return;
    }
    if (NumDPoints() > 0)
        EntData::Draw(mode);
}

// The boundary copies must already be in the model list when the hatch is cloned, since they are
// looked up there. The caller owns the result.
EntData* HatchClass::Clone(const Matrix3D& matrix) const {
    auto copy = std::make_unique<HatchClass>(&def_);
    FlagData::Duplicate(&copy->Flags(), &Flags());
    // A boundary copied in the same set (the copies made so far carry their
    // source's id) bounds the copy; without all of them the copy keeps its
    // lines as a fixed hatch.
    std::vector<EntData*> boundaries;
    std::vector<EntData*> copies;
    bool all = CollectBoundaries(&boundaries);
    for (EntData* b : boundaries) {
        EntData* found = nullptr;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && found == nullptr;
             e = e->Next())
            if (EntData* c = e->GetEntity(); c != nullptr && c != b && c->FileId() == b->GetId())
                found = c;
        // One missing copy is enough to make the result fixed: with four boundaries and three
        // copies found, nothing is linked. The null stored for the missing one is never used,
        // because the list is read only when all were found.
        all = all && found != nullptr;
        copies.push_back(found);
    }
    if (all) {
        for (EntData* c : copies)
            link_Add(c, copy.get(), LINK_HATCH, 0, 1);
        // The transformed lines give the copy something to show before its first Update.
        std::vector<Pt3D> lines = LinePoints(*this);
        // The source point is passed as a temporary copy because the result is written over p.
        for (Pt3D& p : lines)
            Matrix3D_TransformPoint(&p, Pt3D(p), matrix);
        copy->AssignDPoints(lines.empty() ? nullptr : lines.data(), 6, static_cast<int32_t>(lines.size()));
        copy->SetDisplayKind(6);
    } else {
        std::vector<Pt3D> lines = LinePoints(*this);
        for (Pt3D& p : lines)
            Matrix3D_TransformPoint(&p, Pt3D(p), matrix);
        // A fixed hatch is read from its definition points, so the segments go to AssignPts
        // instead of the display points.
        copy->SetSubType(HATCH_FIXED);
        copy->AssignPts(lines.empty() ? nullptr : lines.data(), static_cast<int32_t>(lines.size()));
    }
    return copy.release();
}

void HatchClass::Transform(int kind, Matrix3D matrix) {
    // A hatch with boundaries follows them; a fixed hatch moves its segments.
    if (IsSubType() == HATCH_FIXED)
        EntData::Transform(kind, matrix);
}

// Changes nothing; it only answers whether the scale differs noticeably. From 2 to 3 the factor is
// 1.5 and the answer 1; from 2 to 2 it is 0. The negated test also turns away a NaN old scale.
int HatchClass::ScaleLineWidth(double oldScale, double newScale) {
    double factor = 1.0;
    if (!(oldScale > 1e-6))
        return 0;
    factor = newScale > 1e-6 ? newScale / oldScale : oldScale;
    return std::fabs(factor - 1.0) > 1e-8 ? 1 : 0;
}

bool HatchClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    const double limit = 1e12;
    const Pt3D* vectors[] = {&def_.origin, &def_.normal, &def_.xAxis, &def_.yAxis};
    // Written as a negated "less than" so that a NaN coordinate fails too. The rotation below
    // needs only to be finite.
    for (const Pt3D* p : vectors)
        if (!(std::fabs(p->x) < limit && std::fabs(p->y) < limit && std::fabs(p->z) < limit))
            return false;
    return std::isfinite(def_.scale) && std::fabs(def_.scale) < limit && std::isfinite(def_.rotation);
}
