// Solid features made from sweeps (see sweep_features.h).
#include "platform/kernel/sweeps/sweep_features.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_MakeDraft.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <IntTools_CommonPrt.hxx>
#include <IntTools_EdgeFace.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace tvk {
namespace {

// Length below which a sweep vector counts as zero, tested before the vector is normalized.
constexpr double kTiny = 1e-12;
// Distance within which a sample point counts as on a face or a solid's boundary.
constexpr double kOnTolerance = 1e-6;
// Sample points taken along an edge for its relation to an entity.
constexpr int kRelationSamples = 9;

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

// A point inside the face (not on its boundary), found on a grid of its parameter box.
bool interiorPoint(const TopoDS_Face& face, gp_Pnt& out) {
    // Tries ever finer grids over the parameter box and stops at the first point the trimmed face
    // contains. Most faces answer at n = 2, which is the centre of the box alone; n = 5 adds 16
    // points, 11 adds 100 and 23 adds 484. Holes and narrow shapes need the finer ones, and a face
    // that slips between all of them gives false.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepTopAdaptor_FClass2d classifier(face, 1e-9);
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    for (int n : {2, 5, 11, 23}) {
        // Starting at 1 and ending at n - 1 leaves out the border of the box, where a point could
        // at best lie on the face's boundary.
        for (int i = 1; i < n; ++i) {
            for (int j = 1; j < n; ++j) {
                const gp_Pnt2d uv(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n);
                if (classifier.Perform(uv) == TopAbs_IN) {
                    out = surface->Value(uv.X(), uv.Y());
                    return true;
                }
            }
        }
    }
    return false;
}

// Where points lie against a shape: its solids when it has any, else its faces. The
// solids' classifiers are made once and asked for every point.
// The outward planes of a convex solid bounded by planes only (at most 64):
// a point's state is then told by its distances to them, without building the
// general classifier. False for any other solid, an inside-out one included.
bool convexPlanes(const TopoDS_Shape& solid, std::vector<gp_Pln>& planes) {
    // The planes are valid only when the result is true: a false return can leave some of them in
    // the list.
    planes.clear();
    for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        BRepAdaptor_Surface s(face, Standard_False);
        if (s.GetType() != GeomAbs_Plane || planes.size() == 64)
            return false;
        gp_Pln plane = s.Plane();
        // A reversed face has its material on the other side of its plane, so the normal is turned
        // round to point out of the solid. The vertex test below depends on this.
        if (face.Orientation() == TopAbs_REVERSED)
            plane = gp_Pln(plane.Location(), plane.Axis().Direction().Reversed());
        planes.push_back(plane);
    }
    // Fewer than four planes cannot enclose a volume.
    if (planes.size() < 4)
        return false;
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(solid, TopAbs_VERTEX, vertices);
    // The solid is convex when no vertex lies beyond any face's plane. An L-shaped block fails,
    // since the planes of its inner corner have vertices in front of them; so does an inside-out
    // solid, whose normals point at its own material.
    for (const gp_Pln& plane : planes) {
        const gp_XYZ n = plane.Axis().Direction().XYZ(), o = plane.Location().XYZ();
        for (int v = 1; v <= vertices.Extent(); ++v)
            if ((BRep_Tool::Pnt(TopoDS::Vertex(vertices(v))).XYZ() - o).Dot(n) > kOnTolerance)
                return false;
    }
    return true;
}

// Setting up costs more than asking, so one classifier serves all samples of an edge. With solids
// it answers in, on or out; with faces alone it answers only on or out, as a face has no inside.
class PointClassifier {
  public:
    // With facesOnly the solids are ignored and the list stays empty, which is what sends State to
    // the faces. A shape without solids ends up there too.
    PointClassifier(const TopoDS_Shape& shape, bool facesOnly) : shape_(shape) {
        if (!facesOnly)
            for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) {
                Solid solid;
                if (!convexPlanes(ex.Current(), solid.planes))
                    solid.general = std::make_unique<BRepClass3d_SolidClassifier>(ex.Current());
                solids_.push_back(std::move(solid));
            }
    }
    TopAbs_State State(const gp_Pnt& p) {
        if (!solids_.empty()) {
            bool on = false;
            // Being inside one solid settles the answer, even if the point also lies on the
            // boundary of another. On is therefore only reported once every solid has been asked.
            for (Solid& solid : solids_) {
                const TopAbs_State s = solid.State(p);
                if (s == TopAbs_IN)
                    return TopAbs_IN;
                on = on || s == TopAbs_ON;
            }
            return on ? TopAbs_ON : TopAbs_OUT;
        }
        for (TopExp_Explorer ex(shape_, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull())
                continue;
            // The projection is onto the whole underlying surface, so a small distance is not
            // enough: the foot of the projection must also fall within the face's trimmed area.
            GeomAPI_ProjectPointOnSurf projection(p, surface);
            if (!projection.IsDone() || projection.NbPoints() == 0 ||
                projection.LowerDistance() > kOnTolerance)
                continue;
            double u, v;
            projection.LowerDistanceParameters(u, v);
            BRepClass_FaceClassifier inFace(face, gp_Pnt2d(u, v), kOnTolerance);
            if (inFace.State() == TopAbs_IN || inFace.State() == TopAbs_ON)
                return TopAbs_ON;
        }
        return TopAbs_OUT;
    }

  private:
    // One solid: convex and planar (by its planes) or classified in general.
    struct Solid {
        // Read only when `general` is null. When the solid was not convex and planar this list may
        // hold planes gathered before that was found out.
        std::vector<gp_Pln> planes;
        std::unique_ptr<BRepClass3d_SolidClassifier> general;
        TopAbs_State State(const gp_Pnt& p) {
            if (general) {
                general->Perform(p, kOnTolerance);
                return general->State();
            }
            // The greatest signed distance to the outward planes decides. For a cube from 0 to 1,
            // the point (0.5, 0.5, 1.2) is 0.2 beyond the top plane and so out; the centre is at
            // -0.5 from every plane and so in; a value within kOnTolerance of zero is on. The
            // planes must number at least one, which convexPlanes ensures, or the starting value
            // would read as in.
            double farthest = -1e300;
            for (const gp_Pln& plane : planes)
                farthest =
                    std::max(farthest, gp_Vec(plane.Location(), p).Dot(gp_Vec(plane.Axis().Direction())));
            return farthest > kOnTolerance ? TopAbs_OUT : (farthest >= -kOnTolerance ? TopAbs_ON : TopAbs_IN);
        }
    };
    // A reference, not a copy: the shape must outlive the classifier.
    const TopoDS_Shape& shape_;
    std::vector<Solid> solids_;
};

// True when the edge pierces a face of the shape somewhere.
bool piercesFaces(const TopoDS_Edge& edge, const TopoDS_Shape& shape) {
    // Looks for a common part that is a single point. An edge running along a face shares a
    // stretch with it instead, and that does not count. A point where the edge merely touches the
    // face does count. Faces whose intersection cannot be computed are passed over.
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        IntTools_EdgeFace meet;
        meet.SetEdge(edge);
        meet.SetFace(TopoDS::Face(ex.Current()));
        meet.Perform();
        if (!meet.IsDone())
            continue;
        for (const IntTools_CommonPrt& part : meet.CommonParts())
            if (part.Type() == TopAbs_VERTEX)
                return true;
    }
    return false;
}

// With `inOrOnOnly` the walk stops at the first sample outside (all the caller asks
// is whether the first code is 0).
EdgeRelation relationOf(const TopoDS_Edge& edge, const TopoDS_Shape& shape, bool facesOnly,
                        bool inOrOnOnly = false) {
    // Classifies nine evenly spaced samples and turns the tallies into two codes. The first is 0
    // when no sample is out, 2 when all are, 1 when mixed. The second is 0 when all are on, 1 when
    // none is out but some are in, 2 when all are out and no face is met, 3 otherwise. Six samples
    // in and three out give 1 and 3.
    EdgeRelation r;
    BRepAdaptor_Curve curve(edge);
    PointClassifier classifier(shape, facesOnly);
    const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
    int in = 0, on = 0, out = 0;
    // The middle first, then the ends, then the points between: an edge outside
    // is mostly told by its first sample.
    for (int k = 0; k < kRelationSamples; ++k) {
        // Maps k = 0 to sample 4, k = 1 to 4 to samples 0 to 3, and k = 5 to 8 to samples 5 to 8,
        // so each sample is taken exactly once.
        const int i = k == 0 ? kRelationSamples / 2 : (k <= kRelationSamples / 2 ? k - 1 : k);
        const gp_Pnt p = curve.Value(t0 + (t1 - t0) * i / (kRelationSamples - 1));
        switch (classifier.State(p)) {
            case TopAbs_IN:
                ++in;
                break;
            case TopAbs_ON:
                ++on;
                break;
            default:
                ++out;
                break;
        }
        // In this mode the 1 means only "not 0": the edge may be wholly outside, and the second
        // code is not worked out.
        if (inOrOnOnly && out > 0) {
            r.first = 1;
            return r;
        }
    }
    r.first = out == 0 ? 0 : (out == kRelationSamples ? 2 : 1);
    if (on == kRelationSamples)
        r.second = 0;
    else if (out == 0)
        r.second = 1;
    else if (out == kRelationSamples)
        r.second = piercesFaces(edge, shape) ? 3 : 2;
    else
        r.second = 3;
    return r;
}

// A hash of the cells of a regular grid, each holding the pieces whose boxes reach it.
struct CellKey {
    // Cell indices, negative for coordinates below zero.
    int64_t x, y, z;
    bool operator==(const CellKey&) const = default;
};
// Different cells may share a hash; the key's equality tells them apart, so the mixing here
// affects speed and not results.
struct CellHash {
    size_t operator()(const CellKey& k) const {
        return static_cast<size_t>(k.x * 73856093) ^ static_cast<size_t>(k.y * 19349663) ^
               static_cast<size_t>(k.z * 83492791);
    }
};

}  // namespace

OpResult sweepFaceToBody(const Body& body, int face, const Point3& vector, double draftRadians,
                         const Body& target) {
    // Sweeps the profile well past the target, splits that sweep by the target, and keeps the
    // piece that begins at the profile. The vector gives the direction; its length only adds to
    // the reach, so a target farther off than the vector is long is still met.
    return guardedOp("sweep to a body", Fault::sweepToFace, [&]() -> OpResult {
        if (!validFace(body, face) || target.faceCount() == 0)
            return failedOp(Code::invalidArgument, "sweep to a body: there is no profile face or no target");
        const gp_Vec along = toVec(vector);
        if (along.Magnitude() < kTiny)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero,
                            "sweep to a body: the sweep vector is zero");
        // Long enough to pass through the target: across both bodies' boxes.
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(body), box);
        BRepBndLib::Add(shapeOf(target), box);
        // No two points of the joint box are farther apart than its diagonal, so twice that is
        // sure to leave the box from any point of the profile. A diagonal of 10 and a vector of
        // length 1 give a reach of 21.
        const double reach = std::sqrt(box.SquareExtent()) * 2.0 + along.Magnitude();
        const gp_Vec unit = along.Normalized();
        const OpResult longSweep = sweepFaceAlongVector(
            body, face, {unit.X() * reach, unit.Y() * reach, unit.Z() * reach}, draftRadians);
        if (!longSweep.ok())
            return longSweep;
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args, tools;
        // The sweep is the argument and the target only the tool, so the result holds pieces of
        // the sweep and none of the target.
        args.Append(shapeOf(*longSweep.body));
        tools.Append(shapeOf(target));
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(Standard_False);
        splitter.Build();
        if (splitter.HasErrors())
            return failedOp(Code::failed, "sweep to a body: the sweep could not be cut by the body");
        // The piece that starts at the profile: it holds a point just past the profile face.
        gp_Pnt start;
        if (!interiorPoint(faceAt(body, face), start))
            return failedOp(Code::failed, "sweep to a body: the profile face has no inner point");
        // The step grows with the reach and is never under 1e-6, which keeps it above the 1e-7
        // tolerance of the classifier below. Without it the point would lie on the profile face
        // and be told as on, not in. A reach of 21 gives a step of 2.2e-5.
        start.Translate(unit * (reach * 1e-6 + 1e-6));
        int pieces = 0;
        TopoDS_Shape kept;
        for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next()) {
            ++pieces;
            BRepClass3d_SolidClassifier inside(ex.Current(), start, 1e-7);
            if (inside.State() == TopAbs_IN)
                kept = ex.Current();
        }
        // A single piece means the target did not cut right through the sweep, so there is nothing
        // to end it at.
        if (pieces < 2 || kept.IsNull())
            return failedOp(Code::failed, Fault::sweepMissesFace,
                            "sweep to a body: the sweep does not reach the body");
        OpResult r;
        r.body = makeBody(kept);
        return r;
    });
}

std::vector<BodyPtr> joinEdgesIntoWires(std::span<const BodyPtr> wires, int maxEdges) {
    std::vector<BodyPtr> out;
    // The limit counts edges over all wires together, so the last wire read may be taken only in
    // part. Null wires are skipped and use up none of it.
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape();
    int taken = 0;
    for (const BodyPtr& wire : wires) {
        if (!wire)
            continue;
        for (int i = 0; i < wire->edgeCount() && taken < maxEdges; ++i, ++taken)
            edges->Append(edgeAt(*wire, i));
        if (taken >= maxEdges)
            break;
    }
    if (edges->IsEmpty())
        return out;
    Handle(TopTools_HSequenceOfShape) joined;
    // Edges are joined where their ends lie within 1e-6 of each other; the False says they need
    // not share a vertex, as edges from separate bodies do not.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, Standard_False, joined);
    if (joined.IsNull())
        return out;
    out.reserve(static_cast<size_t>(joined->Length()));
    // The sequence counts from 1.
    for (int i = 1; i <= joined->Length(); ++i)
        out.push_back(makeBody(joined->Value(i)));
    return out;
}

OpResult ribSheet(const Body& wire, const Point3& vector, double draftRadians) {
    return guardedOp("rib sheet", Fault::sweep, [&]() -> OpResult {
        if (wire.edgeCount() == 0)
            return failedOp(Code::invalidArgument, "rib sheet: the wire has no edges");
        gp_Vec v = toVec(vector);
        // The finite test is needed beside the length test, because a comparison with a NaN length
        // is false and would let it through.
        if (!finite({vector.x, vector.y, vector.z}) || v.Magnitude() < 1e-9)
            return failedOp(Code::invalidArgument, Fault::sweepVectorZero,
                            "rib sheet: the sweep vector is zero");
        const TopoDS_Shape& shape = shapeOf(wire);
        BRepBuilderAPI_FindPlane plane(shape, 1e-6);
        if (plane.Found()) {
            const gp_Vec n(plane.Plane()->Axis().Direction());
            // A vector in the wire's own plane would sweep a straight edge parallel to it into no
            // area at all. The vector is therefore tilted a little out of the plane and, a hundred
            // times more, sideways within it. For a length of 10, l is 0.001: the shift is 0.001
            // along the normal and 0.1 across. The result is then slightly off the direction asked
            // for. A wire with no plane keeps its vector.
            if (std::abs(n.Dot(v)) < 0.00001) {
                const double l = v.Magnitude() / 10000.0;
                const gp_Vec across = n.Crossed(v).Normalized();
                v = v + n * l + across * (100.0 * l);
            }
        }
        TopoDS_Shape sheet;
        if (std::abs(draftRadians) > 1e-12) {
            // The drafted sweep is made about the origin (the kernel's drafted
            // surfaces go wrong far from it) and moved back.
            Bnd_Box box;
            BRepBndLib::Add(shape, box);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            gp_Trsf toOrigin;
            // Moves the middle of the wire's box to the origin. The same transform, inverted,
            // brings the sheet back, so both must use this one shift.
            toOrigin.SetTranslation(gp_Vec(-(x0 + x1) / 2, -(y0 + y1) / 2, -(z0 + z1) / 2));
            const TopoDS_Shape centred = BRepBuilderAPI_Transform(shape, toOrigin, Standard_True).Shape();
            BRepOffsetAPI_MakeDraft draft(centred, gp_Dir(v), draftRadians);
            draft.Perform(v.Magnitude());
            if (!draft.IsDone())
                return failedOp(Code::failed, "rib sheet: the wire could not be swept with its draft");
            sheet = BRepBuilderAPI_Transform(draft.Shell(), toOrigin.Inverted(), Standard_True).Shape();
        } else {
            // The True asks for a copy, so the sheet does not share the wire's own edges.
            BRepPrimAPI_MakePrism prism(shape, v, Standard_True);
            if (!prism.IsDone())
                return failedOp(Code::failed, "rib sheet: the wire could not be swept");
            sheet = prism.Shape();
        }
        OpResult r;
        r.body = makeBody(sheet);
        return r;
    });
}

Outcome edgeRelation(const Body& edgeBody, int edge, const Body& entity, int face, EdgeRelation& out) {
    // A face of -1 stands for the whole entity, judged by its solids, or by its faces if it has
    // none. `out` is written only on success and keeps its old value on every error.
    if (edge < 0 || edge >= edgeBody.edgeCount())
        return {Code::invalidArgument, "edge relation: there is no such edge"};
    if (face >= entity.faceCount() || face < -1)
        return {Code::invalidArgument, "edge relation: there is no such face"};
    try {
        const TopoDS_Edge& e = edgeAt(edgeBody, edge);
        if (face >= 0)
            out = relationOf(e, faceAt(entity, face), true);
        else
            out = relationOf(e, shapeOf(entity), false);
    } catch (const Standard_Failure&) {
        return {Code::failed, "edge relation: the kernel could not classify the edge"};
    }
    return {};
}

// Keeps the solids that hold at least one of the curves. `kept` is the number of solids kept; it
// stays 0 when the body is returned whole, either because it has fewer than two solids or because
// none holds a curve. Of each curve only the first edge is looked at.
OpResult piecesHoldingCurves(const Body& body, std::span<const BodyPtr> curves, int* kept) {
    if (kept != nullptr)
        *kept = 0;
    return guardedOp("separate", [&]() -> OpResult {
        std::vector<TopoDS_Shape> pieces;
        for (TopExp_Explorer ex(shapeOf(body), TopAbs_SOLID); ex.More(); ex.Next())
            pieces.push_back(ex.Current());
        OpResult whole;
        // Needs the body to be owned by a shared pointer already; the same body is handed back,
        // not a copy.
        whole.body = body.shared_from_this();
        if (pieces.size() < 2)
            return whole;
        // Each piece's box, and a grid whose cell is the pieces' mean box size.
        std::vector<Bnd_Box> boxes(pieces.size());
        double size = 0.0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            BRepBndLib::Add(pieces[i], boxes[i]);
            // Enlarged before the grid is filled, so that a midpoint lying on a piece's boundary,
            // or just off it, still finds that piece.
            boxes[i].Enlarge(kOnTolerance);
            size += std::sqrt(boxes[i].SquareExtent());
        }
        // The lower bound keeps the division in cellOf from meeting a zero cell.
        const double cell = std::max(size / static_cast<double>(pieces.size()), 1e-6);
        // Rounds down and not towards zero, so cells have equal width on both sides of it: with a
        // cell of 2, 0.5 falls in cell 0 and -0.5 in cell -1.
        auto cellOf = [cell](double c) { return static_cast<int64_t>(std::floor(c / cell)); };
        std::unordered_map<CellKey, std::vector<size_t>, CellHash> grid;
        grid.reserve(pieces.size() * 2);
        std::vector<size_t> oversized;  // pieces too large to list cell by cell
        for (size_t i = 0; i < pieces.size(); ++i) {
            double x0, y0, z0, x1, y1, z1;
            boxes[i].Get(x0, y0, z0, x1, y1, z1);
            const int64_t cx0 = cellOf(x0), cy0 = cellOf(y0), cz0 = cellOf(z0);
            const int64_t cx1 = cellOf(x1), cy1 = cellOf(y1), cz1 = cellOf(z1);
            // Counts the cells the box reaches. A box of 4 by 4 by 4 cells is still listed, at 64;
            // one of 5 by 5 by 3, at 75, goes to the list tried for every curve.
            if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) * (cz1 - cz0 + 1) > 64) {
                oversized.push_back(i);
                continue;
            }
            for (int64_t x = cx0; x <= cx1; ++x)
                for (int64_t y = cy0; y <= cy1; ++y)
                    for (int64_t z = cz0; z <= cz1; ++z)
                        grid[{x, y, z}].push_back(i);
        }
        std::vector<char> holds(pieces.size(), 0);
        for (const BodyPtr& curve : curves) {
            if (!curve || curve->edgeCount() == 0)
                continue;
            const TopoDS_Edge& edge = edgeAt(*curve, 0);
            BRepAdaptor_Curve c(edge);
            const gp_Pnt mid = c.Value((c.FirstParameter() + c.LastParameter()) / 2.0);
            // Looking up one point loses no piece: a piece holding the edge has every sample in or
            // on it, and the midpoint is one of the samples. The full relation is then run only on
            // pieces whose box has the midpoint.
            std::vector<size_t> candidates = oversized;
            if (auto it = grid.find({cellOf(mid.X()), cellOf(mid.Y()), cellOf(mid.Z())}); it != grid.end())
                candidates.insert(candidates.end(), it->second.begin(), it->second.end());
            for (size_t i : candidates) {
                // A piece already marked needs no second test. One curve can mark several pieces,
                // such as two that touch along it.
                if (holds[i] || boxes[i].IsOut(mid))
                    continue;
                if (relationOf(edge, pieces[i], false, true).first == 0)
                    holds[i] = 1;
            }
        }
        BRep_Builder builder;
        TopoDS_Compound together;
        builder.MakeCompound(together);
        int count = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (holds[i]) {
                builder.Add(together, pieces[i]);
                ++count;
            }
        }
        if (count == 0)
            return whole;
        if (kept != nullptr)
            *kept = count;
        OpResult r;
        // A single piece is returned as the bare solid, not wrapped in a compound.
        r.body = count == 1 ? makeBody(TopoDS_Iterator(together).Value()) : makeBody(together);
        return r;
    });
}

OpResult edgePathWire(const Body& body, const std::vector<int>& edges) {
    return guardedOp("edge path", [&]() -> OpResult {
        if (edges.empty())
            return failedOp(Code::invalidArgument, "edge path: there are no edges");
        TopTools_ListOfShape list;
        for (int e : edges) {
            if (e < 0 || e >= body.edgeCount())
                return failedOp(Code::invalidArgument, "edge path: there is no such edge");
            list.Append(edgeAt(body, e));
        }
        BRepBuilderAPI_MakeWire wire;
        // Adding the edges as one list lets them come in any order, as they are connected by where
        // they meet.
        wire.Add(list);
        if (!wire.IsDone())
            return failedOp(Code::failed, "edge path: the edges do not make one wire");
        // A wire can be built without taking in every edge, so its edges are counted against the
        // request. Three edges asked for and two in the wire is a failure, not a shorter path.
        int count = 0;
        for (TopExp_Explorer ex(wire.Wire(), TopAbs_EDGE); ex.More(); ex.Next())
            ++count;
        if (count != static_cast<int>(edges.size()))
            return failedOp(Code::failed, "edge path: the edges do not make one wire");
        OpResult r;
        r.body = makeBody(wire.Wire());
        return r;
    });
}

}  // namespace tvk
