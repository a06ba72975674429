// Knot lines inserted into each face's NURBS surface through a shape modification
// that hands every face its refined surface and keeps the edges and parameter
// curves as they are (see surface_knots.h).
#include "platform/kernel/geometry/surface_knots.h"
#include "platform/kernel/bodies/modification_occt.h"

#include <BRepTools.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/spline_convert.h"

namespace tvk {
namespace {

// Parameters within this distance of a knot or an end are taken as lying on it.
constexpr double kKnotGap = 1e-9;

// The parameters of one direction at which lines go for a box [low, high].
std::vector<double> LineParameters(int spans, double point, double low, double high) {
    std::vector<double> out;
    if (!(high - low > kKnotGap))
        return out;
    if (spans >= 2) {
        for (int k = 1; k < spans; ++k)
            out.push_back(low + (high - low) * static_cast<double>(k) / spans);
    } else if (spans <= 0 && point > low + kKnotGap && point < high - kKnotGap) {
        out.push_back(point);
    }
    return out;
}

bool HasKnot(const Handle(Geom_BSplineSurface) & s, bool inU, double t) {
    const int n = inU ? s->NbUKnots() : s->NbVKnots();
    for (int i = 1; i <= n; ++i)
        if (std::fabs((inU ? s->UKnot(i) : s->VKnot(i)) - t) <= kKnotGap)
            return true;
    return false;
}

class KnotLineModification : public BRepTools_Modification {
  public:
    explicit KnotLineModification(const KnotLines& lines) : lines_(lines) {}

    bool failed = false;

    Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface) & S, TopLoc_Location& L,
                                Standard_Real& Tol, Standard_Boolean& RevWires,
                                Standard_Boolean& RevFace) override {
        RevWires = Standard_False;
        RevFace = Standard_False;
        TopLoc_Location loc;
        Handle(Geom_Surface) own = BRep_Tool::Surface(F, loc);
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(own);
        if (spline.IsNull()) {
            failed = true;
            return Standard_False;
        }
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(F, u0, u1, v0, v1);
        Handle(Geom_BSplineSurface) refined = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
        double su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
        refined->Bounds(su0, su1, sv0, sv1);
        // Only knots strictly inside the surface's own domain can be inserted.
        for (double t : LineParameters(lines_.spans, lines_.u, u0, u1))
            if (t > su0 + kKnotGap && t < su1 - kKnotGap && !HasKnot(refined, true, t))
                refined->InsertUKnot(t, 1, kKnotGap, Standard_True);
        for (double t : LineParameters(lines_.spans, lines_.v, v0, v1))
            if (t > sv0 + kKnotGap && t < sv1 - kKnotGap && !HasKnot(refined, false, t))
                refined->InsertVKnot(t, 1, kKnotGap, Standard_True);
        S = refined;
        L = loc;
        Tol = BRep_Tool::Tolerance(F);
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge&, Handle(Geom_Curve) &, TopLoc_Location&,
                              Standard_Real&) override {
        return Standard_False;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex&, gp_Pnt&, Standard_Real&) override {
        return Standard_False;
    }

    // Knot insertion keeps the parameterisation: the parameter curves stay valid.
    Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&,
                                const TopoDS_Face&, Handle(Geom2d_Curve) & C, Standard_Real& Tol) override {
        if (!copyCurveOnSurface(E, F, C))
            return Standard_False;
        Tol = BRep_Tool::Tolerance(E);
        return Standard_True;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex&, const TopoDS_Edge&, Standard_Real&,
                                  Standard_Real&) override {
        return Standard_False;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2,
                             const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
        return BRep_Tool::Continuity(E, F1, F2);
    }

  private:
    KnotLines lines_;
};

}  // namespace

OpResult insertKnotLines(const Body& body, const KnotLines& lines) {
    return guardedOp("knot lines", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "knot lines: the body is empty");
        if (lines.spans > kMaxKnotSpans)
            return failedOp(Code::invalidArgument, "knot lines: too many spans");
        if (!finite({lines.u, lines.v}))
            return failedOp(Code::invalidArgument, "knot lines: the point is not finite");
        // Faces of other kinds are converted first; a body of spline faces (the usual
        // case) is refined as it is.
        bool allSplines = true;
        for (int f = 0; f < body.faceCount() && allSplines; ++f)
            allSplines = !Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(faceAt(body, f))).IsNull();
        OpResult splines;
        const Body* source = &body;
        if (!allSplines) {
            splines = convertToSplines(body);
            if (!splines.ok())
                return splines;
            source = splines.body.get();
        }
        Handle(KnotLineModification) change = new KnotLineModification(lines);
        BRepTools_Modifier modifier(shapeOf(*source), change);
        if (change->failed || !modifier.IsDone())
            return failedOp(Code::failed, "knot lines: a face has no spline surface");
        // Knot insertion moves no point of a surface and keeps its parameters, so the
        // faces, edges and parameter curves stay as valid as they were: no check.
        const TopoDS_Shape shape = modifier.ModifiedShape(shapeOf(*source));
        if (shape.IsNull())
            return failedOp(Code::invalidResult, "knot lines: the refined body is empty");
        return modifierResult(*source, modifier, shape);
    });
}

}  // namespace tvk
