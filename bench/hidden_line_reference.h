// The reference of the hidden-line benchmarks: OpenCASCADE's HLRBRep_PolyAlgo used
// directly on copies of the bodies meshed as the kernel layer meshes its own, its pieces
// taken from each edge's visibility status.
#pragma once

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/mesh/faceting.h"

namespace bench {

// The faceting parameters of the picture: those GEI_ComputeInteractiveHiddenLine
// gives a solid without faceting settings of its own.
inline tvk::FacetParams pictureParams() {
    tvk::FacetParams params;
    params.normalTolerance = 20.0;
    params.fine = false;
    return params;
}

// The reference's input: each body's shape copied and meshed as the kernel layer
// meshes its own copies (the chord from the diagonal of the same box, the same
// angle), and the edges the program does not see (seams, degenerate edges).
struct RawInput {
    std::vector<TopoDS_Shape> shapes;
    std::unordered_set<const TopoDS_TShape*> unseen;
};

inline RawInput meshedCopies(const std::vector<tvk::BodyPtr>& bodies) {
    RawInput out;
    for (const tvk::BodyPtr& body : bodies) {
        Bnd_Box box;
        BRepBndLib::Add(tvk::shapeOf(*body), box);
        const double diagonal = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        const tvk::EffectiveFacetParams e = tvk::effectiveFacetParams(pictureParams(), diagonal);
        TopoDS_Shape copy = BRepBuilderAPI_Copy(tvk::shapeOf(*body), Standard_False, Standard_False).Shape();
        IMeshTools_Parameters mp;
        mp.Deflection = e.chord;
        mp.Angle = e.angleRadians;
        mp.Relative = false;
        mp.InParallel = false;
        BRepMesh_IncrementalMesh mesher(copy, mp);
        for (TopExp_Explorer f(copy, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer ed(f.Current(), TopAbs_EDGE); ed.More(); ed.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(ed.Current());
                if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, TopoDS::Face(f.Current())))
                    out.unseen.insert(edge.TShape().get());
            }
        out.shapes.push_back(copy);
    }
    return out;
}

// What both sides produce: every visible and hidden piece of every edge and
// outline the program sees, as a straight segment in world coordinates, in the
// algorithm's order.
struct Piece {
    gp_XYZ start, end;
    bool visible = true;
};

// HLRBRep_PolyAlgo used directly: the shapes loaded, projected along the view
// direction, and each edge's pieces taken from its visibility status, as the
// kernel layer takes them (the same smallest piece).
inline void rawHiddenLines(const RawInput& in, const gp_Dir& toEye, std::vector<Piece>& out) {
    out.clear();
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    for (const TopoDS_Shape& s : in.shapes)
        algo->Load(s);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), toEye)));
    algo->Update();
    HLRAlgo_EdgeStatus status;
    TopoDS_Shape shape;
    Standard_Boolean reg1 = false, regn = false, outline = false, internal = false;
    for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
        const HLRAlgo_BiPoint::PointsT& points = algo->Hide(status, shape, reg1, regn, outline, internal);
        if (shape.IsNull() || in.unseen.count(shape.TShape().get()) != 0)
            continue;
        auto emit = [&](double from, double to, bool visible) {
            if (to - from <= 1e-9)
                return;
            out.push_back({points.Pnt1 + (points.Pnt2 - points.Pnt1) * from,
                           points.Pnt1 + (points.Pnt2 - points.Pnt1) * to, visible});
        };
        if (status.AllHidden() || status.AllVisible()) {
            emit(0.0, 1.0, status.AllVisible());
            continue;
        }
        double start = 0.0, end = 1.0;
        Standard_ShortReal tolStart = 0, tolEnd = 0;
        status.Bounds(start, tolStart, end, tolEnd);
        double at = start;
        for (int p = 1; p <= status.NbVisiblePart(); ++p) {
            double from = 0.0, to = 0.0;
            Standard_ShortReal tf = 0, tt = 0;
            status.VisiblePart(p, from, tf, to, tt);
            emit(at, from, false);
            emit(from, to, true);
            at = to;
        }
        emit(at, end, false);
    }
}

}  // namespace bench
