// Building histories and carried-over bodies from OpenCASCADE's operation records.
#include "platform/kernel/bodies/history_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tvk {
namespace {

// One kind (faces or edges): for every input sub-shape, where it continues.
template <class ListFn, class PositionFn>
void trace(const std::vector<const Body*>& inputs, size_t resultCount, const ListFn& listOf,
           const PositionFn& positionInResult, const ModifiedFn& modified, const DeletedFn& deleted,
           std::vector<std::vector<Origin>>& sources, std::vector<std::vector<bool>>& gone) {
    sources.assign(resultCount, {});
    gone.assign(inputs.size(), {});
    for (size_t in = 0; in < inputs.size(); ++in) {
        const auto& list = listOf(*inputs[in]);
        // Every input sub-shape starts as gone and is cleared below once it is found in the
        // result.
        gone[in].assign(list.size(), true);
        for (size_t p = 0; p < list.size(); ++p) {
            const Origin origin{static_cast<int>(in), static_cast<int>(p)};
            bool found = false;
            auto note = [&](const TopoDS_Shape& s) {
                // A shape the operation reports may be missing from the final result; its position
                // is then negative and it counts as no continuation.
                const int r = positionInResult(s);
                if (r < 0)
                    return;
                // A face split in two adds its origin to two lists, while two merged faces add two
                // origins to one list: faces 2 and 5 of input 0 becoming result face 0 give
                // sources[0] = {{0, 2}, {0, 5}}.
                sources[r].push_back(origin);
                found = true;
            };
            // The list may be a buffer that the next call of `modified` refills, as in
            // sheetFromFace, so it must be used up before another shape is asked about.
            const TopTools_ListOfShape& mods = modified(list[p]);
            if (mods.IsEmpty()) {
                // An empty list means unchanged or deleted, and `deleted` tells which. Without
                // that function the shape is taken as unchanged, but it still has to be found in
                // the result to count.
                if (!deleted || !deleted(list[p]))
                    note(list[p]);
            } else {
                for (TopTools_ListOfShape::Iterator it(mods); it.More(); it.Next())
                    note(it.Value());
            }
            gone[in][p] = !found;
        }
    }
    // Two images of one input shape can land on the same result position, which would list the
    // origin twice. The (input, position) order matters too, since carryIds and carryAttributes
    // take the first source that fits.
    for (auto& s : sources) {
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
    }
}

// The ends and the middle of an edge, in that order; none for an edge without a curve.
std::optional<std::array<gp_Pnt, 3>> edgePoints(const TopoDS_Edge& edge) {
    if (!BRep_Tool::IsGeometric(edge))
        return std::nullopt;
    // Evaluating a damaged edge can raise; such an edge then simply takes no part in the matching.
    try {
        BRepAdaptor_Curve curve(edge);
        const double a = curve.FirstParameter(), b = curve.LastParameter();
        if (!std::isfinite(a) || !std::isfinite(b))
            return std::nullopt;
        return std::array<gp_Pnt, 3>{curve.Value(a), curve.Value(b), curve.Value((a + b) / 2)};
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

// The same middle and the same ends, either way round: a copy may run the other way.
bool samePoints(const std::array<gp_Pnt, 3>& a, const std::array<gp_Pnt, 3>& b, double tolerance) {
    const auto near = [tolerance](const gp_Pnt& p, const gp_Pnt& q) { return p.Distance(q) <= tolerance; };
    // The middle tells apart edges that share both ends: two half circles from (1, 0) to (-1, 0)
    // have their middles at (0, 1) and (0, -1).
    if (!near(a[2], b[2]))
        return false;
    return (near(a[0], b[0]) && near(a[1], b[1])) || (near(a[0], b[1]) && near(a[1], b[0]));
}

}  // namespace

// Works on a history already filled by buildHistory and must run before carryOver for the ids to
// follow. It pairs result edges without a source with input edges marked gone, judging by their
// points in space, for operations that copied an edge without recording it.
void matchCopiedEdges(const std::vector<const Body*>& inputs, const Body::Topology& result,
                      const ModifiedFn& modified, History& history, double tolerance) {
    // The result edges nothing continues in, with their points.
    std::vector<std::pair<size_t, std::array<gp_Pnt, 3>>> open;
    for (size_t r = 0; r < history.edgeSources.size() && r < result.edges.size(); ++r)
        if (history.edgeSources[r].empty())
            if (const auto points = edgePoints(result.edges[r]))
                open.emplace_back(r, *points);
    // With every result edge accounted for, no input edge needs to be evaluated.
    if (open.empty())
        return;
    for (size_t in = 0; in < inputs.size() && in < history.edgeDeleted.size(); ++in) {
        const auto& edges = inputs[in]->topology().edges;
        std::vector<bool>& gone = history.edgeDeleted[in];
        for (size_t p = 0; p < edges.size() && p < gone.size() && !open.empty(); ++p) {
            // Only edges the operation gave no images for are candidates. One that was modified,
            // but whose images are not in the result, stays gone.
            if (!gone[p] || !modified(edges[p]).IsEmpty())
                continue;
            const auto points = edgePoints(edges[p]);
            if (!points)
                continue;
            // Takes the first open edge within the tolerance, not the nearest one.
            const auto match = std::find_if(open.begin(), open.end(), [&](const auto& candidate) {
                return samePoints(candidate.second, *points, tolerance);
            });
            if (match == open.end())
                continue;
            // The list was empty until now, so adding one origin keeps it sorted.
            history.edgeSources[match->first].push_back(Origin{static_cast<int>(in), static_cast<int>(p)});
            gone[p] = false;
            // A matched result edge leaves the list, so two input edges lying on each other cannot
            // both claim it; the second needs another open edge or stays gone.
            open.erase(match);
        }
    }
}

History buildHistory(const std::vector<const Body*>& inputs, const Body::Topology& result,
                     const ModifiedFn& modified, const DeletedFn& deleted) {
    // Faces and edges are traced separately, each looked up in its own list of `result`. The
    // positions stored are valid only for that topology, so carryOver must be given the same one.
    History h;
    trace(
        inputs, result.faces.size(), [](const Body& b) -> const auto& { return b.topology().faces; },
        [&](const TopoDS_Shape& s) { return result.facePositionOf(s); }, modified, deleted, h.faceSources,
        h.faceDeleted);
    trace(
        inputs, result.edges.size(), [](const Body& b) -> const auto& { return b.topology().edges; },
        [&](const TopoDS_Shape& s) { return result.edgePositionOf(s); }, modified, deleted, h.edgeSources,
        h.edgeDeleted);
    return h;
}

// `inputs` must be the same bodies in the same order as those the history was built from, because
// its origins are indexes into them.
BodyPtr carryOver(const std::vector<const Body*>& inputs, std::shared_ptr<const Body::Topology> result,
                  const History& history) {
    std::vector<std::vector<Id>> faceIds, edgeIds;
    std::vector<const std::vector<EntityAttrs>*> faceAttrs, edgeAttrs;
    for (const Body* b : inputs) {
        faceIds.push_back(b->faceIds());
        edgeIds.push_back(b->edgeIds());
        // Pointers into the input bodies, not copies, so the inputs have to stay alive until the
        // attributes are carried below.
        faceAttrs.push_back(&b->attributes().faces);
        edgeAttrs.push_back(&b->attributes().edges);
    }
    Attributes attrs;
    // The body's own attributes come from the first input alone, the body operated on; those of
    // the tools are not carried.
    if (!inputs.empty())
        attrs.body = inputs.front()->attributes().body;
    attrs.faces = carryAttributes(history.faceSources, faceAttrs);
    attrs.edges = carryAttributes(history.edgeSources, edgeAttrs);
    Id bodyId = kNoId;
    // The body's id passes on only when there is a single input; a result of several bodies starts
    // without one.
    if (inputs.size() == 1)
        bodyId = inputs.front()->bodyId();
    return std::make_shared<const Body>(std::move(result), carryIds(history.faceSources, faceIds),
                                        carryIds(history.edgeSources, edgeIds), bodyId, std::move(attrs));
}

}  // namespace tvk
