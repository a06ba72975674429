// Fillets with radius laws (see blend_law.h).
#include "platform/kernel/blends/blend_law.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp_Explorer.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Stations at which a fixed width is turned into a radius: five on every edge, exact where
// the angle is constant and close to it where the angle changes slowly.
constexpr int kWidthStations = 5;

// One edge of a contour, in the order the kernel's spine runs, with the arc length at
// which it starts on the spine.
struct SpineEdge {
    TopoDS_Edge edge;
    bool forward = true;  // the spine runs the way the edge's parameter does
    double start = 0.0;
    double length = 0.0;
};

struct SpineMap {
    std::vector<SpineEdge> edges;
    double total = 0.0;
};

SpineMap MapSpine(BRepFilletAPI_MakeFillet& fillet, int ic) {
    SpineMap map;
    gp_Pnt at = BRep_Tool::Pnt(fillet.FirstVertex(ic));
    for (int j = 1; j <= fillet.NbEdges(ic); ++j) {
        SpineEdge s;
        s.edge = fillet.Edge(ic, j);
        BRepAdaptor_Curve c(s.edge);
        const double f = c.FirstParameter(), l = c.LastParameter();
        s.length = GCPnts_AbscissaPoint::Length(c, f, l);
        s.forward = at.Distance(c.Value(f)) <= at.Distance(c.Value(l));
        s.start = map.total;
        map.total += s.length;
        at = c.Value(s.forward ? l : f);
        map.edges.push_back(s);
    }
    return map;
}

// A place on the spine: the index of its edge (1-based, as the kernel counts) and the
// fraction of that edge's length from where the spine enters it.
struct SpinePlace {
    int edge = 1;
    double fraction = 0.0;
};

double ArcFromStart(const SpineEdge& s, double u) {
    BRepAdaptor_Curve c(s.edge);
    const double f = c.FirstParameter();
    const double arc = u <= f ? 0.0 : GCPnts_AbscissaPoint::Length(c, f, u);
    return s.forward ? arc : s.length - arc;
}

// The spine place of the contour's point nearest to p.
SpinePlace PlaceOfPoint(const SpineMap& map, const gp_Pnt& p) {
    SpinePlace best;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t j = 0; j < map.edges.size(); ++j) {
        const SpineEdge& e = map.edges[j];
        BRepAdaptor_Curve c(e.edge);
        gp_Pnt proj;
        double u = 0.0;
        const double d = ShapeAnalysis_Curve().Project(c, p, 1e-7, proj, u);
        if (d < bestDistance) {
            bestDistance = d;
            best.edge = static_cast<int>(j) + 1;
            best.fraction = e.length > 0 ? std::clamp(ArcFromStart(e, u) / e.length, 0.0, 1.0) : 0.0;
        }
    }
    return best;
}

double Relative(const SpineMap& map, const SpinePlace& p) {
    if (map.total <= 0)
        return 0.0;
    const SpineEdge& e = map.edges[p.edge - 1];
    return (e.start + p.fraction * e.length) / map.total;
}

// The radius of a fixed width where the faces meet at `theta`; 0 where they are tangent.
double WidthRadius(double width, double theta) {
    const double half = std::cos(theta / 2.0);
    return half > 1e-6 && theta > 1e-6 ? width / (2.0 * half) : 0.0;
}

// The law of a fixed width along the spine: the radius at kWidthStations places on every
// edge, from the angle of that edge's faces there.
std::string WidthLaw(const Body& body, const SpineMap& map, double width,
                     std::vector<std::pair<double, double>>& law) {
    for (const SpineEdge& s : map.edges) {
        const int position = body.topology().edgePositionOf(s.edge);
        if (position < 0)
            return "fillet: the edge cannot be rounded";
        for (int k = 0; k < kWidthStations; ++k) {
            const double t = static_cast<double>(k) / (kWidthStations - 1);
            double theta = 0.0;
            if (!edgeInteriorAngle(body, position, s.forward ? t : 1.0 - t, theta))
                return "fillet: the faces of the edge cannot be measured";
            const double r = WidthRadius(width, theta);
            if (!(r > 0.0))
                return "fillet: the faces meet tangentially; no width can be kept";
            law.emplace_back((s.start + t * s.length) / map.total, r);
        }
    }
    return {};
}

constexpr const char* kZeroRadius = "fillet: the radius must be positive";

// Adds every contour to the fillet and sets its law. An empty string when all went in.
std::string SetContours(const Body& body, BRepFilletAPI_MakeFillet& fillet,
                        std::span<const FilletContour> contours) {
    for (const FilletContour& c : contours) {
        if (c.edge < 0 || c.edge >= body.edgeCount())
            return "fillet: no edge at that position";
        if (c.width > 0.0 ? !std::isfinite(c.width) : c.stations.empty())
            return "fillet: a contour has no radius";
        for (const RadiusStation& s : c.stations) {
            if (!(s.radius > 0.0) || !std::isfinite(s.radius))
                return kZeroRadius;
            if (s.place == RadiusStation::Place::onEdge && (s.edge < 0 || s.edge >= body.edgeCount()))
                return "fillet: no edge at that position";
        }
        const TopoDS_Edge& e = edgeAt(body, c.edge);
        // A chain already rounded by an earlier contour keeps that contour's law.
        if (fillet.Contour(e) != 0)
            continue;
        if (c.width <= 0.0 && c.stations.size() == 1) {
            fillet.Add(c.stations.front().radius, e);
            continue;
        }
        fillet.Add(e);
        const int ic = fillet.Contour(e);
        if (ic == 0)
            return "fillet: the edge cannot be rounded";
        const SpineMap map = MapSpine(fillet, ic);
        if (map.edges.empty() || map.total <= 0)
            return "fillet: the edge cannot be rounded";
        // Relative places follow the contour's edge; the spine may run the other way.
        bool edgeForward = true;
        for (const SpineEdge& s : map.edges) {
            if (s.edge.IsSame(e))
                edgeForward = s.forward;
        }
        std::vector<std::pair<double, double>> law;  // relative place, radius
        if (c.width > 0.0) {
            const std::string refused = WidthLaw(body, map, c.width, law);
            if (!refused.empty())
                return refused;
        }
        for (const RadiusStation& s : c.width > 0.0 ? std::span<const RadiusStation>() : c.stations) {
            double a = 0.0;
            switch (s.place) {
                case RadiusStation::Place::along:
                    a = edgeForward ? s.along : 1.0 - s.along;
                    break;
                case RadiusStation::Place::onEdge: {
                    const TopoDS_Edge& carrier = edgeAt(body, s.edge);
                    if (std::none_of(map.edges.begin(), map.edges.end(),
                                     [&](const SpineEdge& m) { return m.edge.IsSame(carrier); }))
                        return "fillet: radius points lie on edges that do not continue each other";
                    BRepAdaptor_Curve curve(carrier);
                    const double u =
                        curve.FirstParameter() +
                        std::clamp(s.along, 0.0, 1.0) * (curve.LastParameter() - curve.FirstParameter());
                    a = Relative(map, PlaceOfPoint(map, curve.Value(u)));
                    break;
                }
                case RadiusStation::Place::nearPoint:
                    a = Relative(map, PlaceOfPoint(map, toPnt(s.point)));
                    break;
            }
            law.emplace_back(std::clamp(a, 0.0, 1.0), s.radius);
        }
        std::stable_sort(law.begin(), law.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // Stations closer than this share one place: the later given wins.
        std::vector<std::pair<double, double>> merged;
        for (const auto& p : law) {
            if (!merged.empty() && p.first - merged.back().first < 1e-9)
                merged.back().second = p.second;
            else
                merged.push_back(p);
        }
        // The law must cover the whole spine: the first and last radii hold to the ends;
        // a closed contour ends where it began.
        if (merged.front().first > 0.0)
            merged.insert(merged.begin(), {0.0, merged.front().second});
        if (merged.back().first < 1.0)
            merged.emplace_back(1.0, merged.back().second);
        if (fillet.Closed(ic))
            merged.back().second = merged.front().second;
        // The kernel takes a law edge by edge of the spine (places relative to the edge, the
        // first at its start and the last at its end): each edge gets the law's values at
        // its two ends and the stations that fall inside it.
        const auto radiusAt = [&](double a) {
            if (a <= merged.front().first)
                return merged.front().second;
            for (size_t i = 1; i < merged.size(); ++i) {
                if (a <= merged[i].first) {
                    const auto& [a0, r0] = merged[i - 1];
                    const auto& [a1, r1] = merged[i];
                    return a1 - a0 > 0 ? r0 + (r1 - r0) * (a - a0) / (a1 - a0) : r1;
                }
            }
            return merged.back().second;
        };
        for (size_t j = 0; j < map.edges.size(); ++j) {
            const SpineEdge& edge = map.edges[j];
            const double a0 = edge.start / map.total, a1 = (edge.start + edge.length) / map.total;
            std::vector<gp_Pnt2d> points{gp_Pnt2d(0.0, radiusAt(a0))};
            for (const auto& [a, r] : merged) {
                if (a > a0 + 1e-9 && a < a1 - 1e-9)
                    points.emplace_back((a - a0) / (a1 - a0), r);
            }
            points.emplace_back(1.0, radiusAt(a1));
            TColgp_Array1OfPnt2d array(1, static_cast<int>(points.size()));
            for (size_t i = 0; i < points.size(); ++i)
                array.SetValue(static_cast<int>(i) + 1, points[i]);
            fillet.SetRadius(array, ic, static_cast<int>(j) + 1);
        }
    }
    return {};
}

// Builds a fillet or chamfer and makes its result: ids and attributes carried through
// the kernel's record of modified and deleted faces and edges.
OpResult Finish(const Body& body, BRepFilletAPI_LocalOperation& op, Fault fault, const char* failure) {
    op.Build();
    if (!op.IsDone())
        return failedOp(Code::failed, fault, failure);
    auto topology = makeTopology(op.Shape());
    auto modified = [&](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return op.Modified(s); };
    auto deleted = [&](const TopoDS_Shape& s) { return op.IsDeleted(s) == Standard_True; };
    std::vector<const Body*> inputs{&body};
    OpResult r;
    r.history = buildHistory(inputs, *topology, modified, deleted);
    matchCopiedEdges(inputs, *topology, modified, r.history);
    r.body = carryOver(inputs, topology, r.history);
    return r;
}

// The outward normal of a face at a point of one of its edges.
bool NormalAlongEdge(const TopoDS_Face& face, const TopoDS_Edge& edge, double u, gp_Dir& normal) {
    double f = 0, l = 0;
    const Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
    if (pc.IsNull())
        return false;
    const gp_Pnt2d uv = pc->Value(u);
    return faceNormalAt(face, uv.X(), uv.Y(), normal);
}

}  // namespace

OpResult filletContours(const Body& body, std::span<const FilletContour> contours) {
    if (contours.empty())
        return failedOp(Code::invalidArgument, "fillet: no edges given");
    return guardedOp("fillet", Fault::fillet, [&]() -> OpResult {
        BRepFilletAPI_MakeFillet fillet(shapeOf(body));
        const std::string refused = SetContours(body, fillet, contours);
        // A zero radius the user can change; the other refusals name positions the
        // program gave.
        if (!refused.empty())
            return failedOp(Code::invalidArgument,
                            refused == kZeroRadius ? Fault::blendRadiusNotPositive : Fault::fillet, refused);
        if (fillet.NbContours() == 0)
            return failedOp(Code::invalidArgument, "fillet: no edges given");
        const FilletContour& first = contours.front();
        const double firstRadius = first.width > 0.0        ? first.width
                                   : first.stations.empty() ? 0.0
                                                            : first.stations.front().radius;
        if (blendFaultInjected({BlendKind::fillet, static_cast<int>(contours.size()), firstRadius,
                                blendTolerancesLoosened()}))
            return failedOp(Code::failed, Fault::blendTooLarge,
                            "fillet: the edges cannot be rounded with those radii");
        return Finish(body, fillet, Fault::blendTooLarge,
                      "fillet: the edges cannot be rounded with those radii");
    });
}

OpResult filletTwoRadii(const Body& body, std::span<const int> edges, double startRadius, double endRadius) {
    std::vector<FilletContour> contours;
    for (int e : edges) {
        FilletContour c;
        c.edge = e;
        if (startRadius == endRadius) {
            c.stations.push_back({RadiusStation::Place::along, 0.0, -1, {}, startRadius});
        } else {
            c.stations.push_back({RadiusStation::Place::along, 0.0, -1, {}, startRadius});
            c.stations.push_back({RadiusStation::Place::along, 1.0, -1, {}, endRadius});
        }
        contours.push_back(std::move(c));
    }
    return filletContours(body, contours);
}

bool edgeInteriorAngle(const Body& body, int edge, double fraction, double& angle) {
    if (edge < 0 || edge >= body.edgeCount())
        return false;
    const std::vector<int> faces = body.edgeFaces(edge);
    if (faces.size() < 2)
        return false;
    const TopoDS_Edge& e = edgeAt(body, edge);
    BRepAdaptor_Curve c(e);
    const double u =
        c.FirstParameter() + std::clamp(fraction, 0.0, 1.0) * (c.LastParameter() - c.FirstParameter());
    gp_Dir n1, n2;
    try {
        if (!NormalAlongEdge(faceAt(body, faces[0]), e, u, n1) ||
            !NormalAlongEdge(faceAt(body, faces[1]), e, u, n2))
            return false;
    } catch (const Standard_Failure&) {
        return false;
    }
    // The faces' outward normals turn by pi minus the angle between the faces.
    angle = std::numbers::pi - std::acos(std::clamp(n1.Dot(n2), -1.0, 1.0));
    return true;
}

bool edgeIsConvex(const Body& body, int edge, double fraction, bool& convex) {
    if (edge < 0 || edge >= body.edgeCount())
        return false;
    const std::vector<int> faces = body.edgeFaces(edge);
    if (faces.size() < 2)
        return false;
    const TopoDS_Edge& e = edgeAt(body, edge);
    const TopoDS_Face& first = faceAt(body, faces[0]);
    try {
        // The edge's direction as the first face's boundary runs: with the outward normal
        // up, that face lies on its left.
        bool reversed = false, found = false;
        for (TopExp_Explorer x(first, TopAbs_EDGE); x.More() && !found; x.Next()) {
            if (x.Current().IsSame(e)) {
                reversed = x.Current().Orientation() == TopAbs_REVERSED;
                found = true;
            }
        }
        if (!found)
            return false;
        BRepAdaptor_Curve c(e);
        const double u =
            c.FirstParameter() + std::clamp(fraction, 0.0, 1.0) * (c.LastParameter() - c.FirstParameter());
        gp_Pnt p;
        gp_Vec d;
        c.D1(u, p, d);
        if (d.Magnitude() < 1e-14)
            return false;
        if (reversed)
            d.Reverse();
        gp_Dir n1, n2;
        if (!NormalAlongEdge(first, e, u, n1) || !NormalAlongEdge(faceAt(body, faces[1]), e, u, n2))
            return false;
        // On a convex edge the normals' cross product runs with the first face's boundary,
        // on a concave one against it.
        convex = gp_Vec(n1).Crossed(gp_Vec(n2)).Dot(d) > 0.0;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool fixedWidthContour(const Body& body, int edge, double width, FilletContour& out, Outcome& why) {
    if (!(width > 0.0) || !std::isfinite(width)) {
        why = Outcome::failure(Code::invalidArgument, Fault::blendRadiusNotPositive,
                               "fillet: the width must be positive");
        return false;
    }
    if (edge < 0 || edge >= body.edgeCount()) {
        why = Outcome::failure(Code::invalidArgument, "fillet: no edge at that position");
        return false;
    }
    // The given edge is measured here, so that a refusal names it before the kernel runs;
    // the rest of its chain is measured when the kernel has grown it.
    for (int k = 0; k < kWidthStations; ++k) {
        double theta = 0.0;
        if (!edgeInteriorAngle(body, edge, static_cast<double>(k) / (kWidthStations - 1), theta)) {
            why = Outcome::failure(Code::failed, "fillet: the faces of the edge cannot be measured");
            return false;
        }
        if (!(WidthRadius(width, theta) > 0.0)) {
            why = Outcome::failure(Code::failed, Fault::blendTangentFaces,
                                   "fillet: the faces meet tangentially; no width can be kept");
            return false;
        }
    }
    out = {};
    out.edge = edge;
    out.width = width;
    return true;
}

OpResult filletFixedWidth(const Body& body, std::span<const int> edges, double width) {
    if (edges.empty())
        return failedOp(Code::invalidArgument, "fillet: no edges given");
    std::vector<FilletContour> contours;
    for (int e : edges) {
        FilletContour c;
        Outcome why;
        if (!fixedWidthContour(body, e, width, c, why))
            return failedOp(why.code, why.message);
        contours.push_back(std::move(c));
    }
    return filletContours(body, contours);
}

OpResult chamferFixedWidth(const Body& body, std::span<const int> edges, double width) {
    if (!(width > 0.0) || !std::isfinite(width))
        return failedOp(Code::invalidArgument, Fault::chamferDistanceNotPositive,
                        "chamfer: the width must be positive");
    if (edges.empty())
        return failedOp(Code::invalidArgument, "chamfer: no edges given");
    std::vector<double> distances;
    for (int e : edges) {
        if (e < 0 || e >= body.edgeCount())
            return failedOp(Code::invalidArgument, "chamfer: no edge at that position");
        double lo = 1e300, hi = -1e300;
        for (int k = 0; k < kWidthStations; ++k) {
            double theta = 0.0;
            if (!edgeInteriorAngle(body, e, static_cast<double>(k) / (kWidthStations - 1), theta))
                return failedOp(Code::failed, "chamfer: the faces of the edge cannot be measured");
            lo = std::min(lo, theta);
            hi = std::max(hi, theta);
        }
        if (hi - lo > 1e-9)
            return failedOp(
                Code::failed,
                "chamfer: the faces' angle changes along the edge; a chamfer cannot keep one width there");
        const double half = std::sin(hi / 2.0);
        if (!(half > 1e-6))
            return failedOp(Code::failed, Fault::blendTangentFaces,
                            "chamfer: the faces meet tangentially; no width can be kept");
        distances.push_back(width / (2.0 * half));
    }
    return guardedOp("chamfer", Fault::chamfer, [&]() -> OpResult {
        if (blendFaultInjected({BlendKind::chamfer, static_cast<int>(edges.size()), distances.front(),
                                blendTolerancesLoosened()}))
            return failedOp(Code::failed, Fault::chamferTooLarge,
                            "chamfer: the edges cannot be bevelled with that width");
        BRepFilletAPI_MakeChamfer chamfer(shapeOf(body));
        for (size_t i = 0; i < edges.size(); ++i)
            chamfer.Add(distances[i], edgeAt(body, edges[i]));
        return Finish(body, chamfer, Fault::chamferTooLarge,
                      "chamfer: the edges cannot be bevelled with that width");
    });
}

std::vector<int> newFaces(const OpResult& result) {
    std::vector<int> out;
    for (size_t i = 0; i < result.history.faceSources.size(); ++i) {
        if (result.history.faceSources[i].empty())
            out.push_back(static_cast<int>(i));
    }
    return out;
}

}  // namespace tvk
