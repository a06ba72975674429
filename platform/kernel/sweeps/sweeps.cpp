// Sweeps of profile faces (see sweeps.h).
#include "platform/kernel/sweeps/sweeps.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/features/draft.h"
#include "platform/kernel/features/drafted_prism_occt.h"

namespace tvk {
namespace {

constexpr double kTiny = 1e-12;
// Temporary marks of the faces a drafted sweep tilts: far above every id the program hands out.
constexpr Id kDraftMark = 2000000000;

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

// The unit normal of a planar face as it faces (its orientation applied); false for a
// face that is not planar.
bool planeNormal(const TopoDS_Face& face, gp_Dir& out) {
    BRepAdaptor_Surface s(face, Standard_False);
    if (s.GetType() != GeomAbs_Plane)
        return false;
    gp_Dir n = s.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    out = n;
    return true;
}

// A point inside the face (the centre of its area, or failing that a point of its
// surface at the middle of its parameter box).
gp_Pnt pointOnFace(const TopoDS_Face& face) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepAdaptor_Surface s(face);
    return s.Value((u0 + u1) / 2.0, (v0 + v1) / 2.0);
}

// The result of a sweep: the profile body's faces and edges continue where the sweep
// kept them (the profile face, its edges), everything else is new. `outward`: the
// kernel's sweep made its solids facing outward whatever the profile's side (its prisms
// and revolutions of a face orient the solid they make).
OpResult sweptResult(const Body& body, const TopoDS_Shape& shape, const char* what, bool outward = false) {
    if (shape.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    std::shared_ptr<const Body::Topology> topology = makeTopology(shape);
    if (outward) {
        // Nobody else holds the new topology yet.
        std::const_pointer_cast<Body::Topology>(topology)->outward = true;
    }
    static const TopTools_ListOfShape none;
    std::vector<const Body*> inputs{&body};
    OpResult r;
    r.history = buildHistory(inputs, *topology,
                             [](const TopoDS_Shape&) -> const TopTools_ListOfShape& { return none; }, {});
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

// The wire of single open edges that already run end to end in the order given,
// each end within its vertex's tolerance of the next start: the edges are copied
// onto shared vertices directly, as the general wire builder would join them,
// without its search of every vertex for a match. A null wire when the edges do
// not qualify (several edges to a body, closed or reversed edges, gaps, an edge
// given twice), for the general builder to handle.
TopoDS_Wire chainedWire(std::span<const BodyPtr> wires) {
    const size_t n = wires.size();
    if (n < 2)
        return {};
    std::vector<TopoDS_Edge> edges;
    edges.reserve(n);
    for (const BodyPtr& w : wires) {
        if (!w || w->edgeCount() != 1)
            return {};
        TopExp_Explorer ex(shapeOf(*w), TopAbs_EDGE);
        if (!ex.More())
            return {};
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        if (edge.Orientation() != TopAbs_FORWARD || BRep_Tool::Degenerated(edge))
            return {};
        for (const TopoDS_Edge& seen : edges)
            if (seen.IsSame(edge))
                return {};
        edges.push_back(edge);
    }
    std::vector<TopoDS_Vertex> starts(n), ends(n);
    for (size_t i = 0; i < n; ++i) {
        TopExp::Vertices(edges[i], starts[i], ends[i]);
        if (starts[i].IsNull() || ends[i].IsNull() || starts[i].IsSame(ends[i]))
            return {};
    }
    auto meets = [](const TopoDS_Vertex& kept, const TopoDS_Vertex& other) {
        return BRep_Tool::Pnt(kept).Distance(BRep_Tool::Pnt(other)) <= BRep_Tool::Tolerance(kept);
    };
    for (size_t i = 0; i + 1 < n; ++i)
        if (!meets(ends[i], starts[i + 1]))
            return {};
    // A chain whose last end comes back to its first start closes on that vertex.
    const bool closed = meets(starts[0], ends[n - 1]);
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (size_t i = 0; i < n; ++i) {
        const TopoDS_Vertex& start = i == 0 ? starts[0] : ends[i - 1];
        const TopoDS_Vertex& end = i + 1 < n ? ends[i] : (closed ? starts[0] : ends[i]);
        if (start.IsSame(starts[i]) && end.IsSame(ends[i])) {
            builder.Add(wire, edges[i]);
            continue;
        }
        TopoDS_Edge copy = TopoDS::Edge(edges[i].EmptyCopied());
        copy.Orientation(TopAbs_FORWARD);
        const double first = BRep_Tool::Parameter(starts[i], edges[i]);
        const double last = BRep_Tool::Parameter(ends[i], edges[i]);
        builder.Add(copy, TopoDS::Vertex(start.Oriented(TopAbs_FORWARD)));
        builder.Add(copy, TopoDS::Vertex(end.Oriented(TopAbs_REVERSED)));
        builder.UpdateVertex(TopoDS::Vertex(start.Oriented(TopAbs_FORWARD)), first, copy,
                             BRep_Tool::Tolerance(start));
        builder.UpdateVertex(TopoDS::Vertex(end.Oriented(TopAbs_REVERSED)), last, copy,
                             BRep_Tool::Tolerance(end));
        builder.Add(wire, copy);
    }
    wire.Closed(closed);
    return wire;
}

}  // namespace

OpResult sweepFaceAlongVector(const Body& body, int face, const Point3& vector, double draftRadians) {
    return guardedOp("sweep", Fault::sweep, [&]() -> OpResult {
        if (!validFace(body, face))
            return failedOp(Code::invalidArgument, "sweep: there is no such profile face");
        const gp_Vec along = toVec(vector);
        if (!inModelRange(vector) || !std::isfinite(draftRadians))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "sweep: the sweep vector is not a number within the model's range");
        if (along.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero, "sweep: the sweep vector is zero");
        const TopoDS_Face& profile = faceAt(body, face);
        gp_Dir n;
        const bool planar = planeNormal(profile, n);
        if (planar && std::abs(gp_Vec(n).Dot(along.Normalized())) < 1e-9)
            return failedOp(Code::invalidArgument, Fault::sweepInProfilePlane,
                            "sweep: the sweep vector lies in the profile's plane");
        if (std::abs(draftRadians) < 1e-12) {
            BRepPrimAPI_MakePrism prism(profile, along, Standard_False);
            if (!prism.IsDone())
                return failedOp(Code::failed, "sweep: the profile could not be swept");
            return sweptResult(body, prism.Shape(), "sweep", /*outward=*/true);
        }
        if (std::abs(draftRadians) >= std::numbers::pi / 2.0 - 1e-9)
            return failedOp(Code::invalidArgument, Fault::draftAngleOutOfRange,
                            "sweep: the draft angle must lie between -90 and 90 degrees");
        if (!planar || !gp_Vec(n).IsParallel(along, 1e-9))
            return failedOp(Code::invalidArgument, Fault::draftNotSquare,
                            "sweep: a drafted sweep must be square to a planar profile");
        // A profile of straight edges: the drafted prism assembled side by side.
        TopoDS_Shape assembled = draftedPrismOfLines(profile, n, along, draftRadians);
        if (!assembled.IsNull()) {
            // Turned to face as the kernel's straight prism of the same face does.
            BRepPrimAPI_MakePrism straight(profile, along, Standard_False);
            if (!straight.IsDone())
                return failedOp(Code::failed, "sweep: the profile could not be swept");
            GProp_GProps mine, theirs;
            BRepGProp::VolumeProperties(assembled, mine);
            BRepGProp::VolumeProperties(straight.Shape(), theirs);
            if ((mine.Mass() < 0) != (theirs.Mass() < 0))
                assembled.Reverse();
            OpResult r = sweptResult(body, assembled, "sweep", /*outward=*/true);
            if (!r.ok())
                return r;
            // The sides are new faces, as the taper below leaves them; the caps keep
            // what they carry from the profile.
            std::vector<Id> ids = r.body->faceIds();
            for (int f = 0; f < r.body->faceCount(); ++f) {
                gp_Dir fn;
                if (!planeNormal(faceAt(*r.body, f), fn) || !fn.IsParallel(gp_Dir(along), 1e-9))
                    ids[static_cast<std::size_t>(f)] = kNoId;
            }
            r.body = r.body->withIds(ids, r.body->edgeIds(), r.body->bodyId());
            return r;
        }
        // The straight prism with its sides tilted about the profile's plane: each side
        // stays one face of the kind it was (planes stay planes, cylinders become cones).
        BRepPrimAPI_MakePrism prism(profile, along, Standard_False);
        if (!prism.IsDone())
            return failedOp(Code::failed, "sweep: the profile could not be swept");
        OpResult straight = sweptResult(body, prism.Shape(), "sweep");
        if (!straight.ok())
            return straight;
        // The sides carry marks of their own for the tilt: ids no body uses.
        const Body& made = *straight.body;
        std::vector<Id> marks = made.faceIds();
        std::vector<Id> sides;
        for (int f = 0; f < made.faceCount(); ++f) {
            gp_Dir fn;
            if (planeNormal(faceAt(made, f), fn) && fn.IsParallel(gp_Dir(along), 1e-9))
                continue;  // a cap
            marks[f] = kDraftMark + f;
            sides.push_back(marks[f]);
        }
        const BodyPtr marked = made.withIds(marks, made.edgeIds(), made.bodyId());
        OpResult tilted = taperFaces(*marked, sides, toPoint3(pointOnFace(profile).XYZ()),
                                     toPoint3(along.XYZ()), -draftRadians * 180.0 / std::numbers::pi);
        if (!tilted.ok())
            return failedOp(Code::failed, "sweep: the drafted profile could not be swept");
        const TopoDS_Shape shape = shapeOf(*tilted.body);
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        if (std::abs(props.Mass()) < 1e-14)
            return failedOp(Code::failed, Fault::sweepClosesEarly,
                            "sweep: the drafted sweep closes before its end");
        // The marks go; the caps keep what they carried from the profile.
        std::vector<Id> ids = tilted.body->faceIds();
        for (Id& id : ids) {
            if (id >= kDraftMark)
                id = kNoId;
        }
        OpResult r;
        r.body = tilted.body->withIds(ids, tilted.body->edgeIds(), tilted.body->bodyId());
        r.history = tilted.history;  // from the straight sweep, whose faces match the profile's
        return r;
    });
}

OpResult sweepFaceToFace(const Body& body, int face, const Point3& vector, const Body& target,
                         int targetFace) {
    return guardedOp("sweep to a face", Fault::sweepToFace, [&]() -> OpResult {
        if (!validFace(body, face) || !validFace(target, targetFace))
            return failedOp(Code::invalidArgument, "sweep to a face: there is no such face");
        gp_Vec along = toVec(vector);
        if (along.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero,
                            "sweep to a face: the sweep vector is zero");
        // Long enough to pass the target: across both bodies' boxes.
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(body), box);
        BRepBndLib::Add(shapeOf(target), box);
        const double reach = std::sqrt(box.SquareExtent()) * 2.0 + along.Magnitude();
        const gp_Vec longSweep = along.Normalized() * reach;
        const TopoDS_Face& profile = faceAt(body, face);
        BRepPrimAPI_MakePrism prism(profile, longSweep, Standard_False);
        if (!prism.IsDone())
            return failedOp(Code::failed, "sweep to a face: the profile could not be swept");
        // The target's surface, taken whole (a plane bounded well beyond the sweep).
        const TopoDS_Face& stop = faceAt(target, targetFace);
        TopoDS_Face cutter;
        BRepAdaptor_Surface s(stop, Standard_False);
        if (s.GetType() == GeomAbs_Plane) {
            cutter = BRepBuilderAPI_MakeFace(s.Plane(), -2 * reach, 2 * reach, -2 * reach, 2 * reach).Face();
        } else {
            TopLoc_Location loc;
            Handle(Geom_Surface) surface = BRep_Tool::Surface(stop, loc);
            BRepBuilderAPI_MakeFace whole(surface, 1e-7);
            cutter = whole.IsDone() ? TopoDS::Face(whole.Face().Moved(loc)) : stop;
        }
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args, tools;
        args.Append(prism.Shape());
        tools.Append(cutter);
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        if (splitter.HasErrors())
            return failedOp(Code::failed, "sweep to a face: the sweep could not be cut at the face");
        // The piece that holds the start of the sweep.
        const gp_Pnt start = pointOnFace(profile).Translated(along.Normalized() * (reach * 1e-6 + 1e-6));
        int pieces = 0;
        TopoDS_Shape kept;
        for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
            ++pieces;
            BRepClass3d_SolidClassifier inside(ex.Current(), start, 1e-7);
            if (inside.State() == TopAbs_IN)
                kept = ex.Current();
        }
        if (pieces < 2 || kept.IsNull())
            return failedOp(Code::failed, Fault::sweepMissesFace,
                            "sweep to a face: the sweep does not reach the face");
        return sweptResult(body, kept, "sweep to a face");
    });
}

OpResult revolveFace(const Body& body, int face, const Point3& axisPoint, const Point3& axisDir,
                     double angleRadians) {
    return guardedOp("revolve", Fault::revolve, [&]() -> OpResult {
        if (!validFace(body, face))
            return failedOp(Code::invalidArgument, "revolve: there is no such profile face");
        const gp_Vec dir = toVec(axisDir);
        if (!inModelRange(axisPoint) || !finite({axisDir.x, axisDir.y, axisDir.z, angleRadians}))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "revolve: the axis is not a number within the model's range");
        if (dir.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::revolveAxisZero, "revolve: the axis is zero");
        if (std::abs(angleRadians) < 1e-12)
            return failedOp(Code::invalidArgument, Fault::revolveAngleZero, "revolve: the angle is zero");
        const gp_Ax1 axis(toPnt(axisPoint), gp_Dir(dir));
        const TopoDS_Face& profile = faceAt(body, face);
        const bool whole = std::abs(angleRadians) >= 2.0 * std::numbers::pi - 1e-12;
        BRepPrimAPI_MakeRevol revol =
            whole ? BRepPrimAPI_MakeRevol(profile, axis, Standard_False)
                  : BRepPrimAPI_MakeRevol(profile, axis, angleRadians, Standard_False);
        if (!revol.IsDone())
            return failedOp(Code::failed, "revolve: the profile could not be revolved");
        if (revol.HasDegenerated() && !whole)
            return failedOp(Code::failed, Fault::revolveAxisCrossesProfile,
                            "revolve: the axis crosses the profile");
        return sweptResult(body, revol.Shape(), "revolve", /*outward=*/true);
    });
}

OpResult joinPathWire(std::span<const BodyPtr> wires) {
    return guardedOp("path", Fault::sweepAlongPath, [&]() -> OpResult {
        const TopoDS_Wire chained = chainedWire(wires);
        if (!chained.IsNull()) {
            OpResult r;
            r.body = makeBody(chained);
            return r;
        }
        BRepBuilderAPI_MakeWire maker;
        int edges = 0;
        for (const BodyPtr& w : wires) {
            if (!w)
                return failedOp(Code::invalidArgument, "path: a curve has no edge");
            for (TopExp_Explorer ex(shapeOf(*w), TopAbs_EDGE); ex.More(); ex.Next()) {
                maker.Add(TopoDS::Edge(ex.Current()));
                if (maker.Error() != BRepBuilderAPI_WireDone)
                    return failedOp(Code::failed, Fault::pathNotJoined,
                                    "path: the curves do not join end to end");
                ++edges;
            }
        }
        if (edges == 0)
            return failedOp(Code::invalidArgument, "path: no edges");
        OpResult r;
        r.body = makeBody(maker.Wire());
        return r;
    });
}

OpResult sweepFaceAlongPath(const Body& body, int face, const Body& path) {
    return guardedOp("sweep along a path", Fault::sweepAlongPath, [&]() -> OpResult {
        if (!validFace(body, face))
            return failedOp(Code::invalidArgument, "sweep along a path: there is no such profile face");
        TopoDS_Wire spine;
        for (TopExp_Explorer ex(shapeOf(path), TopAbs_WIRE); ex.More(); ex.Next()) {
            spine = TopoDS::Wire(ex.Current());
            break;
        }
        if (spine.IsNull())
            return failedOp(Code::invalidArgument, "sweep along a path: the path has no wire");
        const TopoDS_Face& profile = faceAt(body, face);
        int wires = 0;
        TopoDS_Wire outer = BRepTools::OuterWire(profile);
        for (TopExp_Explorer ex(profile, TopAbs_WIRE); ex.More(); ex.Next())
            ++wires;
        if (wires == 1 && !outer.IsNull()) {
            // One boundary: the pipe shell of that wire, closed at both ends into a solid;
            // corners of the path are mitred.
            BRepOffsetAPI_MakePipeShell shell(spine);
            shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
            shell.Add(outer);
            shell.Build();
            if (!shell.IsDone() || !shell.MakeSolid())
                return failedOp(Code::failed, "sweep along a path: the profile could not be swept");
            return sweptResult(body, shell.Shape(), "sweep along a path");
        }
        // A face with holes: the face itself swept, its holes becoming tunnels.
        BRepOffsetAPI_MakePipe pipe(spine, profile);
        pipe.Build();
        if (!pipe.IsDone())
            return failedOp(Code::failed, "sweep along a path: the profile could not be swept");
        return sweptResult(body, pipe.Shape(), "sweep along a path");
    });
}

namespace {

// The signed volume of a solid bounded by planar faces with straight edges, from the
// faces' area vectors (half the sum of start x end over each face's edges, walked as the
// face bounds its material), each dotted with a point of its plane; false when some face
// is not planar or some edge not straight. Linear in the edges, where the classifier
// intersects a ray with every face.
bool polyhedralVolume(const TopoDS_Shape& solid, double& volume) {
    double sum = 0.0;
    for (TopExp_Explorer fx(solid, TopAbs_FACE); fx.More(); fx.Next()) {
        const TopoDS_Face& face = TopoDS::Face(fx.Current());
        if (BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane)
            return false;
        gp_XYZ area(0, 0, 0);
        gp_XYZ onPlane(0, 0, 0);
        bool first = true;
        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            if (BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
                return false;
            TopoDS_Vertex from, to;
            TopExp::Vertices(edge, from, to, /*CumOri=*/Standard_True);
            if (from.IsNull() || to.IsNull())
                return false;
            const gp_XYZ a = BRep_Tool::Pnt(from).XYZ(), b = BRep_Tool::Pnt(to).XYZ();
            if (first) {
                onPlane = a;
                first = false;
            }
            area += a.Crossed(b);
        }
        sum += area.Dot(onPlane);
    }
    volume = sum / 6.0;
    return true;
}

}  // namespace

bool insideOut(const Body& body) {
    bool inward = false;
    if (body.topology().outward)
        return false;
    guarded("orientation", [&] {
        for (TopExp_Explorer ex(shapeOf(body), TopAbs_SOLID); ex.More() && !inward; ex.Next()) {
            double volume = 0.0;
            if (polyhedralVolume(ex.Current(), volume) && volume != 0.0) {
                inward = volume < 0.0;
                continue;
            }
            BRepClass3d_SolidClassifier classifier(ex.Current());
            classifier.PerformInfinitePoint(Precision::Confusion());
            inward = classifier.State() == TopAbs_IN;
        }
        return Outcome::success();
    });
    return inward;
}

Outcome wireStart(const Body& wire, Point3& point, Point3& tangent) {
    return guarded("wire start", [&] {
        TopoDS_Wire w;
        for (TopExp_Explorer ex(shapeOf(wire), TopAbs_WIRE); ex.More(); ex.Next()) {
            w = TopoDS::Wire(ex.Current());
            break;
        }
        TopoDS_Edge first;
        if (!w.IsNull()) {
            BRepTools_WireExplorer wx(w);
            if (wx.More())
                first = wx.Current();
        }
        if (first.IsNull() && wire.edgeCount() > 0)
            first = edgeAt(wire, 0);
        if (first.IsNull())
            return Outcome::failure(Code::invalidArgument, "wire start: the body has no edge");
        BRepAdaptor_Curve c(first);
        const bool reversed = first.Orientation() == TopAbs_REVERSED;
        const double t = reversed ? c.LastParameter() : c.FirstParameter();
        gp_Pnt p;
        gp_Vec d;
        c.D1(t, p, d);
        if (reversed)
            d.Reverse();
        if (d.Magnitude() < kTiny)
            return Outcome::failure(Code::failed, "wire start: the edge has no tangent at its start");
        d.Normalize();
        point = toPoint3(p.XYZ());
        tangent = toPoint3(d.XYZ());
        return Outcome::success();
    });
}

}  // namespace tvk
