// Turning OpenCASCADE's record of an operation into a History, and building the
// result body with the ids and attributes of its inputs carried over. For the
// kernel's own sources only.
#pragma once

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <vector>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/history.h"

namespace tvk {

// What became of one input sub-shape: the shapes it was modified into (empty when it
// is unchanged or gone) and whether it is gone.
using ModifiedFn = std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)>;
using DeletedFn = std::function<bool(const TopoDS_Shape&)>;

// The history of an operation from its inputs to `result`. A face (edge) continues in
// the result when it is found there unchanged, or through the shapes it was modified
// into. Sources of a result face (edge) are sorted by input, then position.
History buildHistory(const std::vector<const Body*>& inputs, const Body::Topology& result,
                     const ModifiedFn& modified, const DeletedFn& deleted);

// Edges a builder copied without reporting it. Fillets and chamfers rebuild the
// faces beside the edges they change, and the other edges of those faces come
// back as new shapes that the builder reports as deleted, not as modified:
// without this they would lose their ids, and with them whatever was found by
// those ids (the rims of a hole in a face next to a rounded edge). An input edge
// gone from the result without a modified form continues in the result edge
// without sources that runs through the same three points (both ends, either
// way round, and the middle) within `tolerance`; an edge truly removed has no
// such twin.
void matchCopiedEdges(const std::vector<const Body*>& inputs, const Body::Topology& result,
                      const ModifiedFn& modified, History& history, double tolerance = 1e-6);

// The result body: the result topology with ids and attributes carried through the
// history from the inputs; the body attributes are those of input 0.
BodyPtr carryOver(const std::vector<const Body*>& inputs, std::shared_ptr<const Body::Topology> result,
                  const History& history);

}  // namespace tvk
