// Kernel edges of curve entities: the builders and their dispatch, the stored
// edge and its prepared form, and program curves made from kernel edges.
#include "modeling/acis/aciscrv.h"

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/acis/aciscrv_internal.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acisgei_points.h"
#include "modeling/acis/acisgei_report.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"

namespace {

// Turns curve entities into kernel edges or wires, and kernel edges back into program curves. A
// table indexed by type code holds one builder per entity type; the make functions look it up and
// run it, GEI_GetOrMakeCurveBody stores the result on the entity, and the prepared edges are
// derived from that stored body. In the other direction straight edges become lines here and other
// kinds go to a single registered maker. Table and maker last for the whole program run, so a type
// other than the line gives nothing until its builder is registered.
constexpr std::size_t kTypeCount = 64;

// The table lives inside the function so that it is filled on the first call, even when that call
// comes from another file's static initialiser. Entries other than the line start as null.
std::array<CurveEdgeBuilder, kTypeCount>& Builders() {
    static std::array<CurveEdgeBuilder, kTypeCount> builders = [] {
        std::array<CurveEdgeBuilder, kTypeCount> table{};
        table[ENT_LINE] = &GEI_MakeLineEdge;
        return table;
    }();
    return builders;
}

EdgeCurveMaker& Maker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

// Rebuilding an edge must neither show the busy indicator nor stop at Escape.
class QuietKernelScope {
  public:
    QuietKernelScope() {
        if (globals != nullptr) {
            busy_ = globals->BusyIndicator;
            interruptible_ = globals->KernelInterruptible;
            globals->BusyIndicator = 0;
            globals->KernelInterruptible = 0;
        }
    }
    // Puts back the values found at construction instead of plain ones, so nested scopes leave the
    // outer one's settings intact.
    ~QuietKernelScope() {
        if (globals != nullptr) {
            globals->BusyIndicator = busy_;
            globals->KernelInterruptible = interruptible_;
        }
    }
    // A copy would write the saved values back a second time, possibly after someone else had
    // changed them.
    QuietKernelScope(const QuietKernelScope&) = delete;
    QuietKernelScope& operator=(const QuietKernelScope&) = delete;

  private:
    uint8_t busy_ = 1;
    uint8_t interruptible_ = 1;
};

}  // namespace

// Codes 0 to 63 are accepted. A null builder removes the entry. A null answer can mean either a
// code out of range or an entry that was empty, so it is no proof of failure.
CurveEdgeBuilder GEI_SetCurveEdgeBuilder(int32_t type, CurveEdgeBuilder builder) {
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return nullptr;
    const CurveEdgeBuilder previous = Builders()[static_cast<std::size_t>(type)];
    Builders()[static_cast<std::size_t>(type)] = builder;
    return previous;
}

// Both outputs are emptied before the first check, so a return of 0 leaves nothing from an earlier
// call in them. Two points give an edge, and the wire only on request; more points give a wire
// only.
int16_t GEI_MakeLineEdge(EntData* line, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    if (edge != nullptr)
        *edge = {};
    if (body != nullptr)
        *body = nullptr;
    if (line == nullptr)
        return 0;
    // The smaller of the two counts bounds all reads of pts below, should the defined and the
    // allocated number differ.
    const int32_t n = std::min(line->NumDefPts(), line->AllocatedPts());
    const Pt3D* pts = static_cast<const EntData*>(line)->AccessPts(ENT_PTS_START);
    if (n < 2)
        return 0;
    if (n == 2) {
        const Pt3D d = pts[1] - pts[0];
        // The test is made per axis, not on the length: one coordinate difference that reaches the
        // tolerance is enough to go on.
        if (std::abs(d.x) < tvk::geom::kSegmentTolerance && std::abs(d.y) < tvk::geom::kSegmentTolerance &&
            std::abs(d.z) < tvk::geom::kSegmentTolerance)
            return 0;  // a degenerate line has no edge, and that is no error
        const tvk::OpResult made = tvk::geom::makeSegment(Pt3D_ToPosition(pts[0]), Pt3D_ToPosition(pts[1]));
        if (!made.ok()) {
            GEI_ReportError(made.outcome, nullptr, nullptr);
            return 0;
        }
        // Edge and wire share one kernel body; the edge is just index 0 in it.
        if (edge != nullptr)
            *edge = KernelObject::OfEdge(made.body, 0);
        if (makeWire != 0 && body != nullptr)
            *body = made.body;
        return 1;
    }
    if (makeWire == 0 || body == nullptr)
        return 0;  // a polyline has no single edge
    std::vector<tvk::Point3> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        points.push_back(Pt3D_ToPosition(pts[i]));
    if (line->IsSubType(LINE_SEGMENTS) == LINE_SEGMENTS) {
        // Separate segments: one wire of each whole pair, all in one body.
        std::vector<tvk::BodyPtr> wires;
        // An odd last point is left out: with n = 5, k = 0 takes points 0 and 1, k = 1 takes 2 and
        // 3, and k = 2 stops because 5 < 5 is false.
        for (int32_t k = 0; 2 * k + 1 < n; ++k) {
            const tvk::OpResult pair =
                tvk::geom::makePolylineWire(std::span<const tvk::Point3>(&points[2 * k], 2), false);
            // A pair that makes no wire is skipped without a report, so the body may hold fewer
            // wires than there are pairs. Only when no pair succeeds does the whole line fail.
            if (pair.ok())
                wires.push_back(pair.body);
        }
        if (wires.empty())
            return 0;
        const tvk::OpResult combined = tvk::geom::combineWires(wires);
        if (!combined.ok())
            return 0;
        *body = combined.body;
        return 1;
    }
    const tvk::OpResult wire = tvk::geom::makePolylineWire(points, false);
    if (!wire.ok()) {
        GEI_ReportError(wire.outcome, nullptr, nullptr);
        return 0;
    }
    *body = wire.body;
    return 1;
}

namespace {

// The builder registered for the entity's type code; null when none is.
CurveEdgeBuilder BuilderOf(const EntData* entity) {
    if (entity == nullptr)
        return nullptr;
    const int32_t type = entity->Type();
    // The same bounds as at registration, so that an unexpected type code cannot index past the
    // table.
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return nullptr;
    return Builders()[static_cast<std::size_t>(type)];
}

}  // namespace

int16_t GEI_MakeCurveBody(EntData* entity, KernelObject* out) {
    if (out == nullptr)
        return 0;
    *out = {};
    const CurveEdgeBuilder builder = BuilderOf(entity);
    if (builder == nullptr)
        return 0;
    KernelObject edge;
    tvk::BodyPtr wire;
    // The builder's return value is not looked at; what it left in edge and wire decides. A
    // two-point line fills both and the edge wins, while a polyline fills only the wire and falls
    // through to the test below.
    builder(entity, 1, &edge, &wire);
    if (edge) {
        *out = std::move(edge);
        return 1;
    }
    // A curve of several edges (a polyline, separate segments) has no single
    // edge: its wire body stands for it, so that the kernel's questions see it.
    if (!wire || wire->edgeCount() == 0)
        return 0;
    *out = KernelObject::OfBody(std::move(wire));
    return 1;
}

int16_t GEI_MakeCurveWire(EntData* entity, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const CurveEdgeBuilder builder = BuilderOf(entity);
    if (builder == nullptr)
        return 0;
    KernelObject edge;
    tvk::BodyPtr wire;
    // Here only the wire counts, even when the builder also made a single edge. A caller therefore
    // receives a body whichever shape the curve has.
    builder(entity, 1, &edge, &wire);
    if (!wire)
        return 0;
    *out = std::move(wire);
    return 1;
}

// Whatever is stored on the curve is returned without comparing it with the curve's present
// geometry; GEI_RebuildCurveBody is the way to make it anew after a change.
KernelObject GEI_GetOrMakeCurveBody(EntData* curve) {
    KernelObject object = GEI_GetBody(curve);
    if (object)
        return object;
    if (!GEI_MakeCurveBody(curve, &object))
        return {};
    // Only a success is stored, so a curve that failed is tried again on the next call.
    GEI_SetBody(curve, object);
    return object;
}

KernelObject GEI_GetCurveEdge(EntData* curve) {
    const KernelObject object = GEI_GetOrMakeCurveBody(curve);
    if (!object)
        return {};
    // The stored index is checked against the body it belongs to; one out of range gives an empty
    // object instead of an edge that does not exist.
    if (object.kind == tvk::TopoKind::edge)
        return object.index >= 0 && object.index < object.body->edgeCount() ? object : KernelObject{};
    if (object.kind != tvk::TopoKind::body || object.body->edgeCount() == 0)
        return {};
    // The segments of a line's wire each stand for a part of it only.
    if (curve->Type() == ENT_LINE && object.body->edgeCount() > 1)
        return {};
    return KernelObject::OfEdge(object.body, 0);
}

int16_t GEI_RebuildCurveBody(EntData* curve) {
    // Declared first so that it covers both the making and the replacement, and is undone on every
    // return.
    QuietKernelScope quiet;
    KernelObject made;
    // The new body is complete before the old one is touched: when the builder fails, the curve
    // keeps what it had.
    if (!GEI_MakeCurveBody(curve, &made))
        return 0;
    return GEI_ReplaceBody(curve, std::move(made), false) != 0 ? 1 : 0;
}

std::shared_ptr<tvk::geom::CurveEdge> acis_PreparedEdge(EntData* entity) {
    const KernelObject edge = GEI_GetCurveEdge(entity);
    if (!edge)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve != nullptr) {
        const std::shared_ptr<tvk::geom::CurveEdge>& kept = curve->PreparedEdge();
        // The kept form is valid only for the very same body object and edge index. Once the curve
        // has received another body the pointers differ and a new form is made, so no separate
        // invalidation is needed here.
        if (kept && kept->body() == edge.body && kept->edgeIndex() == edge.index)
            return kept;
    }
    std::shared_ptr<tvk::geom::CurveEdge> made = tvk::geom::CurveEdge::make(edge.body, edge.index);
    if (curve != nullptr)
        curve->SetPreparedEdge(made);
    return made;
}

std::vector<std::shared_ptr<tvk::geom::CurveEdge>> acis_PreparedEdges(EntData* entity) {
    std::vector<std::shared_ptr<tvk::geom::CurveEdge>> edges;
    // A curve with one usable edge takes the kept form. A line of five joined points has no such
    // edge, so it goes on to the loop below and yields up to four.
    if (std::shared_ptr<tvk::geom::CurveEdge> one = acis_PreparedEdge(entity)) {
        edges.push_back(std::move(one));
        return edges;
    }
    const KernelObject object = GEI_GetOrMakeCurveBody(entity);
    if (!object || object.kind != tvk::TopoKind::body)
        return edges;
    // These forms are not kept on the curve, so each call prepares them again. An edge that cannot
    // be prepared is left out.
    for (int i = 0; i < object.body->edgeCount(); ++i)
        if (std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(object.body, i))
            edges.push_back(std::move(edge));
    return edges;
}

// The first of several close points stays and later ones are dropped. Closeness is judged per
// axis, and a difference equal to the tolerance still counts as the same point.
void acis_AddDistinct(std::vector<tvk::Point3>& points, const tvk::Point3& p) {
    constexpr double tol = tvk::geom::kSegmentTolerance;
    for (const tvk::Point3& q : points)
        if (std::abs(q.x - p.x) <= tol && std::abs(q.y - p.y) <= tol && std::abs(q.z - p.z) <= tol)
            return;
    points.push_back(p);
}

void acis_ClearBuilt(KernelObject* edge, tvk::BodyPtr* body) {
    if (edge != nullptr)
        *edge = {};
    if (body != nullptr)
        *body = nullptr;
}

// The common last step of the builders: a failed operation and a body without edges both give 0
// with no report, and leave the outputs as acis_ClearBuilt left them.
int16_t acis_HandBuilt(const tvk::OpResult& made, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    if (!made.ok() || made.body->edgeCount() == 0)
        return 0;
    if (edge != nullptr)
        *edge = KernelObject::OfEdge(made.body, 0);
    if (makeWire != 0 && body != nullptr)
        *body = made.body;
    return 1;
}

tvk::geom::FacetRequest acis_FacetRequest(EntData* curve, double tolerance) {
    tvk::geom::FacetRequest request;
    request.chord = tolerance;
    // The budget is the smaller of the curve's segment count and the point buffer, but at least 2.
    // With 500 segments and room for 300 points it is 300; with 0 segments it is 2.
    request.budget = std::max(2, std::min(curve->DisplaySegments(), ent_Services().PointBufferSize()));
    request.byLength = curve->Flags().TestBits(CURVE_FACET_OPTION, 1);
    return request;
}

// An empty list returns before the assignment, so the curve's present display points stay.
// Otherwise success is read from the curve's own count afterwards.
int16_t acis_StoreDisplayPoints(EntData* curve, const std::vector<tvk::Point3>& points) {
    if (points.empty())
        return 0;
    std::vector<Pt3D> display(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        Pt3D_FromPosition(&display[i], points[i]);
    curve->AssignDPoints(display.data(), 1, static_cast<int32_t>(display.size()));
    return curve->NumDPoints() > 0 ? 1 : 0;
}

// Returning the former maker lets a new one pass on the edges it does not handle, as the analytic
// curves do.
EdgeCurveMaker GEI_SetEdgeCurveMaker(EdgeCurveMaker maker) {
    const EdgeCurveMaker previous = Maker();
    Maker() = maker;
    return previous;
}

namespace {

// A line between the ends of a straight edge, as the edge runs; null for an
// edge of any other kind or one whose ends cannot be evaluated.
CurveClass* LineOf(const tvk::geom::CurveEdge& edge) {
    tvk::Point3 a, b;
    // The parameters 0 and 1 are the two ends of the edge, so the line runs the same way as the
    // edge.
    if (!edge.evaluate(0.0, &a, nullptr) || !edge.evaluate(1.0, &b, nullptr))
        return nullptr;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    const Pt3D pts[2] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}};
    line->AssignPts(pts, 2);
    return line;
}

// Accepts null, so the result of a maker can be handed in unchecked. Attributes are copied before
// Update so that it runs with them in place.
CurveClass* Finished(CurveClass* curve, const EntData* source) {
    if (curve == nullptr)
        return nullptr;
    if (source != nullptr)
        EntData::CopyAttributes(source, curve);
    curve->Update();
    return curve;
}

}  // namespace

CurveClass* GEI_CurveFromEdgeBody(const tvk::BodyPtr& wire, const EntData* source) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(wire);
    if (!edge)
        return nullptr;
    if (edge->kind() == tvk::geom::CurveKind::line)
        return Finished(LineOf(*edge), source);
    // Straight edges have been dealt with above and do not reach the maker. With no maker
    // registered, other kinds give null.
    return Finished(Maker() != nullptr ? Maker()(wire) : nullptr, source);
}

CurveClass* GEI_LineFromBodyEdge(const tvk::BodyPtr& body, int edgeIndex) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(body, edgeIndex);
    if (!edge || edge->kind() != tvk::geom::CurveKind::line)
        return nullptr;
    return Finished(LineOf(*edge), nullptr);
}
