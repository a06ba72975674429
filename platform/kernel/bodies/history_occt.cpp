// Building histories and carried-over bodies from OpenCASCADE's operation records.
#include "platform/kernel/bodies/history_occt.h"

#include <algorithm>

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
        gone[in].assign(list.size(), true);
        for (size_t p = 0; p < list.size(); ++p) {
            const Origin origin{static_cast<int>(in), static_cast<int>(p)};
            bool found = false;
            auto note = [&](const TopoDS_Shape& s) {
                const int r = positionInResult(s);
                if (r < 0)
                    return;
                sources[r].push_back(origin);
                found = true;
            };
            const TopTools_ListOfShape& mods = modified(list[p]);
            if (mods.IsEmpty()) {
                if (!deleted || !deleted(list[p]))
                    note(list[p]);
            } else {
                for (TopTools_ListOfShape::Iterator it(mods); it.More(); it.Next())
                    note(it.Value());
            }
            gone[in][p] = !found;
        }
    }
    for (auto& s : sources) {
        std::sort(s.begin(), s.end());
        s.erase(std::unique(s.begin(), s.end()), s.end());
    }
}

}  // namespace

History buildHistory(const std::vector<const Body*>& inputs, const Body::Topology& result,
                     const ModifiedFn& modified, const DeletedFn& deleted) {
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

BodyPtr carryOver(const std::vector<const Body*>& inputs, std::shared_ptr<const Body::Topology> result,
                  const History& history) {
    std::vector<std::vector<Id>> faceIds, edgeIds;
    std::vector<const std::vector<EntityAttrs>*> faceAttrs, edgeAttrs;
    for (const Body* b : inputs) {
        faceIds.push_back(b->faceIds());
        edgeIds.push_back(b->edgeIds());
        faceAttrs.push_back(&b->attributes().faces);
        edgeAttrs.push_back(&b->attributes().edges);
    }
    Attributes attrs;
    if (!inputs.empty())
        attrs.body = inputs.front()->attributes().body;
    attrs.faces = carryAttributes(history.faceSources, faceAttrs);
    attrs.edges = carryAttributes(history.edgeSources, edgeAttrs);
    Id bodyId = kNoId;
    if (inputs.size() == 1)
        bodyId = inputs.front()->bodyId();
    return std::make_shared<const Body>(std::move(result), carryIds(history.faceSources, faceIds),
                                        carryIds(history.edgeSources, edgeIds), bodyId, std::move(attrs));
}

}  // namespace tvk
