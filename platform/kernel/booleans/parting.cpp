// Imprinted parting lines over OpenCASCADE's splitter and section (see parting.h).
#include "platform/kernel/booleans/parting.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <string>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// The face's image when the split only re-bounded it: one image with as many wires, made
// of the face's own edges and the pieces of them. Null otherwise. The pieces that are new
// go into `pieces`.
TopoDS_Shape reboundedImage(BRepAlgoAPI_Splitter& op, const TopoDS_Face& face,
                            TopTools_IndexedMapOfShape& pieces) {
    const TopTools_ListOfShape& images = op.Modified(face);
    if (images.Extent() != 1)
        return {};
    const TopoDS_Shape& image = images.First();
    TopTools_IndexedMapOfShape allowed, fresh;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopTools_ListOfShape& split = op.Modified(e.Current());
        if (split.IsEmpty())
            allowed.Add(e.Current());
        for (TopTools_ListIteratorOfListOfShape p(split); p.More(); p.Next()) {
            allowed.Add(p.Value());
            fresh.Add(p.Value());
        }
    }
    TopTools_IndexedMapOfShape used;
    TopExp::MapShapes(image, TopAbs_EDGE, used);
    if (used.Extent() != allowed.Extent())
        return {};
    for (int i = 1; i <= used.Extent(); ++i)
        if (!allowed.Contains(used(i)))
            return {};
    int wires = 0, imageWires = 0;
    for (TopoDS_Iterator w(face); w.More(); w.Next())
        ++wires;
    for (TopoDS_Iterator w(image); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            return {};
        ++imageWires;
    }
    if (wires != imageWires)
        return {};
    for (int i = 1; i <= fresh.Extent(); ++i)
        pieces.Add(fresh(i));
    return image;
}

// Whether the wires of a re-bounded face still close up, in space and on its surface, and
// run the right way round.
bool reboundedWiresValid(const TopoDS_Shape& face) {
    const TopoDS_Face& f = TopoDS::Face(face);
    for (TopoDS_Iterator w(f); w.More(); w.Next()) {
        BRepCheck_Wire check(TopoDS::Wire(w.Value()));
        if (check.Closed() != BRepCheck_NoError || check.Closed2d(f) != BRepCheck_NoError ||
            check.Orientation(f) != BRepCheck_NoError)
            return false;
    }
    return true;
}

// Whether the faces the split made are valid. The faces it left as they were are the
// body's own and were checked when the body was made, so only the others are analysed:
// on a body of many faces split in a few, checking the whole result would cost as much
// as the split itself. A face the split only re-bounded (an edge of it divided where a
// curve ends on it) keeps its surface and the course of its boundary: what is new in it
// is the pieces of the divided edges with their vertices, and the order of its wires.
// Those are checked; its other properties are the original face's.
bool newFacesValid(BRepAlgoAPI_Splitter& op, const Body& body, const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape kept;
    TopExp::MapShapes(shapeOf(body), TopAbs_FACE, kept);
    TopTools_IndexedMapOfShape rebounded, pieces;
    for (const TopoDS_Face& face : body.topology().faces) {
        const TopoDS_Shape image = reboundedImage(op, face, pieces);
        if (!image.IsNull())
            rebounded.Add(image);
    }
    TopTools_IndexedMapOfShape made, analysed;  // the edges of the faces analysed in full
    TopExp::MapShapes(shape, TopAbs_FACE, made);
    for (int i = 1; i <= made.Extent(); ++i) {
        if (kept.Contains(made(i)))
            continue;
        if (rebounded.Contains(made(i))) {
            if (!reboundedWiresValid(made(i)))
                return false;
        } else if (!BRepCheck_Analyzer(made(i)).IsValid()) {
            return false;
        } else {
            TopExp::MapShapes(made(i), TopAbs_EDGE, analysed);
        }
    }
    // A piece that also bounds a face analysed in full was checked with it.
    for (int i = 1; i <= pieces.Extent(); ++i)
        if (!analysed.Contains(pieces(i)) && !BRepCheck_Analyzer(pieces(i)).IsValid())
            return false;
    return true;
}

// The shell of a solid of one shell, or a null shape.
TopoDS_Shape onlyShellOf(const TopoDS_Shape& shape) {
    if (shape.ShapeType() != TopAbs_SOLID)
        return {};
    TopoDS_Shape shell;
    int n = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_SHELL)
            return {};
        shell = it.Value();
        ++n;
    }
    return n == 1 ? shell : TopoDS_Shape();
}

// The faces of the shell that the tools come near: those whose boxes meet the box of a
// tool edge, both boxes grown by the shapes' tolerances. Only these can be divided, or
// have an edge or vertex the split replaces; the others come out as they are.
TopoDS_Shape facesNearTools(const TopoDS_Shape& shell, const std::vector<const Body*>& tools) {
    std::vector<Bnd_Box> near;
    for (const Body* t : tools)
        for (TopExp_Explorer e(shapeOf(*t), TopAbs_EDGE); e.More(); e.Next()) {
            Bnd_Box box;
            BRepBndLib::Add(e.Current(), box, Standard_False);
            box.Enlarge(Precision::Confusion());
            near.push_back(box);
        }
    BRep_Builder b;
    TopoDS_Compound faces;
    b.MakeCompound(faces);
    for (TopoDS_Iterator it(shell); it.More(); it.Next()) {
        Bnd_Box box;
        BRepBndLib::Add(it.Value(), box, Standard_False);
        box.Enlarge(Precision::Confusion());
        if (std::any_of(near.begin(), near.end(), [&](const Bnd_Box& n) { return !n.IsOut(box); }))
            b.Add(faces, it.Value());
    }
    return faces;
}

// The solid of the split shell. The splitter answers the pieces of the faces it was given
// (`split`); they go back into one shell in the order of the shell's own faces, each
// replaced by its pieces, as the split of the solid itself orders them, and the faces it
// was not given stay as they are. Null when the answer does not hold them all.
TopoDS_Shape solidOfSplitShell(BRepAlgoAPI_Splitter& op, const TopoDS_Shape& shell, const TopoDS_Shape& given,
                               const TopoDS_Shape& split) {
    TopTools_IndexedMapOfShape asked;
    TopExp::MapShapes(given, TopAbs_FACE, asked);
    TopTools_IndexedMapOfShape answered;  // as oriented in the answer
    for (TopExp_Explorer e(split, TopAbs_FACE); e.More(); e.Next())
        answered.Add(e.Current());
    TopTools_IndexedMapOfShape unoriented;
    for (int i = 1; i <= answered.Extent(); ++i)
        unoriented.Add(answered(i).Oriented(TopAbs_FORWARD));
    BRep_Builder b;
    TopoDS_Shell faces;
    b.MakeShell(faces);
    int placed = 0;
    auto place = [&](const TopoDS_Shape& f) {
        const int at = unoriented.FindIndex(f.Oriented(TopAbs_FORWARD));
        if (at == 0)
            return false;
        b.Add(faces, answered(at));
        ++placed;
        return true;
    };
    for (TopoDS_Iterator it(shell); it.More(); it.Next()) {
        const TopoDS_Shape& f = it.Value();
        if (!asked.Contains(f)) {
            b.Add(faces, f);
            continue;
        }
        if (op.IsDeleted(f))
            continue;
        const TopTools_ListOfShape& pieces = op.Modified(f);
        if (pieces.IsEmpty()) {
            if (!place(f))
                return {};
        } else {
            for (TopTools_ListIteratorOfListOfShape p(pieces); p.More(); p.Next())
                if (!place(p.Value()))
                    return {};
        }
    }
    if (placed != answered.Extent())
        return {};
    faces.Closed(shell.Closed());
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, faces);
    return solid;
}

// The body split by the tools. With `facesOnly`, of a solid of one shell only the faces
// the tools come near are split, and the shell is put together again: the faces come out
// the same, but the kernel neither classifies the tools against the volume (nor keeps
// the parts inside it as internal edges) nor goes through the faces far from them.
OpResult splitBy(const Body& body, const std::vector<const Body*>& tools, const char* what,
                 bool facesOnly = false) {
    BRepAlgoAPI_Splitter op;
    TopTools_ListOfShape args, toolShapes;
    const TopoDS_Shape shell = facesOnly ? onlyShellOf(shapeOf(body)) : TopoDS_Shape();
    TopoDS_Shape given = shell.IsNull() ? TopoDS_Shape() : facesNearTools(shell, tools);
    if (!shell.IsNull() && !TopoDS_Iterator(given).More())
        given = shell;  // no face is near: the whole shell goes, as it would as a solid
    args.Append(shell.IsNull() ? shapeOf(body) : given);
    for (const Body* t : tools)
        toolShapes.Append(shapeOf(*t));
    op.SetArguments(args);
    op.SetTools(toolShapes);
    op.SetRunParallel(Standard_False);
    op.Build();
    if (!op.IsDone() || op.HasErrors())
        return failedOp(Code::failed, std::string(what) + ": the curves cannot be imprinted on the faces");
    const TopoDS_Shape& shape = op.Shape();
    if (shape.IsNull() || !newFacesValid(op, body, shape))
        return failedOp(Code::invalidResult, std::string(what) + ": the imprinted body is not valid");
    // The splitter answers a compound of the argument's pieces; one solid stays one.
    TopoDS_Shape result = shape;
    int solids = 0;
    TopoDS_Shape only;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        ++solids;
        only = it.Value();
    }
    if (!shell.IsNull()) {
        const TopoDS_Shape rebuilt = solidOfSplitShell(op, shell, given, shape);
        if (rebuilt.IsNull())
            return failedOp(Code::invalidResult, std::string(what) + ": the imprinted body is not valid");
        result = rebuilt;
    } else if (solids == 1 && shapeOf(body).ShapeType() != TopAbs_COMPOUND)
        result = only;
    auto topology = makeTopology(result);
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return op.Modified(s); };
    auto deleted = [&](const TopoDS_Shape& s) { return op.IsDeleted(s) == Standard_True; };
    std::vector<const Body*> inputs{&body};
    inputs.insert(inputs.end(), tools.begin(), tools.end());
    OpResult r;
    r.history = buildHistory(inputs, *topology, modified, deleted);
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

OpResult imprintWires(const Body& body, std::span<const BodyPtr> wires, bool facesOnly) {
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
        return splitBy(body, {tools.get()}, "imprint", facesOnly);
    });
}

}  // namespace

OpResult imprintEdges(const Body& body, std::span<const BodyPtr> wires) {
    return imprintWires(body, wires, false);
}

OpResult splitFacesAlongEdges(const Body& body, std::span<const BodyPtr> wires) {
    return imprintWires(body, wires, true);
}

OpResult imprintSection(const Body& body, const Body& sheet) {
    return guardedOp("imprint", Fault::imprint, [&]() -> OpResult {
        BRepAlgoAPI_Section section(shapeOf(body), shapeOf(sheet), Standard_False);
        section.Approximation(Standard_True);
        section.ComputePCurveOn1(Standard_True);
        section.Build();
        if (!section.IsDone() || section.Shape().IsNull())
            return failedOp(Code::failed, Fault::surfaceMissesSolid,
                            "imprint: the surface does not meet the solid");
        const BodyPtr edges = makeBody(section.Shape());
        if (edges->edgeCount() == 0)
            return failedOp(Code::failed, Fault::surfaceMissesSolid,
                            "imprint: the surface does not meet the solid");
        return splitBy(body, {edges.get()}, "imprint");
    });
}

std::vector<int> imprintedEdges(const OpResult& imprint) {
    std::vector<int> out;
    for (size_t e = 0; e < imprint.history.edgeSources.size(); ++e)
        for (const Origin& o : imprint.history.edgeSources[e])
            if (o.input == 1) {
                out.push_back(static_cast<int>(e));
                break;
            }
    return out;
}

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
    BRepLib_FindSurface find(all, tolerance, Standard_True);
    if (!find.Found())
        return false;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(find.Surface());
    if (plane.IsNull())
        return false;
    const gp_Ax3 axes = plane->Position().Transformed(find.Location().Transformation());
    point = toPoint3(axes.Location().XYZ());
    normal = toPoint3(axes.Direction().XYZ());
    return true;
}

}  // namespace tvk
