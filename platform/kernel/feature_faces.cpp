// Taking a feature out of a solid (see feature_faces.h).
#include "platform/kernel/feature_faces.h"

#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include "platform/kernel/history_occt.h"
#include "platform/kernel/ops_occt.h"

namespace tvk {

// Checks the body and positions, runs OpenCASCADE's defeaturing over all listed faces at once, and
// accepts the shape only if no listed face remains, it is valid and it makes a solid body. The
// algorithm's own record of changes then links old faces to new ones.
OpResult removeFeatureFaces(const Body& body, const std::vector<int>& faces) {
    return guardedOp("remove feature", [&]() -> OpResult {
        if (body.kind() != BodyKind::solid)
            return failedOp(Code::invalidArgument, "remove feature: the body is no solid");
        if (faces.empty())
            return failedOp(Code::invalidArgument, "remove feature: no face to remove");
        BRepAlgoAPI_Defeaturing op;
        op.SetShape(shapeOf(body));
        op.SetRunParallel(Standard_False);
        op.SetToFillHistory(Standard_True);
        for (int f : faces) {
            // Positions count from zero: with 6 faces, 0 to 5 pass, while -1 or 6 ends the whole
            // operation before anything is built.
            if (f < 0 || f >= body.faceCount())
                return failedOp(Code::invalidArgument, "remove feature: a face is not on the body");
            op.AddFaceToRemove(faceAt(body, f));
        }
        op.Build();
        if (interruptRequested())
            return failedOp(Code::interrupted, "remove feature: interrupted");
        // Defeaturing may finish yet only warn that a feature stayed in place, so a warning counts
        // as failure too.
        if (!op.IsDone() || op.HasErrors() || op.HasWarnings())
            return failedOp(Code::failed, "remove feature: the faces around the feature cannot close it");
        // The removal succeeds only when every face is gone and the remainder is sound.
        TopTools_IndexedMapOfShape kept;
        // The map ignores orientation, so an untouched face is found even if the result uses it
        // reversed.
        TopExp::MapShapes(op.Shape(), TopAbs_FACE, kept);
        for (int f : faces)
            if (kept.Contains(faceAt(body, f)))
                return failedOp(Code::failed, "remove feature: the faces around the feature cannot close it");
        if (!BRepCheck_Analyzer(op.Shape()).IsValid())
            return failedOp(Code::invalidResult, "remove feature: the remainder is not valid");
        auto topology = makeTopology(op.Shape());
        const std::vector<const Body*> inputs{&body};
        // The explicit reference return avoids copying the list; op owns it and must outlive
        // buildHistory.
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return op.Modified(s); };
        auto deleted = [&](const TopoDS_Shape& s) { return op.IsDeleted(s) == Standard_True; };
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, deleted);
        r.body = carryOver(inputs, topology, r.history);
        // A valid shape need not be a solid, and the kind is read from the finished body.
        if (r.body->kind() != BodyKind::solid)
            return failedOp(Code::failed, "remove feature: the remainder is not a solid");
        return r;
    });
}

}  // namespace tvk
