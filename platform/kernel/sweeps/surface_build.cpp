// Sheets made by moving curves or faces (see surface_build.h).
#include "platform/kernel/sweeps/surface_build.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/sweeps/sheet_check_occt.h"

namespace tvk {
namespace {

constexpr double kTiny = 1e-12;

TopoDS_Wire wireOf(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull() || body.edgeCount() == 0)
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    if (body.faceCount() == 0) {
        TopExp_Explorer wires(shape, TopAbs_WIRE);
        if (wires.More())
            return TopoDS::Wire(wires.Current());
    }
    TopTools_ListOfShape edges;
    for (int e = 0; e < body.edgeCount(); ++e)
        edges.Append(edgeAt(body, e));
    BRepBuilderAPI_MakeWire make;
    make.Add(edges);
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

// How far a made sheet is checked before it is wrapped into a body.
enum class SheetCheck {
    // The analyzer in full: topology and every edge's and face's geometry.
    full,
    // What a builder of faces along existing ones (an offset, a pipe) can get wrong,
    // checked directly: every wire closes (each of its vertices met an even number of
    // times), every edge bounds one or two faces (a sheet stays manifold), every edge
    // has its curve and a sane tolerance and every face its surface. The edges'
    // geometry is read from the records the builder leaves: it ends by making its
    // edges same-parameter (BRepLib measures each edge's curves against each other and
    // sets its tolerance and flags), which is the geometric edge check the analyzer
    // would repeat. A shape without those records falls back to the full analyzer.
    recorded,
    // None: a prism or revolution of a valid wire is valid by construction.
    exact,
};

// The made sheet checked valid (as `check` says) and wrapped into a body without ids.
OpResult finishSheet(const TopoDS_Shape& made, const char* what, SheetCheck check = SheetCheck::full) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    bool valid = true;
    if (check == SheetCheck::recorded && geometryRecorded(made, kRecordedSheetTolerance))
        valid = topologySound(made);
    else if (check != SheetCheck::exact)
        // The check runs over the sub-shapes in parallel: it decides nothing about order.
        valid = BRepCheck_Analyzer(made, Standard_True, Standard_True).IsValid();
    if (!valid)
        return failedOp(Code::invalidResult, Fault::resultNotValid,
                        std::string(what) + ": the sheet is not valid");
    OpResult r;
    r.body = makeBody(made);
    return r;
}

OpResult offsetShape(const TopoDS_Shape& faces, double distance, const char* what) {
    if (!std::isfinite(distance))
        return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                        std::string(what) + ": the distance is not a number");
    if (distance == 0.0)
        return finishSheet(BRepBuilderAPI_Copy(faces).Shape(), what);
    BRepOffsetAPI_MakeOffsetShape offset;
    offset.PerformByJoin(faces, distance, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
    if (!offset.IsDone())
        return failedOp(Code::failed, Fault::offsetCannotJoin,
                        std::string(what) + ": the faces could not be offset");
    return finishSheet(offset.Shape(), what, SheetCheck::recorded);
}

}  // namespace

bool geometryRecorded(const TopoDS_Shape& made, double worst) {
    // Each edge is read where the explorer meets it (a shared edge once per face):
    // the checks are cheaper than gathering the edges into a map first.
    bool anyEdge = false, anyFace = false;
    for (TopExp_Explorer ex(made, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        const double tol = BRep_Tool::Tolerance(e);
        if (!BRep_Tool::SameParameter(e) || !BRep_Tool::SameRange(e) || !std::isfinite(tol) || tol > worst)
            return false;
        if (!BRep_Tool::Degenerated(e)) {
            TopLoc_Location where;
            double a = 0.0, b = 0.0;
            if (BRep_Tool::Curve(e, where, a, b).IsNull())
                return false;
        }
        anyEdge = true;
    }
    for (TopExp_Explorer ex(made, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location where;
        if (BRep_Tool::Surface(TopoDS::Face(ex.Current()), where).IsNull())
            return false;
        anyFace = true;
    }
    return anyEdge && anyFace;
}

namespace {

// Whether every vertex among the ends is met an even number of times. Few ends (a
// face's wire mostly has a handful of edges) are paired directly; many are counted
// in a map.
bool endsPair(const std::vector<TopoDS_Vertex>& ends) {
    constexpr size_t kPairedDirectly = 64;
    if (ends.size() > kPairedDirectly) {
        NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> count;
        for (const TopoDS_Vertex& v : ends) {
            if (int* n = count.ChangeSeek(v))
                ++*n;
            else
                count.Bind(v, 1);
        }
        for (NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher>::Iterator it(count); it.More();
             it.Next())
            if (it.Value() % 2 != 0)
                return false;
        return true;
    }
    bool counted[kPairedDirectly] = {};
    for (size_t i = 0; i < ends.size(); ++i) {
        if (counted[i])
            continue;
        int n = 1;
        for (size_t j = i + 1; j < ends.size(); ++j)
            if (!counted[j] && ends[j].IsSame(ends[i])) {
                counted[j] = true;
                ++n;
            }
        if (n % 2 != 0)
            return false;
    }
    return true;
}

}  // namespace

bool topologySound(const TopoDS_Shape& made) {
    // Each edge meets its vertex once per end: a closed edge (a circle, a seam pair)
    // twice.
    std::vector<TopoDS_Vertex> ends;
    for (TopExp_Explorer w(made, TopAbs_WIRE); w.More(); w.Next()) {
        ends.clear();
        for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
            TopoDS_Vertex a, b;
            TopExp::Vertices(TopoDS::Edge(e.Current()), a, b);
            for (TopoDS_Vertex* v : {&a, &b})
                if (!v->IsNull())
                    ends.push_back(std::move(*v));
        }
        if (!endsPair(ends))
            return false;
    }
    TopTools_IndexedDataMapOfShapeListOfShape faceOf;
    TopExp::MapShapesAndUniqueAncestors(made, TopAbs_EDGE, TopAbs_FACE, faceOf);
    for (int i = 1; i <= faceOf.Extent(); ++i) {
        const int n = faceOf(i).Extent();
        if (n < 1 || n > 2)
            return false;
    }
    return true;
}

OpResult offsetSheet(const Body& body, double distance) {
    return guardedOp("offset surface", [&]() -> OpResult {
        if (body.faceCount() == 0)
            return failedOp(Code::invalidArgument, Fault::bodyEmpty, "offset surface: the body has no faces");
        // A sheet is offset as it is; a solid's faces are gathered first, since its
        // shell would be offset as a solid.
        const TopoDS_Shape& shape = shapeOf(body);
        if (body.kind() == BodyKind::sheet)
            return offsetShape(shape, distance, "offset surface");
        BRepBuilderAPI_Sewing sew(1e-7);
        for (int f = 0; f < body.faceCount(); ++f)
            sew.Add(faceAt(body, f));
        sew.Perform();
        TopoDS_Shape faces = sew.SewedShape();
        if (faces.IsNull())
            return failedOp(Code::failed, "offset surface: the faces could not be gathered");
        return offsetShape(faces, distance, "offset surface");
    });
}

OpResult offsetFace(const Body& body, int face, double distance) {
    return guardedOp("offset face", [&]() -> OpResult {
        if (face < 0 || face >= body.faceCount())
            return failedOp(Code::invalidArgument, "offset face: there is no such face");
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        builder.Add(shell, BRepBuilderAPI_Copy(faceAt(body, face)).Shape());
        return offsetShape(shell, distance, "offset face");
    });
}

OpResult extrudeWire(const Body& body, const Point3& vector) {
    return guardedOp("extruded surface", [&]() -> OpResult {
        if (!inModelRange(vector))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "extruded surface: the vector is not a number within the model's range");
        const gp_Vec along = toVec(vector);
        if (along.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero,
                            "extruded surface: the vector is zero");
        const TopoDS_Wire wire = wireOf(body);
        if (wire.IsNull())
            return failedOp(Code::invalidArgument, "extruded surface: the curves make no wire");
        BRepPrimAPI_MakePrism prism(wire, along, Standard_False);
        if (!prism.IsDone())
            return failedOp(Code::failed, Fault::sheetMaking,
                            "extruded surface: the curves could not be swept");
        return finishSheet(prism.Shape(), "extruded surface", SheetCheck::exact);
    });
}

OpResult revolveWire(const Body& body, const Point3& axisPoint, const Point3& axisDir, double angle) {
    return guardedOp("revolved surface", [&]() -> OpResult {
        if (!inModelRange(axisPoint) || !inModelRange(axisDir) || !std::isfinite(angle))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "revolved surface: the axis or angle is not a number within the model's range");
        const gp_Vec dir = toVec(axisDir);
        if (dir.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::revolveAxisZero,
                            "revolved surface: the axis has no length");
        if (std::abs(angle) < kTiny)
            return failedOp(Code::invalidArgument, Fault::revolveAngleZero,
                            "revolved surface: the angle is 0");
        const TopoDS_Wire wire = wireOf(body);
        if (wire.IsNull())
            return failedOp(Code::invalidArgument, "revolved surface: the profile makes no wire");
        const double turn = std::min(std::abs(angle), 2.0 * std::numbers::pi);
        gp_Ax1 axis(toPnt(axisPoint), gp_Dir(dir));
        if (angle < 0.0)
            axis.Reverse();
        BRepPrimAPI_MakeRevol revol(wire, axis, turn, Standard_False);
        if (!revol.IsDone())
            return failedOp(Code::failed, Fault::sheetMaking,
                            "revolved surface: the profile could not be revolved");
        return finishSheet(revol.Shape(), "revolved surface", SheetCheck::exact);
    });
}

bool profileCrossesAxis(const Body& body, const Point3& a, const Point3& b) {
    try {
        const TopoDS_Wire wire = wireOf(body);
        gp_Vec u(toPnt(a), toPnt(b));
        if (wire.IsNull() || u.Magnitude() < kTiny)
            return false;
        u.Normalize();
        u *= 2.0;
        BRepBuilderAPI_MakeEdge line(toPnt(a).Translated(-u), toPnt(b).Translated(u));
        if (!line.IsDone())
            return false;
        // A profile whose box keeps clear of the axis line cannot meet it.
        Bnd_Box box;
        BRepBndLib::Add(wire, box);
        box.Enlarge(1e-6);
        if (box.IsOut(gp_Lin(toPnt(a), gp_Dir(u))))
            return false;
        BRepExtrema_DistShapeShape distance(wire, line.Edge());
        if (!distance.IsDone() || distance.Value() > 1e-7)
            return false;
        // The chain's two ends (one point for a closed chain).
        TopoDS_Vertex first, last;
        TopExp::Vertices(wire, first, last);
        const bool closed = BRep_Tool::IsClosed(wire);
        for (int i = 1; i <= distance.NbSolution(); ++i) {
            const gp_Pnt p = distance.PointOnShape1(i);
            bool atEnd = false;
            if (!closed)
                for (const TopoDS_Vertex& v : {first, last})
                    if (!v.IsNull() && BRep_Tool::Pnt(v).Distance(p) <= 1e-6)
                        atEnd = true;
            if (!atEnd)
                return true;
        }
        return false;
    } catch (const Standard_Failure&) {
        return false;
    }
}

OpResult tubeAlongPath(const Body& body, double radius) {
    return guardedOp("tube", [&]() -> OpResult {
        if (!std::isfinite(radius) || radius <= 0.0)
            return failedOp(Code::invalidArgument, "tube: the radius must be more than 0");
        const TopoDS_Wire path = wireOf(body);
        if (path.IsNull())
            return failedOp(Code::invalidArgument, "tube: the path has no edges");
        BRepTools_WireExplorer first(path);
        if (!first.More())
            return failedOp(Code::invalidArgument, "tube: the path has no edges");
        double a = 0.0, b = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(first.Current(), a, b);
        if (curve.IsNull())
            return failedOp(Code::invalidArgument, "tube: the path has no curve");
        gp_Pnt start;
        gp_Vec tangent;
        const bool reversed = first.Current().Orientation() == TopAbs_REVERSED;
        curve->D1(reversed ? b : a, start, tangent);
        if (reversed)
            tangent.Reverse();
        if (tangent.Magnitude() < kTiny)
            return failedOp(Code::failed, "tube: the path has no direction at its start");
        const gp_Circ circle(gp_Ax2(start, gp_Dir(tangent)), radius);
        const TopoDS_Wire section = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
        BRepOffsetAPI_MakePipe pipe(path, section);
        pipe.Build();
        if (!pipe.IsDone())
            return failedOp(Code::failed, Fault::sheetMaking,
                            "tube: the circle could not be swept along the path");
        return finishSheet(pipe.Shape(), "tube", SheetCheck::recorded);
    });
}

bool isSmoothPath(const Body& path) {
    try {
        const TopoDS_Wire wire = wireOf(path);
        if (wire.IsNull())
            return false;
        int edges = 0;
        TopoDS_Edge only;
        for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            only = edge;
            ++edges;
        }
        if (edges != 1)
            return false;
        const BRepAdaptor_Curve curve(only);
        return curve.Continuity() >= GeomAbs_C1;
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace tvk
