// Imprinted parting lines over OpenCASCADE's splitter and section (see parting.h).
#include "platform/kernel/parting.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <string>

#include "platform/kernel/history_occt.h"
#include "platform/kernel/ops_occt.h"

namespace tvk {
namespace {

// Whether the faces the split made are valid. The faces it left as they were are the
// body's own and were checked when the body was made, so only the others are analysed:
// on a body of many faces split in a few, checking the whole result would cost as much
// as the split itself.
bool newFacesValid(const Body& body, const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape kept;
    TopExp::MapShapes(shapeOf(body), TopAbs_FACE, kept);
    TopTools_IndexedMapOfShape made;
    TopExp::MapShapes(shape, TopAbs_FACE, made);
    // Indexed maps count from 1. A face is kept when it has the same underlying shape and
    // location, orientation ignored: a box with one face split in two gives 7 faces, of which 5
    // are found in kept and 2 are analysed.
    for (int i = 1; i <= made.Extent(); ++i)
        if (!kept.Contains(made(i)) && !BRepCheck_Analyzer(made(i)).IsValid())
            return false;
    return true;
}

// Splits the body's faces along the tools, then builds a new topology with the history that ties
// it back to the inputs. Both imprint functions end here, each with a single tool body, and the
// tools must outlive the call because they come as raw pointers.
OpResult splitBy(const Body& body, const std::vector<const Body*>& tools, const char* what) {
    BRepAlgoAPI_Splitter op;
    TopTools_ListOfShape args, toolShapes;
    args.Append(shapeOf(body));
    for (const Body* t : tools)
        toolShapes.Append(shapeOf(*t));
    op.SetArguments(args);
    op.SetTools(toolShapes);
    op.SetRunParallel(Standard_False);
    op.Build();
    if (!op.IsDone() || op.HasErrors())
        return failedOp(Code::failed, std::string(what) + ": the curves cannot be imprinted on the faces");
    const TopoDS_Shape& shape = op.Shape();
    if (shape.IsNull() || !newFacesValid(body, shape))
        return failedOp(Code::invalidResult, std::string(what) + ": the imprinted body is not valid");
    // The splitter answers a compound of the argument's pieces; one solid stays one.
    TopoDS_Shape result = shape;
    // Counts the direct children of the result, whatever their type, and remembers the last one.
    int solids = 0;
    TopoDS_Shape only;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        ++solids;
        only = it.Value();
    }
    // A lone child is unwrapped so that a solid goes in and a solid comes out, not a compound
    // around it. A body that was a compound keeps its wrapper, and two or more children stay
    // together in theirs.
    if (solids == 1 && shapeOf(body).ShapeType() != TopAbs_COMPOUND)
        result = only;
    auto topology = makeTopology(result);
    // The spelled-out reference return type hands on the operation's own list; without it the
    // lambda would return a copy. Both lambdas refer to op, so they are usable only while it
    // lives.
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return op.Modified(s); };
    auto deleted = [&](const TopoDS_Shape& s) { return op.IsDeleted(s) == Standard_True; };
    // The order matters: the body is input 0 and the first tool input 1, the number imprintedEdges
    // looks for.
    std::vector<const Body*> inputs{&body};
    inputs.insert(inputs.end(), tools.begin(), tools.end());
    OpResult r;
    r.history = buildHistory(inputs, *topology, modified, deleted);
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

}  // namespace

// Null wires are skipped. The rest go into one compound, so every imprinted curve traces back to
// the same input number however many wires were given.
OpResult imprintEdges(const Body& body, std::span<const BodyPtr> wires) {
    return guardedOp("imprint", Fault::imprint, [&]() -> OpResult {
        if (body.faceCount() == 0)
            return failedOp(Code::invalidArgument, "imprint: the body has no faces");
        BRep_Builder b;
        TopoDS_Compound all;
        b.MakeCompound(all);
        for (const BodyPtr& w : wires)
            if (w)
                b.Add(all, shapeOf(*w));
        const BodyPtr tools = makeBody(all);
        return splitBy(body, {tools.get()}, "imprint");
    });
}

// Intersects the body with the sheet first, then imprints the resulting edges in the same way as
// given wires.
OpResult imprintSection(const Body& body, const Body& sheet) {
    return guardedOp("imprint", Fault::imprint, [&]() -> OpResult {
        // Standard_False puts off the computation, so that the two settings below are in place
        // before Build runs.
        BRepAlgoAPI_Section section(shapeOf(body), shapeOf(sheet), Standard_False);
        section.Approximation(Standard_True);
        // Argument 1 is the body, so the section edges get parameter curves on the faces they are
        // to split.
        section.ComputePCurveOn1(Standard_True);
        section.Build();
        if (!section.IsDone() || section.Shape().IsNull())
            return failedOp(Code::failed, Fault::surfaceMissesSolid,
                            "imprint: the surface does not meet the solid");
        const BodyPtr edges = makeBody(section.Shape());
        // A section that finds no intersection can still return a shape, just one without edges,
        // so the null test above is not enough.
        if (edges->edgeCount() == 0)
            return failedOp(Code::failed, Fault::surfaceMissesSolid,
                            "imprint: the surface does not meet the solid");
        return splitBy(body, {edges.get()}, "imprint");
    });
}

// Gives the result's edge indices that stem from the tool, in ascending order. With sources from
// inputs {0}, {0, 1} and {1, 1} it returns 1 and 2.
std::vector<int> imprintedEdges(const OpResult& imprint) {
    std::vector<int> out;
    for (size_t e = 0; e < imprint.history.edgeSources.size(); ++e)
        for (const Origin& o : imprint.history.edgeSources[e])
            if (o.input == 1) {
                // One match is enough; stopping here keeps an edge with several tool origins from
                // being listed twice.
                out.push_back(static_cast<int>(e));
                break;
            }
    return out;
}

// Finds the plane the given edges share within the tolerance. The outputs are written only on
// success, so on false they keep the caller's values.
bool edgesPlane(const Body& body, const std::vector<int>& edges, Point3& point, Point3& normal,
                double tolerance) {
    if (edges.empty())
        return false;
    BRep_Builder b;
    TopoDS_Compound all;
    b.MakeCompound(all);
    for (int e : edges) {
        if (e < 0 || e >= body.edgeCount())
            return false;
        b.Add(all, edgeAt(body, e));
    }
    // The last argument restricts the search to planes.
    BRepLib_FindSurface find(all, tolerance, Standard_True);
    if (!find.Found())
        return false;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(find.Surface());
    if (plane.IsNull())
        return false;
    // The surface found is expressed in its own location, so its axes are moved by that location
    // to get the point and normal in the body's space.
    const gp_Ax3 axes = plane->Position().Transformed(find.Location().Transformation());
    point = toPoint3(axes.Location().XYZ());
    normal = toPoint3(axes.Direction().XYZ());
    return true;
}

}  // namespace tvk
