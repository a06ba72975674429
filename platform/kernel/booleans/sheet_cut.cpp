// Subtraction of the half-spaces behind sheets, and section counts (see booleans.h).
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/booleans/booleans.h"

namespace tvk {
namespace {

// A point inside the face and the face's normal there, as the face is oriented.
bool pointAndNormal(const TopoDS_Face& face, gp_Pnt& point, gp_Dir& normal) {
    // The middle of the face's parameter box stands for the whole face: with u from 0 to 4 and v
    // from 0 to 2, the point and normal are taken at (2, 1).
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepAdaptor_Surface s(face);
    BRepLProp_SLProps props(s, (u0 + u1) / 2.0, (v0 + v1) / 2.0, 1, 1e-9);
    // A singular spot has no normal. The caller then passes over this face and lets the piece's
    // other sheet faces decide.
    if (!props.IsNormalDefined())
        return false;
    point = props.Value();
    normal = props.Normal();
    // The adaptor reads the bare surface and ignores the face's orientation flag, so a reversed
    // face needs its normal turned here to point the way the face does.
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return true;
}

// The normal of the sheet face at (the foot of) a point, as the sheet face is oriented.
bool normalAt(const TopoDS_Face& face, const gp_Pnt& point, gp_Dir& normal) {
    TopLoc_Location loc;
    // This overload returns the surface without the face's location applied, so the world point
    // has to be moved into the surface's own frame before it is projected.
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, loc);
    if (surface.IsNull())
        return false;
    const gp_Pnt local = point.Transformed(loc.Transformation().Inverted());
    GeomAPI_ProjectPointOnSurf foot(local, surface);
    if (foot.NbPoints() == 0)
        return false;
    double u, v;
    // Of several feet on a curved surface the nearest is taken. Its parameters, not its
    // coordinates, go to faceNormalAt.
    foot.LowerDistanceParameters(u, v);
    return faceNormalAt(face, u, v, normal);
}

}  // namespace

// Splits the blank by all the sheets at once, then judges each resulting solid by the faces it has
// on a sheet. Solids found behind a sheet are left out and the rest become the result, with ids
// carried over from the blank and the sheets.
OpResult subtractBehindSheets(const Body& blank, const std::vector<const Body*>& sheets) {
    return guardedOp("subtract", Fault::subtract, [&]() -> OpResult {
        if (sheets.empty() || shapeOf(blank).IsNull())
            return failedOp(Code::invalidArgument, "subtract: no blank or no surface given");
        // The order fixes the input numbers in the history: the blank is input 0 and the sheet at
        // position i is input i + 1.
        std::vector<const Body*> inputs{&blank};
        TopTools_ListOfShape args, tools;
        args.Append(shapeOf(blank));
        for (const Body* sheet : sheets) {
            if (sheet == nullptr || sheet->faceCount() == 0)
                return failedOp(Code::invalidArgument, "subtract: a surface has no faces");
            inputs.push_back(sheet);
            tools.Append(shapeOf(*sheet));
        }
        BRepAlgoAPI_Splitter splitter;
        // Only the arguments are divided and kept in the result. The sheets are tools, so they
        // leave faces on the pieces but no loose parts of their own.
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(Standard_False);
        // Non-destructive mode keeps the operation from altering the input shapes, which still
        // belong to the bodies passed in.
        splitter.SetNonDestructive(Standard_True);
        splitter.SetToFillHistory(Standard_True);
        splitter.Build();
        if (splitter.HasErrors() || !splitter.IsDone())
            return failedOp(Code::failed, Fault::cutMissesSolid,
                            "subtract: the surface could not cut the solid");
        const Handle(BRepTools_History) hist = splitter.History();

        // Each face of the split that lies on a sheet, with the sheet face it came from.
        auto sheetFaceOf = [&](const TopoDS_Shape& face, TopoDS_Face& from) {
            for (const Body* sheet : sheets) {
                for (const TopoDS_Face& f : sheet->topology().faces) {
                    // IsSame ignores orientation, which matters because the two solids either side
                    // of a cut share one face with opposite orientations. A sheet face that was
                    // not divided can appear in the result as itself.
                    if (f.IsSame(face)) {
                        from = f;
                        return true;
                    }
                    if (hist.IsNull())
                        continue;
                    // A divided sheet face is found through the history, which lists the pieces
                    // that replaced it.
                    for (TopTools_ListOfShape::Iterator it(hist->Modified(f)); it.More(); it.Next()) {
                        if (it.Value().IsSame(face)) {
                            from = f;
                            return true;
                        }
                    }
                }
            }
            return false;
        };

        BRep_Builder builder;
        TopoDS_Compound kept;
        builder.MakeCompound(kept);
        int keptCount = 0, dropped = 0;
        TopoDS_Shape lastKept;
        for (TopExp_Explorer solids(splitter.Shape(), TopAbs_SOLID); solids.More(); solids.Next()) {
            bool behind = false;
            // One sheet face that says behind settles the piece. For a sheet at z = 0 with its
            // normal up, the lower piece has outward normal (0, 0, 1) on the cut, dot product 1,
            // and is dropped; the upper piece has (0, 0, -1), dot product -1, and stays.
            for (TopExp_Explorer faces(solids.Current(), TopAbs_FACE); faces.More() && !behind;
                 faces.Next()) {
                TopoDS_Face from;
                // Faces that come from the blank itself say nothing about the side and are passed
                // over.
                if (!sheetFaceOf(faces.Current(), from))
                    continue;
                gp_Pnt p;
                gp_Dir outward, sheetNormal;
                if (!pointAndNormal(TopoDS::Face(faces.Current()), p, outward) ||
                    !normalAt(from, p, sheetNormal))
                    continue;
                // The piece's outward side agrees with the sheet's: the piece lies behind it.
                behind = outward.Dot(sheetNormal) > 0.0;
            }
            if (behind) {
                ++dropped;
                continue;
            }
            builder.Add(kept, solids.Current());
            lastKept = solids.Current();
            ++keptCount;
        }
        // With nothing dropped the blank would come back whole, so this is reported as a failure
        // of the cut and not as a result.
        if (dropped == 0)
            return failedOp(Code::failed, Fault::cutMissesSolid,
                            "subtract: the surface does not cut the solid apart");
        // A single remaining piece is returned as a plain solid, without a compound around it.
        const TopoDS_Shape shape = keptCount == 1 ? lastKept : TopoDS_Shape(kept);
        auto topology = makeTopology(shape);
        // The lambda below returns a reference, so the empty list must outlive the call.
        static const TopTools_ListOfShape none;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            return hist.IsNull() ? none : hist->Modified(s);
        };
        auto deleted = [&](const TopoDS_Shape& s) { return !hist.IsNull() && hist->IsRemoved(s); };
        OpResult r;
        r.history = buildHistory(inputs, *topology, modified, deleted);
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

// Returns 0 when either shape is null or the section fails, as well as when the bodies do not
// meet. The outcome of the guarded call is dropped, so a caller cannot tell these cases apart.
int sectionEdgeCount(const Body& a, const Body& b) {
    int count = 0;
    guarded("section", Fault::split, [&] {
        if (shapeOf(a).IsNull() || shapeOf(b).IsNull())
            return Outcome::success();
        // The last argument holds back the computation, so that the run options are set before
        // Build.
        BRepAlgoAPI_Section section(shapeOf(a), shapeOf(b), Standard_False);
        section.SetRunParallel(Standard_False);
        section.Build();
        if (!section.IsDone())
            return Outcome::failure(Code::failed, "section failed");
        // The map holds each edge once, however many times it is reached in the section's shape.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, edges);
        count = edges.Extent();
        return Outcome::success();
    });
    return count;
}

}  // namespace tvk
