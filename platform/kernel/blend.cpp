// Constant-radius fillets (see blend.h).
#include "platform/kernel/blend.h"

#include <BRepFilletAPI_MakeFillet.hxx>

#include "platform/kernel/history_occt.h"
#include "platform/kernel/ops_occt.h"

namespace tvk {

// Every argument is checked before the kernel builder exists, so a bad request costs no geometry
// work. The builder's changes are then turned into a history, and the result body is made from the
// new topology and that history.
OpResult filletEdges(const Body& body, std::span<const int> edges, double radius) {
    if (edges.empty())
        return failedOp(Code::invalidArgument, "fillet: no edges given");
    // Written as a negated comparison so that NaN is rejected too: NaN > 0.0 is false, whereas
    // radius <= 0.0 would let it through.
    if (!(radius > 0.0))
        return failedOp(Code::invalidArgument, "fillet: the radius must be positive");
    for (int e : edges) {
        if (e < 0 || e >= body.edgeCount())
            return failedOp(Code::invalidArgument, "fillet: no edge at that position");
    }
    return guardedOp("fillet", [&]() -> OpResult {
        BRepFilletAPI_MakeFillet fillet(shapeOf(body));
        for (int e : edges)
            fillet.Add(radius, edgeAt(body, e));
        fillet.Build();
        if (!fillet.IsDone())
            return failedOp(Code::failed, "fillet: the edges cannot be rounded with that radius");
        auto topology = makeTopology(fillet.Shape());
        // The explicit return type keeps this a reference to the builder's own list; without it
        // the lambda would return a copy.
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            return fillet.Modified(s);
        };
        auto deleted = [&](const TopoDS_Shape& s) { return fillet.IsDeleted(s) == Standard_True; };
        std::vector<const Body*> inputs{&body};
        OpResult r;
        // Must come before carryOver, which takes the filled history as input.
        r.history = buildHistory(inputs, *topology, modified, deleted);
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

}  // namespace tvk
