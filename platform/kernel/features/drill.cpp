// Drilling holes directly (see drill.h).
#include "platform/kernel/features/drill.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax3.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Points closer than this lie on one another; a circle nearer than kClearance to a
// face's edge counts as meeting it.
constexpr double kTolerance = 1e-7;
constexpr double kClearance = 1e-5;
constexpr double kParallel = 1e-9;

struct NotDrillable {
    const char* why;
};

// A face of the blank as the drilling sees it.
struct FaceInfo {
    TopoDS_Face face;  // as the blank's shell uses it
    Bnd_Box box;
    bool planar = false;
    gp_Pnt origin;
    gp_Dir normal;  // pointing out of the material
    std::vector<TopoDS_Edge> edges;
};

// Where a hole crosses a face: the distance along its axis and the face.
struct Crossing {
    double t;
    int face;
};

gp_Pnt At(const gp_Pnt& start, const gp_Dir& axis, double t) {
    return start.Translated(gp_Vec(axis) * t);
}

// The distance from a point to an edge: to its curve's nearest point within its range,
// or to its ends.
double DistanceToEdge(const gp_Pnt& p, const TopoDS_Edge& edge) {
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return 0.0;
    double best = std::min(p.Distance(curve->Value(first)), p.Distance(curve->Value(last)));
    GeomAPI_ProjectPointOnCurve projection(p, curve, first, last);
    if (projection.NbPoints() > 0)
        best = std::min(best, projection.LowerDistance());
    return best;
}

// The direction a closed edge runs round its centre (right-handed), as it is oriented.
gp_Dir Circulation(const TopoDS_Edge& edge, const gp_Pnt& centre) {
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    gp_Pnt p;
    gp_Vec d;
    curve->D1(0.5 * (first + last), p, d);
    if (edge.Orientation() == TopAbs_REVERSED)
        d.Reverse();
    return gp_Dir(gp_Vec(centre, p).Crossed(d));
}

// One hole's wall and its two circles as the wall uses them.
struct Wall {
    TopoDS_Face face;
    TopoDS_Edge near, far;  // at the wall's start and at its end along the axis
};

Wall MakeWall(const gp_Pnt& from, const gp_Dir& axis, double radius, double length) {
    const gp_Cylinder cylinder(gp_Ax3(from, axis), radius);
    BRepBuilderAPI_MakeFace made(cylinder, 0.0, 2.0 * std::numbers::pi, 0.0, length);
    if (!made.IsDone())
        throw NotDrillable{"a wall could not be made"};
    Wall wall;
    // The wall faces the axis: out of the material that is left.
    wall.face = TopoDS::Face(made.Face().Reversed());
    for (TopExp_Explorer ex(wall.face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        if (BRep_Tool::IsClosed(e, wall.face))
            continue;  // the seam
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, first, last);
        const double along = gp_Vec(from, curve->Value(first)).Dot(gp_Vec(axis));
        (std::abs(along) < 0.5 * length ? wall.near : wall.far) = e;
    }
    if (wall.near.IsNull() || wall.far.IsNull())
        throw NotDrillable{"a wall has no circles"};
    return wall;
}

// True when no two holes' boxes meet: a grid over the boxes, twice the first box's size
// along each axis, finds the neighbours of each.
bool HolesApart(const std::vector<Bnd_Box>& boxes) {
    if (boxes.size() < 2)
        return true;
    double lo[3], hi[3], cell[3];
    boxes[0].Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    for (int a = 0; a < 3; ++a)
        cell[a] = std::max(2.0 * (hi[a] - lo[a]), 1e-3);
    std::map<std::array<int64_t, 3>, std::vector<size_t>> grid;
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        int64_t from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            from[a] = static_cast<int64_t>(std::floor(lo[a] / cell[a]));
            to[a] = static_cast<int64_t>(std::floor(hi[a] / cell[a]));
            if (to[a] - from[a] > 64)
                return false;  // a hole far larger than the first: not this kind of batch
        }
        for (int64_t x = from[0]; x <= to[0]; ++x)
            for (int64_t y = from[1]; y <= to[1]; ++y)
                for (int64_t z = from[2]; z <= to[2]; ++z) {
                    std::vector<size_t>& in = grid[{x, y, z}];
                    for (size_t j : in)
                        if (!boxes[j].IsOut(boxes[i]))
                            return false;
                    in.push_back(i);
                }
    }
    return true;
}

}  // namespace

OpResult drillHoles(const Body& blank, const std::vector<DrillHole>& holes) {
    return guardedOp("drill holes", Fault::holes, [&]() -> OpResult {
        try {
            const TopoDS_Shape& shape = shapeOf(blank);
            TopoDS_Solid solid;
            TopoDS_Shell shell;
            int solids = 0, shells = 0;
            for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next(), ++solids)
                solid = TopoDS::Solid(ex.Current());
            if (solids == 1)
                for (TopExp_Explorer ex(solid, TopAbs_SHELL); ex.More(); ex.Next(), ++shells)
                    shell = TopoDS::Shell(ex.Current());
            if (solids != 1 || shells != 1)
                return failedOp(Code::invalidArgument, "drill: the blank is not one solid of one shell");

            // The faces as the shell uses them, by their position in the blank.
            TopTools_DataMapOfShapeInteger position;
            for (int i = 0; i < blank.faceCount(); ++i)
                position.Bind(faceAt(blank, i), i);
            std::vector<FaceInfo> faces(static_cast<size_t>(blank.faceCount()));
            for (TopoDS_Iterator it(shell); it.More(); it.Next()) {
                const TopoDS_Face& f = TopoDS::Face(it.Value());
                if (!position.IsBound(f))
                    return failedOp(Code::invalidArgument, "drill: a face of the shell is not in the blank");
                FaceInfo& info = faces[static_cast<size_t>(position.Find(f))];
                info.face = f;
                BRepBndLib::Add(f, info.box, Standard_False);
                info.box.Enlarge(kClearance);
                const BRepAdaptor_Surface surface(f, Standard_False);
                if (surface.GetType() == GeomAbs_Plane && f.Location().IsIdentity()) {
                    const gp_Pln plane = surface.Plane();
                    info.planar = true;
                    info.origin = plane.Location();
                    // The surface's own normal (du x dv) turns with a left-handed placement.
                    const gp_Dir surfaceNormal = plane.Position().Direct()
                                                     ? plane.Axis().Direction()
                                                     : plane.Axis().Direction().Reversed();
                    info.normal =
                        f.Orientation() == TopAbs_REVERSED ? surfaceNormal.Reversed() : surfaceNormal;
                    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next())
                        info.edges.push_back(TopoDS::Edge(ex.Current()));
                }
            }

            // Holes that meet each other are a Boolean's work.
            std::vector<Bnd_Box> reaches;
            reaches.reserve(holes.size());
            for (const DrillHole& hole : holes) {
                Bnd_Box b;
                b.Add(toPnt(hole.start));
                b.Add(toPnt(hole.end));
                b.Enlarge(hole.radius + kClearance);
                reaches.push_back(b);
            }
            if (!HolesApart(reaches))
                return failedOp(Code::invalidArgument, Fault::holesMeet, "drill: two holes meet");

            BRepClass3d_SolidClassifier inside(solid);
            BRep_Builder builder;
            std::map<int, std::vector<TopoDS_Wire>> loops;  // new inner loops by face position
            std::vector<TopoDS_Face> added;                 // walls and bottoms

            for (const DrillHole& hole : holes) {
                if (interruptRequested())
                    return failedOp(Code::interrupted, "drill: interrupted");
                const gp_Pnt start = toPnt(hole.start);
                const gp_Vec span(start, toPnt(hole.end));
                const double length = span.Magnitude();
                const double r = hole.radius;
                if (!(length > kClearance) || !(r > kClearance))
                    throw NotDrillable{"a hole of no size"};
                const gp_Dir axis(span);
                Bnd_Box reach;
                reach.Add(start);
                reach.Add(toPnt(hole.end));
                reach.Enlarge(r + kClearance);

                std::vector<Crossing> crossings;
                for (size_t i = 0; i < faces.size(); ++i) {
                    const FaceInfo& f = faces[i];
                    if (f.box.IsOut(reach))
                        continue;
                    if (!f.planar || std::abs(std::abs(gp_Vec(f.normal).Dot(gp_Vec(axis))) - 1.0) > kParallel)
                        throw NotDrillable{"the hole meets a face that is not a plane square to it"};
                    const double t = gp_Vec(start, f.origin).Dot(gp_Vec(axis));
                    if (t < -kTolerance || t > length + kTolerance)
                        continue;
                    if (std::abs(t - length) <= kTolerance)
                        throw NotDrillable{"the hole ends on a face"};
                    const gp_Pnt centre = At(start, axis, std::max(t, 0.0));
                    for (const TopoDS_Edge& e : f.edges)
                        if (DistanceToEdge(centre, e) < r + kClearance)
                            throw NotDrillable{"the hole meets an edge"};
                    BRepClass_FaceClassifier classify(f.face, centre, kTolerance);
                    if (classify.State() == TopAbs_ON)
                        throw NotDrillable{"the hole's axis meets an edge"};
                    if (classify.State() == TopAbs_IN)
                        crossings.push_back({std::max(t, 0.0), static_cast<int>(i)});
                }
                if (crossings.empty())
                    throw NotDrillable{"the hole meets no face: it would leave a void"};
                std::sort(crossings.begin(), crossings.end(),
                          [](const Crossing& a, const Crossing& b) { return a.t < b.t; });

                // The stretches of the axis the hole takes out: material is on the far side
                // of the first crossing when it is the start face, else it is asked for; each
                // crossing after the start changes it.
                std::vector<double> cuts{0.0};
                std::vector<int> cutFaces{-1};
                size_t next = 0;
                if (!crossings.empty() && crossings[0].t <= kTolerance) {
                    cutFaces[0] = crossings[0].face;
                    next = 1;
                }
                for (; next < crossings.size(); ++next) {
                    cuts.push_back(crossings[next].t);
                    cutFaces.push_back(crossings[next].face);
                }
                cuts.push_back(length);
                cutFaces.push_back(-1);
                const double firstEnd = cuts[1];
                inside.Perform(At(start, axis, 0.5 * firstEnd), kTolerance);
                if (inside.State() == TopAbs_ON)
                    throw NotDrillable{"the hole runs along the blank's surface"};
                bool material = inside.State() == TopAbs_IN;
                if (cutFaces[0] >= 0 && !material)
                    cutFaces[0] = -2;  // the start face has nothing under it: not crossed
                for (size_t k = 0; k + 1 < cuts.size(); ++k, material = !material) {
                    if (!material)
                        continue;
                    const double a = cuts[k], b = cuts[k + 1];
                    Wall wall = MakeWall(At(start, axis, a), axis, r, b - a);
                    added.push_back(wall.face);
                    // Each end of the wall: a crossed face takes the circle as an inner
                    // loop; otherwise the hole starts or ends in material, closed by a disk.
                    for (int end = 0; end < 2; ++end) {
                        const int f = cutFaces[end == 0 ? k : k + 1];
                        const TopoDS_Edge used = TopoDS::Edge((end == 0 ? wall.near : wall.far).Reversed());
                        const gp_Pnt centre = At(start, axis, end == 0 ? a : b);
                        const gp_Dir turn = Circulation(used, centre);
                        const TopoDS_Wire w = BRepBuilderAPI_MakeWire(used).Wire();
                        if (f >= 0) {
                            if (gp_Vec(turn).Dot(gp_Vec(faces[static_cast<size_t>(f)].normal)) >= 0)
                                throw NotDrillable{"a loop runs the wrong way"};
                            loops[f].push_back(w);
                        } else if (f == -1) {
                            // Out of what is left: back along the axis at the start, on at the end.
                            const gp_Dir out = end == 0 ? axis : axis.Reversed();
                            if (gp_Vec(turn).Dot(gp_Vec(out)) <= 0)
                                throw NotDrillable{"a bottom runs the wrong way"};
                            BRepBuilderAPI_MakeFace disk(gp_Pln(centre, turn), w, Standard_True);
                            if (!disk.IsDone())
                                throw NotDrillable{"a bottom could not be made"};
                            added.push_back(disk.Face());
                        } else {
                            throw NotDrillable{"the hole starts where nothing is to cut"};
                        }
                    }
                }
            }
            if (loops.empty() && added.empty())
                return failedOp(Code::invalidArgument, Fault::holeMissesBlank,
                                "drill: no hole reaches the blank");

            // The shell again: each crossed face with its new loops, then walls and bottoms.
            std::vector<TopoDS_Face> replaced(faces.size());
            TopoDS_Shell drilled;
            builder.MakeShell(drilled);
            for (size_t i = 0; i < faces.size(); ++i) {
                const TopoDS_Face& f = faces[i].face;
                auto it = loops.find(static_cast<int>(i));
                if (it == loops.end()) {
                    builder.Add(drilled, f);
                    continue;
                }
                TopoDS_Face face = TopoDS::Face(f.EmptyCopied());
                // Wires are given as the oriented face uses them (the builder stores them
                // against the face's own orientation), the old ones and the new loops alike.
                for (TopoDS_Iterator w(f); w.More(); w.Next())
                    builder.Add(face, w.Value());
                for (const TopoDS_Wire& w : it->second) {
                    builder.Add(face, w);
                    for (TopExp_Explorer e(w, TopAbs_EDGE); e.More(); e.Next())
                        BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), face);
                }
                replaced[i] = face;
                builder.Add(drilled, face);
            }
            for (const TopoDS_Face& f : added) {
                if (BRepAdaptor_Surface(f, Standard_False).GetType() == GeomAbs_Plane)
                    for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next())
                        BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Current()), f);
                builder.Add(drilled, f);
            }
            drilled.Closed(Standard_True);
            TopoDS_Solid result;
            builder.MakeSolid(result);
            builder.Add(result, drilled);
            // Every new face is checked. The faces that took loops are valid by construction:
            // each loop lies inside its face clear of the face's edges, and no two meet
            // (checking the whole body would compare every loop of a face with every other).
            for (const TopoDS_Face& f : added)
                if (!BRepCheck_Analyzer(f, Standard_True).IsValid())
                    return failedOp(Code::invalidResult, "drill: a wall or bottom does not pass the check");

            auto topology = makeTopology(result);
            TopTools_ListOfShape one;
            auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
                one.Clear();
                if (s.ShapeType() == TopAbs_FACE && position.IsBound(s)) {
                    const TopoDS_Face& image = replaced[static_cast<size_t>(position.Find(s))];
                    if (!image.IsNull())
                        one.Append(image);
                }
                return one;
            };
            auto gone = [](const TopoDS_Shape&) { return false; };
            const std::vector<const Body*> inputs{&blank};
            OpResult r;
            r.history = buildHistory(inputs, *topology, modified, gone);
            r.body = carryOver(inputs, topology, r.history);
            return r;
        } catch (const NotDrillable& why) {
            return failedOp(Code::invalidArgument, std::string("drill: ") + why.why);
        }
    });
}

}  // namespace tvk
