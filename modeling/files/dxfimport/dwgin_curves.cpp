// The import's converters of lines, points, arcs, circles, ellipses, splines,
// rays, construction lines and the three kinds of polyline. Coordinates of
// the planar classes are object coordinates of their extrusion direction and
// come into world coordinates by the arbitrary-axis rule.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "platform/dwg/dxf_angles.h"
#include "platform/dwg/dxf_database.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Rays and construction lines reach at least this far each way.
constexpr double kLeastConstructionLength = 5000.0;
// Bulges at most this small are straight segments.
constexpr double kStraightBulge = 1e-10;
// Segment ends closer than this make no arc.
constexpr double kShortestArcChord = 1e-12;

EntData* Finish(const dwg::Record& e, EntListClass& made, EntData* entity, bool curve) {
    if (entity == nullptr)
        return nullptr;
    if (curve)
        DWGIN_ApplyCurveProps(e, made, entity);
    else
        DWGIN_ApplyCommonProps(e, made, entity);
    return entity;
}

EntData* Segment(const Pt3D& a, const Pt3D& b) {
    auto line = std::make_unique<LineClass>(&a, &b);
    line->Update();
    return line.release();
}

}  // namespace

// The arc of a bulge (the tangent of a quarter of its included angle,
// counterclockwise when positive) from p to q, given in the object
// coordinates of the normal; null when the ends coincide.
EntData* DWGIN_BulgeArc(double bulge, const Pt3D& p, const Pt3D& q, const Pt3D& normal) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    if (std::hypot(dx, dy) <= kShortestArcChord || !std::isfinite(bulge))
        return nullptr;
    const double b = (1.0 / bulge - bulge) / 2.0;
    const Pt3D centre((p.x + q.x - b * dy) / 2.0, (p.y + q.y + b * dx) / 2.0, q.z);
    Pt3D n = normal;
    if (!n.Normalize())
        n = Pt3D(0, 0, 1);
    const Pt3D axis = bulge < 0 ? -n : n;
    const Pt3D c = DWGIN_ToWorld(centre, n), s = DWGIN_ToWorld(p, n), e = DWGIN_ToWorld(q, n);
    int32_t status = 0;
    EntData* arc = nullptr;
    entapi_CreateArc(&status, CIRCLE_ARC_ANGLES, &c, &s, &e, &axis, 0.0, &arc);
    return arc;
}

EntData* DWGIN_NurbsCurve(const dwg::Record& e, int degree, bool rational, const std::vector<Pt3D>& control,
                          const std::vector<double>& knots, const std::vector<double>& weights) {
    if (rational && weights.size() != control.size()) {
        DWGIN_Skip(e, DWGIN_STR_WEIGHTS, "the weights do not match the control points");
        return nullptr;
    }
    if (knots.size() != control.size() + static_cast<std::size_t>(std::max(degree, 0)) + 1) {
        DWGIN_Skip(e, DWGIN_STR_KNOTS, "the knots do not match the control points");
        return nullptr;
    }
    NurbDataClass record;
    record.degree = static_cast<int16_t>(degree);
    record.rational = rational ? 1 : 0;
    record.controlPoints = control;
    record.weights = rational ? weights : std::vector<double>(control.size(), 1.0);
    record.knots = knots;
    record.paramStart = knots.front();
    record.paramEnd = knots.back();
    auto curve = std::make_unique<ACurveClass>(record);
    if (GEI_MakeSplineFromControlPoints(degree, rational ? 1 : 0, static_cast<int>(control.size()),
                                        static_cast<int>(knots.size()), knots.data(), control.data(),
                                        rational ? weights.data() : nullptr, curve.get()) == 0) {
        DWGIN_Skip(e, DWGIN_STR_NO_NURBS, "its control data make no curve");
        return nullptr;
    }
    curve->MakeNurbData();
    return curve.release();
}

namespace {

// A spline-fit polyline's frame (its vertices flagged 16) as the spline it
// stands for: quadratic (75 = 5) or cubic, its knots evenly spaced between
// ends repeated degree + 1 times; null when the polyline has no such frame.
EntData* FrameSpline(const dwg::Record& e, const std::vector<Pt3D>& frame) {
    if ((e.Int(70) & 4) == 0)
        return nullptr;
    const int degree = e.Int(75) == 5 ? 2 : 3;
    const std::size_t n = frame.size();
    if (n < static_cast<std::size_t>(degree) + 1)
        return nullptr;
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    for (std::size_t i = 1; i + degree < n; ++i)
        knots.push_back(static_cast<double>(i));
    for (int i = 0; i <= degree; ++i)
        knots.push_back(static_cast<double>(n - static_cast<std::size_t>(degree)));
    return DWGIN_NurbsCurve(e, degree, false, frame, knots, {});
}

class LineConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D a = DWGIN_Point(e, 10), b = DWGIN_Point(e, 11);
        int32_t status = 0;
        EntData* line = nullptr;
        entapi_CreateLine(&status, &a, &b, &line);
        return Finish(e, made, line, false);
    }
};

class PointConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const Pt3D at = DWGIN_Point(e, 10);
        int32_t status = 0;
        EntData* point = nullptr;
        entapi_CreatePoint(&status, &at, &point);
        return Finish(e, made, point, false);
    }
};

// Circles and arcs: the centre in the plane of the normal, the angles from
// that plane's first arbitrary axis, counter-clockwise from start to end.
class CircleConverter : public OdDbEntity_Dumper {
  public:
    explicit CircleConverter(bool arc) : arc_(arc) {}
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        Pt3D n = DWGIN_Normal(e);
        if (!n.Normalize())
            return nullptr;
        if (!(e.Real(40) > 0.0)) {
            DWGIN_Skip(e, DWGIN_STR_NO_RADIUS, "its radius is not above zero");
            return nullptr;
        }
        const Pt3D centre = DWGIN_ToWorld(DWGIN_Point(e, 10), n);
        const double normal[3] = {n.x, n.y, n.z};
        EntData* curve = nullptr;
        if (arc_) {
            const dwg::Sweep sweep = dwg::ArcSweep(e.Real(50), e.Real(51), 360.0);
            GEI_MakeArcCurve(&curve, &centre, normal, e.Real(40), sweep.start * kRadiansPerDegree,
                             sweep.end * kRadiansPerDegree);
        } else
            GEI_MakeCircleCurve(&curve, &centre, normal, e.Real(40));
        return Finish(e, made, curve, true);
    }

  private:
    bool arc_;
};

// Ellipses are given in world coordinates: the centre, the major axis and
// the normal, the angles as parameters.
class EllipseConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        Pt3D n = DWGIN_Normal(e);
        if (!n.Normalize())
            return nullptr;
        if (!(e.Real(40) > 0.0)) {
            DWGIN_Skip(e, DWGIN_STR_NO_RADIUS, "its radius is not above zero");
            return nullptr;
        }
        const Pt3D centre = DWGIN_Point(e, 10), major = DWGIN_Point(e, 11);
        const double normal[3] = {n.x, n.y, n.z};
        const double axis[3] = {major.x, major.y, major.z};
        EntData* curve = nullptr;
        const double turn = 2.0 * 3.14159265358979323846;
        const dwg::Sweep sweep = dwg::ArcSweep(e.Real(41), e.Real(42, turn), turn);
        GEI_MakeEllipseCurve(&curve, &centre, normal, axis, e.Real(40), sweep.start, sweep.end);
        return Finish(e, made, curve, true);
    }
};

// Splines: the exact NURBS of the control points, degree, knots and weights;
// a spline of fit points only, the cubic through them with its end tangents.
class SplineConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const std::vector<Pt3D> control = DWGIN_PointList(e, 10);
        const std::vector<Pt3D> fit = DWGIN_PointList(e, 11);
        if (control.size() >= 2)
            return Finish(e, made, FromControlPoints(e, control), true);
        if (fit.size() >= 2)
            return Finish(e, made, ThroughFitPoints(e, fit), true);
        DWGIN_Skip(e, DWGIN_STR_FEW_POINTS, "fewer than two control or fit points");
        return nullptr;
    }

  private:
    static EntData* FromControlPoints(const dwg::Record& e, const std::vector<Pt3D>& control) {
        const int degree = static_cast<int>(e.Int(71, 3));
        const std::vector<double> knots = DWGIN_NumberList(e, 40);
        std::vector<double> weights = DWGIN_NumberList(e, 41);
        const bool rational = (e.Int(70) & 4) != 0 || !weights.empty();
        return DWGIN_NurbsCurve(e, degree, rational, control, knots, weights);
    }

    // The through-points curve keeps its end handles after the points: the
    // first point plus the start tangent, the last plus the end tangent.
    static EntData* ThroughFitPoints(const dwg::Record& e, const std::vector<Pt3D>& fit) {
        const bool hasStart = e.Find(12) != nullptr, hasEnd = e.Find(13) != nullptr;
        std::vector<Pt3D> points = fit;
        points.push_back(fit.front() + (hasStart ? DWGIN_Point(e, 12) : fit[1] - fit.front()));
        points.push_back(fit.back() + (hasEnd ? DWGIN_Point(e, 13) : fit.back() - fit[fit.size() - 2]));
        auto curve = std::make_unique<ACurveClass>();
        curve->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        curve->SetSubType(ACURVE_THROUGH_POINTS);
        curve->Data().s1 = hasStart ? 1 : 0;
        curve->Data().s2 = hasEnd ? 1 : 0;
        curve->Update();
        if ((curve->Data().displayMethod & ACURVE_UPDATE_FAILED) != 0) {
            DWGIN_Skip(e, DWGIN_STR_NO_FIT, "its fit points make no curve");
            return nullptr;
        }
        return curve.release();
    }
};

// Rays and construction lines: construction lines 4L + 1 long (L the view's
// width, at least 5000), a ray from its base point, a construction line
// centred on it. Their pen is the construction pen.
class InfiniteLineConverter : public OdDbEntity_Dumper {
  public:
    explicit InfiniteLineConverter(bool ray) : ray_(ray) {}
    EntData* convert(const dwg::Record& e, EntListClass&) const override {
        double width = 0.0;
        app_Services().CurrentViewWidth(&width);
        const double length = std::max(width, kLeastConstructionLength);
        const Pt3D base = DWGIN_Point(e, 10);
        Pt3D d = DWGIN_Point(e, 11);
        if (!d.Normalize()) {
            DWGIN_Skip(e, DWGIN_STR_NO_DIRECTION, "it has no direction");
            return nullptr;
        }
        const Pt3D from = ray_ ? base : base - 2.0 * length * d;
        const Pt3D to = base + d + (ray_ ? 4.0 : 2.0) * length * d;
        auto line = std::make_unique<LineClass>(&from, &to);
        line->MakeConstruction();
        line->Update();
        return line.release();
    }

  private:
    bool ray_;
};

// The pen weight of a polyline's segments: 1.0 when it has widths, else the
// polyline's.
float SegmentWeight(const dwg::Record& e, bool hasWidth) {
    return hasWidth ? 1.0f : static_cast<float>(DWGIN_EntityPenWeight(e));
}

struct PolylineVertex {
    Pt3D at;
    double bulge = 0.0;
};

// The segments of a planar polyline (object coordinates of the normal, z
// the elevation), closed back to the first vertex when asked: one segment
// alone, more in a group whose members go into the list first.
EntData* PlanarPolyline(const dwg::Record& e, EntListClass& made, const std::vector<PolylineVertex>& vertices,
                        bool closed, bool hasWidth) {
    const Pt3D normal = DWGIN_Normal(e);
    const float weight = SegmentWeight(e, hasWidth);
    std::vector<EntData*> segments;
    const std::size_t n = vertices.size();
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n && !closed)
            break;
        const PolylineVertex& p = vertices[i - 1];
        const Pt3D& q = vertices[i % n].at;
        EntData* segment = nullptr;
        if (std::fabs(p.bulge) > kStraightBulge) {
            segment = DWGIN_BulgeArc(p.bulge, p.at, q, normal);
            if (segment == nullptr) {
                DWGIN_Skip(e, DWGIN_STR_SHORT_ARC, "a curved segment has no length");
                continue;
            }
        } else {
            segment = Segment(DWGIN_ToWorld(p.at, normal), DWGIN_ToWorld(q, normal));
        }
        DWGIN_ApplyCommonProps(e, made, segment);
        segment->Pen().SetWeight(weight);
        segments.push_back(segment);
    }
    if (segments.empty())
        return nullptr;
    if (n < 2 && segments.size() == 1)
        return segments.front();
    int32_t status = 0;
    EntData* group = nullptr;
    entapi_CreateGroup(&status, "", &group);
    if (group == nullptr) {
        for (std::size_t i = 0; i + 1 < segments.size(); ++i)
            DWGIN_AppendMember(e, made, segments[i]);
        return segments.back();
    }
    for (EntData* segment : segments) {
        entapi_AddToGroup(&status, segment, group);
        DWGIN_AppendMember(e, made, segment);
    }
    DWGIN_ApplyCommonProps(e, made, group);
    group->Update();
    return group;
}

class LwPolylineConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const double elevation = e.Real(38);
        std::vector<PolylineVertex> vertices;
        bool hasWidth = e.Real(43) != 0.0;
        for (const dwg::Group& g : e.groups) {
            if (g.code == 10)
                vertices.push_back({Pt3D(g.number, 0.0, elevation), 0.0});
            else if (!vertices.empty() && g.code == 20)
                vertices.back().at.y = g.number;
            else if (!vertices.empty() && g.code == 42)
                vertices.back().bulge = g.number;
            else if ((g.code == 40 || g.code == 41) && g.number != 0.0)
                hasWidth = true;
        }
        if (vertices.empty())
            return nullptr;
        return PlanarPolyline(e, made, vertices, (e.Int(70) & 1) != 0, hasWidth);
    }
};

class Polyline2dConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        const double elevation = e.Real(30);
        bool hasWidth = e.Real(40) != 0.0 || e.Real(41) != 0.0;
        std::vector<Pt3D> frame;
        for (const dwg::Record* v : DWGIN_Vertices(e))
            if ((v->Int(70) & 16) != 0) {
                const Pt3D at = DWGIN_Point(*v, 10);
                frame.push_back(DWGIN_ToWorld(Pt3D(at.x, at.y, elevation), DWGIN_Normal(e)));
            }
        if (EntData* spline = FrameSpline(e, frame))
            return Finish(e, made, spline, true);
        std::vector<PolylineVertex> vertices;
        for (const dwg::Record* v : DWGIN_Vertices(e)) {
            // Spline frame points are not on the curve.
            if ((v->Int(70) & 16) != 0)
                continue;
            const Pt3D at = DWGIN_Point(*v, 10);
            vertices.push_back({Pt3D(at.x, at.y, elevation), v->Real(42)});
            hasWidth = hasWidth || v->Real(40) != 0.0 || v->Real(41) != 0.0;
        }
        if (vertices.empty())
            return nullptr;
        return PlanarPolyline(e, made, vertices, (e.Int(70) & 1) != 0, hasWidth);
    }
};

class Polyline3dConverter : public OdDbEntity_Dumper {
  public:
    EntData* convert(const dwg::Record& e, EntListClass& made) const override {
        std::vector<Pt3D> points, frame;
        for (const dwg::Record* v : DWGIN_Vertices(e))
            ((v->Int(70) & 16) == 0 ? points : frame).push_back(DWGIN_Point(*v, 10));
        if (EntData* spline = FrameSpline(e, frame))
            return Finish(e, made, spline, true);
        if (points.empty())
            return nullptr;
        if ((e.Int(70) & 1) != 0 && points.size() > 1)
            points.push_back(points.front());
        auto line = std::make_unique<LineClass>(points.data(), static_cast<int>(points.size()));
        line->Update();
        return Finish(e, made, line.release(), false);
    }
};

}  // namespace

const OdDbEntity_Dumper* DWGIN_CurveConverter(DwgClass cls) {
    static const LineConverter line;
    static const PointConverter point;
    static const CircleConverter arc(true), circle(false);
    static const EllipseConverter ellipse;
    static const SplineConverter spline;
    static const InfiniteLineConverter ray(true), xline(false);
    static const Polyline2dConverter polyline2d;
    static const Polyline3dConverter polyline3d;
    static const LwPolylineConverter polyline;
    switch (cls) {
        case DwgClass::Line:
            return &line;
        case DwgClass::Point:
            return &point;
        case DwgClass::Arc:
            return &arc;
        case DwgClass::Circle:
            return &circle;
        case DwgClass::Ellipse:
            return &ellipse;
        case DwgClass::Spline:
            return &spline;
        case DwgClass::Ray:
            return &ray;
        case DwgClass::Xline:
            return &xline;
        case DwgClass::Polyline2d:
            return &polyline2d;
        case DwgClass::Polyline3d:
            return &polyline3d;
        case DwgClass::Polyline:
            return &polyline;
        default:
            return nullptr;
    }
}
