// The skin with draft conditions at its end sections (see skins.h).
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_Profiler.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <vector>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/sweeps/section_curve_occt.h"
#include "platform/kernel/sweeps/skins.h"

namespace tvk {

// Builds a skin whose surface leaves its end sections at given angles, and holds the helpers that
// turn section bodies into curves and faces into a solid. Each section goes from body to wire to
// one B-spline, and a profiler brings these to a common pole layout. Each column of matching poles
// is then interpolated from the first section to the last with its own end tangents, and the
// columns become the pole net of one surface. A solid also gets a cap at either end, sewn on by
// skinSolid. The sections must be in order along the skin, since their centres set the parameters
// and the normals' sense.
TopoDS_Wire sectionWire(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull())
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More())
        return TopoDS::Wire(wires.Current());
    if (body.edgeCount() == 1)
        return BRepBuilderAPI_MakeWire(edgeAt(body, 0)).Wire();
    return {};
}

// Tries the cheap case first, a lone edge already on a whole B-spline, and otherwise converts the
// edges one by one in the wire's order and appends them to one curve. Null also stands for a body
// without a wire, so a caller needs one test only.
Handle(Geom_BSplineCurve) sectionCurve(const Body& body, bool evenSpeed) {
    const TopoDS_Wire wire = sectionWire(body);
    if (wire.IsNull())
        return {};
    // One edge on the whole of a B-spline: its copy, with no conversion or join.
    if (TopoDS_Iterator it(wire); it.More()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
        it.Next();
        double a = 0.0, b = 0.0;
        TopLoc_Location loc;
        Handle(Geom_BSplineCurve) whole =
            Handle(Geom_BSplineCurve)::DownCast(BRep_Tool::Curve(edge, loc, a, b));
        // The ends are compared exactly, because a copy takes the whole curve: an edge on 0 to 0.5
        // of a curve running 0 to 1 must go through the trimming below. A located edge is left to
        // the general path too.
        if (!it.More() && !whole.IsNull() && loc.IsIdentity() && a == whole->FirstParameter() &&
            b == whole->LastParameter()) {
            // The edge holds this curve by handle, so reversing it without a copy would change the
            // geometry of the body itself.
            Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(whole->Copy());
            if (edge.Orientation() == TopAbs_REVERSED)
                copy->Reverse();
            return copy;
        }
    }
    GeomConvert_CompCurveToBSplineCurve join;
    // The wire explorer walks the edges by connection, not in the order they are stored, so each
    // piece meets the end of the one before it.
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ex.Current(), a, b);
        // An edge with no 3D curve, such as a degenerate one, has no length to add and is passed
        // over.
        if (c.IsNull())
            continue;
        TopLoc_Location loc;
        BRep_Tool::Curve(ex.Current(), loc, a, b);
        if (!loc.IsIdentity())
            c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
        Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(
            new Geom_TrimmedCurve(c, a, b), evenSpeed ? Convert_QuasiAngular : Convert_TgtThetaOver2);
        // The curve under a reversed edge runs against the wire. It is turned here so that its
        // start meets the end of the curve joined so far.
        if (ex.Current().Orientation() == TopAbs_REVERSED)
            piece->Reverse();
        // A piece whose ends miss the joined curve by more than 1e-7 ends the whole conversion
        // with null, so no partly joined curve gets out.
        if (!join.Add(piece, 1e-7))
            return {};
    }
    return join.BSplineCurve();
}

// Sews the faces, takes the first shell found and accepts it only when closed, then settles which
// way the solid faces. The caps need not share edges with the skin: sewing merges borders that lie
// within 1e-6 of each other.
TopoDS_Shape skinSolid(const TopoDS_Face& skin, std::span<const TopoDS_Face> caps) {
    BRepBuilderAPI_Sewing sew(1e-6);
    sew.Add(skin);
    for (const TopoDS_Face& cap : caps)
        sew.Add(cap);
    sew.Perform();
    TopoDS_Shell shell;
    for (TopExp_Explorer ex(sew.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next()) {
        shell = TopoDS::Shell(ex.Current());
        break;
    }
    // A skin closed on itself is one face sewn to itself along its seams: its
    // shell is the face alone.
    if (shell.IsNull() && sew.SewedShape().ShapeType() == TopAbs_FACE) {
        BRep_Builder builder;
        builder.MakeShell(shell);
        builder.Add(shell, sew.SewedShape());
    }
    // A border left open, for example by a cap that misses the skin by more than the sewing
    // tolerance, stops here rather than becoming a solid with a gap.
    if (shell.IsNull() || !BRep_Tool::IsClosed(shell))
        return {};
    BRepBuilderAPI_MakeSolid solid(shell);
    if (!solid.IsDone())
        return {};
    TopoDS_Shape closed = solid.Solid();
    // A point at infinity lies outside a properly oriented solid. If it is classified as inside,
    // the shell faces inward and the solid is reversed.
    BRepClass3d_SolidClassifier classifier(closed);
    classifier.PerformInfinitePoint(Precision::Confusion());
    if (classifier.State() == TopAbs_IN)
        closed.Reverse();
    return closed;
}

namespace {

// The centre is weighted by length, so cutting an edge into several does not move it. It serves
// both for the spacing of the sections and as the origin of the radial directions at the ends.
gp_Pnt centreOf(const Body& body) {
    GProp_GProps props;
    BRepGProp::LinearProperties(shapeOf(body), props);
    return props.CentreOfMass();
}

}  // namespace

OpResult skinWithEndDrafts(std::span<const BodyPtr> sections, double startAngle, double endAngle,
                           double startMagnitude, double endMagnitude, const SkinOptions& options) {
    return guardedOp("drafted skin", Fault::skin, [&]() -> OpResult {
        // Two is the least that works further down: the normals at the ends are directed by the
        // neighbouring section, at index 1 and at n - 2.
        if (sections.size() < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections,
                            "drafted skin: a skin needs two sections");
        if (!finite({startAngle, endAngle, startMagnitude, endMagnitude}))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "drafted skin: a value is not a number");
        const size_t n = sections.size();
        GeomFill_Profiler profiler;
        std::vector<gp_Pnt> centres;
        for (const BodyPtr& s : sections) {
            // A null section pointer takes the same path as a section that cannot be joined, and
            // this test also protects the dereference for the centre below.
            Handle(Geom_BSplineCurve) c = s ? sectionCurve(*s) : Handle(Geom_BSplineCurve)();
            if (c.IsNull())
                return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                                "drafted skin: a section is not one chain of curves");
            profiler.AddCurve(c);
            centres.push_back(centreOf(*s));
        }
        // Raises the curves to one degree and one set of knots, so that pole j of one section
        // corresponds to pole j of every other. The pole count may be read only after this.
        profiler.Perform(Precision::PConfusion());
        const int poles = profiler.NbPoles();
        // Every column of poles keeps one weight: rational sections must agree.
        std::vector<TColStd_Array1OfReal> weights;
        std::vector<TColgp_Array1OfPnt> sectionPoles;
        for (size_t k = 0; k < n; ++k) {
            weights.emplace_back(1, poles);
            profiler.Weights(static_cast<int>(k) + 1, weights.back());
            sectionPoles.emplace_back(1, poles);
            profiler.Poles(static_cast<int>(k) + 1, sectionPoles.back());
            for (int j = 1; j <= poles; ++j)
                if (std::abs(weights.back()(j) - weights.front()(j)) > 1e-9)
                    return failedOp(Code::invalidArgument, "drafted skin: the sections' weights differ");
        }
        // The parameters of the sections along the skin: by the chain of their centres.
        std::vector<double> along(n, 0.0);
        // Centres 2 and then 3 apart give 0, 2, 5 here and parameters 0, 0.4, 1 below. The floor
        // of 1e-9 keeps the parameters increasing when two centres coincide, which the
        // interpolation requires, and keeps the length from being zero.
        for (size_t k = 1; k < n; ++k)
            along[k] = along[k - 1] + std::max(centres[k].Distance(centres[k - 1]), 1e-9);
        const double length = along.back();
        Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, static_cast<int>(n));
        for (size_t k = 0; k < n; ++k)
            params->SetValue(static_cast<int>(k) + 1, along[k] / length);

        // The end sections' plane normals, pointing along the skin.
        auto normalAt = [&](size_t k, size_t towards, bool forward, gp_Dir* out) {
            BRepBuilderAPI_FindPlane plane(shapeOf(*sections[k]), 1e-6);
            if (!plane.Found())
                return false;
            gp_Vec nrm(plane.Plane()->Axis().Direction());
            // Both cases give a vector from the earlier section to the later one, so the two
            // normals point the same way along the skin and an angle has the same sense at both
            // ends.
            const gp_Vec way =
                forward ? gp_Vec(centres[towards], centres[k]) : gp_Vec(centres[k], centres[towards]);
            if (nrm.Dot(way) < 0.0)
                nrm.Reverse();
            *out = gp_Dir(nrm);
            return true;
        };
        gp_Dir n0, n1;
        if (!normalAt(0, 1, false, &n0) || !normalAt(n - 1, n - 2, true, &n1))
            return failedOp(Code::invalidArgument, "drafted skin: an end section is not planar");
        // A pole's end tangent: along the normal, and outward in proportion to the
        // pole's distance from the centre over the section's mean radius. Being linear
        // in the poles, the surface's own tangent across the end then leans by the angle
        // wherever the section lies at its mean radius (everywhere on a circle, whatever
        // its weights).
        auto meanRadius = [&](size_t k, const gp_Dir& normal) {
            BRepAdaptor_CompCurve curve(sectionWire(*sections[k]));
            double sum = 0.0;
            constexpr int kSamples = 64;
            for (int i = 0; i < kSamples; ++i) {
                // The last parameter is left out, since on a closed section it is the starting
                // point again and would count twice.
                const double t =
                    curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * i / kSamples;
                gp_Vec radial(centres[k], curve.Value(t));
                // Only the part of the vector lying in the section's plane counts as radius;
                // tangent projects its poles in the same way.
                radial -= gp_Vec(normal) * radial.Dot(gp_Vec(normal));
                sum += radial.Magnitude();
            }
            return sum / kSamples;
        };
        const double r0 = meanRadius(0, n0), r1 = meanRadius(n - 1, n1);
        auto tangent = [&](const gp_Pnt& pole, const gp_Pnt& centre, const gp_Dir& normal, double radius,
                           double angle, double magnitude) {
            gp_Vec radial(centre, pole);
            radial -= gp_Vec(normal) * radial.Dot(gp_Vec(normal));
            // With an angle of 30 degrees (given in radians), a pole at the mean radius gets 0.866
            // along the normal and 0.5 outward, a unit vector. A pole at twice that radius gets
            // 1.0 outward.
            gp_Vec t = gp_Vec(normal) * std::cos(angle);
            // A section shrunk to its centre has no outward direction, so its tangent stays on the
            // normal and nothing is divided by zero.
            if (radius > 1e-12)
                t += radial * (std::sin(angle) / radius);
            // The parameter runs from 0 to 1 over the whole length, so a derivative must be scaled
            // by that length. With a length of 10, magnitude 1 gives a tangent 10 long at the mean
            // radius.
            return t * (magnitude * length);
        };

        // Each column of poles interpolated through the sections with the end tangents.
        std::vector<Handle(Geom_BSplineCurve)> columns;
        for (int j = 1; j <= poles; ++j) {
            Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(n));
            for (size_t k = 0; k < n; ++k)
                pts->SetValue(static_cast<int>(k) + 1, sectionPoles[k](j));
            // All columns use the same parameters, so their curves get matching knots and can
            // share those of the first column in the surface.
            GeomAPI_Interpolate interpolate(pts, params, Standard_False, 1e-12);
            // The last argument turns off the interpolator's own scaling of the tangents, which
            // would otherwise override the magnitudes asked for.
            interpolate.Load(
                tangent(sectionPoles.front()(j), centres.front(), n0, r0, startAngle, startMagnitude),
                tangent(sectionPoles.back()(j), centres.back(), n1, r1, endAngle, endMagnitude),
                Standard_False);
            interpolate.Perform();
            if (!interpolate.IsDone())
                return failedOp(Code::failed, "drafted skin: the sections could not be interpolated");
            columns.push_back(interpolate.Curve());
        }
        const Handle(Geom_BSplineCurve)& c0 = columns.front();
        const int nv = c0->NbPoles();
        for (const Handle(Geom_BSplineCurve) & c : columns)
            if (c->NbPoles() != nv || c->Degree() != c0->Degree())
                return failedOp(Code::failed, "drafted skin: the pole columns do not agree");
        // The first index runs round the section and the second along the skin.
        TColgp_Array2OfPnt net(1, poles, 1, nv);
        TColStd_Array2OfReal netWeights(1, poles, 1, nv);
        for (int j = 1; j <= poles; ++j)
            for (int i = 1; i <= nv; ++i) {
                net(j, i) = columns[j - 1]->Pole(i);
                // One weight along a whole column cancels out of the interpolation, so the surface
                // passes through the rational sections exactly although only the poles were
                // interpolated.
                netWeights(j, i) = weights.front()(j);
            }
        TColStd_Array1OfReal uKnots(1, profiler.NbKnots());
        TColStd_Array1OfInteger uMults(1, profiler.NbKnots());
        profiler.KnotsAndMults(uKnots, uMults);
        Handle(Geom_BSplineSurface) surface =
            new Geom_BSplineSurface(net, netWeights, uKnots, c0->Knots(), uMults, c0->Multiplicities(),
                                    profiler.Degree(), c0->Degree(), profiler.IsPeriodic());
        BRepBuilderAPI_MakeFace face(surface, Precision::Confusion());
        if (!face.IsDone())
            return failedOp(Code::failed, "drafted skin: no face could be made on the skin");
        TopoDS_Shape made = face.Face();
        if (options.solid) {
            std::vector<TopoDS_Face> caps;
            for (const BodyPtr& end : {sections.front(), sections.back()}) {
                // The cap gets a new edge on the section's joined curve and shares none with the
                // skin's face, so it is the sewing that connects them. The flag accepts a planar
                // face only.
                BRepBuilderAPI_MakeFace cap(
                    BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(sectionCurve(*end)).Edge()).Wire(),
                    Standard_True);
                if (!cap.IsDone())
                    return failedOp(Code::failed, "drafted skin: an end section could not be capped");
                caps.push_back(cap.Face());
            }
            made = skinSolid(face.Face(), caps);
            if (made.IsNull())
                return failedOp(Code::failed, "drafted skin: the skin did not close into a solid");
        }
        // Runs on sheets and solids alike, since steep angles or large magnitudes can fold the
        // surface even when each step before succeeded.
        if (!BRepCheck_Analyzer(made).IsValid())
            return failedOp(Code::invalidResult, "drafted skin: the skin is not valid");
        OpResult r;
        r.body = makeBody(made);
        return r;
    });
}

}  // namespace tvk
