// Kernel edges of curve entities: the point, polyline and line wires, the two
// dispatchers over the builders, the stored edge and its prepared form, and
// program curves made from kernel edges.
#include "modeling/acis/curves/curve_edges.h"

#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "modeling/acis/curves/composite.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/session/report.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Type codes index the builder table directly, so only codes 0 to 63 can have a builder. The
// functions that take a code from outside check this range before they index.
constexpr std::size_t kTypeCount = 64;

static_assert(GEI_LINE_TOLERANCE == tvk::geom::kSegmentTolerance,
              "the line builder leaves coincident ends to the kernel's segment check");

// The table is a function-local static, built at the first call, so a registration made while
// other files' statics are being initialised already finds the line and group entries in place.
// Every other entry is null until GEI_SetCurveEdgeBuilder fills it.
std::array<CurveEdgeBuilder, kTypeCount>& Builders() {
    static std::array<CurveEdgeBuilder, kTypeCount> builders = [] {
        std::array<CurveEdgeBuilder, kTypeCount> table{};
        table[ENT_LINE] = &GEI_MakeLineEdge;
        table[ENT_GROUP] = &GEI_MakeGroupWire;
        return table;
    }();
    return builders;
}

// Null until GEI_SetEdgeCurveMaker installs one; GEI_CurveFromEdgeBody tests for that before it
// calls.
EdgeCurveMaker& Maker() {
    static EdgeCurveMaker maker = nullptr;
    return maker;
}

}  // namespace

// A null builder takes the type out of the table. The previous entry is handed back so that a
// caller can restore it; a null answer means either that there was none or that the code is out of
// range.
CurveEdgeBuilder GEI_SetCurveEdgeBuilder(int32_t type, CurveEdgeBuilder builder) {
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return nullptr;
    const CurveEdgeBuilder previous = Builders()[static_cast<std::size_t>(type)];
    Builders()[static_cast<std::size_t>(type)] = builder;
    return previous;
}

CurveEdgeBuilder GEI_CurveEdgeBuilderOf(int32_t type) {
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return nullptr;
    return Builders()[static_cast<std::size_t>(type)];
}

int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, int16_t closed, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    // The count is checked before it is cast, since a negative one would become a huge vector
    // size. *out is already null here, so each failure leaves it null.
    if (points == nullptr || count < 1)
        return 0;
    std::vector<tvk::Point3> positions(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        positions[static_cast<std::size_t>(i)] = Pt3D_ToPosition(points[i]);
    const tvk::OpResult wire = tvk::geom::makePolylineWire(positions, closed != 0);
    if (!wire.ok()) {
        // The kernel's refusal is reported here, so the callers in this file pass the 0 on without
        // reporting it again.
        GEI_ReportError(wire.outcome, nullptr, nullptr);
        return 0;
    }
    *out = wire.body;
    return 1;
}

int16_t GEI_MakePointWire(const Pt3D& point, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    const tvk::OpResult wire = tvk::geom::makePointBody(Pt3D_ToPosition(point));
    if (!wire.ok()) {
        GEI_ReportError(wire.outcome, nullptr, nullptr);
        return 0;
    }
    *out = wire.body;
    return 1;
}

// Two points give a single edge, and with makeWire the body that holds it. More points give a body
// only, either one wire or a set of separate segments, and *edge stays empty although the answer
// is 1. A caller therefore has to look at the outputs and not just at the result.
int16_t GEI_MakeLineEdge(EntData* line, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body) {
    acis_ClearBuilt(edge, body);
    if (line == nullptr)
        return 0;
    // The smaller of the two counts keeps the reads below within the points that are allocated.
    const int32_t n = std::min(line->NumDefPts(), line->AllocatedPts());
    const Pt3D* pts = static_cast<const EntData*>(line)->AccessPts(ENT_PTS_START);
    if (n < 2)
        return 0;
    if (n == 2) {
        // A line whose ends coincide (within GEI_LINE_TOLERANCE in every coordinate, the
        // kernel's own segment tolerance) is the kernel's refusal, reported below.
        const tvk::OpResult made = tvk::geom::makeSegment(Pt3D_ToPosition(pts[0]), Pt3D_ToPosition(pts[1]));
        if (!made.ok()) {
            GEI_ReportError(made.outcome, nullptr, nullptr);
            return 0;
        }
        return acis_HandBuilt(made, makeWire, edge, body);
    }
    if (makeWire == 0 || body == nullptr)
        return 0;  // a polyline has no single edge
    if (line->IsSubType(LINE_SEGMENTS) == LINE_SEGMENTS) {
        // Separate segments: a wire of each whole pair (a trailing point is left out),
        // all in one body; a pair whose wire fails is skipped.
        std::vector<tvk::BodyPtr> wires;
        // With 5 points, k = 0 takes points 0 and 1 and k = 1 takes points 2 and 3; at k = 2 the
        // test 5 < 5 fails, so point 4 is not used.
        for (int32_t k = 0; 2 * k + 1 < n; ++k) {
            tvk::BodyPtr pair;
            if (GEI_MakePolylineWire(&pts[2 * k], 2, 0, &pair) != 0)
                wires.push_back(std::move(pair));
        }
        if (wires.empty())
            return 0;
        // A single surviving pair is already a complete body and needs no combining.
        if (wires.size() == 1) {
            *body = wires.front();
            return 1;
        }
        const tvk::OpResult combined = tvk::geom::combineWires(wires);
        if (!combined.ok())
            return 0;
        *body = combined.body;
        return 1;
    }
    return GEI_MakePolylineWire(pts, n, 0, body);
}

namespace {

// The builder registered for the entity's type code; null when none is.
CurveEdgeBuilder BuilderOf(const EntData* entity) {
    if (entity == nullptr)
        return nullptr;
    const int32_t type = entity->Type();
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return nullptr;
    return Builders()[static_cast<std::size_t>(type)];
}

}  // namespace

// The result is an edge handle where the builder gives an edge, else for a line the whole wire
// body. Nothing is stored on the entity; GEI_GetOrMakeCurveBody and GEI_UpdateCurveBody do that.
int16_t GEI_MakeCurveBody(EntData* entity, KernelObject* out) {
    if (out == nullptr)
        return 0;
    *out = {};
    const CurveEdgeBuilder builder = BuilderOf(entity);
    if (builder == nullptr)
        return 0;
    // A line of several points has no single edge: its wire stands for it, so that
    // the kernel's questions see the whole line.
    const bool line = entity->Type() == ENT_LINE;
    KernelObject edge;
    tvk::BodyPtr wire;
    // The return value is not used because the outputs tell the outcome. A two-point line fills
    // both, and then the edge wins; a polyline fills only the wire.
    builder(entity, line ? 1 : 0, &edge, &wire);
    if (edge) {
        *out = std::move(edge);
        return 1;
    }
    if (!line || !wire || wire->edgeCount() == 0)
        return 0;
    *out = KernelObject::OfBody(std::move(wire));
    return 1;
}

namespace {

// The builder's wire, its edge output not used.
int16_t WireOfBuilder(CurveEdgeBuilder builder, EntData* entity, tvk::BodyPtr* out) {
    // A builder that reports success but hands out no body counts as a failure here, since the
    // caller needs the wire.
    KernelObject edge;
    return builder(entity, 1, &edge, out) != 0 && *out ? 1 : 0;
}

// A polygon that is not outlined by its curves: its points as a closed polyline.
int16_t PolygonPointWire(EntData* polygon, tvk::BodyPtr* out) {
    const KernelPolygonProfile* profile = GEI_PolygonOf(polygon);
    std::vector<Pt3D> points;
    if (profile == nullptr || !profile->PolygonPoints(&points) || points.empty())
        return 0;
    // The closed polyline wants its closing point: a free polygon's points
    // stop at its last vertex, where the built outlines repeat the first.
    if (points.size() > 1 && Pt3D_Distance(points.front(), points.back()) > 0.0)
        points.push_back(points.front());
    // A square given as four corners arrives here with five points, the first repeated at the end.
    // An outline that already ends exactly on its first point is passed on as it is.
    return GEI_MakePolylineWire(points.data(), static_cast<int32_t>(points.size()), 1, out);
}

// The point list of a curve of any other kind: a line's def points, any other
// curve's display points (its def points while it has none).
int16_t PointListWire(EntData* curve, tvk::BodyPtr* out) {
    std::vector<Pt3D> points;
    if (curve->Type() != ENT_LINE && curve->NumDPoints() > 0) {
        const DPt3D* d = curve->DPoints();
        for (int32_t i = 0; i < curve->NumDPoints(); ++i)
            points.emplace_back(d[i].x, d[i].y, d[i].z);
    } else {
        // A null point array leaves the list empty, and a negative count is raised to 0 so that
        // the range never runs backwards.
        const int32_t n = std::min(curve->NumDefPts(), curve->AllocatedPts());
        const Pt3D* pts = static_cast<const EntData*>(curve)->AccessPts(ENT_PTS_START);
        if (pts != nullptr)
            points.assign(pts, pts + std::max(0, n));
    }
    if (points.empty())
        return 0;
    return GEI_MakePolylineWire(points.data(), static_cast<int32_t>(points.size()), 0, out);
}

// These types have to come from a registered builder. Without one, GEI_MakeCurveWire answers 0 for
// them and does not fall back to a polyline through their points.
bool IsCurveKind(int32_t type) {
    return type == ENT_LINE || type == ENT_CIRCLE || type == ENT_CONIC || type == ENT_SPLINE ||
           type == ENT_ELLIPSE || type == ENT_ACURVE || type == ENT_BSPL;
}

}  // namespace

// The types in the switch have their own routes and return from it. The rest go to the registered
// builder, and only a type that has none, is not one of the curve kinds and has category 1 is
// drawn through its point list.
int16_t GEI_MakeCurveWire(EntData* entity, tvk::BodyPtr* out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (entity == nullptr)
        return 0;
    KernelObject edge;
    const int32_t type = entity->Type();
    switch (type) {
        case ENT_SOLID:
            if (entity->IsSubType(SOLID_SKETCH) == 0)
                return 0;
            return GEI_MakeSketchWire(entity, 1, &edge, out) != 0 && *out ? 1 : 0;
        case ENT_POLY:
            // The polygon's curves and members come first; its points are used only when those
            // give no wire.
            if (GEI_MakePolygonWire(entity, LINK_POLYGON, out) != 0 && *out)
                return 1;
            return PolygonPointWire(entity, out);
        case ENT_POINT: {
            const Pt3D* at = static_cast<const EntData*>(entity)->AccessPts(ENT_PTS_START);
            if (at == nullptr || entity->AllocatedPts() < 1)
                return 0;
            return GEI_MakePointWire(*at, out);
        }
        case ENT_ASURF:
            // A surface hands out its own sheet; one that has lost it builds it again
            // from its sketch curves.
            if (GEI_CopyBody(entity, out) != 0 && *out)
                return 1;
            return GEI_RebuildSurfaceWire(entity, 1, &edge, out) != 0 && *out ? 1 : 0;
        // The group builder is called directly, not through the table, so another builder
        // registered for ENT_GROUP changes what GEI_MakeCurveBody gives but not this wire.
        case ENT_GROUP:
            return GEI_MakeGroupWire(entity, 1, &edge, out) != 0 && *out ? 1 : 0;
        default:
            break;
    }
    const CurveEdgeBuilder builder = BuilderOf(entity);
    if (builder != nullptr) {
        if (WireOfBuilder(builder, entity, out))
            return 1;
        // A B-spline of an unlisted subtype has no edge, but its wire is fitted as
        // for subtype 1.
        const uint8_t subType = entity->IsSubType(ENT_QUERY_VALUE);
        if (type == ENT_BSPL && (subType < BSPL_THROUGH_POINTS || subType > BSPL_HANDLES))
            return GEI_MakeFitBSplEdge(entity, 1, &edge, out) != 0 && *out ? 1 : 0;
        return 0;
    }
    if (!IsCurveKind(type) && entity->Category() == 1)
        return PointListWire(entity, out);
    return 0;
}

// A stored body is returned without checking whether the curve has changed since;
// GEI_UpdateCurveBody is what builds it anew. A newly made one is stored, so later calls find the
// same body, and the match in acis_PreparedEdge depends on that.
KernelObject GEI_GetOrMakeCurveBody(EntData* curve) {
    KernelObject object = GEI_GetBody(curve);
    if (object)
        return object;
    if (!GEI_MakeCurveBody(curve, &object))
        return {};
    GEI_SetBody(curve, object);
    return object;
}

// An edge handle is passed on only while its index lies within its body. A whole body is narrowed
// to its edge 0, except for a line of several segments, which gives an empty handle;
// acis_PreparedEdges serves that case.
KernelObject GEI_GetCurveEdge(EntData* curve) {
    const KernelObject object = GEI_GetOrMakeCurveBody(curve);
    if (!object)
        return {};
    if (object.kind == tvk::TopoKind::edge)
        return object.index >= 0 && object.index < object.body->edgeCount() ? object : KernelObject{};
    if (object.kind != tvk::TopoKind::body || object.body->edgeCount() == 0)
        return {};
    // The segments of a line's wire each stand for a part of it only.
    if (curve->Type() == ENT_LINE && object.body->edgeCount() > 1)
        return {};
    return KernelObject::OfEdge(object.body, 0);
}

// An ENT_ACURVE of subtype 0 is left as it is and counts as done.
int16_t GEI_UpdateCurveBody(EntData* curve) {
    if (curve != nullptr && curve->Type() == ENT_ACURVE && curve->Flags().subType == 0)
        return 1;
    acis_QuietKernel quiet;
    KernelObject made;
    // The new body is built before the stored one is touched, so when the build fails the curve
    // keeps the body it had.
    if (!GEI_MakeCurveBody(curve, &made))
        return 0;
    return GEI_ReplaceBody(curve, std::move(made), false) != 0 ? 1 : 0;
}

// Each guard keeps the settings it found, so guards can be nested: an inner one finds 0 and puts 0
// back, and the outermost restores the real values.
acis_QuietKernel::acis_QuietKernel() {
    if (globals != nullptr) {
        busy_ = globals->BusyIndicator;
        interruptible_ = globals->KernelInterruptible;
        globals->BusyIndicator = 0;
        globals->KernelInterruptible = 0;
    }
}

// Restoring in the destructor covers every way out of the scope, early returns included.
acis_QuietKernel::~acis_QuietKernel() {
    if (globals != nullptr) {
        globals->BusyIndicator = busy_;
        globals->KernelInterruptible = interruptible_;
    }
}

// The prepared form is kept on the curve, so repeated questions about an unchanged curve do not
// prepare its edge again. An entity that is not a CurveClass has nowhere to keep it and gets a new
// one at each call.
std::shared_ptr<tvk::geom::CurveEdge> acis_PreparedEdge(EntData* entity) {
    const KernelObject edge = GEI_GetCurveEdge(entity);
    if (!edge)
        return nullptr;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (curve != nullptr) {
        const std::shared_ptr<tvk::geom::CurveEdge>& kept = curve->PreparedEdge();
        // The kept form is valid only for the very body and edge it was made from. Once the
        // curve's body has been replaced this test fails, and the new form made below takes its
        // place.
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
    if (std::shared_ptr<tvk::geom::CurveEdge> one = acis_PreparedEdge(entity)) {
        edges.push_back(std::move(one));
        return edges;
    }
    // This point is reached when the entity has no single edge, as with a polyline. Its body's
    // edges are prepared in index order and not kept on the curve; an edge that cannot be prepared
    // is left out, so positions in the result need not equal edge indices.
    const KernelObject object = GEI_GetOrMakeCurveBody(entity);
    if (!object || object.kind != tvk::TopoKind::body)
        return edges;
    for (int i = 0; i < object.body->edgeCount(); ++i)
        if (std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(object.body, i))
            edges.push_back(std::move(edge));
    return edges;
}

// Works on the end points only and compares each curve with the others, so the cost grows with the
// square of the count. The curves are not reversed or changed; only their order is decided, and a
// curve may follow by either of its ends.
std::vector<EntData*> acis_ChainOrder(const std::vector<EntData*>& in, double tolerance, bool connectedOnly) {
    struct Ends {
        EntData* entity;
        Pt3D start, end;
    };
    std::vector<Ends> curves;
    std::vector<EntData*> others;
    for (EntData* entity : in) {
        CurveClass* curve = curve_Cast(entity);
        Ends ends{entity, {}, {}};
        // Parameters 0 and 1 are the curve's two ends. An entity that is no curve, or whose ends
        // cannot be evaluated, goes to the others, and a null is dropped.
        if (curve != nullptr && curve->Evaluate(1, 0.0, &ends.start, nullptr) != 0 &&
            curve->Evaluate(1, 1.0, &ends.end, nullptr) != 0)
            curves.push_back(ends);
        else if (entity != nullptr)
            others.push_back(entity);
    }
    auto touch = [&](const Ends& a, const Ends& b) {
        return Pt3D_Distance(a.start, b.start) < tolerance || Pt3D_Distance(a.start, b.end) < tolerance ||
               Pt3D_Distance(a.end, b.start) < tolerance || Pt3D_Distance(a.end, b.end) < tolerance;
    };
    std::vector<EntData*> out;
    if (!curves.empty()) {
        // An open chain starts at its free end; a closed one at its first curve.
        std::size_t start = 0;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            int touching = 0;
            // Counting stops at 2, since only a curve with exactly one neighbour is a free end. A
            // curve that touches nothing does not qualify, so it starts the chain only when it is
            // the first curve and no free end exists.
            for (std::size_t j = 0; j < curves.size() && touching < 2; ++j)
                touching += j != i && touch(curves[i], curves[j]) ? 1 : 0;
            if (touching == 1) {
                start = i;
                break;
            }
        }
        std::vector<bool> taken(curves.size(), false);
        taken[start] = true;
        out.push_back(curves[start].entity);
        // For curves along x given as 0 to 1, 2 to 3 and 1 to 2, the first touches only the third
        // and starts. The walk then takes the third and after it the second, so the order is
        // first, third, second. The taken flags keep a closed chain from running round for ever.
        for (std::size_t last = start;;) {
            std::size_t next = curves.size();
            for (std::size_t j = 0; j < curves.size() && next == curves.size(); ++j)
                if (!taken[j] && touch(curves[last], curves[j]))
                    next = j;
            if (next == curves.size())
                break;
            taken[next] = true;
            out.push_back(curves[next].entity);
            last = next;
        }
        if (!connectedOnly)
            for (std::size_t j = 0; j < curves.size(); ++j)
                if (!taken[j])
                    out.push_back(curves[j].entity);
    }
    // Entities without usable ends come last, in their given order; with connectedOnly they are
    // left out, as are the curves the walk did not reach.
    if (!connectedOnly)
        out.insert(out.end(), others.begin(), others.end());
    return out;
}

// Points are compared coordinate by coordinate, not by distance, and the first of several
// coincident points is the one kept. Each call scans the whole list, which suits short lists.
void acis_AddDistinct(std::vector<tvk::Point3>& points, const tvk::Point3& p) {
    constexpr double tol = tvk::geom::kSegmentTolerance;
    for (const tvk::Point3& q : points)
        if (std::abs(q.x - p.x) <= tol && std::abs(q.y - p.y) <= tol && std::abs(q.z - p.z) <= tol)
            return;
    points.push_back(p);
}

// Builders call this first so that an early return leaves no handle from a previous call in the
// outputs. Either pointer may be null.
void acis_ClearBuilt(KernelObject* edge, tvk::BodyPtr* body) {
    if (edge != nullptr)
        *edge = {};
    if (body != nullptr)
        *body = nullptr;
}

// The edge handed out is edge 0 of the same body that goes to *body. Null outputs are skipped and
// the answer is still 1. A failed result gives 0 without a report, so a builder that wants one
// reports before calling, as GEI_MakeLineEdge does.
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
    // The budget is the curve's segment count, held to the point buffer's size and never below 2:
    // a count of 1 gives 2, and 500 with a buffer of 300 gives 300.
    request.budget = std::max(2, std::min(curve->DisplaySegments(), ent_Services().PointBufferSize()));
    request.byLength = curve->Flags().TestBits(CURVE_FACET_OPTION, 1);
    return request;
}

int16_t acis_StoreDisplayPoints(EntData* curve, const std::vector<tvk::Point3>& points) {
    // An empty list returns before the assignment, so the curve keeps the display points it had.
    if (points.empty())
        return 0;
    std::vector<Pt3D> display(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        Pt3D_FromPosition(&display[i], points[i]);
    curve->AssignDPoints(display.data(), 1, static_cast<int32_t>(display.size()));
    return curve->NumDPoints() > 0 ? 1 : 0;
}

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
    // The ends are evaluated at the normalised parameters 0 and 1, so the line gets the extent of
    // this edge and not that of the unbounded line beneath it.
    if (!edge.evaluate(0.0, &a, nullptr) || !edge.evaluate(1.0, &b, nullptr))
        return nullptr;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    const Pt3D pts[2] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}};
    line->AssignPts(pts, 2);
    return line;
}

// Passes a null through, so callers can hand over a maker's result unchecked. The attributes are
// copied before Update, which therefore runs on the curve with them already set.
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
    // Straight edges are turned into lines here and work without an installed maker; any other
    // kind needs one, and the answer is null while there is none.
    if (edge->kind() == tvk::geom::CurveKind::line)
        return Finished(LineOf(*edge), source);
    return Finished(Maker() != nullptr ? Maker()(wire) : nullptr, source);
}

// The straight-edge route of GEI_CurveFromEdgeBody for one chosen edge of a body. No source is
// given, so no attributes are copied, and an edge that is not straight gives null without the
// maker being asked.
CurveClass* GEI_LineFromBodyEdge(const tvk::BodyPtr& body, int edgeIndex) {
    const std::shared_ptr<tvk::geom::CurveEdge> edge = tvk::geom::CurveEdge::make(body, edgeIndex);
    if (!edge || edge->kind() != tvk::geom::CurveKind::line)
        return nullptr;
    return Finished(LineOf(*edge), nullptr);
}
