// The mass properties rows (see massprop.h).
#include "modeling/dialogs/analysis/massprop.h"

#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/analysis/analysis_texts.h"
#include "modeling/math/num.h"
#include "modeling/undo/hook/undo.h"
#include "platform/kernel/bodies/query.h"

namespace {

// Holds the physical figures of one solid, or of a group of solids, and turns them into displayed
// numbers. A solid row keeps volume, centroid and tensor at unit density, with density and
// material as separate fields, so changing those needs no new integration. The getters multiply by
// the density where mass is involved and convert the unit on the way out. A row with more than one
// child works from its children instead, by sums or through Combined. Edits stay in the row until
// Apply writes them to the root solid.
constexpr double kPoundKg = 0.45359237;

// The principal moments and axes are left out: the result only feeds combineMassProperties, and
// FromKernel reads them from the composed body.
tvk::MassProperties ToKernel(const MassPropRecord& r) {
    tvk::MassProperties k;
    k.volume = r.volume;
    k.centroid = {r.centroid[0], r.centroid[1], r.centroid[2]};
    for (std::size_t i = 0; i < 6; ++i)
        k.inertia[i] = r.inertia[i];
    k.accuracy = r.accuracy;
    return k;
}

MassPropRecord FromKernel(const tvk::MassProperties& k) {
    MassPropRecord r{};
    r.volume = k.volume;
    r.centroid[0] = k.centroid.x;
    r.centroid[1] = k.centroid.y;
    r.centroid[2] = k.centroid.z;
    for (std::size_t i = 0; i < 6; ++i)
        r.inertia[i] = k.inertia[i];
    for (std::size_t i = 0; i < 3; ++i)
        r.principalMoments[i] = k.principalMoments[i];
    double* axes[3] = {r.axis1, r.axis2, r.axis3};
    for (std::size_t i = 0; i < 3; ++i) {
        axes[i][0] = k.principalAxes[i].x;
        axes[i][1] = k.principalAxes[i].y;
        axes[i][2] = k.principalAxes[i].z;
    }
    r.accuracy = k.accuracy;
    return r;
}

int16_t ResolvedUnit(int16_t unit) {
    return unit == UNIT_DOCUMENT ? UNIT_GetDocumentUnit() : unit;
}

}  // namespace

bool MassProp_DensityEqual(double a, double b) {
    return !NUM_Differ(a, b, 1e-6);
}

MassPropNode::MassPropNode(EntData* solid, const MassPropRecord* computed) {
    Init(solid, computed);
}

// A total row leaves its children alone, since they switch their own highlight off when they are
// destroyed. The solid of a highlighted row must still exist here, because its pen and selection
// are written back.
MassPropNode::~MassPropNode() {
    if (!IsTotal())
        Highlight(false);
}

void MassPropNode::Init(EntData* solid, const MassPropRecord* computed) {
    results_ = MassPropRecord{};
    computed_ = false;
    solid_ = solid;
    materialId_ = -1;
    density_ = 0.0;
    if (solid_ == nullptr)
        return;
    if (const SolidClass* root = solid_Of(GetRootSolid(false))) {
        materialId_ = root->GetMaterialIndex();
        density_ = root->GetDensity();
    }
    if (computed != nullptr && !IsTotal()) {
        results_ = *computed;
        computed_ = true;
        return;
    }
    Compute();
}

EntData* MassPropNode::GetRootSolid(bool create) const {
    SolidClass* solid = solid_Of(solid_);
    if (solid == nullptr)
        return solid_;
    EntData* root = solid->RootSolid(create);
    return root != nullptr ? root : solid_;
}

// The old results are cleared first, so both early returns and a failed kernel call leave a zero
// record with computed_ false. The density is not touched.
void MassPropNode::Compute() {
    results_ = MassPropRecord{};
    computed_ = false;
    if (IsTotal() || solid_ == nullptr || solid_->Flags().typeCode != ENT_SOLID)
        return;
    SolidClass* solid = solid_Of(solid_);
    if (solid == nullptr || !solid->OwnBody().IsBody())
        return;
    computed_ = GEI_MassProperties(solid_, &results_) == 1;
    if (!computed_)
        results_ = MassPropRecord{};
}

// The total test counts children, so a row becomes a total with its second child; with one child
// it still acts as a solid row.
void MassPropNode::AddChild(MassPropNode* row) {
    if (row != nullptr && row != this && !children_.Find(row))
        children_.Add(row);
}

bool MassPropNode::HasResult() const {
    if (!IsTotal())
        return computed_;
    for (int32_t i = 0; i < children_.GetCount(); ++i)
        if (children_.GetAt(i)->HasResult())
            return true;
    return false;
}

void MassPropNode::SetDensity(double density) {
    density_ = density;
    if (!IsTotal())
        return;
    for (int32_t i = 0; i < children_.GetCount(); ++i)
        children_.GetAt(i)->SetDensity(density);
    results_ = MassPropRecord{};
}

void MassPropNode::SetMaterialId(int16_t id) {
    materialId_ = id;
    if (!IsTotal())
        return;
    for (int32_t i = 0; i < children_.GetCount(); ++i)
        children_.GetAt(i)->SetMaterialId(id);
}

const char* MassPropNode::GetName(char* buffer, std::size_t length) const {
    if (buffer == nullptr || length == 0)
        return "";
    buffer[0] = '\0';
    if (IsTotal()) {
        STR_CopyN(buffer, IString_Text(kMassPropTextTotal).c_str(), length);
        return buffer;
    }
    if (EntData* root = GetRootSolid(false)) {
        const char* name = root->GetName(nullptr, 0);
        if (name != nullptr)
            STR_CopyN(buffer, name, length);
    }
    return buffer;
}

// Children with densities 0.1, 0.1 and 0.3 give 0 with *mixed set; without the mixed pointer the
// caller cannot tell this from a real density of 0.
double MassPropNode::GetDensity(int16_t unit, bool* mixed) const {
    if (mixed != nullptr)
        *mixed = false;
    if (!IsTotal())
        return unit != 0 ? UNIT_DensityToDisplay(density_, unit) : density_;
    double first = 0.0;
    for (int32_t i = 0; i < children_.GetCount(); ++i) {
        bool childMixed = false;
        const double d = children_.GetAt(i)->GetDensity(unit, &childMixed);
        if (i == 0)
            first = d;
        if (childMixed || (i > 0 && NUM_Differ(d, first, 1e-6))) {
            if (mixed != nullptr)
                *mixed = true;
            return 0.0;
        }
    }
    return first;
}

// The result -1 means either no material or differing ones, and *mixed tells which.
int16_t MassPropNode::GetMaterialId(bool* mixed) const {
    if (mixed != nullptr)
        *mixed = false;
    if (!IsTotal())
        return materialId_;
    int16_t first = -1;
    for (int32_t i = 0; i < children_.GetCount(); ++i) {
        bool childMixed = false;
        const int16_t id = children_.GetAt(i)->GetMaterialId(&childMixed);
        if (i == 0)
            first = id;
        if (childMixed || id != first) {
            if (mixed != nullptr)
                *mixed = true;
            return -1;
        }
    }
    return first;
}

double MassPropNode::GetVolume(int16_t unit) const {
    if (IsTotal()) {
        double sum = 0.0;
        for (int32_t i = 0; i < children_.GetCount(); ++i)
            sum += children_.GetAt(i)->GetVolume(unit);
        return sum;
    }
    return unit != 0 ? UNIT_VolumeToDisplay(results_.volume, unit) : results_.volume;
}

double MassPropNode::GetMass(int16_t unit) const {
    if (IsTotal()) {
        double sum = 0.0;
        for (int32_t i = 0; i < children_.GetCount(); ++i)
            sum += children_.GetAt(i)->GetMass(unit);
        return sum;
    }
    // Density times cubic inches gives pounds, converted for metric units only: 10 cubic inches at
    // 0.2836 are 2.836 pounds, or about 1.286 kilograms. Unit 0 gives pounds.
    const double pounds = density_ * results_.volume;
    return unit != 0 && UNIT_IsMetric(ResolvedUnit(unit)) ? pounds * kPoundKg : pounds;
}

// The two vectors run in parallel, one entry per child in list order. The child's own record is
// read directly, so children must be solid rows. Nothing is cached: each call composes again,
// which keeps the result in step with SetDensity.
MassPropRecord MassPropNode::Combined() const {
    std::vector<tvk::MassProperties> parts;
    std::vector<double> densities;
    for (int32_t i = 0; i < children_.GetCount(); ++i) {
        const MassPropNode* child = children_.GetAt(i);
        parts.push_back(ToKernel(child->results_));
        densities.push_back(child->density_);
    }
    return FromKernel(tvk::combineMassProperties(parts, densities));
}

// The density plays no part for a solid row, as a uniform density does not move the centre of
// mass. The axis must be 0 to 2; it is not checked.
double MassPropNode::Centroid(int axis, int16_t unit) const {
    const double c = IsTotal() ? Combined().centroid[axis] : results_.centroid[axis];
    return unit != 0 ? UNIT_ToDisplay(c, unit) : c;
}

double MassPropNode::GetCentroidX(int16_t unit) const {
    return Centroid(0, unit);
}
double MassPropNode::GetCentroidY(int16_t unit) const {
    return Centroid(1, unit);
}
double MassPropNode::GetCentroidZ(int16_t unit) const {
    return Centroid(2, unit);
}

const Pt3D& MassPropNode::GetCentroid(Pt3D* out, int16_t unit) const {
    const MassPropRecord r = IsTotal() ? Combined() : results_;
    *out = Pt3D(r.centroid[0], r.centroid[1], r.centroid[2]);
    if (unit != 0)
        UNIT_PointToDisplay(out, *out, unit);
    return *out;
}

// Combined has already multiplied by the children's densities, so only a solid row's tensor is
// scaled here: an element of 100 at density 0.1 gives 10 pound square inches. The index order is
// xx, yy, zz, yz, zx, xy.
double MassPropNode::Moment(int index, int16_t unit) const {
    const double m = IsTotal() ? Combined().inertia[index] : results_.inertia[index] * density_;
    return unit != 0 ? UNIT_InertiaToDisplay(m, unit) : m;
}

double MassPropNode::Principal(int index, int16_t unit) const {
    const double m =
        IsTotal() ? Combined().principalMoments[index] : results_.principalMoments[index] * density_;
    return unit != 0 ? UNIT_InertiaToDisplay(m, unit) : m;
}

double MassPropNode::GetIxx(int16_t unit) const {
    return Moment(0, unit);
}
double MassPropNode::GetIyy(int16_t unit) const {
    return Moment(1, unit);
}
double MassPropNode::GetIzz(int16_t unit) const {
    return Moment(2, unit);
}
double MassPropNode::GetIyz(int16_t unit) const {
    return Moment(3, unit);
}
double MassPropNode::GetIzx(int16_t unit) const {
    return Moment(4, unit);
}
double MassPropNode::GetIxy(int16_t unit) const {
    return Moment(5, unit);
}
double MassPropNode::GetPrincipalMoment1(int16_t unit) const {
    return Principal(0, unit);
}
double MassPropNode::GetPrincipalMoment2(int16_t unit) const {
    return Principal(1, unit);
}
double MassPropNode::GetPrincipalMoment3(int16_t unit) const {
    return Principal(2, unit);
}

// An axis outside 0 to 2 falls back to the first. The density is left out because scaling a tensor
// does not turn its principal directions.
Pt3D MassPropNode::GetPrincipalAxis(int axis) const {
    const MassPropRecord r = IsTotal() ? Combined() : results_;
    const double* axes[3] = {r.axis1, r.axis2, r.axis3};
    const double* a = axes[axis < 0 || axis > 2 ? 0 : axis];
    return Pt3D(a[0], a[1], a[2]);
}

// Looks the root solid up without creating one, so the question does not add to the model. A total
// row answers false because its children are asked for themselves.
bool MassPropNode::IsChanged() const {
    if (IsTotal() || solid_ == nullptr)
        return false;
    const SolidClass* root = solid_Of(GetRootSolid(false));
    if (root == nullptr)
        return false;
    return root->GetMaterialIndex() != materialId_ || !MassProp_DensityEqual(root->GetDensity(), density_);
}

// May create the root solid, so an undo command must be open when the root is missing or
// recordUndo is set. The root is recorded before the two writes, so that undo can bring back the
// old density and material.
void MassPropNode::Apply(bool recordUndo) {
    if (IsTotal() || solid_ == nullptr)
        return;
    EntData* root = GetRootSolid(true);
    SolidClass* solid = solid_Of(root);
    if (solid == nullptr)
        return;
    if (recordUndo)
        root->Undo(UNDO_MISC_DATA, 0);
    solid->SetDensity(density_);
    solid->SetMaterialIndex(materialId_);
}

void MassPropNode::Highlight(bool on) {
    if (IsTotal()) {
        for (int32_t i = 0; i < children_.GetCount(); ++i)
            children_.GetAt(i)->Highlight(on);
        return;
    }
    // The second test makes repeated calls harmless: switching on twice would otherwise save the
    // thick pen as the original, taking weight 1 to 3 and then to 9, and the real pen would be
    // lost.
    if (solid_ == nullptr || (highlighted_ != 0) == on)
        return;
    // One draw comes before the pen changes and one after, so the first still works with the old
    // weight and selection.
    solid_->DrawAs(4);
    LineFont& pen = solid_->Pen();
    if (on) {
        savedPen_ = pen;
        savedSelected_ = solid_->Flags().IsSelected();
        pen.SetWeight(savedPen_.GetWeight() * 3.0f);
        // A thicker line for the while: the pen keeps its style.
        pen.SetPenStyleIndex(savedPen_.GetPenStyle());
        solid_->Flags().SetSelected(0);
    } else {
        pen = savedPen_;
        solid_->Flags().SetSelected(savedSelected_);
    }
    solid_->DrawAs(1);
    highlighted_ = on ? 1 : 0;
}
