// Booleans over OpenCASCADE's general fuse algorithm, with the history kept.
#include "platform/kernel/booleans/booleans.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

const char* nameOf(BooleanKind kind) {
    switch (kind) {
        case BooleanKind::unite:
            return "unite";
        case BooleanKind::subtract:
            return "subtract";
        case BooleanKind::intersect:
            return "intersect";
        case BooleanKind::split:
            return "split";
    }
    return "boolean";
}

Fault faultOf(BooleanKind kind) {
    switch (kind) {
        case BooleanKind::unite:
            return Fault::unite;
        case BooleanKind::subtract:
            return Fault::subtract;
        case BooleanKind::intersect:
            return Fault::intersect;
        case BooleanKind::split:
            return Fault::split;
    }
    return Fault::unite;
}

// Lets the interrupt hook stop a long Boolean. The parallel steps ask from their worker
// threads too; the hook (and the key state behind it) is asked only on the thread that
// started the operation, and the others see its last answer.
class HookProgress : public Message_ProgressIndicator {
  public:
    Standard_Boolean UserBreak() override {
        if (std::this_thread::get_id() == owner_) {
            if (interruptRequested())
                stopped_.store(true, std::memory_order_relaxed);
        }
        return stopped_.load(std::memory_order_relaxed);
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

  private:
    const std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> stopped_{false};
};

std::unique_ptr<BRepAlgoAPI_BuilderAlgo> makeAlgo(BooleanKind kind) {
    switch (kind) {
        case BooleanKind::unite:
            return std::make_unique<BRepAlgoAPI_Fuse>();
        case BooleanKind::subtract:
            return std::make_unique<BRepAlgoAPI_Cut>();
        case BooleanKind::intersect:
            return std::make_unique<BRepAlgoAPI_Common>();
        case BooleanKind::split:
            return std::make_unique<BRepAlgoAPI_Splitter>();
    }
    return nullptr;
}

// The merge step after a Boolean (OpenCASCADE's same-domain unification) is costly on
// results with many faces, and most results have nothing to merge: a subtraction of
// through holes, for one. The tests below decide quickly whether it could change
// anything. They answer "maybe" for every pair the unification could join, and "no"
// only where it certainly cannot, so skipping it on a "no" gives the same result.

// Generous against the unification's own tolerances, so that "no" is never wrong.
constexpr double kAngleTol = 1e-6;
constexpr double kLinearTol = 1e-5;

// What a face lies on, as far as the merge test needs it.
struct FaceSurface {
    Handle(Geom_Surface) surface;  // with any rectangular trim taken off
    TopLoc_Location location;
    GeomAbs_SurfaceType type = GeomAbs_OtherSurface;
    gp_Pln plane;  // for planes, placed in space
    double tolerance = 0;
};

FaceSurface describe(const TopoDS_Face& face) {
    FaceSurface d;
    d.surface = BRep_Tool::Surface(face, d.location);
    d.tolerance = BRep_Tool::Tolerance(face);
    if (d.surface.IsNull())
        return d;
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(d.surface))
        d.surface = trimmed->BasisSurface();
    d.type = GeomAdaptor_Surface(d.surface).GetType();
    if (d.type == GeomAbs_Plane)
        d.plane = GeomAdaptor_Surface(d.surface).Plane().Transformed(d.location.Transformation());
    return d;
}

bool analytic(GeomAbs_SurfaceType t) {
    return t == GeomAbs_Plane || t == GeomAbs_Cylinder || t == GeomAbs_Cone || t == GeomAbs_Sphere ||
           t == GeomAbs_Torus;
}

// False only when two faces cannot lie on one surface.
bool maySurfacesMerge(const FaceSurface& a, const FaceSurface& b) {
    if (a.surface.IsNull() || b.surface.IsNull())
        return true;
    if (a.surface == b.surface && a.location == b.location)
        return true;
    // Free-form, swept and offset surfaces may be planes or cylinders in disguise.
    if (!analytic(a.type) || !analytic(b.type))
        return true;
    // Two distinct analytic kinds never coincide.
    if (a.type != b.type)
        return false;
    const double tol = kLinearTol + std::max(a.tolerance, b.tolerance);
    if (a.type == GeomAbs_Plane) {
        return a.plane.Axis().Direction().IsParallel(b.plane.Axis().Direction(), kAngleTol) &&
               a.plane.Distance(b.plane.Location()) < tol && b.plane.Distance(a.plane.Location()) < tol;
    }
    if (a.type == GeomAbs_Cylinder) {
        const gp_Cylinder x =
            GeomAdaptor_Surface(a.surface).Cylinder().Transformed(a.location.Transformation());
        const gp_Cylinder y =
            GeomAdaptor_Surface(b.surface).Cylinder().Transformed(b.location.Transformation());
        const gp_Lin ax(x.Axis()), ay(y.Axis());
        return ax.Direction().IsParallel(ay.Direction(), kAngleTol) && ax.Distance(ay.Location()) < tol &&
               ay.Distance(ax.Location()) < tol && std::abs(x.Radius() - y.Radius()) < tol;
    }
    return true;
}

// False only when two edges meeting at a vertex cannot lie on one curve.
bool mayCurvesMerge(const TopoDS_Edge& a, const TopoDS_Edge& b) {
    TopLoc_Location la, lb;
    double fa, ta, fb, tb;
    Handle(Geom_Curve) ca = BRep_Tool::Curve(a, la, fa, ta);
    Handle(Geom_Curve) cb = BRep_Tool::Curve(b, lb, fb, tb);
    if (ca.IsNull() || cb.IsNull())
        return true;
    if (ca == cb && la == lb)
        return true;
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(ca))
        ca = t->BasisCurve();
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(cb))
        cb = t->BasisCurve();
    const GeomAdaptor_Curve ga(ca), gb(cb);
    const GeomAbs_CurveType ka = ga.GetType(), kb = gb.GetType();
    auto simple = [](GeomAbs_CurveType k) {
        return k == GeomAbs_Line || k == GeomAbs_Circle || k == GeomAbs_Ellipse || k == GeomAbs_Hyperbola ||
               k == GeomAbs_Parabola;
    };
    // Splines are joined when they meet smoothly, whatever they are.
    if (!simple(ka) || !simple(kb))
        return true;
    if (ka != kb)
        return false;
    const double tol = kLinearTol + std::max(BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b));
    if (ka == GeomAbs_Line) {
        const gp_Lin x = ga.Line().Transformed(la.Transformation());
        const gp_Lin y = gb.Line().Transformed(lb.Transformation());
        return x.Direction().IsParallel(y.Direction(), kAngleTol) && x.Distance(y.Location()) < tol &&
               y.Distance(x.Location()) < tol;
    }
    if (ka == GeomAbs_Circle) {
        const gp_Circ x = ga.Circle().Transformed(la.Transformation());
        const gp_Circ y = gb.Circle().Transformed(lb.Transformation());
        return x.Axis().Direction().IsParallel(y.Axis().Direction(), kAngleTol) &&
               x.Location().Distance(y.Location()) < tol && std::abs(x.Radius() - y.Radius()) < tol;
    }
    return true;
}

bool mayMergeSameDomain(const TopoDS_Shape& shape) {
    // Faces: the unification joins neighbours across an edge they share.
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    std::vector<FaceSurface> surfaces(faces.Extent());
    for (int i = 1; i <= faces.Extent(); ++i)
        surfaces[i - 1] = describe(TopoDS::Face(faces(i)));
    for (int e = 1; e <= edgeFaces.Extent(); ++e) {
        const TopTools_ListOfShape& around = edgeFaces(e);
        for (TopTools_ListOfShape::Iterator i(around); i.More(); i.Next()) {
            const int fi = faces.FindIndex(i.Value());
            TopTools_ListOfShape::Iterator j = i;
            for (j.Next(); j.More(); j.Next()) {
                const int fj = faces.FindIndex(j.Value());
                if (fi != fj && maySurfacesMerge(surfaces[fi - 1], surfaces[fj - 1]))
                    return true;
            }
        }
    }
    // Edges: a chain is joined through vertices where exactly two edges meet.
    TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
    for (int v = 1; v <= vertexEdges.Extent(); ++v) {
        const TopTools_ListOfShape& around = vertexEdges(v);
        if (around.Extent() != 2)
            continue;
        if (mayCurvesMerge(TopoDS::Edge(around.First()), TopoDS::Edge(around.Last())))
            return true;
    }
    return false;
}

BooleanFaultHook& faultHook() {
    static BooleanFaultHook hook;
    return hook;
}

}  // namespace

BooleanFaultHook setBooleanFaultHook(BooleanFaultHook hook) {
    BooleanFaultHook previous = std::move(faultHook());
    faultHook() = std::move(hook);
    return previous;
}

bool mayMergeSameDomain(const Body& body) {
    // A shape whose geometry cannot be read may still merge: answer the cautious "maybe".
    bool may = true;
    guarded("merge test", [&] {
        may = mayMergeSameDomain(shapeOf(body));
        return Outcome::success();
    });
    return may;
}

OpResult booleanOp(BooleanKind kind, const Body& blank, const std::vector<const Body*>& tools,
                   const BooleanOptions& options) {
    const std::string what = nameOf(kind);
    return guardedOp(what, faultOf(kind), [&]() -> OpResult {
        if (tools.empty())
            return failedOp(Code::invalidArgument, what + ": no tool body given");
        if (faultHook() && faultHook()(kind, options))
            return failedOp(Code::failed, what + ": the operation failed");
        if (shapeOf(blank).IsNull())
            return failedOp(Code::invalidArgument, Fault::bodyEmpty, what + ": the blank body is empty");
        std::vector<const Body*> inputs{&blank};
        TopTools_ListOfShape args, toolShapes;
        args.Append(shapeOf(blank));
        for (size_t i = 0; i < tools.size(); ++i) {
            if (!tools[i] || shapeOf(*tools[i]).IsNull()) {
                OpResult bad =
                    failedOp(Code::invalidArgument, Fault::bodyEmpty, what + ": a tool body is empty");
                bad.outcome.culpritKind = TopoKind::body;
                bad.outcome.culpritIndex = static_cast<int>(i + 1);
                return bad;
            }
            inputs.push_back(tools[i]);
            toolShapes.Append(shapeOf(*tools[i]));
        }

        auto build = [&]() {
            std::unique_ptr<BRepAlgoAPI_BuilderAlgo> made = makeAlgo(kind);
            // The inputs must stay as they are. The parallel loops store each task's result
            // in its own slot, so the order of the result's faces does not depend on
            // thread timing.
            made->SetRunParallel(tools.size() >= options.parallelTools ? Standard_True : Standard_False);
            made->SetNonDestructive(Standard_True);
            made->SetToFillHistory(Standard_True);
            if (options.fuzzy > 0.0)
                made->SetFuzzyValue(options.fuzzy);
            made->SetArguments(args);
            if (auto* b = dynamic_cast<BRepAlgoAPI_BooleanOperation*>(made.get()))
                b->SetTools(toolShapes);
            else if (auto* s = dynamic_cast<BRepAlgoAPI_Splitter*>(made.get()))
                s->SetTools(toolShapes);
            Handle(HookProgress) progress = new HookProgress;
            made->Build(progress->Start());
            return made;
        };
        std::unique_ptr<BRepAlgoAPI_BuilderAlgo> algo = build();
        if (interruptRequested())
            return failedOp(Code::interrupted, what + ": interrupted");
        if (algo->HasErrors() || !algo->IsDone()) {
            std::ostringstream text;
            algo->DumpErrors(text);
            std::string detail = text.str();
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
                detail.pop_back();
            return failedOp(Code::failed,
                            what + ": the operation failed" + (detail.empty() ? "" : " (" + detail + ")"));
        }
        if (options.mergeFaces && mayMergeSameDomain(algo->Shape())) {
            // The merge is a clean-up. When OpenCASCADE's unification throws (coaxial
            // cylinders of opposite axes meeting face to face make it), it has already
            // changed the result's shapes in place, so the Boolean is made again and left
            // unmerged: valid, with more faces.
            try {
                algo->SimplifyResult();
            } catch (const Standard_Failure&) {
                algo = build();
                if (algo->HasErrors() || !algo->IsDone())
                    return failedOp(Code::failed, what + ": the operation failed");
            }
        }

        auto topology = makeTopology(algo->Shape());
        const Handle(BRepTools_History) hist = algo->History();
        static const TopTools_ListOfShape none;
        auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
            return hist.IsNull() ? none : hist->Modified(s);
        };
        auto deleted = [&](const TopoDS_Shape& s) { return !hist.IsNull() && hist->IsRemoved(s); };
        OpResult result;
        result.history = buildHistory(inputs, *topology, modified, deleted);
        result.body = carryOver(inputs, topology, result.history);
        return result;
    });
}

}  // namespace tvk
