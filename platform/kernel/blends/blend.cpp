// Fillets, chamfers and the edge questions of blends (see blend.h).
#include "platform/kernel/blends/blend.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Message_ProgressIndicator.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <set>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Lets the interrupt hook stop a long fillet or chamfer.
class BlendProgress : public Message_ProgressIndicator {
  public:
    // OpenCASCADE polls this during Build, and true makes the algorithm stop early. The builder
    // does not say why it stopped, so the callers ask interruptRequested again after Build.
    Standard_Boolean UserBreak() override { return interruptRequested(); }
    // The base class declares this pure virtual, so it has to exist; no progress is displayed.
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}
};

// The hook lives in a function-local static, so it is constructed on first use and starts out
// empty. The reference lets setBlendFaultHook replace it in place.
BlendFaultHook& faultHook() {
    static BlendFaultHook hook;
    return hook;
}

// Shared by the whole process: LoosenedBlendTolerances sets and restores it, and filletEdges
// combines it with its own option.
bool g_loosened = false;

// The emptiness test must come first, because calling an empty std::function throws. With no hook
// set the answer is false and the blend goes ahead.
bool injectedFault(const BlendCall& call) {
    return faultHook() && faultHook()(call);
}

// Two tangents count as one line when the angle between them is below about 0.5 degree.
constexpr double kChainDot = 0.99995;

// The finished blend: the history of every input face and edge, the result checked.
template <class Builder>
OpResult finishBlend(const Body& body, Builder& builder, const char* what) {
    // Shared by fillets and chamfers, and called only once the builder has reported success. The
    // lambdas keep references to the builder, so it must outlive this call.
    auto topology = makeTopology(builder.Shape());
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return builder.Modified(s); };
    auto deleted = [&](const TopoDS_Shape& s) { return builder.IsDeleted(s) == Standard_True; };
    std::vector<const Body*> inputs{&body};
    OpResult r;
    // The history has to be complete before carryOver reads it, so both buildHistory and
    // matchCopiedEdges run first.
    r.history = buildHistory(inputs, *topology, modified, deleted);
    matchCopiedEdges(inputs, *topology, modified, r.history);
    r.body = carryOver(inputs, topology, r.history);
    // A solid must stay one: a builder that lost a face on the way reports done all the same.
    if (!r.body || (body.kind() == BodyKind::solid && r.body->kind() != BodyKind::solid))
        return failedOp(Code::invalidResult, std::string(what) + ": the result is not a valid body");
    return r;
}

// Gives the unit tangent in the direction of the curve's parameter, without regard to the edge's
// orientation; a derivative of (0, 0, 4) becomes (0, 0, 1). False means the derivative vanishes at
// the vertex, so there is no direction to normalise.
bool edgeTangentAt(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex, gp_Vec& tangent) {
    BRepAdaptor_Curve curve(edge);
    const double t = BRep_Tool::Parameter(vertex, edge);
    gp_Pnt p;
    curve.D1(t, p, tangent);
    const double l = tangent.Magnitude();
    if (l < 1e-12)
        return false;
    tangent /= l;
    return true;
}

// The other edge that leaves the vertex along the edge's line, or -1 when none or
// several do.
int tangentContinuation(const Body& body, int edge, int vertex) {
    const Body::Topology& t = body.topology();
    gp_Vec here;
    if (!edgeTangentAt(t.edges[edge], t.vertices[vertex], here))
        return -1;
    int found = -1;
    for (int other : body.vertexEdges(vertex)) {
        if (other == edge)
            continue;
        gp_Vec there;
        // A neighbour without a usable tangent is passed over and does not end the search.
        if (!edgeTangentAt(t.edges[other], t.vertices[vertex], there))
            continue;
        // The absolute value is needed because two edges of one smooth line may be parametrised in
        // opposite directions, giving a dot product near -1. A bend of 0.5 degree gives 0.99996
        // and passes; one of 1 degree gives 0.99985 and does not.
        if (std::abs(here.Dot(there)) < kChainDot)
            continue;
        // A second match makes the continuation ambiguous, so the chain stops here and does not
        // depend on the order of vertexEdges.
        if (found >= 0)
            return -1;
        found = other;
    }
    return found;
}

// The edges met walking from `edge` out through `vertex`, in walking order.
std::vector<int> walk(const Body& body, int edge, int vertex, std::set<int>& seen) {
    std::vector<int> out;
    while (true) {
        const int next = tangentContinuation(body, edge, vertex);
        // The insertion into `seen` also ends the walk on a closed loop: once it comes round to an
        // edge already taken, insert reports false. Without it the loop would never finish.
        if (next < 0 || !seen.insert(next).second)
            return out;
        out.push_back(next);
        const std::array<int, 2> ends = body.edgeVertices(next);
        // Steps to the far end of the new edge. Arriving at vertex 7 of an edge with ends {7, 9},
        // the walk goes on from 9.
        vertex = ends[0] == vertex ? ends[1] : ends[0];
        edge = next;
    }
}

// Takes the edge's parameter to the face's (u, v) through the edge's curve on that face, then
// crosses the surface derivatives there. The face's orientation is not applied, so the sign of the
// normal carries no meaning and callers must compare absolute values.
bool faceNormalAt(const TopoDS_Face& face, const TopoDS_Edge& edge, double t, gp_Vec& normal) {
    BRepAdaptor_Curve2d pcurve(edge, face);
    const gp_Pnt2d uv = pcurve.Value(t);
    BRepAdaptor_Surface surface(face, Standard_False);
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), p, du, dv);
    normal = du.Crossed(dv);
    const double l = normal.Magnitude();
    // The cross product vanishes where the surface is singular, such as the pole of a sphere, and
    // no normal can be derived from it.
    if (l < 1e-14)
        return false;
    normal /= l;
    return true;
}

}  // namespace

// Saving the earlier state lets these objects nest: an inner one saves true and puts back true,
// and only the end of the outermost one restores false.
LoosenedBlendTolerances::LoosenedBlendTolerances() : before_(g_loosened) {
    g_loosened = true;
}

LoosenedBlendTolerances::~LoosenedBlendTolerances() {
    g_loosened = before_;
}

bool blendTolerancesLoosened() {
    return g_loosened;
}

bool blendFaultInjected(const BlendCall& call) {
    return injectedFault(call);
}

// Hands back the earlier hook so that a caller can set it again when done; an empty hook switches
// the seam off.
BlendFaultHook setBlendFaultHook(BlendFaultHook hook) {
    BlendFaultHook previous = std::move(faultHook());
    faultHook() = std::move(hook);
    return previous;
}

// Gives every edge the same radius and leaves all checks, the one for an empty list included, to
// the overload below.
OpResult filletEdges(const Body& body, std::span<const int> edges, double radius) {
    std::vector<FilletEdge> list;
    list.reserve(edges.size());
    for (int e : edges)
        list.push_back({e, radius});
    return filletEdges(body, std::span<const FilletEdge>(list), FilletOptions{});
}

OpResult filletEdges(const Body& body, std::span<const FilletEdge> edges, const FilletOptions& options) {
    if (edges.empty())
        return failedOp(Code::invalidArgument, "fillet: no edges given");
    for (const FilletEdge& e : edges) {
        // The negated comparison rejects NaN as well as zero and negative radii; isfinite then
        // rejects infinity.
        if (!(e.radius > 0.0) || !std::isfinite(e.radius))
            return failedOp(Code::invalidArgument, Fault::blendRadiusNotPositive,
                            "fillet: the radius must be positive");
        if (e.edge < 0 || e.edge >= body.edgeCount())
            return failedOp(Code::invalidArgument, "fillet: no edge at that position");
    }
    const bool loosened = options.loosened || g_loosened;
    // Asked only after validation, so edges[0] exists. The count is of list entries, so an edge
    // listed twice counts as two here although it is rounded once.
    if (injectedFault({BlendKind::fillet, static_cast<int>(edges.size()), edges[0].radius, loosened}))
        return failedOp(Code::failed, Fault::blendTooLarge,
                        "fillet: the edges cannot be rounded with that radius");
    return guardedOp("fillet", Fault::fillet, [&]() -> OpResult {
        BRepFilletAPI_MakeFillet fillet(shapeOf(body));
        if (loosened)
            fillet.SetParams(1e-2, 5e-4, 1e-5, 5e-3, 1e-4, 1e-3);
        std::set<int> added;
        // The first entry of an edge wins: {4, 1.0} followed by {4, 2.0} rounds edge 4 with radius
        // 1.0.
        for (const FilletEdge& e : edges)
            if (added.insert(e.edge).second)
                fillet.Add(e.radius, edgeAt(body, e.edge));
        // Held in a handle through the build, because the range that Start returns refers back to
        // the indicator.
        Handle(BlendProgress) progress = new BlendProgress;
        fillet.Build(progress->Start());
        // Tested before IsDone, since a stopped build is not done either and would otherwise be
        // reported as a radius that is too large.
        if (interruptRequested())
            return failedOp(Code::interrupted, "fillet: interrupted");
        // Contours or corners the builder could not close leave a partial result.
        if (!fillet.IsDone() || fillet.NbFaultyContours() > 0 || fillet.NbFaultyVertices() > 0)
            return failedOp(Code::failed, Fault::blendTooLarge,
                            "fillet: the edges cannot be rounded with that radius");
        return finishBlend(body, fillet, "fillet");
    });
}

OpResult chamferEdges(const Body& body, std::span<const ChamferEdge> edges) {
    if (edges.empty())
        return failedOp(Code::invalidArgument, "chamfer: no edges given");
    // Holds one entry per item of `edges`, duplicates included, so that the build loop can use the
    // same index for both.
    std::vector<int> sides;
    for (const ChamferEdge& e : edges) {
        if (!(e.d1 > 0.0) || !(e.d2 > 0.0) || !std::isfinite(e.d1) || !std::isfinite(e.d2))
            return failedOp(Code::invalidArgument, Fault::chamferDistanceNotPositive,
                            "chamfer: the distances must be positive");
        if (e.edge < 0 || e.edge >= body.edgeCount())
            return failedOp(Code::invalidArgument, "chamfer: no edge at that position");
        const std::vector<int> faces = body.edgeFaces(e.edge);
        // A bevel needs a face on either side, so the open border of a sheet is refused here.
        if (faces.size() < 2)
            return failedOp(Code::invalidArgument, "chamfer: the edge does not join two faces");
        // A negative face means the edge's first face; any other value must be one of its first
        // two.
        const int side = e.face < 0 ? faces[0] : e.face;
        if (side != faces[0] && side != faces[1])
            return failedOp(Code::invalidArgument, "chamfer: the face is not beside the edge");
        sides.push_back(side);
    }
    if (injectedFault({BlendKind::chamfer, static_cast<int>(edges.size()), edges[0].d1, g_loosened}))
        return failedOp(Code::failed, Fault::chamferTooLarge,
                        "chamfer: the edges cannot be bevelled with those distances");
    return guardedOp("chamfer", Fault::chamfer, [&]() -> OpResult {
        BRepFilletAPI_MakeChamfer chamfer(shapeOf(body));
        std::set<int> added;
        for (size_t i = 0; i < edges.size(); ++i) {
            if (!added.insert(edges[i].edge).second)
                continue;
            const TopoDS_Edge& edge = edgeAt(body, edges[i].edge);
            const TopoDS_Face& face = faceAt(body, sides[i]);
            // Equal distances are symmetric, so the face does not matter and the simpler overload
            // serves. With 2 and 3, the 2 is measured on `face` and the 3 on the other side.
            if (std::abs(edges[i].d1 - edges[i].d2) < 1e-12)
                chamfer.Add(edges[i].d1, edge);
            else
                chamfer.Add(edges[i].d1, edges[i].d2, edge, face);
        }
        Handle(BlendProgress) progress = new BlendProgress;
        chamfer.Build(progress->Start());
        if (interruptRequested())
            return failedOp(Code::interrupted, "chamfer: interrupted");
        if (!chamfer.IsDone())
            return failedOp(Code::failed, Fault::chamferTooLarge,
                            "chamfer: the edges cannot be bevelled with those distances");
        return finishBlend(body, chamfer, "chamfer");
    });
}

// The edge is walked out of both ends and the parts are joined in order. If the geometry cannot be
// evaluated, a valid edge still yields a chain holding just itself.
std::vector<int> smoothEdgeChain(const Body& body, int edge) {
    if (edge < 0 || edge >= body.edgeCount())
        return {};
    std::vector<int> chain;
    guarded("edge chain", [&] {
        // Shared by both walks, so on a closed loop the first walk takes all the other edges and
        // the second adds none twice.
        std::set<int> seen{edge};
        const std::array<int, 2> ends = body.edgeVertices(edge);
        std::vector<int> back = walk(body, edge, ends[0], seen);
        // A closed edge has one vertex for both ends, and the first walk has already left through
        // it.
        std::vector<int> ahead = ends[1] == ends[0] ? std::vector<int>{} : walk(body, edge, ends[1], seen);
        // The first walk lists edges moving away from the start, so it is reversed: back {2, 1},
        // edge 3 and ahead {4} give 1, 2, 3, 4.
        chain.assign(back.rbegin(), back.rend());
        chain.push_back(edge);
        chain.insert(chain.end(), ahead.begin(), ahead.end());
        return Outcome::success();
    });
    if (chain.empty())
        chain.push_back(edge);
    return chain;
}

// Near 1 the faces meet smoothly or fold back on each other, near 0 they are perpendicular.
// `absDot` is written only on success.
bool edgeFaceNormalDot(const Body& body, int edge, double& absDot, bool atStart) {
    if (edge < 0 || edge >= body.edgeCount())
        return false;
    const std::vector<int> faces = body.edgeFaces(edge);
    if (faces.size() < 2)
        return false;
    bool ok = false;
    guarded("edge normals", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        double t0 = 0.0, t1 = 0.0;
        BRep_Tool::Range(e, t0, t1);
        // Halfway in parameter, which need not be halfway along the length.
        const double t = atStart ? t0 : (t0 + t1) / 2.0;
        gp_Vec n1, n2;
        if (!faceNormalAt(faceAt(body, faces[0]), e, t, n1) ||
            !faceNormalAt(faceAt(body, faces[1]), e, t, n2))
            return Outcome::failure(Code::failed, "edge normals: no normal");
        absDot = std::abs(n1.Dot(n2));
        ok = true;
        return Outcome::success();
    });
    return ok;
}

Outcome pointAlongEdge(const Body& body, int edge, int vertex, double length, Point3& out) {
    if (edge < 0 || edge >= body.edgeCount())
        return Outcome::failure(Code::invalidArgument, "point along edge: no edge at that position");
    const std::array<int, 2> ends = body.edgeVertices(edge);
    if (vertex < 0 || (ends[0] != vertex && ends[1] != vertex))
        return Outcome::failure(Code::invalidArgument, "point along edge: the vertex is not on the edge");
    return guarded("point along edge", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        BRepAdaptor_Curve curve(e);
        const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
        const double total = GCPnts_AbscissaPoint::Length(curve, t0, t1);
        // The negated test also refuses NaN. The slack of 1e-9 accepts a length the caller
        // computed as the full edge but that rounding left slightly above it.
        if (!(length >= 0.0) || length > total + 1e-9)
            return Outcome::failure(Code::invalidArgument, "point along edge: the length runs past the edge");
        const double tv = BRep_Tool::Parameter(body.topology().vertices[vertex], e);
        // Tells which end of the parameter range the vertex sits at by the nearer parameter, with
        // a tie going to the first end.
        const bool fromFirst = std::abs(tv - t0) <= std::abs(tv - t1);
        // From the last end the length is negative, so the point moves back into the edge. On a
        // straight edge with parameters 0 to 10, length 3 from the vertex at 10 lands on parameter
        // 7.
        GCPnts_AbscissaPoint at(curve, fromFirst ? length : -length, fromFirst ? t0 : t1);
        if (!at.IsDone())
            return Outcome::failure(Code::failed, "point along edge: no point at that length");
        const gp_Pnt p = curve.Value(at.Parameter());
        out = {p.X(), p.Y(), p.Z()};
        return Outcome::success();
    });
}

}  // namespace tvk
