// The bodies of the Boolean feature solids (see boolean_bodies.h).
#include "modeling/acis/booleans/boolean_bodies.h"

#include <vector>

#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/mesh/facet_body.h"

namespace {

// The inputs of a union or subtraction, copied.
struct Inputs {
    // The entity that really serves as the blank: the one passed in or, when that was null, the
    // first entry of the list.
    EntData* blank = nullptr;
    tvk::BodyPtr blankBody;
    std::vector<tvk::BodyPtr> solids;  // solid tools, in list order
    std::vector<tvk::BodyPtr> sheets;  // surface tools, turned as their flip flag says
    // Untouched on the good path, so callers test it before they read any of the bodies.
    tvk::Outcome outcome;              // failed when a copy could not be made
};

// A null list gives an empty vector, so callers need no check of their own; the list's order is
// kept.
std::vector<EntData*> ListEntities(kelList* list) {
    std::vector<EntData*> out;
    if (list == nullptr)
        return out;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list->GetAt(i)));
    return out;
}

tvk::Outcome CopyFailed() {
    return GEI_TextRefusal(tvk::Code::failed, 6088, "An input has no body");
}

// The blank's and every tool's body. A tool without one fails the whole: a subtraction
// without its tool would be wrong.
Inputs CopyInputs(EntData* blank, kelList* list) {
    Inputs in;
    std::vector<EntData*> entities = ListEntities(list);
    size_t first = 0;
    // Without a blank the first entry takes its place and the tools start at the next one, so it
    // is not also used as a tool against itself. With a null blank and three entries, entry 0 is
    // the blank and entries 1 and 2 are the tools.
    if (blank == nullptr && !entities.empty()) {
        blank = entities.front();
        first = 1;
    }
    in.blank = blank;
    // A null blank at this point means that the list was empty or null as well; that ends in the
    // same refusal as an entity without a body.
    if (blank == nullptr || !GEI_WorkingBody(blank, &in.blankBody)) {
        in.outcome = CopyFailed();
        return in;
    }
    for (size_t i = first; i < entities.size(); ++i) {
        tvk::BodyPtr copy;
        if (!GEI_WorkingBody(entities[i], &copy)) {
            in.outcome = CopyFailed();
            return in;
        }
        if (const KernelSurface* surface = GEI_SurfaceOf(entities[i])) {
            // The sheet bounds the material behind its faces; a flipped surface the
            // material on its other side.
            if (surface->SurfaceFlipped()) {
                // Turning makes a new body and only the local pointer moves to it, so the surface
                // entity keeps its own orientation.
                tvk::OpResult turned = tvk::reverseBody(*copy);
                if (!turned.ok()) {
                    in.outcome = turned.outcome;
                    return in;
                }
                copy = turned.body;
            }
            in.sheets.push_back(copy);
        } else {
            in.solids.push_back(copy);
        }
    }
    return in;
}

// The pointers only borrow. The vector passed in must outlive the kernel call that uses them,
// which is why callers in this file pass named vectors and not temporaries.
std::vector<const tvk::Body*> Pointers(const std::vector<tvk::BodyPtr>& bodies) {
    std::vector<const tvk::Body*> out;
    for (const tvk::BodyPtr& b : bodies)
        out.push_back(b.get());
    return out;
}

// Copying the vector copies pointers only; scaling then swaps the pointers in the copy, so the
// caller's bodies keep their size and can be used again.
std::vector<tvk::BodyPtr> Scaled(const std::vector<tvk::BodyPtr>& bodies, double factor) {
    std::vector<tvk::BodyPtr> out = bodies;
    for (tvk::BodyPtr& b : out)
        GEI_ScaleBodyInPlace(&b, factor);
    return out;
}

// Does nothing for an entity that is not a feature solid. Callers set the mode before the Boolean
// runs, so it stays set when the Boolean then fails.
void SetMode(EntData* solid, int16_t mode) {
    if (KernelFeatureSolid* f = GEI_FeatureOf(solid))
        f->FeatureFieldRefs().S1 = mode;
}

// The blank without every tool: the solid tools in one Boolean, then the half-spaces of
// the surface tools.
tvk::OpResult SubtractAll(const tvk::BodyPtr& blank, const std::vector<tvk::BodyPtr>& solids,
                          const std::vector<tvk::BodyPtr>& sheets) {
    // Starting from the blank lets either step be skipped: with no solid tools the sheets cut the
    // blank itself, and with them they cut what the first Boolean left.
    tvk::OpResult r;
    r.body = blank;
    if (!solids.empty()) {
        r = tvk::booleanOp(tvk::BooleanKind::subtract, *blank, Pointers(solids));
        if (!r.ok())
            return r;
    }
    if (!sheets.empty())
        r = tvk::subtractBehindSheets(*r.body, Pointers(sheets));
    return r;
}

}  // namespace

// Scales about the origin, not about the body's centre, so the body's position changes with its
// size. If the kernel refuses, *body stays as it was and the caller gets no signal.
void GEI_ScaleBodyInPlace(tvk::BodyPtr* body, double factor) {
    if (body == nullptr || !*body)
        return;
    tvk::OpResult scaled = tvk::scaleBody(**body, {0, 0, 0}, factor, factor, factor);
    if (scaled.ok())
        *body = scaled.body;
}

int GEI_CountSliceEdges(const tvk::BodyPtr& first, const tvk::BodyPtr& second) {
    if (!first || !second)
        return 0;
    return tvk::sectionEdgeCount(*first, *second);
}

int GEI_CountEdges(const KernelObject& object) {
    return static_cast<int>(acis_EdgesOf(object).size());
}

// Makes up to three attempts: the plain Boolean, the same one with a coarser fuzzy value, and a
// plain one with rescaled tools. Only the last attempt's failure is reported.
int16_t GEI_BuildUnion(EntData* blank, kelList* tools, EntData* result) {
    if (result == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    Inputs in = CopyInputs(blank, tools);
    if (!in.outcome)
        return 0;
    // One surface among the tools refuses the whole union, even when the other tools are solids.
    if (!in.sheets.empty()) {
        const std::string text = acis_Text(GEI_TEXT_SURFACE_UNION, "A surface cannot be united with a solid");
        GEI_ReportError(GEI_Refusal(tvk::Code::invalidArgument, text), result, text.c_str());
        return 0;
    }
    if (in.solids.empty())
        return 0;
    SetMode(result, 1);
    const std::vector<const tvk::Body*> tools0 = Pointers(in.solids);
    tvk::OpResult r = tvk::booleanOp(tvk::BooleanKind::unite, *in.blankBody, tools0);
    // A user stop also counts as a failed result, so it is tested separately; otherwise stopping
    // one attempt would simply start the next.
    if (!r.ok() && !GEI_WasStopped(r.outcome)) {
        tvk::BooleanOptions coarse;
        coarse.fuzzy = GEI_RETRY_FUZZY;
        r = tvk::booleanOp(tvk::BooleanKind::unite, *in.blankBody, tools0, coarse);
    }
    if (!r.ok() && !GEI_WasStopped(r.outcome)) {
        // The tools grow about the origin, so they also shift: for a factor f, a point 100 from
        // the origin moves by 100 * (f - 1). The blank is left alone, which changes how its faces
        // lie against the tools'.
        const std::vector<tvk::BodyPtr> grown = Scaled(in.solids, GEI_TOOL_GROWTH);
        r = tvk::booleanOp(tvk::BooleanKind::unite, *in.blankBody, Pointers(grown));
    }
    if (GEI_WasStopped(r.outcome))
        return 0;
    if (!r.ok()) {
        GEI_ReportError(r.outcome, result, nullptr);
        return 0;
    }
    return GEI_HandOver(result, r.body);
}

// Copies the inputs afresh on each call, so a second call with another scale starts from the
// original sizes and not from what the first attempt left.
tvk::Outcome GEI_SubtractScaled(EntData* blank, kelList* tools, EntData* result, double scale) {
    Inputs in = CopyInputs(blank, tools);
    if (!in.outcome)
        return in.outcome;
    if (in.solids.empty() && in.sheets.empty())
        return GEI_TextRefusal(tvk::Code::invalidArgument, 6089, "There is nothing to subtract");
    tvk::BodyPtr work = in.blankBody;
    std::vector<tvk::BodyPtr> solids = in.solids, sheets = in.sheets;
    // Blank and tools are scaled by one factor about one origin, which keeps their positions
    // relative to each other.
    if (scale != 1.0) {
        GEI_ScaleBodyInPlace(&work, scale);
        solids = Scaled(solids, scale);
        sheets = Scaled(sheets, scale);
    }
    SetMode(result, 1);
    tvk::OpResult r = SubtractAll(work, solids, sheets);
    // The result can be bad while its outcome holds no error. Returning that outcome would tell
    // the caller that the subtraction succeeded, so this case gets a message of its own.
    if (!r.ok())
        return r.outcome.ok()
                   ? GEI_TextRefusal(
                         tvk::Code::failed, 6090,
                         "The tool could not be subtracted: move it so that it cuts the solid clearly.")
                   : r.outcome;
    tvk::BodyPtr body = r.body;
    // Undoes the scaling about the same origin: with scale 2, a vertex at x = 3 is cut at x = 6
    // and comes back to 3. The tolerant step after it is optional; when it fails, the scaled-back
    // body is used as it is.
    if (scale != 1.0) {
        GEI_ScaleBodyInPlace(&body, 1.0 / scale);
        tvk::OpResult tolerant = tvk::makeTolerant(body, 1e-6);
        if (tolerant.ok())
            body = tolerant.body;
    }
    if (!GEI_HandOver(result, body))
        return GEI_TextRefusal(
            tvk::Code::failed, 6091,
            "The result is not a valid solid and was not kept: undo and try other values.");
    return tvk::Outcome::success();
}

int16_t GEI_BuildSubtract(EntData* blank, kelList* tools, EntData* result) {
    const int32_t count = tools != nullptr ? tools->GetCount() : 0;
    // At least two bodies are needed: a blank with one tool, or two list entries when the first
    // has to act as the blank. Anything less returns 0 without a message.
    if (!((blank != nullptr && count >= 1) || (blank == nullptr && count >= 2)))
        return 0;
    GEI_BeginKernelOperation();
    tvk::Outcome o = GEI_SubtractScaled(blank, tools, result, 1.0);
    if (GEI_WasStopped(o))
        return 0;
    // The second outcome overwrites the first, so a failure of both attempts is reported with the
    // reason of the scaled one.
    if (!o)
        o = GEI_SubtractScaled(blank, tools, result, GEI_SUBTRACT_RETRY_SCALE);
    if (GEI_WasStopped(o))
        return 0;
    if (!o) {
        // With a null blank the check at the top has ensured two or more entries, so the list can
        // be read here. The error is reported against the input, whereas a failed union is
        // reported against the result.
        EntData* named = blank != nullptr ? blank : static_cast<EntData*>(tools->GetAt(0));
        GEI_ReportError(o, named, nullptr);
        return 0;
    }
    return 1;
}

// On failure a nonzero `report` gives 0 with the error reported, and a zero `report` gives -1
// silently. A user stop follows the same return values but is never reported. Missing inputs and
// bodies without faces give 0 either way.
int16_t GEI_BuildIntersect(EntData* first, EntData* second, EntData* result, int16_t report) {
    if (first == nullptr || second == nullptr || result == nullptr)
        return 0;
    GEI_BeginKernelOperation();
    tvk::BodyPtr a, b;
    if (!GEI_WorkingBody(first, &a) || !GEI_WorkingBody(second, &b) || a->faceCount() == 0 ||
        b->faceCount() == 0)
        return 0;
    // The mode is 0 when the section of the two bodies has no edges, and 1 otherwise.
    SetMode(result, GEI_CountSliceEdges(a, b) != 0 ? 1 : 0);
    auto intersect = [&](const tvk::BooleanOptions& options) {
        tvk::OpResult r = tvk::booleanOp(tvk::BooleanKind::intersect, *b, {a.get()}, options);
        // The kernel can succeed with a body that has no faces. Turning that into a failure keeps
        // an empty body from being handed over, and also sends it through the coarser retry below.
        if (r.ok() && r.body->faceCount() == 0) {
            const std::string text = acis_Text(GEI_TEXT_EMPTY_INTERSECTION, "The solids do not intersect");
            r = {};
            r.outcome = GEI_Refusal(tvk::Code::failed, text);
        }
        return r;
    };
    tvk::OpResult r = intersect({});
    if (!r.ok() && !GEI_WasStopped(r.outcome)) {
        tvk::BooleanOptions coarse;
        coarse.fuzzy = GEI_RETRY_FUZZY;
        r = intersect(coarse);
    }
    if (!r.ok()) {
        if (GEI_WasStopped(r.outcome))
            return report ? 0 : -1;
        if (!report)
            return -1;
        GEI_ReportError(r.outcome, result, nullptr);
        return 0;
    }
    return GEI_HandOver(result, r.body);
}

int16_t GEI_BuildCombine(EntData* first, EntData* second, EntData* result) {
    tvk::BodyPtr a, b;
    if (!GEI_WorkingBody(first, &a) || !GEI_WorkingBody(second, &b))
        return 0;
    tvk::OpResult r = tvk::combineBodies(*a, *b);
    if (!r.ok())
        return 0;
    return GEI_HandOver(result, r.body);
}

// Three answers: 1 when they meet, 0 when they are apart, -1 when a body is missing or the
// distance fails. A caller that tests only for nonzero would take the failure for a meeting.
int16_t GEI_BodiesMeet(EntData* first, EntData* second) {
    tvk::BodyPtr a, b;
    if (!GEI_WorkingBody(first, &a) || !GEI_WorkingBody(second, &b))
        return -1;
    // The kernel's distance between solids is 0 also when one lies wholly inside the
    // other, so a tool enclosed by its target meets it.
    tvk::DistanceResult d;
    if (!tvk::distance(*a, *b, d).ok())
        return -1;
    // A gap exactly equal to the limit still counts as meeting.
    return d.distance > GEI_APART_DISTANCE ? 0 : 1;
}

int16_t ACIS_Unite(EntData* blank, kelList* tools, EntData* solid) {
    return GEI_BuildUnion(blank, tools, solid);
}

int16_t ACIS_Subtract(EntData* blank, kelList* tools, EntData* solid) {
    return GEI_BuildSubtract(blank, tools, solid);
}

int16_t ACIS_Intersect(EntData* first, EntData* second, EntData* solid, int16_t report) {
    return GEI_BuildIntersect(first, second, solid, report);
}

namespace {

// A copy of the entity's body whose faces are all two-sided.
bool TwoSidedCopy(const EntData* entity, tvk::BodyPtr* out) {
    tvk::BodyPtr body;
    if (GEI_WorkingBody(entity, &body) == 0 || !body)
        return false;
    const tvk::Body& b = *body;
    // The body is shared, so the flags are cleared in a copy of its attributes and a new body is
    // made from that. When no face carries the flag, the existing body is passed on unchanged.
    tvk::Attributes attributes = b.attributes();
    bool changed = false;
    for (tvk::EntityAttrs& a : attributes.faces)
        if ((a.flags & GEI_FACE_SINGLE_SIDED) != 0) {
            a.flags &= ~GEI_FACE_SINGLE_SIDED;
            changed = true;
        }
    *out = changed ? b.withAttributes(std::move(attributes)) : body;
    return true;
}

}  // namespace

// Takes operation 0 to unite, 1 to subtract and 2 to intersect. An entity cannot be combined with
// itself, and other operation numbers return 0 before any body is fetched.
int16_t GEI_SurfaceBoolean(EntData* first, EntData* second, int16_t operation, EntData* result) {
    if (first == nullptr || second == nullptr || result == nullptr || first == second || operation < 0 ||
        operation > 2)
        return 0;
    tvk::BodyPtr a, b;
    if (!TwoSidedCopy(first, &a) || !TwoSidedCopy(second, &b))
        return 0;
    const tvk::BooleanKind kind = operation == 0   ? tvk::BooleanKind::unite
                                  : operation == 1 ? tvk::BooleanKind::subtract
                                                   : tvk::BooleanKind::intersect;
    // The first entity is the target and the second the tool, so for a subtraction swapping them
    // gives a different result.
    const tvk::OpResult r = tvk::booleanOp(kind, *a, {b.get()});
    if (!r.ok() || !r.body) {
        if (!GEI_WasStopped(r.outcome))
            GEI_ReportError(r.outcome, result, nullptr);
        return 0;
    }
    // A result without faces, such as from surfaces that share nothing, returns 0 without a
    // message and leaves the result entity's body alone.
    if (r.body->faceCount() < 1)
        return 0;
    return GEI_ReplaceBody(result, KernelObject::OfBody(r.body), true) != 0 ? 1 : 0;
}
