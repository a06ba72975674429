// Section curves with their faces, splits by many tools and projected wires over
// OpenCASCADE's section, splitter and projections (see body_sections.h).
#include "platform/kernel/booleans/body_sections.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <BRepProj_Projection.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Message_ProgressIndicator.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/booleans/parting.h"

namespace tvk {
namespace {

// Lets the interrupt hook stop a long section.
class SectionProgress : public Message_ProgressIndicator {
  public:
    Standard_Boolean UserBreak() override {
        stopped = stopped || interruptRequested();
        return stopped;
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
    bool stopped = false;
};

// The section built under the interrupt hook: a stop answers Code::interrupted.
OpResult buildSection(BRepAlgoAPI_Section& section, const char* what) {
    Handle(SectionProgress) progress = new SectionProgress();
    section.Build(progress->Start());
    if (progress->stopped)
        return failedOp(Code::interrupted, Fault::interrupted, std::string(what) + ": stopped");
    if (!section.IsDone() || section.HasErrors())
        return failedOp(Code::failed, std::string(what) + ": the kernel could not cut");
    return {};
}

// The section's edges as one body, each with the position of the first argument's face
// it lies on. An empty section is a success with an empty list.
BodySection collect(BRepAlgoAPI_Section& section, const Body& first) {
    BodySection out;
    TopTools_IndexedMapOfShape faces;
    for (const TopoDS_Face& f : first.topology().faces)
        faces.Add(f);
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    std::vector<int> owners;
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
        builder.Add(all, e.Current());
        TopoDS_Shape face;
        int owner = -1;
        if (section.HasAncestorFaceOn1(e.Current(), face)) {
            const int index = faces.FindIndex(face);
            owner = index > 0 ? index - 1 : -1;
        }
        owners.push_back(owner);
    }
    out.edges = makeBody(all);
    // The body lists each distinct edge once, in the order the compound holds them.
    out.firstFaces.assign(static_cast<size_t>(out.edges->edgeCount()), -1);
    TopTools_IndexedMapOfShape listed;
    for (const TopoDS_Edge& edge : out.edges->topology().edges)
        listed.Add(edge);
    int i = 0;
    for (TopExp_Explorer e(all, TopAbs_EDGE); e.More(); e.Next(), ++i) {
        const int at = listed.FindIndex(e.Current());
        if (at > 0 && static_cast<size_t>(at - 1) < out.firstFaces.size() && out.firstFaces[at - 1] < 0)
            out.firstFaces[at - 1] = owners[static_cast<size_t>(i)];
    }
    return out;
}

BodySection failedSection(const OpResult& r) {
    BodySection s;
    s.outcome = r.outcome;
    return s;
}

// A body of the edges of `shape` (wires, compounds): fails when it holds none.
OpResult edgesOf(const TopoDS_Shape& shape, const char* what) {
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    int count = 0;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next(), ++count)
        builder.Add(all, e.Current());
    if (count == 0)
        return failedOp(Code::failed, std::string(what) + ": the wire misses the body");
    OpResult r;
    r.body = makeBody(all);
    return r;
}

// Whether the projected edge is where the wire first meets the body going along d:
// the wire lies behind the edge's middle (against d) and no face comes between them.
bool firstMet(const TopoDS_Edge& edge, const TopoDS_Shape& wire, IntCurvesFace_ShapeIntersector& faces,
              const gp_Dir& d, double reach) {
    BRepAdaptor_Curve curve(edge);
    const gp_Pnt mid = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
    const gp_Pnt far = mid.Translated(gp_Vec(d) * -reach);
    if (mid.Distance(far) < 1e-12)
        return true;
    BRepExtrema_DistShapeShape toWire(wire, BRepBuilderAPI_MakeEdge(mid, far).Edge());
    if (!toWire.IsDone() || toWire.NbSolution() == 0 || toWire.Value() > 1e-4)
        return false;  // the wire lies ahead of the edge: a projection against d
    const double back = mid.Distance(toWire.PointOnShape2(1));
    const double lead = std::max(1e-6, 1e-7 * reach);
    if (back <= lead)
        return true;
    faces.Perform(gp_Lin(mid, d.Reversed()), lead, back - lead);
    return !faces.IsDone() || faces.NbPnt() == 0;
}

}  // namespace

BodySection sectionBodies(const Body& a, const Body& b) {
    if (a.kind() == BodyKind::empty || b.kind() == BodyKind::empty)
        return failedSection(failedOp(Code::invalidArgument, "section: a body is empty"));
    BodySection out;
    const OpResult r = guardedOp("section", Fault::curve, [&]() -> OpResult {
        BRepAlgoAPI_Section section(shapeOf(a), shapeOf(b), Standard_False);
        section.ComputePCurveOn1(Standard_True);
        section.Approximation(Standard_True);
        section.SetRunParallel(Standard_False);
        if (OpResult built = buildSection(section, "section"); !built.outcome.ok())
            return built;
        out = collect(section, a);
        OpResult done;
        done.body = out.edges;
        return done;
    });
    if (!r.ok())
        return failedSection(r);
    return out;
}

BodySection planeSectionFaces(const Body& body, const Point3& point, const Point3& normal) {
    const gp_Vec n = toVec(normal);
    if (n.Magnitude() < 1e-14)
        return failedSection(failedOp(Code::invalidArgument, "planar section: the normal is zero"));
    if (body.kind() == BodyKind::empty)
        return failedSection(failedOp(Code::invalidArgument, "planar section: the body is empty"));
    BodySection out;
    const OpResult r = guardedOp("planar section", Fault::curve, [&]() -> OpResult {
        BRepAlgoAPI_Section section(shapeOf(body), gp_Pln(toPnt(point), gp_Dir(n)), Standard_False);
        section.ComputePCurveOn1(Standard_True);
        section.Approximation(Standard_True);
        if (OpResult built = buildSection(section, "planar section"); !built.outcome.ok())
            return built;
        out = collect(section, body);
        OpResult done;
        done.body = out.edges;
        return done;
    });
    if (!r.ok())
        return failedSection(r);
    return out;
}

OpResult splitFacesByTools(const Body& body, std::span<const BodyPtr> tools) {
    if (body.faceCount() == 0)
        return failedOp(Code::invalidArgument, "split: the body has no faces");
    if (tools.empty())
        return failedOp(Code::invalidArgument, "split: there are no tools");
    // Wires split the faces as they are; a sheet or a solid splits them along the
    // curves where it meets the body. All are given to one imprint.
    std::vector<BodyPtr> curves;
    for (const BodyPtr& tool : tools) {
        if (!tool || tool->kind() == BodyKind::empty)
            continue;
        if (tool->faceCount() == 0) {
            curves.push_back(tool);
            continue;
        }
        const BodySection met = sectionBodies(body, *tool);
        if (!met.ok()) {
            OpResult failed;
            failed.outcome = withFault(met.outcome, Fault::imprint);
            return failed;
        }
        if (met.edges->edgeCount() > 0)
            curves.push_back(met.edges);
    }
    if (curves.empty()) {
        // Nothing meets the body: the split leaves it as it is.
        OpResult same;
        same.body = body.shared_from_this();
        return same;
    }
    return imprintEdges(body, curves);
}

namespace {

// Whether points lie on a body's faces; the faces' boundaries are prepared on first use
// and kept for the points that follow.
class OnBodyTest {
  public:
    OnBodyTest(const Body& body, double tolerance)
        : body_(body), tolerance_(tolerance), bounds_(static_cast<size_t>(body.faceCount())) {
        boxes_ = body.topology().faceBoxes();
        for (Bnd_Box& box : boxes_)
            box.Enlarge(tolerance_);
    }

    bool allOn(std::span<const Point3> points) {
        for (const Point3& point : points)
            if (!on(toPnt(point)))
                return false;
        return true;
    }

  private:
    // Whether the point lies on some face, the faces asked in body order.
    bool on(const gp_Pnt& p) {
        for (int f = 0; f < body_.faceCount(); ++f)
            if (onFace(p, f))
                return true;
        return false;
    }

    // Whether the point lies on face f within the tolerance.
    bool onFace(const gp_Pnt& p, int f) {
        if (boxes_[static_cast<size_t>(f)].IsOut(p))
            return false;
        const TopoDS_Face& face = faceAt(body_, f);
        TopLoc_Location where;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, where);
        if (surface.IsNull())
            return false;
        const gp_Pnt local = p.Transformed(where.Transformation().Inverted());
        double u = 0, v = 0, d = 0;
        if (Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface); !plane.IsNull()) {
            ElSLib::Parameters(plane->Pln(), local, u, v);
            d = local.Distance(ElSLib::Value(u, v, plane->Pln()));
        } else if (nearSampledFoot(p, f, u, v) && insideFace(f, u, v)) {
            // A foot within the tolerance found from the body's kept samples proves the
            // point on the face; only a point that this leaves open needs the search
            // over the whole surface, whose tree costs as much to build as a split.
            return true;
        } else if (GeomAPI_ProjectPointOnSurf* kept = BoundedFoot(f, surface)) {
            // A bounded surface keeps one projector: its search tree is built once
            // for all the points asked, not a search grid once a point.
            kept->Perform(local);
            if (kept->NbPoints() == 0)
                return false;
            kept->LowerDistanceParameters(u, v);
            d = kept->LowerDistance();
        } else {
            GeomAPI_ProjectPointOnSurf foot(local, surface);
            if (foot.NbPoints() == 0)
                return false;
            foot.LowerDistanceParameters(u, v);
            d = foot.LowerDistance();
        }
        if (d > tolerance_)
            return false;
        return insideFace(f, u, v);
    }

    // Whether the parameters lie inside face f or on its boundary.
    bool insideFace(int f, double u, double v) {
        auto& bound = bounds_[static_cast<size_t>(f)];
        if (!bound)
            bound = std::make_unique<BRepTopAdaptor_FClass2d>(faceAt(body_, f), tolerance_);
        return bound->Perform(gp_Pnt2d(u, v)) != TopAbs_OUT;
    }

    // A foot of the point on face f's surface within the tolerance, refined locally
    // from the nearest of the samples the body keeps for the face (made once with the
    // body, so that a body tested again, as a sheet re-split by a moved tool is, pays
    // nothing for them). False when the face keeps no samples (an analytic surface)
    // or the refinement ends farther off: the point may still lie on the face, which
    // the full search decides.
    bool nearSampledFoot(const gp_Pnt& p, int f, double& u, double& v) {
        const Body::Topology::FaceGrid& grid = body_.topology().faceGrid(f);
        if (!grid.usable)
            return false;
        size_t nearest = 0;
        double best = 1e300;
        for (size_t k = 0; k < grid.points.size(); ++k)
            if (const double d2 = p.SquareDistance(grid.points[k]); d2 < best) {
                best = d2;
                nearest = k;
            }
        const int i = static_cast<int>(nearest) / grid.nv, j = static_cast<int>(nearest) % grid.nv;
        u = grid.u(i);
        v = grid.v(j);
        if (best <= tolerance_ * tolerance_)
            return true;  // the sample itself is near enough
        auto& adaptor = adaptors_[static_cast<size_t>(f)];
        if (!adaptor)
            adaptor = std::make_unique<BRepAdaptor_Surface>(faceAt(body_, f), Standard_False);
        // The refinement by the foot's condition, else by the distance (which a start
        // on a flat stretch of the surface leaves undone).
        bool found = false;
        for (const bool byDistance : {false, true}) {
            Extrema_GenLocateExtPS refine(*adaptor);
            refine.Perform(p, grid.u(i), grid.v(j), byDistance);
            if (refine.IsDone() && refine.SquareDistance() <= tolerance_ * tolerance_) {
                refine.Point().Parameter(u, v);
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        const double du = (grid.u1 - grid.u0) * 1e-9, dv = (grid.v1 - grid.v0) * 1e-9;
        return u >= grid.u0 - du && u <= grid.u1 + du && v >= grid.v0 - dv && v <= grid.v1 + dv;
    }

    // The projector of face f's surface when it is a bounded spline or Bezier surface,
    // made on first use; null for other surfaces.
    GeomAPI_ProjectPointOnSurf* BoundedFoot(int f, const Handle(Geom_Surface) & surface) {
        auto& foot = feet_[static_cast<size_t>(f)];
        if (!foot && (surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
                      surface->IsKind(STANDARD_TYPE(Geom_BezierSurface)))) {
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            surface->Bounds(u0, u1, v0, v1);
            foot = std::make_unique<GeomAPI_ProjectPointOnSurf>();
            foot->Init(surface, u0, u1, v0, v1, Precision::Confusion(), Extrema_ExtAlgo_Tree);
        }
        return foot.get();
    }

    const Body& body_;
    double tolerance_;
    std::vector<Bnd_Box> boxes_;  // grown by the tolerance
    std::vector<std::unique_ptr<BRepTopAdaptor_FClass2d>> bounds_;
    std::vector<std::unique_ptr<BRepAdaptor_Surface>> adaptors_ =
        std::vector<std::unique_ptr<BRepAdaptor_Surface>>(static_cast<size_t>(body_.faceCount()));
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnSurf>> feet_ =
        std::vector<std::unique_ptr<GeomAPI_ProjectPointOnSurf>>(static_cast<size_t>(body_.faceCount()));
};

}  // namespace

bool pointsOnBody(const Body& body, std::span<const Point3> points, double tolerance) {
    if (body.faceCount() == 0)
        return false;
    bool all = true;
    guardedOp("points on body", Fault::query, [&]() -> OpResult {
        OnBodyTest test(body, tolerance);
        all = test.allOn(points);
        return {};
    });
    return all;
}

std::vector<bool> pointSetsOnBody(const Body& body, std::span<const std::vector<Point3>> sets,
                                  double tolerance) {
    std::vector<bool> out(sets.size(), false);
    if (body.faceCount() == 0)
        return out;
    guardedOp("points on body", Fault::query, [&]() -> OpResult {
        OnBodyTest test(body, tolerance);
        for (size_t i = 0; i < sets.size(); ++i)
            out[i] = !sets[i].empty() && test.allOn(sets[i]);
        return {};
    });
    return out;
}

namespace {

using TopologyCopies = std::unordered_map<const TopoDS_TShape*, Handle(TopoDS_TShape)>;

// The edge's own curve representations for a sheet of one face: its 3D curve and its
// curves on that face's surface; those on the surfaces of neighbouring faces go.
void keepRepresentationsOn(const TopoDS_Shape& edge, const Handle(Geom_Surface) & surface) {
    BRep_ListOfCurveRepresentation& curves = Handle(BRep_TEdge)::DownCast(edge.TShape())->ChangeCurves();
    for (BRep_ListIteratorOfListOfCurveRepresentation it(curves); it.More();) {
        const Handle(BRep_CurveRepresentation)& c = it.Value();
        const bool keep = c->IsCurve3D() || (c->IsCurveOnSurface() && c->Surface() == surface);
        if (keep)
            it.Next();
        else
            curves.Remove(it);
    }
}

// A copy of the shape's topology over the same geometry (no meshes), each sub-shape
// copied once however often it is used (a seam edge twice in one wire stays one edge).
TopoDS_Shape topologyCopy(const TopoDS_Shape& shape, const Handle(Geom_Surface) & surface,
                          TopologyCopies& done) {
    TopoDS_Shape out = shape;
    if (const auto at = done.find(shape.TShape().get()); at != done.end()) {
        out.TShape(at->second);
        return out;
    }
    // Built bare (no placement, forward) so that the children keep their own placements
    // and orientations relative to it; the shape's own go back on at the end.
    TopoDS_Shape bare = shape.EmptyCopied().Located(TopLoc_Location()).Oriented(TopAbs_FORWARD);
    if (shape.ShapeType() == TopAbs_EDGE)
        keepRepresentationsOn(bare, surface);
    BRep_Builder builder;
    for (TopoDS_Iterator it(shape, /*cumOri=*/Standard_False, /*cumLoc=*/Standard_False); it.More();
         it.Next())
        builder.Add(bare, topologyCopy(it.Value(), surface, done));
    bare.Closed(shape.Closed());
    bare.Orientable(shape.Orientable());
    bare.Infinite(shape.Infinite());
    bare.Convex(shape.Convex());
    done.emplace(shape.TShape().get(), bare.TShape());
    out.TShape(bare.TShape());
    return out;
}

// The face with topology of its own over the same surface and curves, as one copy per
// sheet needs: the sheets of neighbouring faces share no edge or vertex.
TopoDS_Shape faceTopologyCopy(const TopoDS_Face& face) {
    TopLoc_Location where;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
    TopologyCopies done;
    TopoDS_Shape copy = topologyCopy(face, surface, done);
    BRep_Builder().NaturalRestriction(TopoDS::Face(copy), BRep_Tool::NaturalRestriction(face));
    return copy;
}

}  // namespace

FaceSheets faceSheets(const Body& body) {
    FaceSheets out;
    if (body.faceCount() == 0) {
        out.outcome = Outcome::failure(Code::invalidArgument, "face sheets: the body has no faces");
        return out;
    }
    const OpResult r = guardedOp("face sheets", Fault::sheetMaking, [&]() -> OpResult {
        out.sheets.reserve(static_cast<size_t>(body.faceCount()));
        for (const TopoDS_Face& face : body.topology().faces) {
            const TopoDS_Shape copy = faceTopologyCopy(face);
            if (copy.IsNull())
                return failedOp(Code::failed, "face sheets: the kernel could not copy a face");
            TopoDS_Shell shell;
            BRep_Builder builder;
            builder.MakeShell(shell);
            builder.Add(shell, copy);
            out.sheets.push_back(makeBody(shell));
            if (interruptRequested())
                return failedOp(Code::interrupted, Fault::interrupted, "face sheets: stopped");
        }
        return {};
    });
    if (!r.outcome.ok()) {
        out.outcome = r.outcome;
        out.sheets.clear();
    }
    return out;
}

OpResult divideClosedFaces(const Body& body) {
    if (body.faceCount() == 0)
        return failedOp(Code::invalidArgument, "divide closed faces: the body has no faces");
    return guardedOp("divide closed faces", Fault::healing, [&]() -> OpResult {
        ShapeUpgrade_ShapeDivideClosed divide(shapeOf(body));
        divide.SetNbSplitPoints(1);
        divide.Perform();
        OpResult r;
        r.body = divide.Result().IsNull() ? body.shared_from_this() : makeBody(divide.Result());
        return r;
    });
}

OpResult projectWireAlong(const Body& body, const Body& wire, const Point3& direction) {
    const gp_Vec d = toVec(direction);
    if (d.Magnitude() < 1e-14)
        return failedOp(Code::invalidArgument, "projection: the direction is zero");
    if (body.faceCount() == 0 || wire.edgeCount() == 0)
        return failedOp(Code::invalidArgument, "projection: nothing to project or nothing to project onto");
    return guardedOp("projection", Fault::curve, [&]() -> OpResult {
        const gp_Dir dir(d);
        BRepProj_Projection projection(shapeOf(wire), shapeOf(body), dir);
        if (!projection.IsDone())
            return failedOp(Code::failed, "projection: the wire misses the body");
        // The projection runs both ways through the body: only the edges the wire
        // meets first going along the direction are kept.
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(body), box);
        BRepBndLib::Add(shapeOf(wire), box);
        const double reach = box.IsVoid() ? 1.0 : 2.0 * std::sqrt(box.SquareExtent()) + 1.0;
        IntCurvesFace_ShapeIntersector faces;
        faces.Load(shapeOf(body), 1e-7);
        TopoDS_Compound kept;
        BRep_Builder builder;
        builder.MakeCompound(kept);
        for (TopExp_Explorer e(projection.Shape(), TopAbs_EDGE); e.More(); e.Next())
            if (firstMet(TopoDS::Edge(e.Current()), shapeOf(wire), faces, dir, reach))
                builder.Add(kept, e.Current());
        return edgesOf(kept, "projection");
    });
}

OpResult projectWireOnFace(const Body& body, int face, const Body& wire) {
    if (face < 0 || face >= body.faceCount())
        return failedOp(Code::invalidArgument, "projection: no such face");
    if (wire.edgeCount() == 0)
        return failedOp(Code::invalidArgument, "projection: the wire has no edges");
    return guardedOp("projection", Fault::curve, [&]() -> OpResult {
        BRepOffsetAPI_NormalProjection projection(faceAt(body, face));
        projection.Add(shapeOf(wire));
        projection.SetParams(1e-6, 1e-6, GeomAbs_C2, 14, 16);
        projection.Build();
        if (!projection.IsDone())
            return failedOp(Code::failed, "projection: the wire misses the face");
        return edgesOf(projection.Shape(), "projection");
    });
}

}  // namespace tvk
