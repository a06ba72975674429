// Trim loops from the pcurves of a face's coedges (see face_trims.h).
#include "platform/kernel/geometry/face_trims.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomLib.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// The coedge's curve on the surface over its own range, mapped, as an edge in z = 0
// running the way the coedge runs.
BodyPtr paramEdge(const TopoDS_Edge& edge, const TopoDS_Face& face, const ParamMap& map) {
    double first = 0, last = 0;
    // A seam edge has two curves on its surface and the edge's orientation selects one, so the
    // edge passed in must come from a walk of this same face.
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (pcurve.IsNull() || !(last > first))
        return nullptr;
    // Trimming first limits the spline to the edge's own range. The trimmed curve holds a copy of
    // the pcurve, so moving the poles below leaves the body alone.
    Handle(Geom2d_BSplineCurve) spline =
        Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pcurve, first, last));
    for (int i = 1; i <= spline->NbPoles(); ++i) {
        const gp_Pnt2d p = spline->Pole(i);
        // Scaling and shifting the poles moves the whole curve exactly, with its weights
        // unchanged, since the map is affine. With scaleU 2 and shiftU 1 a pole at u = 3 goes to
        // 7.
        spline->SetPole(i, gp_Pnt2d(map.scaleU * p.X() + map.shiftU, map.scaleV * p.Y() + map.shiftV));
    }
    if (edge.Orientation() == TopAbs_REVERSED)
        spline->Reverse();
    const Handle(Geom_Curve) curve = GeomLib::To3d(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()), spline);
    BRepBuilderAPI_MakeEdge made(curve);
    if (!made.IsDone())
        return nullptr;
    return makeOneEdgeWireBody(made.Edge());
}

}  // namespace

// The two loop functions below start here, so they share the position check and the box; for a bad
// position the box keeps its initial values.
FaceTrimLoops faceParamBox(const Body& body, int face) {
    FaceTrimLoops out;
    if (face < 0 || face >= body.faceCount()) {
        out.outcome = Outcome::failure(Code::invalidArgument, "trim loops: no such face");
        return out;
    }
    BRepTools::UVBounds(faceAt(body, face), out.u0, out.u1, out.v0, out.v1);
    return out;
}

FaceTrimLoops faceTrimLoops(const Body& body, int face, const ParamMap& map) {
    FaceTrimLoops out = faceParamBox(body, face);
    if (!out.ok())
        return out;
    const OpResult r = guardedOp("trim loops", Fault::surface, [&]() -> OpResult {
        // Forward orientation makes the coedges run as they do on the surface itself; a reversed
        // face would otherwise hand out its loops backwards.
        const TopoDS_Face f = TopoDS::Face(faceAt(body, face).Oriented(TopAbs_FORWARD));
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            std::vector<BodyPtr> loop;
            // The wire explorer follows the edges from end to end, where TopExp_Explorer would
            // give them in storage order; it takes the face to find its way at seams.
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), f); e.More(); e.Next()) {
                const BodyPtr edge = paramEdge(e.Current(), f, map);
                if (!edge)
                    return failedOp(Code::failed, "trim loops: a coedge has no curve on the surface");
                loop.push_back(edge);
            }
            out.loops.push_back(std::move(loop));
        }
        return {};
    });
    if (!r.outcome.ok()) {
        out.outcome = r.outcome;
        // Loops gathered before the failing coedge are dropped, so a caller never gets a partial
        // set; the parameter box stays filled.
        out.loops.clear();
    }
    return out;
}

FaceTrimLoops faceBoundaryLoops(const Body& body, int face) {
    FaceTrimLoops out = faceParamBox(body, face);
    if (!out.ok())
        return out;
    const OpResult r = guardedOp("boundary loops", Fault::surface, [&]() -> OpResult {
        const TopoDS_Face f = TopoDS::Face(faceAt(body, face).Oriented(TopAbs_FORWARD));
        for (TopExp_Explorer w(f, TopAbs_WIRE); w.More(); w.Next()) {
            std::vector<BodyPtr> loop;
            for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), f); e.More(); e.Next()) {
                // A copy of its own, so that the loop's curves share nothing with the body.
                BRepBuilderAPI_Copy copy(e.Current(), /*copyGeom=*/Standard_True,
                                         /*copyMesh=*/Standard_False);
                if (!copy.IsDone() || copy.Shape().IsNull())
                    return failedOp(Code::failed, "boundary loops: the kernel could not copy an edge");
                loop.push_back(makeOneEdgeWireBody(TopoDS::Edge(copy.Shape())));
            }
            // A wire whose walk gives no edge is left out here, while faceTrimLoops keeps an empty
            // entry for it.
            if (!loop.empty())
                out.loops.push_back(std::move(loop));
        }
        return {};
    });
    if (!r.outcome.ok()) {
        out.outcome = r.outcome;
        out.loops.clear();
    }
    return out;
}

EdgeParamCurve edgeParamCurve(const Body& body, int edge) {
    EdgeParamCurve out;
    if (edge < 0 || edge >= body.edgeCount()) {
        out.outcome = Outcome::failure(Code::invalidArgument, "edge curve on surface: no such edge");
        return out;
    }
    const OpResult r = guardedOp("edge curve on surface", Fault::surface, [&]() -> OpResult {
        const TopoDS_Edge& wanted = edgeAt(body, edge);
        // The faces are searched in body order and the first that holds the edge decides, so for
        // an edge between two faces the curve belongs to the face with the lower position.
        for (int f = 0; f < body.faceCount(); ++f) {
            const TopoDS_Face face = TopoDS::Face(faceAt(body, f).Oriented(TopAbs_FORWARD));
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
                // IsSame ignores orientation, so the edge is found whichever way this face uses
                // it. The edge found, and not `wanted`, goes on to paramEdge, since its
                // orientation in the face sets the direction of the curve.
                if (!e.Current().IsSame(wanted))
                    continue;
                out.curve = paramEdge(TopoDS::Edge(e.Current()), face, ParamMap{});
                if (!out.curve)
                    return failedOp(Code::failed, "edge curve on surface: the edge has no curve on the face");
                return {};
            }
        }
        return failedOp(Code::failed, "edge curve on surface: the edge lies on no face");
    });
    if (!r.outcome.ok()) {
        out.outcome = r.outcome;
        out.curve = nullptr;
    }
    return out;
}

}  // namespace tvk
