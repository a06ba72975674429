// Skins through sections, along a guide, and lofts between faces (see skins.h).
#include "platform/kernel/skins.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/kernel/ops_occt.h"

namespace tvk {
namespace {

SkinFaultHook& faultHook() {
    static SkinFaultHook hook;
    return hook;
}

std::atomic<bool>& cornerMatching() {
    static std::atomic<bool> on{true};
    return on;
}

constexpr double kDefaultSkinTolerance = 1e-6;

std::atomic<double>& skinToleranceSetting() {
    static std::atomic<double> tolerance{kDefaultSkinTolerance};
    return tolerance;
}

// A wire of the body's edges; a null wire when they do not join into one chain.
TopoDS_Wire wireOf(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull())
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More()) {
        const TopoDS_Wire first = TopoDS::Wire(wires.Current());
        wires.Next();
        if (!wires.More())
            return first;
    }
    // Edges in any order (the curves of a group): the wire builder chains them itself.
    TopTools_ListOfShape edges;
    for (int e = 0; e < body.edgeCount(); ++e)
        edges.Append(edgeAt(body, e));
    BRepBuilderAPI_MakeWire make;
    make.Add(edges);
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

// The centre of a wire's edges (by length).
gp_Pnt centreOf(const TopoDS_Wire& wire) {
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props);
    return props.CentreOfMass();
}

// The face's normal pointing out of its solid, at the middle of its parameters.
bool outwardNormal(const TopoDS_Face& face, gp_Vec* normal) {
    BRepAdaptor_Surface surface(face);
    const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2.0;
    const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2.0;
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(u, v, p, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-12)
        return false;
    n.Normalize();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    *normal = n;
    return true;
}

// Why a face cannot be one end of a loft; empty when it can, and else with
// `fault` set to what the user reads. A face from a damaged document may lack
// its surface or an edge's curve, or have an outer wire that does not close,
// and the kernel does not check them itself; a curved face is the user's pick.
std::string loftEndProblem(const TopoDS_Face& face, Fault* fault) {
    *fault = Fault::blockDamaged;
    if (face.IsNull())
        return "a face is missing";
    TopLoc_Location location;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull())
        return "a face has no surface";
    if (!GeomLib_IsPlanarSurface(surface, 1e-7).IsPlanar()) {
        *fault = Fault::loftFaceNotPlanar;
        return "a face is not planar";
    }
    const TopoDS_Wire wire = BRepTools::OuterWire(face);
    if (wire.IsNull())
        return "a face has no boundary";
    int edges = 0;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double first = 0.0, last = 0.0;
        if (!BRep_Tool::Degenerated(edge) && BRep_Tool::Curve(edge, first, last).IsNull())
            return "an edge of a face has no curve";
        ++edges;
    }
    if (edges == 0)
        return "a face has no boundary";
    if (!BRep_Tool::IsClosed(wire))
        return "the boundary of a face is not closed";
    *fault = Fault::none;
    return {};
}

TopoDS_Wire moved(const TopoDS_Wire& wire, const gp_Vec& by) {
    gp_Trsf shift;
    shift.SetTranslation(by);
    return TopoDS::Wire(BRepBuilderAPI_Transform(wire, shift, Standard_True).Shape());
}

bool sectionWires(std::span<const BodyPtr> sections, std::vector<TopoDS_Wire>& out, std::string& problem) {
    for (size_t i = 0; i < sections.size(); ++i) {
        const TopoDS_Wire w = sections[i] ? wireOf(*sections[i]) : TopoDS_Wire();
        if (w.IsNull()) {
            problem = "skin: section " + std::to_string(i + 1) + " is not one chain of curves";
            return false;
        }
        out.push_back(w);
    }
    return true;
}

// How a skin's solid comes to face outward: the skin through sections closes its solid
// facing outward itself (whichever way its sections run and turn: tested), the pipe shell
// is asked at a point at infinity (not by measuring its volume, which costs as much as the
// skin).
enum class Facing { byKernel, classify };

// The line or circle an edge runs along, or null for any other curve.
Handle(Geom_Curve) lineOrCircle(const TopoDS_Edge& edge) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
    if (curve.IsNull() ||
        !(curve->IsKind(STANDARD_TYPE(Geom_Line)) || curve->IsKind(STANDARD_TYPE(Geom_Circle))))
        return {};
    return curve;
}

// Whether the kernel can make nothing invalid from these sections, so that the
// validity check of the result may be left out: an open sheet between two
// sections of one line or circle edge each, apart from each other (no end point
// of one within ten tolerances of an end point of the other): two segments not
// on one line, or two circles in parallel planes apart, is one ruled face whose
// boundary is the two edges and the straight lines between their ends. Anything
// else (solids, rings, more sections, chains, other curves, a segment with a
// circle, sections that touch or lie in one line or plane) is checked.
bool cannotBeInvalid(const std::vector<TopoDS_Wire>& wires, const SkinOptions& options, double tolerance) {
    if (options.solid || options.closed || wires.size() != 2)
        return false;
    TopoDS_Edge edges[2];
    Handle(Geom_Curve) curves[2];
    for (int i = 0; i < 2; ++i) {
        int count = 0;
        for (TopExp_Explorer e(wires[i], TopAbs_EDGE); e.More(); e.Next()) {
            edges[i] = TopoDS::Edge(e.Current());
            ++count;
        }
        if (count != 1 || BRep_Tool::Degenerated(edges[i]) || BRep_Tool::Tolerance(edges[i]) > tolerance)
            return false;
        curves[i] = lineOrCircle(edges[i]);
        if (curves[i].IsNull())
            return false;
    }
    const double apart = 10.0 * std::max(tolerance, Precision::Confusion());
    std::vector<gp_Pnt> ends[2];
    for (int i = 0; i < 2; ++i)
        for (TopExp_Explorer v(edges[i], TopAbs_VERTEX); v.More(); v.Next())
            ends[i].push_back(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
    for (const gp_Pnt& a : ends[0])
        for (const gp_Pnt& b : ends[1])
            if (a.Distance(b) <= apart)
                return false;
    const bool circles = curves[0]->IsKind(STANDARD_TYPE(Geom_Circle));
    if (circles != curves[1]->IsKind(STANDARD_TYPE(Geom_Circle)))
        return false;
    if (circles) {
        // Circles in parallel planes apart from each other.
        const gp_Circ a = Handle(Geom_Circle)::DownCast(curves[0])->Circ();
        const gp_Circ b = Handle(Geom_Circle)::DownCast(curves[1])->Circ();
        if (!a.Axis().IsParallel(b.Axis(), Precision::Angular()))
            return false;
        const gp_Vec between(a.Location(), b.Location());
        if (std::abs(between.Dot(gp_Vec(a.Axis().Direction()))) <= apart)
            return false;
    } else {
        // Segments not on one line.
        const gp_Lin line = Handle(Geom_Line)::DownCast(curves[0])->Lin();
        if (std::all_of(ends[1].begin(), ends[1].end(),
                        [&](const gp_Pnt& p) { return line.Distance(p) <= apart; }))
            return false;
    }
    return true;
}

// The skin's shape checked valid unless `check` is false (the construction can
// make nothing invalid), a solid turned outward when it came out inside out.
OpResult finishSkin(const TopoDS_Shape& made, bool solid, Facing facing, const char* what,
                    bool check = true) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    if (check && !BRepCheck_Analyzer(made).IsValid())
        return failedOp(Code::invalidResult, std::string(what) + ": the skin is not valid");
    TopoDS_Shape shape = made;
    if (solid) {
        bool any = false;
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
            any = true;
        if (!any)
            return failedOp(Code::failed, std::string(what) + ": the skin did not close into a solid");
        if (facing == Facing::classify) {
            BRepClass3d_SolidClassifier classifier(shape);
            classifier.PerformInfinitePoint(Precision::Confusion());
            if (classifier.State() == TopAbs_IN)
                shape.Reverse();
        }
    }
    std::shared_ptr<const Body::Topology> topology = makeTopology(shape);
    if (solid) {
        // Nobody else holds the new topology yet.
        std::const_pointer_cast<Body::Topology>(topology)->outward = true;
    }
    OpResult r;
    r.body = std::make_shared<const Body>(std::move(topology), std::vector<Id>{}, std::vector<Id>{}, kNoId,
                                          Attributes{});
    return r;
}

}  // namespace

SkinFaultHook setSkinFaultHook(SkinFaultHook hook) {
    SkinFaultHook previous = std::move(faultHook());
    faultHook() = std::move(hook);
    return previous;
}

bool setSkinCornerMatching(bool on) {
    return cornerMatching().exchange(on);
}

bool skinCornerMatching() {
    return cornerMatching().load();
}

double setSkinTolerance(double tolerance) {
    return skinToleranceSetting().exchange(tolerance > 0.0 ? tolerance : kDefaultSkinTolerance);
}

double skinTolerance() {
    return skinToleranceSetting().load();
}

OpResult skinWires(std::span<const BodyPtr> sections, const SkinOptions& options) {
    return guardedOp("skin", Fault::skin, [&]() -> OpResult {
        if (sections.size() < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections,
                            "skin: a skin needs two sections or more");
        if (faultHook() && faultHook()(options))
            return failedOp(Code::failed, "skin: the sections could not be skinned");
        std::vector<TopoDS_Wire> wires;
        std::string problem;
        if (!sectionWires(sections, wires, problem))
            return failedOp(Code::invalidArgument, Fault::sectionNotChained, problem);
        const double tolerance = options.tolerance > 0.0 ? options.tolerance : skinTolerance();
        BRepOffsetAPI_ThruSections skin(options.solid ? Standard_True : Standard_False,
                                        options.ruled ? Standard_True : Standard_False, tolerance);
        // Without the compatibility step the sections are joined as they start and run;
        // with it the kernel matches their starts, directions and corners first: asked
        // for by the no-twist switch, and by the kernel-wide corner matching.
        const bool match = options.noTwist || skinCornerMatching();
        skin.CheckCompatibility(match ? Standard_True : Standard_False);
        for (const TopoDS_Wire& w : wires)
            skin.AddWire(w);
        if (options.closed)
            skin.AddWire(wires.front());
        skin.Build();
        if (interruptRequested())
            return failedOp(Code::interrupted, "skin: interrupted");
        if (!skin.IsDone())
            return failedOp(Code::failed, "skin: the sections could not be skinned");
        return finishSkin(skin.Shape(), options.solid, Facing::byKernel, "skin",
                          !cannotBeInvalid(wires, options, tolerance));
    });
}

OpResult skinAlongGuide(std::span<const BodyPtr> sections, const Body& guide, const SkinOptions& options) {
    return guardedOp("guided skin", Fault::guidedSkin, [&]() -> OpResult {
        if (sections.empty())
            return failedOp(Code::invalidArgument, Fault::tooFewSections, "guided skin: no section given");
        if (faultHook() && faultHook()(options))
            return failedOp(Code::failed, "guided skin: the sections could not be skinned");
        const TopoDS_Wire spine = wireOf(guide);
        if (spine.IsNull())
            return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                            "guided skin: the guide is not one chain of curves");
        std::vector<TopoDS_Wire> wires;
        std::string problem;
        if (!sectionWires(sections, wires, problem))
            return failedOp(Code::invalidArgument, Fault::sectionNotChained, problem);
        BRepOffsetAPI_MakePipeShell pipe(spine);
        if (options.tolerance > 0.0)
            pipe.SetTolerance(options.tolerance, options.tolerance);
        for (const TopoDS_Wire& w : wires)
            pipe.Add(w, Standard_False, Standard_False);
        pipe.Build();
        if (interruptRequested())
            return failedOp(Code::interrupted, "guided skin: interrupted");
        if (!pipe.IsDone())
            return failedOp(Code::failed, "guided skin: the sections could not be swept along the guide");
        if (options.solid && !pipe.MakeSolid())
            return failedOp(Code::failed, "guided skin: the skin could not be closed into a solid");
        return finishSkin(pipe.Shape(), options.solid, Facing::classify, "guided skin");
    });
}

OpResult loftFaces(const Body& first, int firstFace, const Body& second, int secondFace, double firstTakeOff,
                   double secondTakeOff) {
    return guardedOp("loft", Fault::loft, [&]() -> OpResult {
        if (firstFace < 0 || firstFace >= first.faceCount() || secondFace < 0 ||
            secondFace >= second.faceCount())
            return failedOp(Code::invalidArgument, "loft: a face is missing");
        if (!std::isfinite(firstTakeOff) || !std::isfinite(secondTakeOff))
            return failedOp(Code::invalidArgument, "loft: a take-off magnitude is no number");
        const TopoDS_Face faceA = faceAt(first, firstFace);
        const TopoDS_Face faceB = faceAt(second, secondFace);
        for (const TopoDS_Face* face : {&faceA, &faceB}) {
            Fault fault = Fault::none;
            const std::string problem = loftEndProblem(*face, &fault);
            if (!problem.empty())
                return failedOp(Code::invalidArgument, fault, "loft: " + problem);
        }
        const TopoDS_Wire a = BRepTools::OuterWire(faceA);
        const TopoDS_Wire b = BRepTools::OuterWire(faceB);
        const bool takeOff = firstTakeOff != 0.0 || secondTakeOff != 0.0;
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-6);
        loft.AddWire(a);
        if (takeOff) {
            const gp_Pnt ca = centreOf(a), cb = centreOf(b);
            const double third = ca.Distance(cb) / 3.0;
            if (third < 1e-9)
                return failedOp(Code::invalidArgument, Fault::loftFacesTouch,
                                "loft: the faces lie on each other");
            gp_Vec na, nb;
            if (!outwardNormal(faceA, &na) || !outwardNormal(faceB, &nb))
                return failedOp(Code::failed, "loft: a face has no normal at its centre");
            if (firstTakeOff != 0.0)
                loft.AddWire(moved(a, na * (firstTakeOff * third)));
            if (secondTakeOff != 0.0)
                loft.AddWire(moved(b, nb * (secondTakeOff * third)));
        }
        loft.AddWire(b);
        loft.Build();
        if (!loft.IsDone())
            return failedOp(Code::failed, "loft: the faces could not be joined");
        return finishSkin(loft.Shape(), true, Facing::byKernel, "loft");
    });
}

}  // namespace tvk
