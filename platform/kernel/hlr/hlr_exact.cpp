// Exact hidden lines over OpenCASCADE's HLRBRep_Algo (see hlr_exact.h).
#include "platform/kernel/hlr/hlr_exact.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_EdgesBlock.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRAlgo_WiresBlock.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Curve.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_FaceData.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRBRep_Surface.hxx>
#include <HLRTopoBRep_Data.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk {
namespace {

// An interval shorter than this (in curve parameter) is no interval.
constexpr double kMinInterval = 1e-9;
// Normals closer than this to parallel make an edge between tangent faces.
constexpr double kTangentDot = 0.999;
// A normal closer than this (cosine) to across the line of sight is on the outline.
constexpr double kAcrossSight = 1e-6;

// The frame sits on the target with its main direction pointing back at the eye, so depth grows
// towards the viewer. gp_Dir cannot be built from a zero vector, so the eye and target must
// differ; computeExactHiddenLines tests that before it gets here.
gp_Ax2 viewFrame(const HlrExactView& view) {
    const gp_Vec toEye(toPnt(view.target), toPnt(view.eye));
    return gp_Ax2(toPnt(view.target), gp_Dir(toEye));
}

// Hiding and projectedPieceLength both take their projector from here, so lengths are measured in
// the same picture the pieces were cut in. For perspective the focus is the distance from eye to
// target: geometry in the plane through the target keeps its scale, and nearer geometry appears
// larger.
HLRAlgo_Projector projectorOf(const HlrExactView& view) {
    const gp_Ax2 frame = viewFrame(view);
    if (view.perspective)
        return HLRAlgo_Projector(frame, toPnt(view.target).Distance(toPnt(view.eye)));
    return HLRAlgo_Projector(frame);
}

// Gets the normal by projecting the point back onto the face's surface for its (u, v) and
// evaluating first derivatives there. The result is the surface's own normal and ignores the
// face's orientation, so its sign says nothing about inside or outside; both callers take the
// absolute value of their dot product. On false, `normal` is left as it was.
bool unitNormal(const TopoDS_Face& face, const gp_Pnt& at, gp_Dir& normal) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    ShapeAnalysis_Surface analysis(surface);
    const gp_Pnt2d uv = analysis.ValueOfUV(at, 1e-7);
    // The false leaves the adaptor unrestricted by the face's bounds. The points asked about lie
    // on edges, where the projected (u, v) may fall a rounding error outside them.
    BRepAdaptor_Surface adaptor(face, false);
    BRepLProp_SLProps props(adaptor, uv.X(), uv.Y(), 1, 1e-9);
    // At a singular point, such as the apex of a cone, the derivatives may give no direction; the
    // callers then answer false.
    if (!props.IsNormalDefined())
        return false;
    normal = props.Normal();
    return true;
}

// Whether a seam of a closed face lies on the face's outline as the view sees it: the
// face's normal at the seam's middle is across the line of sight. The outliner makes no
// outline where a seam already runs (a cylinder seen with its seam at the side), so such
// a seam stands for the outline there.
bool seamOnOutline(const TopoDS_Edge& seam, const TopoDS_Face& face, const HlrExactView& view) {
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(seam, first, last);
    if (curve.IsNull())
        return false;
    const gp_Pnt at = curve->Value((first + last) / 2);
    gp_Dir normal;
    if (!unitNormal(face, at, normal))
        return false;
    // In perspective the line of sight differs from point to point, so it runs from the seam's
    // middle to the eye; in a parallel view one direction serves the whole picture.
    const gp_Vec sight =
        view.perspective ? gp_Vec(at, toPnt(view.eye)) : gp_Vec(toPnt(view.target), toPnt(view.eye));
    if (!(sight.Magnitude() > sessionTolerances().linear))
        return false;
    // For a cylinder seen across its axis, a seam turned 90 degrees from the sight gives a dot
    // product of 0 and counts as outline. Turned one degree further it gives about 0.017, far
    // above 1e-6, and stays an ordinary seam.
    return std::abs(normal.Dot(gp_Dir(sight))) < kAcrossSight;
}

}  // namespace

// Measures the normals of the edge's first two faces at the start of its curve, so a pair that is
// tangent there but opens further along still counts as smooth. Failures inside the guarded block
// come out as false. This test is separate from the smooth flag of HlrExactPiece, which is read
// from the algorithm's edge data.
bool edgeIsSmooth(const Body& body, int edge) {
    const std::vector<int> faces = body.edgeFaces(edge);
    if (faces.size() < 2 || edge < 0 || edge >= body.edgeCount())
        return false;
    const Body::Topology& topo = body.topology();
    bool smooth = false;
    const Outcome ran = guarded("smooth edge test", [&]() -> Outcome {
        const TopoDS_Edge& e = topo.edges[static_cast<size_t>(edge)];
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, first, last);
        if (curve.IsNull())
            return Outcome::failure(Code::failed, "no curve");
        const gp_Pnt at = curve->Value(first);
        gp_Dir n0, n1;
        if (!unitNormal(topo.faces[static_cast<size_t>(faces[0])], at, n0) ||
            !unitNormal(topo.faces[static_cast<size_t>(faces[1])], at, n1))
            return Outcome::failure(Code::failed, "no normal");
        // The absolute value is needed because two tangent faces may have surface normals pointing
        // opposite ways. The limit of 0.999 is an angle of about 2.6 degrees; a box edge gives 0
        // and is sharp.
        smooth = std::abs(n0.Dot(n1)) > kTangentDot;
        return Outcome::success();
    });
    return ran.ok() && smooth;
}

// Works in three stages: load the distinct bodies, hide them shape by shape, then walk the
// algorithm's edges and turn their visible and hidden intervals into pieces. The algorithm numbers
// shapes, faces and edges from 1, while bodies and positions here count from 0.
Outcome computeExactHiddenLines(std::span<const BodyPtr> bodies, const HlrExactView& view,
                                const HlrAbortCheck& abort, std::vector<HlrExactPiece>& out) {
    out.clear();
    const gp_Vec toEye(toPnt(view.target), toPnt(view.eye));
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!(toEye.Magnitude() > sessionTolerances().linear))
        return Outcome::failure(Code::invalidArgument, "exact hidden lines: the eye lies on the target");
    // An empty std::function throws when called, so `abort` is tested before it is asked.
    auto stop = [&]() { return (abort && abort()) || interruptRequested(); };
    const Outcome ran = guarded("exact hidden lines", Fault::hiddenLines, [&]() -> Outcome {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        // Which body each loaded shape is, in load order.
        std::vector<int> loadedBody;
        std::unordered_map<const Body::Topology*, int> seen;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Body* body = bodies[i].get();
            if (body == nullptr || body->faceCount() == 0)
                continue;
            // Bodies are told apart by the address of their topology, so two pointers to one body
            // load a single shape. For the list A, null, A, B, with faces on A and B, loadedBody
            // becomes 0, 3: shape 1 reports body 0 and shape 2 reports body 3.
            if (!seen.emplace(&body->topology(), static_cast<int>(i)).second)
                continue;
            algo->Add(body->topology().shape);
            loadedBody.push_back(static_cast<int>(i));
        }
        if (loadedBody.empty())
            return Outcome::failure(Code::invalidArgument, "exact hidden lines: no body has faces");
        // The order matters: Update prepares outlines and projected edges for the projector set
        // here, and the Hide calls work on what Update prepared.
        algo->Projector(projectorOf(view));
        algo->Update();
        if (stop())
            return Outcome::failure(Code::interrupted, "exact hidden lines: interrupted");
        const int shapes = algo->NbShapes();
        for (int i = 1; i <= shapes; ++i) {
            algo->Hide(i);
            if (stop())
                return Outcome::failure(Code::interrupted, "exact hidden lines: interrupted");
        }
        for (int i = 1; i <= shapes; ++i) {
            for (int j = 1; j <= shapes; ++j) {
                if (i == j)
                    continue;
                // Hides shape i behind shape j, so both orders of a pair are needed. Three shapes
                // take 3 steps against themselves and 6 against one another, with a stop check
                // after each.
                algo->Hide(i, j);
                if (stop())
                    return Outcome::failure(Code::interrupted, "exact hidden lines: interrupted");
            }
        }

        Handle(HLRBRep_Data) data = algo->DataStructure();
        if (data.IsNull())
            return Outcome::success();
        HLRBRep_Array1OfEData& edges = data->EDataArray();
        HLRBRep_Array1OfFData& faces = data->FDataArray();

        for (int s = 1; s <= shapes; ++s) {
            const int bodyIndex = loadedBody[static_cast<size_t>(s - 1)];
            const Body& body = *bodies[static_cast<size_t>(bodyIndex)];
            const Body::Topology& topo = body.topology();
            int v1 = 0, v2 = 0, e1 = 0, e2 = 0, f1 = 0, f2 = 0;
            // The edges and faces of the loaded shapes share common arrays; these bounds are the
            // index ranges that belong to shape s.
            algo->ShapeBounds(s).Bounds(v1, v2, e1, e2, f1, f2);

            // The outliner splits edges at the outline's ends (each new piece knows the
            // edge it came from) and adds the outlines of curved faces, by the face.
            HLRTopoBRep_Data& outlined = algo->ShapeBounds(s).Shape()->DataStructure();
            // Tries the face as it stands, then the face the outliner derived it from. The answer
            // is -1 when neither belongs to the body.
            auto positionOfFace = [&](const TopoDS_Shape& face) {
                int position = topo.facePositionOf(face);
                if (position < 0) {
                    const TopoDS_Shape old = outlined.NewSOldS(face);
                    if (!old.IsNull())
                        position = topo.facePositionOf(old);
                }
                return position;
            };
            // The face of every edge that lies in a face's wires (an outline lies in the
            // wires of its face as an internal edge), by the algorithm's edge index.
            std::unordered_map<int, int> edgeFace;
            // The face of every other edge of the faces' wires, for seams.
            std::unordered_map<int, int> wireFace;
            for (int f = f1; f <= f2 && f >= 1; ++f) {
                HLRBRep_FaceData& fd = faces.ChangeValue(f);
                const Handle(HLRAlgo_WiresBlock)& wires = fd.Wires();
                if (wires.IsNull())
                    continue;
                const int position = positionOfFace(fd.Geometry().Surface().Face());
                for (int w = 1; w <= wires->NbWires(); ++w) {
                    const Handle(HLRAlgo_EdgesBlock)& block = wires->Wire(w);
                    if (block.IsNull())
                        continue;
                    for (int k = 1; k <= block->NbEdges(); ++k) {
                        // emplace keeps the first face noted for an edge. That is enough for a
                        // seam, which meets the same face twice; an ordinary edge shared by two
                        // faces has a model position and does not use wireFace.
                        if (block->OutLine(k) || block->Internal(k))
                            edgeFace.emplace(block->Edge(k), position);
                        else
                            wireFace.emplace(block->Edge(k), position);
                    }
                }
            }

            for (int e = e1; e <= e2 && e >= 1; ++e) {
                HLRBRep_EdgeData& ed = edges.ChangeValue(e);
                // An edge seen end on projects to a point and has no length to show.
                if (ed.Vertical())
                    continue;
                HLRBRep_Curve& geometry = ed.ChangeGeometry();
                const TopoDS_Edge& kernelEdge = geometry.Curve().Edge();
                HlrExactPiece piece;
                piece.body = bodyIndex;
                int position = -1;
                // Three cases follow: an edge of the body itself, a piece the outliner split from
                // one, and a curve the outliner made. In the first two a position of -1 means the
                // edge is a seam or degenerate, which is dropped further down unless it stands for
                // an outline.
                if (topo.allEdges().Contains(kernelEdge)) {
                    position = topo.edgePositionOf(kernelEdge);
                    // A seam on the outline (the algorithm may mark it so in its face's
                    // wires) stands for the outline.
                    const auto marked = edgeFace.find(e);
                    const auto plain = wireFace.find(e);
                    const int onFace = position >= 0              ? -1
                                       : marked != edgeFace.end() ? marked->second
                                       : plain != wireFace.end()  ? plain->second
                                                                  : -1;
                    if (onFace >= 0) {
                        const TopoDS_Face& f = topo.faces[static_cast<size_t>(onFace)];
                        // IsClosed holds when the edge bounds this face on both sides, which tells
                        // a seam from a degenerate edge.
                        if (BRep_Tool::IsClosed(kernelEdge, f) && seamOnOutline(kernelEdge, f, view)) {
                            piece.outline = true;
                            piece.face = onFace;
                        }
                    }
                } else if (const TopoDS_Shape old = outlined.NewSOldS(kernelEdge);
                           !old.IsNull() && old.ShapeType() == TopAbs_EDGE && topo.allEdges().Contains(old)) {
                    // Several split pieces can lead back to one model edge, so callers may get
                    // more than one run of intervals with the same edge position.
                    position = topo.edgePositionOf(old);
                } else {
                    piece.outline = true;
                    const auto face = edgeFace.find(e);
                    piece.face = face != edgeFace.end() ? face->second : -1;
                }
                if (piece.outline) {
                    // This also leaves out seams that stand for an outline, so switching outlines
                    // off removes both kinds.
                    if (!view.outlines)
                        continue;
                } else {
                    // Seams and degenerate edges are no edges to the program.
                    if (position < 0)
                        continue;
                    piece.edge = position;
                    piece.edgeId = body.edgeId(position);
                    piece.smooth = ed.Rg1Line() || ed.RgNLine();
                    if (piece.smooth && !view.smoothEdges)
                        continue;
                }
                if (piece.outline) {
                    double first = 0, last = 0;
                    const Handle(Geom_Curve) curve = BRep_Tool::Curve(kernelEdge, first, last);
                    if (curve.IsNull())
                        continue;
                    // The body is built once from the full curve, before the intervals are read,
                    // so the pieces of one outline share it. An outline whose body cannot be built
                    // gives no pieces.
                    OpResult wire = geom::edgeBody(curve, first, last, "outline");
                    if (!wire.ok())
                        continue;
                    piece.outlineCurve = wire.body;
                }
                // The algorithm keeps the intervals as parameters of the edge's 3D curve.
                auto emit = [&](double a, double b, HlrExactKind kind) {
                    if (a > b)
                        std::swap(a, b);
                    if (b - a <= kMinInterval)
                        return;
                    piece.kind = kind;
                    piece.t0 = a;
                    piece.t1 = b;
                    piece.start = toPoint3(geometry.Value3D(a).XYZ());
                    piece.end = toPoint3(geometry.Value3D(b).XYZ());
                    out.push_back(piece);
                };
                HLRAlgo_EdgeIterator it;
                // Visible intervals come out before hidden ones, so pieces are not in order along
                // the edge. An edge over 0 to 10 covered between 4 and 6 gives 0–4 and 6–10
                // visible, then 4–6 hidden.
                for (it.InitVisible(ed.Status()); it.MoreVisible(); it.NextVisible()) {
                    double a = 0, b = 0;
                    Standard_ShortReal ta = 0, tb = 0;
                    it.Visible(a, ta, b, tb);
                    emit(a, b, HlrExactKind::visible);
                }
                for (it.InitHidden(ed.Status()); it.MoreHidden(); it.NextHidden()) {
                    double a = 0, b = 0;
                    Standard_ShortReal ta = 0, tb = 0;
                    it.Hidden(a, ta, b, tb);
                    emit(a, b, HlrExactKind::hidden);
                }
            }
        }
        return Outcome::success();
    });
    // A failure can come after some pieces were pushed; clearing keeps a partial picture from
    // reaching the caller.
    if (!ran.ok())
        out.clear();
    return ran;
}

// Integrates the speed of the projected point over the piece's interval. `bodies` must be the list
// the piece was computed from, since piece.body indexes it. A failure answers 0, the same as a
// piece without length.
double projectedPieceLength(std::span<const BodyPtr> bodies, const HlrExactView& view,
                            const HlrExactPiece& piece) {
    double length = 0.0;
    const Outcome ran = guarded("projected length", [&]() -> Outcome {
        Handle(Geom_Curve) curve;
        double first = 0, last = 0;
        if (piece.outline) {
            if (!piece.outlineCurve || piece.outlineCurve->edgeCount() < 1)
                return Outcome::failure(Code::invalidArgument, "no outline");
            // The outline's parameters refer to its own curve, which is edge 0 of its wire body;
            // the list of bodies is not consulted.
            curve = BRep_Tool::Curve(piece.outlineCurve->topology().edges[0], first, last);
        } else {
            if (piece.body < 0 || static_cast<size_t>(piece.body) >= bodies.size())
                return Outcome::failure(Code::invalidArgument, "no body");
            const Body& body = *bodies[static_cast<size_t>(piece.body)];
            if (piece.edge < 0 || piece.edge >= body.edgeCount())
                return Outcome::failure(Code::invalidArgument, "no edge");
            curve = BRep_Tool::Curve(body.topology().edges[static_cast<size_t>(piece.edge)], first, last);
        }
        if (curve.IsNull())
            return Outcome::failure(Code::failed, "no curve");
        const HLRAlgo_Projector projector = projectorOf(view);
        // Simpson's rule over the projected speed, fine enough for conics and splines.
        constexpr int kSteps = 2000;
        // Simpson's rule needs an even number of steps. At a constant speed of 1 over 0 to 10, h
        // is 0.005 and the weighted sum is 2 + 4·1000 + 2·999 = 6000, so the length is
        // 6000·0.005/3 = 10.
        const double h = (piece.t1 - piece.t0) / kSteps;
        auto speed = [&](double u) {
            gp_Pnt p;
            gp_Vec d;
            curve->D1(u, p, d);
            gp_Pnt2d q;
            gp_Vec2d dq;
            // Projects the derivative along with the point, so foreshortening is included: in a
            // parallel view a line of length 10 tilted 60 degrees out of the picture plane
            // measures 5.
            projector.Project(p, d, q, dq);
            return dq.Magnitude();
        };
        double sum = speed(piece.t0) + speed(piece.t1);
        for (int k = 1; k < kSteps; ++k)
            sum += speed(piece.t0 + k * h) * ((k % 2) != 0 ? 4.0 : 2.0);
        length = sum * h / 3.0;
        return Outcome::success();
    });
    return ran.ok() ? length : 0.0;
}

}  // namespace tvk
