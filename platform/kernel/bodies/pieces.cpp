// Separating a body into independent pieces, one per solid.
#include "platform/kernel/bodies/pieces.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <TopExp_Explorer.hxx>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {

PiecesResult separatePieces(const Body& body) {
    PiecesResult result;
    result.outcome = guarded("separate", Fault::split, [&]() -> Outcome {
        if (shapeOf(body).IsNull())
            return Outcome::failure(Code::invalidArgument, "separate: the body is empty");
        std::vector<TopoDS_Shape> solids;
        for (TopExp_Explorer ex(shapeOf(body), TopAbs_SOLID); ex.More(); ex.Next())
            solids.push_back(ex.Current());
        if (solids.empty())
            solids.push_back(shapeOf(body));
        for (const TopoDS_Shape& solid : solids) {
            // A copy, so that pieces that shared a cut face no longer share anything.
            BRepBuilderAPI_Copy copy(solid, Standard_True, Standard_False);
            OpResult piece = modifierResult(body, copy);
            if (!piece.ok())
                return piece.outcome;
            result.pieces.push_back(piece.body);
            result.histories.push_back(std::move(piece.history));
        }
        return Outcome::success();
    });
    if (!result.outcome.ok()) {
        result.pieces.clear();
        result.histories.clear();
    }
    return result;
}

}  // namespace tvk
