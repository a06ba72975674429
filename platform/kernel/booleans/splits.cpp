// Plane splits, cells of two solids and wire sheets (see splits.h).
#include "platform/kernel/booleans/splits.h"

#include <BOPAlgo_CellsBuilder.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Scales a vector to unit length, so (0, 0, 5) gives (0, 0, 1). Returns false and leaves `out`
// alone for a non-finite component or a length under 1e-14, where dividing would give no
// dependable direction.
bool unitNormal(const Point3& n, gp_Dir& out) {
    if (!finite({n.x, n.y, n.z}))
        return false;
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length < 1e-14)
        return false;
    out = gp_Dir(n.x / length, n.y / length, n.z / length);
    return true;
}

// The body's box (not tight, as a cut is sized from it) and its diagonal.
bool boxOf(const TopoDS_Shape& shape, gp_Pnt& centre, double& diagonal) {
    Bnd_Box box;
    // The last argument turns off the use of a triangulation, so the box comes from the geometry
    // and does not depend on whether the shape was meshed.
    BRepBndLib::Add(shape, box, Standard_False);
    // A void box has no corners, and asking for them would raise an exception.
    if (box.IsVoid())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    centre = gp_Pnt((x0 + x1) / 2.0, (y0 + y1) / 2.0, (z0 + z1) / 2.0);
    diagonal = gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1));
    return true;
}

// The side of the plane a solid lies on: the sign of its vertex farthest from the plane
// (a piece of a split lies wholly on one side, so any vertex off the plane tells it).
int sideOf(const TopoDS_Shape& solid, const gp_Pln& plane) {
    // Starts at 0, so a solid without a vertex off the plane keeps 0 and ends up on neither side.
    double best = 0.0;
    for (TopExp_Explorer ex(solid, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current()));
        // Signed distance along the unit normal. With the plane z = 0 facing up, vertices at z =
        // 0, 0 and -5 leave best at -5, and the solid is behind (-1).
        const double d = gp_Vec(plane.Location(), p).Dot(gp_Vec(plane.Axis().Direction()));
        if (std::abs(d) > std::abs(best))
            best = d;
    }
    // Vertices on the cut itself may be off the plane by rounding, so a distance within the
    // modelling tolerance is not trusted to give a side.
    if (std::abs(best) <= Precision::Confusion())
        return 0;
    return best > 0.0 ? 1 : -1;
}

// A piece of a result as a body of its own, its ids carried from the inputs.
struct Carried {
    BodyPtr body;
    History history;
};
// Turns one piece of an operation's result into a body. The history covers the whole operation,
// while the topology is that of this piece alone, so the same `hist` can serve each piece in turn.
Carried carryPiece(const std::vector<const Body*>& inputs, const TopoDS_Shape& shape,
                   const Handle(BRepTools_History) & hist) {
    static const TopTools_ListOfShape none;
    auto topology = makeTopology(shape);
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
        return hist.IsNull() ? none : hist->Modified(s);
    };
    auto deleted = [&](const TopoDS_Shape& s) { return !hist.IsNull() && hist->IsRemoved(s); };
    Carried c;
    // The history comes first because carryOver reads it to pass the inputs' ids on to the new
    // body.
    c.history = buildHistory(inputs, *topology, modified, deleted);
    c.body = carryOver(inputs, topology, c.history);
    return c;
}

// The split of the shape by the plane, its solids sorted to their sides.
struct SidedSolids {
    Outcome outcome;
    // Set together with a successful outcome: a miss is an answer and not an error, so callers
    // test `outcome` first and `missed` second.
    bool missed = false;
    std::vector<TopoDS_Shape> behind, front;
    Handle(BRepTools_History) history;
};

// Shared by splitByPlane and cutHalfSpace. It checks the input, builds a finite square face in the
// plane, splits the body with it and sorts the solids by side.
SidedSolids splitSolids(const Body& body, const Point3& point, const Point3& normal) {
    SidedSolids out;
    const TopoDS_Shape& shape = shapeOf(body);
    gp_Dir n;
    if (shape.IsNull() || body.faceCount() == 0) {
        out.outcome = Outcome::failure(Code::invalidArgument, "split: the body is empty");
        return out;
    }
    if (!unitNormal(normal, n) || !finite({point.x, point.y, point.z})) {
        out.outcome = Outcome::failure(Code::invalidArgument, "split: the plane has no normal");
        return out;
    }
    gp_Pnt centre;
    double diagonal = 0.0;
    if (!boxOf(shape, centre, diagonal)) {
        out.outcome = Outcome::failure(Code::invalidArgument, "split: the body has no extent");
        return out;
    }
    const gp_Pln given(gp_Pnt(point.x, point.y, point.z), n);
    // The plane centred where the line through the box centre along the normal meets it.
    const double along = gp_Vec(centre, given.Location()).Dot(gp_Vec(n));
    // The caller's point may be far from the body, so the face is centred near the body instead,
    // still in the same plane. For a box centre (0, 0, 5), a point (100, 0, 2) and a normal (0, 0,
    // 1), `along` is -3 and the new origin is (0, 0, 2).
    const gp_Pln plane(centre.Translated(gp_Vec(n) * along), n);
    // A diagonal of 13 gives a face from -130 to 130 both ways. The lower bound keeps the face
    // from shrinking to nothing for a tiny body.
    const double size = 10.0 * std::max(diagonal, Precision::Confusion() * 10.0);
    BRepBuilderAPI_MakeFace face(plane, -size, size, -size, size);
    if (!face.IsDone()) {
        out.outcome = Outcome::failure(Code::failed, "split: the cutting plane could not be made");
        return out;
    }
    TopTools_ListOfShape args, tools;
    args.Append(shape);
    tools.Append(face.Shape());
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(args);
    splitter.SetTools(tools);
    splitter.SetRunParallel(Standard_False);
    splitter.SetNonDestructive(Standard_True);
    splitter.SetToFillHistory(Standard_True);
    splitter.Build();
    // Tested before the splitter's own errors, so that a cancelled run is reported as interrupted
    // and not as a plane that could not cut.
    if (interruptRequested()) {
        out.outcome = Outcome::failure(Code::interrupted, "split: interrupted");
        return out;
    }
    if (splitter.HasErrors() || !splitter.IsDone()) {
        out.outcome =
            Outcome::failure(Code::failed, Fault::cutMissesSolid, "split: the plane could not cut the solid");
        return out;
    }
    // Counts every solid, including one that sideOf puts on neither side, so the zero test below
    // means only that the body held no solid, as with a sheet.
    int solids = 0;
    for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
        ++solids;
        const int side = sideOf(ex.Current(), plane);
        if (side < 0)
            out.behind.push_back(ex.Current());
        else if (side > 0)
            out.front.push_back(ex.Current());
    }
    if (solids == 0) {
        out.outcome = Outcome::failure(Code::invalidArgument, "split: the body has no solid");
        return out;
    }
    // Whatever is left whole on one side was not cut: the plane missed or only touched it.
    out.missed = out.behind.empty() || out.front.empty();
    // The lists are emptied so that an untouched body is not handed on as a piece. A body of two
    // separate lumps with the plane passing between them is no miss: each list has one solid,
    // though neither lump was divided.
    if (out.missed) {
        out.behind.clear();
        out.front.clear();
    }
    out.history = splitter.History();
    return out;
}

// Gives back a wire as it is, and otherwise joins the shape's edges into one. The result is null
// when they could not be joined, which the caller must test.
TopoDS_Wire wireOf(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    // Edges are added in the order the explorer meets them, and each has to connect to the wire
    // built so far.
    BRepBuilderAPI_MakeWire make;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
        make.Add(TopoDS::Edge(ex.Current()));
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

}  // namespace

// Makes a separate body of each solid that splitSolids sorted, keeping the order within each side.
// A miss gives a successful outcome with empty lists.
PlaneSplit splitByPlane(const Body& body, const Point3& point, const Point3& normal) {
    PlaneSplit result;
    result.outcome = guarded("split", Fault::split, [&]() -> Outcome {
        SidedSolids sided = splitSolids(body, point, normal);
        if (!sided.outcome.ok())
            return sided.outcome;
        result.missed = sided.missed;
        const std::vector<const Body*> inputs{&body};
        // Body and history are pushed in step, so behindHistories[i] belongs to behind[i]; the
        // same holds for the front lists.
        for (const TopoDS_Shape& s : sided.behind) {
            Carried c = carryPiece(inputs, s, sided.history);
            result.behind.push_back(c.body);
            result.behindHistories.push_back(std::move(c.history));
        }
        for (const TopoDS_Shape& s : sided.front) {
            Carried c = carryPiece(inputs, s, sided.history);
            result.front.push_back(c.body);
            result.frontHistories.push_back(std::move(c.history));
        }
        return Outcome::success();
    });
    // Pieces may already have been stored when a later one fails, so everything is cleared and a
    // failed split never carries a partial list.
    if (!result.outcome.ok()) {
        result.behind.clear();
        result.front.clear();
        result.behindHistories.clear();
        result.frontHistories.clear();
    }
    return result;
}

// Uses the same split as splitByPlane but gathers the kept side into one body with one history.
// The flags are set on `cut` from inside the guarded call, while the body and outcome come back
// through `result`.
HalfSpaceCut cutHalfSpace(const Body& body, const Point3& point, const Point3& normal, bool keepFront) {
    HalfSpaceCut cut;
    cut.result = guardedOp("cut", Fault::split, [&]() -> OpResult {
        SidedSolids sided = splitSolids(body, point, normal);
        OpResult r;
        r.outcome = sided.outcome;
        if (!sided.outcome.ok())
            return r;
        // Returns with the successful outcome and no body, so a caller has to look at `missed`
        // before using the body.
        if (sided.missed) {
            cut.missed = true;
            return r;
        }
        const std::vector<TopoDS_Shape>& kept = keepFront ? sided.front : sided.behind;
        if (kept.empty()) {
            cut.emptied = true;
            return r;
        }
        // One kept solid is passed on as it is. Several are put in a compound, because the result
        // has room for a single body only.
        TopoDS_Shape shape = kept.front();
        if (kept.size() > 1) {
            BRep_Builder builder;
            TopoDS_Compound all;
            builder.MakeCompound(all);
            for (const TopoDS_Shape& s : kept)
                builder.Add(all, s);
            shape = all;
        }
        // Run once on the whole kept shape, so a face divided between several kept solids has all
        // those parts in one history.
        Carried c = carryPiece({&body}, shape, sided.history);
        r.body = c.body;
        r.history = std::move(c.history);
        return r;
    });
    return cut;
}

Outcome planeSectionEdges(const Body& body, const Point3& point, const Point3& normal, int* edges) {
    // Set before any work, so each failing path leaves -1 and cannot be mistaken for a count of 0.
    // The pointer may be null when only the outcome is of interest.
    if (edges != nullptr)
        *edges = -1;
    return guarded("section", Fault::split, [&]() -> Outcome {
        gp_Dir n;
        if (shapeOf(body).IsNull() || !unitNormal(normal, n))
            return Outcome::failure(Code::invalidArgument, "section: no body or no plane normal");
        // The section takes the unbounded plane directly, so no face has to be sized to the body
        // as in splitSolids. The computation waits for Build, after the options are set.
        BRepAlgoAPI_Section section(shapeOf(body), gp_Pln(gp_Pnt(point.x, point.y, point.z), n),
                                    Standard_False);
        section.SetRunParallel(Standard_False);
        section.Build();
        if (section.HasErrors() || !section.IsDone())
            return Outcome::failure(Code::failed, "section: the plane section could not be made");
        // Collected in a map so that an edge reached more than once counts once.
        TopTools_IndexedMapOfShape found;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, found);
        if (edges != nullptr)
            *edges = found.Extent();
        return Outcome::success();
    });
}

// Divides both solids against each other once, then picks out three regions in turn and makes a
// cell of each solid found. A long bar passing right through a block, the bar being first, gives
// four cells: two bar ends, the shared middle and the block with its hole.
CellsResult splitIntoCells(const Body& first, const Body& second) {
    CellsResult result;
    result.outcome = guarded("cells", Fault::cells, [&]() -> Outcome {
        const TopoDS_Shape& a = shapeOf(first);
        const TopoDS_Shape& b = shapeOf(second);
        if (a.IsNull() || b.IsNull() || first.faceCount() == 0 || second.faceCount() == 0)
            return Outcome::failure(Code::invalidArgument, "cells: a solid is empty");
        TopTools_ListOfShape args;
        args.Append(a);
        args.Append(b);
        BOPAlgo_CellsBuilder builder;
        builder.SetArguments(args);
        builder.SetRunParallel(Standard_False);
        builder.SetNonDestructive(Standard_True);
        builder.SetToFillHistory(Standard_True);
        // Perform only computes the parts. The builder's result holds none of them until
        // AddToResult selects some.
        builder.Perform();
        if (interruptRequested())
            return Outcome::failure(Code::interrupted, "cells: interrupted");
        if (builder.HasErrors())
            return Outcome::failure(Code::failed, "cells: the solids could not be divided");
        const Handle(BRepTools_History) hist = builder.History();
        // This order gives the input numbers that Cell::history documents, so it must match the
        // parameters.
        const std::vector<const Body*> inputs{&first, &second};
        struct Region {
            bool inFirst, inSecond;
        };
        // The order of this list is the order of the cells in the result. The pair {false, false}
        // is absent because space outside both solids belongs to no part.
        for (const Region region : {Region{true, false}, Region{true, true}, Region{false, true}}) {
            // Each solid goes into exactly one list. For {true, false} the first is taken and the
            // second avoided, which selects the parts of the first that lie outside the second.
            TopTools_ListOfShape take, avoid;
            (region.inFirst ? take : avoid).Append(a);
            (region.inSecond ? take : avoid).Append(b);
            // Selections add up in the builder, so without this the cells of the previous region
            // would be stored again under the wrong flags.
            builder.RemoveAllFromResult();
            // Material 0 asks for no merging, so boundaries between the selected parts are kept.
            builder.AddToResult(take, avoid, 0, Standard_True);
            for (TopExp_Explorer ex(builder.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
                Carried c = carryPiece(inputs, ex.Current(), hist);
                result.cells.push_back({c.body, std::move(c.history), region.inFirst, region.inSecond});
            }
        }
        if (result.cells.empty())
            return Outcome::failure(Code::failed, "cells: the solids make no cell");
        return Outcome::success();
    });
    if (!result.outcome.ok())
        result.cells.clear();
    return result;
}

// Sweeps the wire along the vector's full length, so the vector sets both the direction and the
// height of the sheet. The body is then oriented to the documented side.
OpResult sheetFromWire(const Body& wire, const Point3& vector) {
    return guardedOp("wire sheet", Fault::sheetMaking, [&]() -> OpResult {
        if (shapeOf(wire).IsNull() || wire.edgeCount() == 0)
            return failedOp(Code::invalidArgument, "wire sheet: the curve has no edges");
        const gp_Vec v(vector.x, vector.y, vector.z);
        // Also turns away vectors shorter than 1e-12, which would sweep out a sheet with no
        // height.
        if (!finite({vector.x, vector.y, vector.z}) || v.Magnitude() < 1e-12)
            return failedOp(Code::invalidArgument, "wire sheet: no direction to sweep along");
        const TopoDS_Wire w = wireOf(shapeOf(wire));
        if (w.IsNull())
            return failedOp(Code::invalidArgument, "wire sheet: the curve's edges do not join");
        // The last argument copies the wire before the sweep, so the sheet does not share its
        // edges with the input body.
        BRepPrimAPI_MakePrism prism(w, v, Standard_True);
        if (!prism.IsDone())
            return failedOp(Code::failed, "wire sheet: the curve could not be swept");
        TopoDS_Shape sheet = prism.Shape();
        // Turn the sheet so that its normal is (edge tangent) x vector, whatever way the
        // sweep made it, measured on its first face at the middle of its first edge.
        TopExp_Explorer faces(sheet, TopAbs_FACE);
        TopExp_Explorer edges(w, TopAbs_EDGE);
        // Only the first face is measured and the whole sheet is turned by it. This relies on that
        // face being the one swept from the first edge, since the tangent is taken there.
        if (faces.More() && edges.More()) {
            const TopoDS_Face face = TopoDS::Face(faces.Current());
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            BRepAdaptor_Surface s(face);
            BRepLProp_SLProps props(s, (u0 + u1) / 2.0, (v0 + v1) / 2.0, 1, 1e-9);
            BRepAdaptor_Curve c(TopoDS::Edge(edges.Current()));
            gp_Pnt p;
            gp_Vec tangent;
            c.D1((c.FirstParameter() + c.LastParameter()) / 2.0, p, tangent);
            // Like the surface adaptor, the curve adaptor ignores orientation. The tangent must
            // follow the edge's direction in the wire, or the cross product would point to the
            // opposite side.
            if (edges.Current().Orientation() == TopAbs_REVERSED)
                tangent.Reverse();
            if (props.IsNormalDefined()) {
                gp_Vec normal(props.Normal());
                if (face.Orientation() == TopAbs_REVERSED)
                    normal.Reverse();
                // For an edge along +x and a vector along +z the cross product points along -y. A
                // face normal of +y gives a negative dot product, so the sheet is reversed and
                // faces -y.
                if (normal.Dot(tangent.Crossed(v)) < 0.0)
                    sheet.Reverse();
            }
        }
        OpResult r;
        r.body = makeBody(sheet);
        return r;
    });
}

}  // namespace tvk
