// Skinned and ruled kernel surfaces (see skinned_surfaces.h).
#include "modeling/acis/sweeps/skinned_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/sweeps/net_surfaces.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/base/kellist.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/sweeps/skins.h"
#include "platform/kernel/sweeps/surface_nets.h"

namespace {

// The wires of every entity of the list; false when one makes none.
bool WiresOf(kelList* list, int32_t most, std::vector<tvk::BodyPtr>* out) {
    // A missing list counts as an empty one, so callers can pass absent guides straight in.
    // Callers that need curves test their list for null first.
    if (list == nullptr)
        return true;
    const int32_t n = std::min(list->GetCount(), most);
    // One wire is added for each entity in list order, so wire i belongs to list item i. The
    // branched skin relies on this. After a false return, out may already hold the wires made
    // before the failure.
    for (int32_t i = 0; i < n; ++i) {
        tvk::BodyPtr wire;
        if (!GEI_MakeCurveWire(static_cast<EntData*>(list->GetAt(i)), &wire) || !wire)
            return false;
        out->push_back(wire);
    }
    return true;
}

// Returns 0 whether or not it reports, so a failing build can return this call directly. The
// report names no entity.
int16_t Report(const tvk::Outcome& outcome, int16_t report, const char* text = nullptr) {
    if (report != 0)
        GEI_ReportError(outcome, nullptr, text);
    return 0;
}

tvk::Outcome TooFew() {
    return tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::tooFewSections,
                                 "skin: a skin needs two sections or more");
}

}  // namespace

// Turns the lists into wires, picks the form of skin from the fields and passes the finished body
// to the surface. Curves that make no wire end it with 0 and no message, even when report is set.
int16_t GEI_SkinSections(kelList* sections, kelList* guides, EntData* surface, const GEI_SurfaceBuild& fields,
                         int16_t report) {
    std::vector<tvk::BodyPtr> wires, guideWires;
    if (sections == nullptr || !WiresOf(sections, sections->GetCount(), &wires))
        return 0;
    // Guides are converted before the form is chosen, so a bad guide stops a drafted skin too,
    // although that form does not use guides.
    if (!WiresOf(guides, GEI_SKIN_MAX_GUIDES, &guideWires))
        return 0;
    if (wires.size() < 2)
        return Report(TooFew(), report);
    tvk::SkinOptions options;
    options.noTwist = static_cast<int>(fields.Param[1]) != 0;
    options.closed = fields.ShortParam2 == 2 || fields.ShortParam2 == 4;
    // An open skin stays a sheet here, whereas the skinned solid caps it.
    options.solid = fields.ShortParam2 == 4;
    // Both angles must be set: stored values of 370 and 0 do not ask for drafts, 370 and 360 ask
    // for 10 and 0 degrees.
    const bool drafted = std::fabs(fields.Param[4]) > 180.0 && std::fabs(fields.Param[5]) > 180.0;
    // Only the low 16 bits of IntParam1 are the switch: 65536 reads as off, 65537 as on.
    const bool normal = static_cast<int16_t>(fields.IntParam1 & 0xFFFF) != 0 && !options.closed;
    tvk::OpResult made;
    if ((drafted || normal) && options.closed) {
        const std::string text =
            acis_Text(GEI_TEXT_SKIN_TAKEOFF, "A skin with take-off angles at its ends cannot be built");
        return Report(GEI_Refusal(tvk::Code::invalidArgument, text), report, text.c_str());
    }
    // Drafts come before the normal constraint, so the angles win when both are set. With 250
    // sections the list is cut to 200, and the end angle then applies at section 200.
    if (drafted) {
        // The first GEI_SKIN_MAX_DRAFT_SECTIONS sections, left and reached at the angles.
        wires.resize(std::min(wires.size(), GEI_SKIN_MAX_DRAFT_SECTIONS));
        auto magnitude = [](double m) { return std::fabs(m) < 0.0001 ? 1.0 : m; };
        made = tvk::skinWithEndDrafts(wires, (fields.Param[4] - 360.0) * GEI_DEG_TO_RAD,
                                      (fields.Param[5] - 360.0) * GEI_DEG_TO_RAD,
                                      magnitude(fields.FirstAxis.x), magnitude(fields.FirstAxis.y), options);
    } else if (normal) {
        // Square to both end sections: drafts of 0. Tried twice, as the kernel's form is.
        wires.resize(std::min(wires.size(), GEI_SKIN_MAX_DRAFT_SECTIONS));
        made = tvk::skinWithEndDrafts(wires, 0.0, 0.0, 1.0, 1.0, options);
        if (!made.ok() && !GEI_WasStopped(made.outcome))
            made = tvk::skinWithEndDrafts(wires, 0.0, 0.0, 1.0, 1.0, options);
    } else if (guideWires.empty()) {
        // The plain skin matches the sections' corners only as its no-twist switch asks.
        const tvk::SkinCornerScope corners(false);
        made = tvk::skinWires(wires, options);
    } else if (guideWires.size() == 1) {
        // The looser tolerance is set for the guided form alone; the other forms keep the default.
        options.tolerance = 0.001;
        made = tvk::skinAlongGuide(wires, *guideWires.front(), options);
    } else {
        // Sections and guides as the two families of a net: the skin passes through all.
        tvk::NetOptions net;
        net.meetTolerance = GEI_NET_TOLERANCE;
        made = tvk::netSkin(wires, guideWires, options, net);
    }
    if (!made.ok())
        return Report(made.outcome, report);
    return GEI_FinishSurface(surface, made.body);
}

// Reads at most 100 curves and ignores the rest. There is no report switch, so kernel failures and
// too few curves are always reported, while a curve that makes no wire returns 0 silently.
int16_t GEI_SkinRuled(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields) {
    std::vector<tvk::BodyPtr> wires;
    if (curves == nullptr || !WiresOf(curves, 100, &wires))
        return 0;
    if (wires.size() < 2)
        return Report(TooFew(), 1);
    tvk::SkinOptions options;
    options.ruled = true;
    options.solid = false;
    options.noTwist = static_cast<int>(fields.Param[1]) != 0;
    // Closure kind 4 is not taken as closed here, unlike in the general skin.
    options.closed = fields.ShortParam2 == 2;
    const tvk::OpResult made = tvk::skinWires(wires, options);
    if (!made.ok())
        return Report(made.outcome, 1);
    return GEI_FinishSurface(surface, made.body);
}

// The setting outlasts this call and affects later skins until it is set again. Any value other
// than 0 turns it on.
void GEI_SetCornerOptions(int16_t on) {
    tvk::setSkinCornerMatching(on != 0);
}

// The list holds the n trunk sections first, then the curves of the groups one after another. With
// n = 2 and group sizes 2 and 1, curves 0 and 1 form the trunk, the first branch runs through
// curves 1, 2 and 3, and the second through 1 and 4. The three sheets are then sewn into one.
int16_t GEI_SkinBranched(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields) {
    const int16_t n = fields.ShortParam1;
    if (curves == nullptr || n < 1 || n > GEI_SKIN_MAX_BRANCH_SECTIONS)
        return 0;
    std::vector<tvk::BodyPtr> wires;
    if (!WiresOf(curves, curves->GetCount(), &wires) || static_cast<int32_t>(wires.size()) < n)
        return 0;
    const int16_t g = fields.ShortParam2;
    if (g <= 1)
        return Report(TooFew(), 1);
    // Each group takes the next Param[k] curves in list order; groups after the sixth
    // take none. A group asking past the list's end is refused.
    std::vector<std::vector<tvk::BodyPtr>> groups;
    size_t next = static_cast<size_t>(n);
    for (int16_t k = 0; k < g; ++k) {
        // The size is truncated, so 2.9 takes two curves. Param holds sizes for six groups, and
        // the test on k keeps the read within them.
        const int size = k < 6 ? static_cast<int>(fields.Param[k]) : 0;
        // The negative test must come first, since a negative size cast to size_t would become a
        // huge number.
        if (size < 0 || next + static_cast<size_t>(size) > wires.size())
            return Report(
                tvk::Outcome::failure(tvk::Code::invalidArgument, tvk::Fault::tooFewSections,
                                      "branched skin: a branch group asks for more curves than follow"),
                1);
        std::vector<tvk::BodyPtr> group;
        std::vector<EntData*> seen;
        // The position advances for a repeated curve too, because the size counts list entries and
        // the next group must start at its own first curve. Repeats are looked for within one
        // group, so two groups may share a curve.
        for (int i = 0; i < size; ++i, ++next) {
            EntData* e = static_cast<EntData*>(curves->GetAt(static_cast<int32_t>(next)));
            if (std::find(seen.begin(), seen.end(), e) != seen.end())
                continue;
            seen.push_back(e);
            group.push_back(wires[next]);
        }
        if (!group.empty())
            groups.push_back(std::move(group));
    }
    // Empty groups were dropped above, so this can fail although g passed its test: sizes 3, 0 and
    // 0 leave one group.
    if (groups.size() < 2)
        return Report(TooFew(), 1);
    tvk::SkinOptions options;
    // Matching is fixed on because Param[1], the no-twist switch of the other skins, holds a group
    // size here.
    options.noTwist = true;
    options.solid = false;
    std::vector<tvk::BodyPtr> pieces;
    // A single section has no trunk to skin; the branches then start from it directly.
    if (n >= 2) {
        const std::vector<tvk::BodyPtr> row(wires.begin(), wires.begin() + n);
        const tvk::OpResult trunk = tvk::skinWires(row, options);
        if (!trunk.ok())
            return Report(trunk.outcome, 1);
        pieces.push_back(trunk.body);
    }
    // Every branch leaves the shared last section.
    for (const std::vector<tvk::BodyPtr>& group : groups) {
        // Starting every row with the same wire gives the trunk and the branches a common
        // boundary, along which the sewing can join them.
        std::vector<tvk::BodyPtr> row{wires[static_cast<size_t>(n) - 1]};
        row.insert(row.end(), group.begin(), group.end());
        const tvk::OpResult branch = tvk::skinWires(row, options);
        if (!branch.ok())
            return Report(branch.outcome, 1);
        pieces.push_back(branch.body);
    }
    bool closed = false;
    const tvk::OpResult sewn = tvk::sewBodies(pieces, 1e-6, &closed);
    if (!sewn.ok())
        return Report(sewn.outcome, 1);
    return GEI_FinishSurface(surface, sewn.body);
}
