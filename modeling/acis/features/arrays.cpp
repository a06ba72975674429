// The polar and rectangular array solids (see arrays.h).
#include "modeling/acis/features/arrays.h"

#include <string>

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"

namespace {

// Parents are numbered from 1. A null entity and a missing link both give null, so callers need
// one test for either.
EntData* Parent(EntData* entity, uint8_t link, int n) {
    EntData* p = nullptr;
    if (entity == nullptr || !link_FindParent(entity->LinkHead(), link, n, &p))
        return nullptr;
    return p;
}

// What every array starts from: its base's body and the feature's tool.
struct ArrayInputs {
    tvk::BodyPtr base;
    tvk::BodyPtr tool;
    bool unite = false;
};

// Answers false without a report of its own; the base may already be filled by then, so the
// callers drop the whole struct.
bool GatherInputs(EntData* array, uint8_t link, ArrayInputs* in) {
    EntData* base = Parent(array, link, 1);
    EntData* feature = Parent(array, link, 2);
    if (base == nullptr || feature == nullptr)
        return false;
    if (!GEI_CopyBody(base, &in->base))
        return false;
    return GEI_GetArrayToolBody(feature, &in->tool, &in->unite) == 1;
}

// A placed copy of the tool with fresh ids; null when the kernel cannot place it.
tvk::BodyPtr PlacedCopy(const tvk::Body& tool, const tvk::Matrix34& placement) {
    tvk::OpResult moved = tvk::transformRigid(tool, placement);
    if (!moved.ok())
        return nullptr;
    tvk::BodyPtr copy = moved.body;
    GEI_AssignIds(&copy, true);
    return copy;
}

// Refuses an array of more copies than the kernel is given at once.
bool TooMany(EntData* array, long copies) {
    // The limit itself is allowed: 200 copies pass, 201 are refused. The callers ask before
    // placing the first copy, so a refused array costs no transforms.
    if (copies <= GEI_ARRAY_MAX_COPIES)
        return false;
    const std::string text =
        acis_Text(GEI_TEXT_ARRAY_TOO_MANY, "An array of more than 200 copies cannot be built");
    GEI_ReportError(GEI_Refusal(tvk::Code::invalidArgument, text), array, text.c_str());
    return true;
}

// The blank is a second pointer to the base, so replacing it leaves the inputs as they were. With
// no copies the base body itself is handed over.
int16_t Finish(EntData* array, const ArrayInputs& in, const std::vector<tvk::BodyPtr>& copies) {
    tvk::BodyPtr blank = in.base;
    if (!GEI_CombineCopies(&blank, copies, in.unite))
        return 0;
    return GEI_HandOver(array, blank);
}

}  // namespace

int16_t GEI_GetArrayToolBody(EntData* feature, tvk::BodyPtr* tool, bool* unite) {
    if (feature == nullptr || tool == nullptr || unite == nullptr)
        return 0;
    switch (feature->IsSubType()) {
        case 200:
            *unite = true;
            return GEI_CopyBody(Parent(feature, LINK_SOLID_UNION, 2), tool) == 1 ? 1 : 0;
        case 201:
            *unite = false;
            return GEI_CopyBody(Parent(feature, LINK_SOLID_SUBTRACT, 2), tool) == 1 ? 1 : 0;
        case 212:
            // A hole's base is found, but a hole has no tool body to repeat.
            Parent(feature, LINK_SOLID_HOLE, 1);
            return 0;
        default:
            return 0;
    }
}

int16_t GEI_CombineCopies(tvk::BodyPtr* blank, const std::vector<tvk::BodyPtr>& copies, bool unite) {
    if (blank == nullptr || !*blank)
        return 0;
    // An empty list is a success that leaves the blank as it is; the Boolean is not run without
    // tools.
    if (copies.empty())
        return 1;
    // These are borrowed pointers, so the copies must stay alive until the Boolean returns. Null
    // entries are not filtered here; both builders leave failed copies out.
    std::vector<const tvk::Body*> tools;
    tools.reserve(copies.size());
    for (const tvk::BodyPtr& c : copies)
        tools.push_back(c.get());
    tvk::OpResult r =
        tvk::booleanOp(unite ? tvk::BooleanKind::unite : tvk::BooleanKind::subtract, **blank, tools);
    if (!r.ok()) {
        // A stopped operation ends with 0 but without a message.
        if (!GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, nullptr, nullptr);
        return 0;
    }
    *blank = r.body;
    return 1;
}

int16_t GEI_BuildPolarArray(EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    if (kf == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    ArrayInputs in;
    if (!GatherInputs(array, LINK_SOLID_POLAR_ARRAY, &in))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    const int count = f.S1;
    if (TooMany(array, static_cast<long>(count) - 1))
        return 0;
    const Pt3D centre = array->HasPoints() ? array->RefPts(0) : Pt3D();
    // The total angle is divided by the count, not by the gaps: 360 degrees with count 4 puts
    // copies at 90, 180 and 270, and 180 degrees with count 4 at 45, 90 and 135. The test avoids
    // dividing by a zero count, for which the loop makes no copies.
    const double step = count != 0 ? f.D1 / count : 0.0;
    std::vector<tvk::BodyPtr> copies;
    for (int k = 1; k < count; ++k) {
        tvk::BodyPtr copy =
            PlacedCopy(*in.tool, tvk::rotation(Pt3D_ToPosition(centre), Pt3D_ToPosition(f.XAxis), k * step));
        // An instance the kernel cannot place is left out and the others are still built.
        if (copy)
            copies.push_back(copy);
    }
    return Finish(array, in, copies);
}

int16_t GEI_BuildRectArray(EntData* array) {
    KernelFeatureSolid* kf = GEI_FeatureOf(array);
    if (kf == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    ArrayInputs in;
    if (!GatherInputs(array, LINK_SOLID_RECT_ARRAY, &in))
        return 0;
    const FeatureFields f = kf->FeatureFieldRefs();
    // Negative counts become 0 before the product, otherwise -3 by -4 would count as 12 copies. A
    // zero in either direction leaves the base without copies.
    const long rows = f.S1 > 0 ? f.S1 : 0, columns = f.S2 > 0 ? f.S2 : 0;
    if (TooMany(array, rows * columns))
        return 0;
    std::vector<tvk::BodyPtr> copies;
    // Both indexes start at 0, so unlike the polar array the unshifted place gets a copy too. With
    // S1 2, S2 3, D1 10 and D2 5 the shifts are 0 or 10 along XAxis plus 0, 5 or 10 along YAxis:
    // six copies.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            Pt3D a, b;
            Pt3D_WithLength(&a, f.XAxis, i * f.D1);
            Pt3D_WithLength(&b, f.YAxis, j * f.D2);
            tvk::BodyPtr copy = PlacedCopy(*in.tool, tvk::translation(Pt3D_ToPosition(a + b)));
            if (copy)
                copies.push_back(copy);
        }
    }
    return Finish(array, in, copies);
}
