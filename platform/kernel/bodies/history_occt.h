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

// The result body: the result topology with ids and attributes carried through the
// history from the inputs; the body attributes are those of input 0.
BodyPtr carryOver(const std::vector<const Body*>& inputs, std::shared_ptr<const Body::Topology> result,
                  const History& history);

}  // namespace tvk
