// The measuring commands of the Information menu: the distance between two
// objects (item 4), lengths (6), areas (7), volumes (8) and mass properties (9).
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/info/solinfo_common.h"
#include "modeling/tools/info/solinfo_report.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Measures the selection and hands the figures to dialogs or message boxes. Each command first
// copies the selection into a list and works from that copy. Curves are evaluated over the
// parameter range 0 to 1, bodies go to the kernel, and surfaces it does not measure are summed
// from facets. Joined curves become a temporary surface that a unique_ptr keeps alive until its
// report is done. Values are converted to display units only at the point of reporting. Inside the
// file an area of 0 means nothing to report, and a negative length means the entity has none.
constexpr uint32_t kTextEmpty = 696;
constexpr uint32_t kTextNeedTwo = 1620;
constexpr uint32_t kPromptPolygon = 1621;
constexpr uint32_t kTextPolygonTitle = 1622;
constexpr int16_t kMaxPolygonPoints = 32000;
constexpr uint32_t kTextCannotCover = 3467;
// This is the same text id as kTextArea, so editing that text changes both this message title and
// the area captions.
constexpr uint32_t kTitleCannotCover = 2524;
constexpr uint32_t kTextLength = 70;
constexpr uint32_t kTitleLength = 3472;
constexpr uint32_t kTitleVolume = 4065;
constexpr uint32_t kTextVolumeOf = 4066;
constexpr uint32_t kTextVolume = 2764;
// What an area report measures: the region a closed curve or the covered
// curves bound, or the faces of a body (a solid, surface or mesh).
constexpr uint32_t kTextArea = 2524;
constexpr uint32_t kTextSurfaceArea = 1623;
constexpr uint8_t kPlaneSubtype = 10;
constexpr double kPi = 3.141592653589793;

bool IsPoint(const EntData* e) {
    return e->Type() == ENT_POINT;
}
// A curve other than a point.
CurveClass* AsCurve(EntData* e) {
    // Null means "not a measurable curve", and callers branch on it. Points are excluded even if
    // their category is 1.
    return e->Category() == 1 && !IsPoint(e) ? dynamic_cast<CurveClass*>(e) : nullptr;
}

bool CurvePoint(CurveClass* curve, double t, Pt3D* p) {
    return curve->Evaluate(1, t, p, nullptr) != 0;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return (b - a).Length();
}

// The signed distance of p from the plane.
double Above(const Pt3D& p, const Pt3D& origin, const Pt3D& normal) {
    return (p - origin) * normal;
}

Pt3D Project(const Pt3D& p, const Pt3D& origin, const Pt3D& normal) {
    return p - normal * Above(p, origin, normal);
}

// A curve against a plane: where it cuts the plane (both points), else the
// closest of 200 samples (its projection first, the curve's point second).
bool CurvePlane(CurveClass* curve, const Pt3D& origin, const Pt3D& normal, Pt3D* first, Pt3D* second) {
    constexpr int kSamples = 200;
    // previousT and previousSide hold the last sample that could be evaluated, so a sample that
    // fails is skipped and the next interval simply spans it.
    double best = 1e8, previousT = 0.0, previousSide = 0.0;
    bool any = false;
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / (kSamples - 1);
        Pt3D p;
        if (!CurvePoint(curve, t, &p))
            continue;
        const double side = Above(p, origin, normal);
        // A change of sign between neighbouring samples means the curve crossed the plane: sides
        // -3 and 2 multiply to -6. A first sample lying exactly on the plane has no predecessor,
        // so it is recorded below as the closest sample, at distance 0.
        if (any && (side == 0.0 || previousSide * side < 0.0)) {
            // The cut lies between the two samples: halve the interval.
            double lo = previousT, hi = t, loSide = previousSide;
            Pt3D cut = p;
            // Sixty halvings shrink the interval below what a double can resolve. A sample exactly
            // on the plane skips the loop, and cut keeps that sample.
            for (int k = 0; k < 60 && side != 0.0; ++k) {
                const double mid = 0.5 * (lo + hi);
                Pt3D m;
                if (!CurvePoint(curve, mid, &m))
                    break;
                cut = m;
                const double s = Above(m, origin, normal);
                if (s == 0.0)
                    break;
                // The end whose side has the same sign as the midpoint moves, so the crossing
                // stays between lo and hi. With -3 at lo, a midpoint of -1 moves lo and a midpoint
                // of 1 moves hi.
                if ((s < 0.0) == (loSide < 0.0))
                    lo = mid, loSide = s;
                else
                    hi = mid;
            }
            *first = cut;
            *second = cut;
            return true;
        }
        const double d = std::fabs(side);
        if (d < best) {
            best = d;
            *first = Project(p, origin, normal);
            *second = p;
        }
        any = true;
        previousT = t;
        previousSide = side;
    }
    return any;
}

bool KernelDistance(EntData* a, EntData* b, Pt3D* first, Pt3D* second) {
    double d = 0.0;
    // The distance d is dropped, since callers work it out again from the two points. Any answer
    // other than 1 counts as no result.
    return GEI_EntityDistance(a, b, first, second, &d) == 1;
}

bool IsPlaneSurface(EntData* e) {
    return e->Type() == ENT_SURF && solinfo_Surfaces().IsPlane(*e);
}

// One of the pair is a plane surface (type 2). A curved surface is measured by
// the kernel, never read as a plane.
bool PlaneDistance(EntData* a, EntData* b, Pt3D* first, Pt3D* second) {
    // If a is not a plane, b is only assumed to be one; the test on the next lines confirms it.
    // After that test, other is either a plane surface or not a type 2 surface at all.
    EntData* plane = IsPlaneSurface(a) ? a : b;
    EntData* other = plane == a ? b : a;
    if (!IsPlaneSurface(plane) || (other->Type() == ENT_SURF && !IsPlaneSurface(other)))
        return KernelDistance(a, b, first, second);
    Pt3D origin, normal;
    if (!solinfo_Surfaces().Plane(*plane, &origin, &normal))
        return false;
    if (CurveClass* curve = AsCurve(other))
        return CurvePlane(curve, origin, normal, first, second);
    // Normals within about 0.8 degrees of each other (cosine above 0.9999) count as parallel, and
    // the origin is projected onto the other plane. Otherwise both points are the same, which
    // makes the reported distance 0.
    if (other->Type() == ENT_SURF) {
        Pt3D otherOrigin, otherNormal;
        if (!solinfo_Surfaces().Plane(*other, &otherOrigin, &otherNormal))
            return false;
        *first = origin;
        *second =
            std::fabs(normal * otherNormal) > 0.9999 ? Project(origin, otherOrigin, otherNormal) : origin;
        return true;
    }
    if (IsPoint(other)) {
        *first = other->RefPts(0);
        *second = Project(*first, origin, normal);
        return true;
    }
    return false;
}

// The closed polygon's area from its Newell vector (any plane, unsigned).
double PolygonArea(const std::vector<Pt3D>& points) {
    // The cross products of successive corners add up to twice the area along the normal, and the
    // modulo closes the polygon. For (0,0), (2,0), (2,3), (0,3) the terms are 0, 6, 6 and 0, so
    // the area is 6. Corners must be in boundary order.
    Pt3D sum;
    for (size_t i = 0; i < points.size(); ++i)
        sum += points[i] ^ points[(i + 1) % points.size()];
    return 0.5 * sum.Length();
}

bool IsPlanar(const std::vector<Pt3D>& points) {
    Pt3D sum;
    for (size_t i = 0; i < points.size(); ++i)
        sum += points[i] ^ points[(i + 1) % points.size()];
    // The summed vector is normal to a flat polygon. It must be tested before dividing, because
    // collinear points make it almost zero.
    const double length = sum.Length();
    if (length < 1e-14)
        return true;  // collinear: no area to speak of
    const Pt3D normal = sum * (1.0 / length);
    for (const Pt3D& p : points)
        if (std::fabs(Above(p, points.front(), normal)) > 1e-6)
            return false;
    return true;
}

double CurveArea(CurveClass* curve) {
    // Only a full sweep uses the exact formula: radius 2 gives about 12.566. An arc falls through
    // to sampling, where the polygon is closed by its chord.
    if (curve->Type() == ENT_CIRCLE) {
        const auto* circle = static_cast<CircleClass*>(curve);
        if (circle->GetSweepAngle() == 360.0)
            return kPi * circle->GetRadius() * circle->GetRadius();
    }
    if (curve->Type() == ENT_LINE) {
        // The defining points are the corners themselves, so the area is exact. A line with two
        // points encloses nothing and gives 0.
        std::vector<Pt3D> points;
        for (int32_t i = 0; i < curve->AllocatedPts(); ++i)
            points.push_back(curve->RefPts(i));
        return points.size() >= 3 ? PolygonArea(points) : 0.0;
    }
    // The area of other curves is that of a polygon through 100 samples, so it is approximate and
    // comes out slightly small for a convex curve. One sample that cannot be evaluated gives 0
    // rather than a polygon with a missing corner.
    constexpr int kSamples = 100;
    std::vector<Pt3D> points;
    for (int i = 0; i < kSamples; ++i) {
        Pt3D p;
        if (!CurvePoint(curve, static_cast<double>(i) / (kSamples - 1), &p))
            return 0.0;
        points.push_back(p);
    }
    if (!IsPlanar(points))
        return 0.0;
    // PolygonArea would silently close an open B-spline with a straight edge, so its ends must
    // agree within 1e-6 on each axis first.
    if (curve->Type() == ENT_BSPL) {
        const Pt3D gap = points.back() - points.front();
        if (!curve->HasPoints() || std::fabs(gap.x) > 1e-6 || std::fabs(gap.y) > 1e-6 ||
            std::fabs(gap.z) > 1e-6)
            return 0.0;
    }
    return PolygonArea(points);
}

double SurfaceArea(EntData* entity) {
    double area = 0.0;
    // When the kernel gives no answer for a solid or kernel surface, control goes on to the
    // facets, as it does for meshes and other surfaces.
    if ((entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF) && GEI_BodyArea(entity, &area) != 0)
        return area;
    std::vector<Pt3D> triangles;
    if (!solinfo_Surfaces().FacetTriangles(*entity, &triangles))
        return 0.0;
    // The kernel call may have written to area before failing, so the sum restarts from 0.
    area = 0.0;
    // Three consecutive points make one triangle, and half the length of the cross product of two
    // edges is its area. Points left over at the end are ignored: seven points give two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        area += 0.5 * ((triangles[i + 1] - triangles[i]) ^ (triangles[i + 2] - triangles[i])).Length();
    return area;
}

bool IsClosedCurve(CurveClass* curve) {
    Pt3D start, end;
    return CurvePoint(curve, 0.0, &start) && CurvePoint(curve, 1.0, &end) && Distance(start, end) < 0.0001;
}

void ShowArea(const std::string& title, double area) {
    // The document unit selects a set of three units, and the same area is shown in each. The sign
    // is dropped.
    const SolInfoAreaUnits units = solinfo_AreaUnits(UNIT_GetDocumentUnit());
    std::array<double, 3> values{};
    std::array<std::string, 3> labels;
    for (size_t i = 0; i < 3; ++i) {
        values[i] = UNIT_AreaToDisplay(std::fabs(area), units.codes[i]);
        labels[i] = units.labels[i];
    }
    solinfo_Dialogs().ShowArea(title, values, labels);
}

// The caption of an area report: what is measured, then the entity it
// belongs to ("Surface area: Solid_12").
std::string AreaCaption(uint32_t what, const EntData* entity) {
    return app_Text(what) + ": " + solinfo_KindTitle(entity);
}

// A temporary surface covering the selected curves, or null (reported with
// message 3467) when they cannot be joined into a region.
std::unique_ptr<EntData> CoverCurves(const std::vector<EntData*>& curves) {
    kelList list;
    for (EntData* curve : curves)
        list.Add(curve);
    // The object to delete is the one Entity() refers to, so both the returned unique_ptr and the
    // failure path use its address rather than the ProfileSurface pointer.
    ProfileSurface* surface = curveutil_Services().NewSurface();
    if (surface != nullptr && curve_ChainJoin(&list, surface, nullptr, false))
        return std::unique_ptr<EntData>(&surface->Entity());
    if (surface != nullptr)
        delete &surface->Entity();
    app_MessageBox(1, app_Text(kTextCannotCover), app_Text(kTitleCannotCover));
    return nullptr;
}

std::vector<EntData*> SelectedCurves() {
    std::vector<EntData*> curves;
    for (const PickResult& record : solinfo_SelectedInPickOrder())
        if (AsCurve(record.entity) != nullptr)
            curves.push_back(record.entity);
    return curves;
}

// False sends solinfo_ReportArea on to the separate areas. That covers no curves, curves that
// cannot be joined (after the message box) and a covering area of 0.
bool ReportEnclosedArea() {
    const std::vector<EntData*> curves = SelectedCurves();
    if (curves.empty())
        return false;
    std::unique_ptr<EntData> surface = CoverCurves(curves);
    if (!surface)
        return false;
    double area = 0.0;
    GEI_BodyArea(surface.get(), &area);
    if (area == 0.0)
        return false;
    ShowArea(AreaCaption(kTextArea, surface.get()), area);
    return true;
}

void ReportEntityAreas() {
    for (const PickResult& record : solinfo_SelectedInPickOrder()) {
        EntData* entity = record.entity;
        if (IsPoint(entity))
            continue;
        // Open curves are left out here, because solinfo_EntityArea does not itself check that the
        // ends meet for most kinds of curve.
        if (CurveClass* curve = AsCurve(entity); curve != nullptr && !IsClosedCurve(curve))
            continue;
        const double area = solinfo_EntityArea(entity);
        if (area != 0.0)
            ShowArea(AreaCaption(AsCurve(entity) != nullptr ? kTextArea : kTextSurfaceArea, entity), area);
    }
}

// The area of a polygon the user clicks (at least three corners, ended by a
// secondary click, as every point list of the program ends); 0 when too few
// corners were given or the user left.
double PickPolygonArea() {
    ui_ShowStatus(1, 0, app_Text(kPromptPolygon).c_str());
    InputEvent input(3, kMaxPolygonPoints);
    input.SecondaryEnds = 1;
    input.input_TrackPoints(INPUT_TRACK_KEY);
    // Leaving the tool also ends the tracking, so it is tested before the points are used. The
    // last corner need not repeat the first, since PolygonArea closes the loop.
    if (gLeaveTool != 0 || input.NumPts < 3 || input.Pts == nullptr)
        return 0.0;
    return PolygonArea(std::vector<Pt3D>(input.Pts, input.Pts + input.NumPts));
}

// The length of a solid's or kernel surface's picked edge, or of all its edges.
double BodyEdgeLength(EntData* entity) {
    const KernelObject body = GEI_GetBody(entity);
    if (!body.IsBody())
        return -1.0;
    // The first edge record of this entity decides the result. If its edge is not found in the
    // body, the answer is -1 and not the total of all edges. Clearing the selected flag for the
    // highlight does not hide the record, because the pick-order list ignores that flag.
    for (const PickResult& record : solinfo_SelectedInPickOrder()) {
        if (record.entity != entity || record.kind != PICK_KIND_EDGE || record.FirstId() <= 0)
            continue;
        const KernelObject edge = GEI_FindEdgeById(body.body, record.FirstId(), false);
        return edge ? GEI_TotalEdgeLength(edge) : -1.0;
    }
    return GEI_TotalEdgeLength(body);
}

void ShowPlanarProperties(EntData* entity) {
    ::PlanarProperties record{};
    if (GEI_PlanarProperties(entity, nullptr, &record) == 0)
        return;
    // Converting 1.0 gives the plain length factor. If one unit displays as 10, the moments below
    // grow by 10 to the fourth power, 10,000, while the perimeter grows by 10.
    const double scale = UNIT_ToDisplay(1.0, UNIT_DOCUMENT);
    record.area = UNIT_AreaToDisplay(record.area, UNIT_DOCUMENT);
    Pt3D centroid;
    UNIT_PointToDisplay(&centroid, Pt3D(record.centroid[0], record.centroid[1], record.centroid[2]),
                        UNIT_DOCUMENT);
    record.centroid[0] = centroid.x, record.centroid[1] = centroid.y, record.centroid[2] = centroid.z;
    // Second moments of area are lengths to the fourth power.
    record.moment1 *= std::pow(scale, 4);
    record.moment2 *= std::pow(scale, 4);
    record.perimeter = UNIT_ToDisplay(record.perimeter, UNIT_DOCUMENT);
    solinfo_Dialogs().PlanarProperties2D(entity, record, UNIT_GetName(UNIT_DOCUMENT, 2));
}

}  // namespace

bool solinfo_DistancePoints(EntData* a, EntData* b, Pt3D* first, Pt3D* second) {
    if (a == nullptr || b == nullptr || first == nullptr || second == nullptr)
        return false;
    if (IsPoint(a) && IsPoint(b)) {
        *first = a->RefPts(0);
        *second = b->RefPts(0);
        return true;
    }
    // Two points were handled above, so exactly one of the pair is a point here. If the other is
    // not a curve, control falls through to the surface and kernel cases.
    if (IsPoint(a) || IsPoint(b)) {
        EntData* point = IsPoint(a) ? a : b;
        if (CurveClass* curve = AsCurve(point == a ? b : a)) {
            *first = point->RefPts(0);
            double t = 0.0;
            return curve->ClosestPoint(0, *first, second, nullptr, &t);
        }
    }
    // Points against curves have already returned, so this branch sees type 2 surfaces paired with
    // anything else, points included.
    if (a->Type() == ENT_SURF || b->Type() == ENT_SURF)
        return PlaneDistance(a, b, first, second);
    return KernelDistance(a, b, first, second);
}

void solinfo_ObjectDistance() {
    const std::vector<PickResult> records = solinfo_SelectedInPickOrder();
    // Only the first two records are measured; later picks are ignored.
    if (records.size() < 2) {
        solinfo_StatusMessage(kTextNeedTwo);
        return;
    }
    Pt3D first, second;
    if (!solinfo_DistancePoints(records[0].entity, records[1].entity, &first, &second))
        return;
    // From (1,2,3) to (4,6,3) the delta is (3,4,0) and the length 5, before conversion to display
    // units.
    const Pt3D delta = second - first;
    // The segment measured stays on the screen until the next redraw.
    LineFont pen;
    pen.SetColor(Color8(0, 0, 0));
    pen.SetWeight(2.0f);
    const Pt3D segment[2] = {first, second};
    draw_PolyLine3D(2, segment, &pen, 2);
    solinfo_Dialogs().ShowDistance(
        UNIT_ToDisplay(delta.Length(), UNIT_DOCUMENT),
        Pt3D(UNIT_ToDisplay(delta.x, UNIT_DOCUMENT), UNIT_ToDisplay(delta.y, UNIT_DOCUMENT),
             UNIT_ToDisplay(delta.z, UNIT_DOCUMENT)));
}

double solinfo_EntityArea(EntData* entity) {
    if (entity == nullptr)
        return 0.0;
    switch (entity->Type()) {
        case ENT_SURF:
        case ENT_MESH:
        case ENT_SOLID:
        case ENT_ASURF:
            return SurfaceArea(entity);
        // Fewer than three points, or none available, gives 0 instead of a degenerate polygon.
        case ENT_POLY: {
            std::vector<Pt3D> points;
            return curveutil_Services().poly_GetPoints(entity, &points) && points.size() >= 3
                       ? PolygonArea(points)
                       : 0.0;
        }
        case ENT_LINE:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_BSPL:
            if (CurveClass* curve = dynamic_cast<CurveClass*>(entity))
                return CurveArea(curve);
            return 0.0;
        default:
            return 0.0;
    }
}

void solinfo_ReportArea() {
    if (solinfo_CountSelected() == 0) {
        beep_Port().win_Beep();
        const double area = PickPolygonArea();
        if (area != 0.0 && gLeaveTool == 0)
            ShowArea(app_Text(kTextPolygonTitle), area);
        return;
    }
    // Once the curves together enclose an area, the separate areas are not listed. Four lines
    // forming a square therefore give one report, although each line alone has no area.
    if (!ReportEnclosedArea())
        ReportEntityAreas();
}

void solinfo_ReportLengths() {
    // The list must be complete before the loop, because the highlight clears the selected flag
    // that this reader tests.
    const std::vector<EntData*> selected = solinfo_SelectedInModelOrder();
    if (selected.empty()) {
        solinfo_StatusMessage(kTextEmpty);
        return;
    }
    for (EntData* entity : selected) {
        // The highlight lasts for one pass, so the entity is green while its message box is open
        // and is restored on continue and on return alike.
        SolInfoHighlight highlight(entity);
        double length = -1.0;
        if (CurveClass* curve = AsCurve(entity))
            length = curve->Length(0.0, 1.0);
        else if (entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF)
            length = BodyEdgeLength(entity);
        // Entities with no length, such as points and meshes, keep the initial -1 and are skipped
        // without a message.
        if (length < 0.0)
            continue;
        char field[64] = {};
        UNIT_FormatLengthField(length, UNIT_DOCUMENT, 3, TXT_GetDisplayPrefs().DisplayDecimalDigits, field,
                               sizeof field);
        const std::string text =
            solinfo_EntityName(entity, 255) + "\n\n" + solinfo_LengthLine(app_Text(kTextLength), field);
        // An answer of 0 ends the whole run, not just this entity.
        if (msgbox_Run(text.c_str(), app_Text(kTitleLength).c_str(), 1) == 0)
            return;
    }
}

void solinfo_ReportVolumes() {
    const std::vector<EntData*> selected = solinfo_SelectedInModelOrder();
    if (selected.empty()) {
        solinfo_StatusMessage(kTextEmpty);
        return;
    }
    for (EntData* entity : selected) {
        // Other kinds are skipped before the highlight is made, so they do not flicker.
        if (entity->Type() != ENT_SOLID)
            continue;
        SolInfoHighlight highlight(entity);
        MassProperties mass{};
        if (GEI_MassProperties(entity, &mass) == 0)
            continue;
        const std::string value =
            solinfo_VolumeValue(UNIT_VolumeToDisplay(mass.volume, UNIT_DOCUMENT), app_Text(kTextVolumeOf),
                                UNIT_GetName(UNIT_DOCUMENT, 2));
        const std::string line = solinfo_VolumeLine(app_Text(kTextVolume), value);
        if (msgbox_Run(line.c_str(), app_Text(kTitleVolume).c_str(), 1) == 0)
            return;
    }
}

void solinfo_MassProperties() {
    const std::vector<PickResult> records = solinfo_SelectedInPickOrder();
    if (records.empty()) {
        solinfo_StatusMessage(kTextEmpty);
        return;
    }
    std::vector<EntData*> entities, curves, solids;
    for (const PickResult& record : records) {
        EntData* e = record.entity;
        // A body picked by several edges has several records, so both lists are searched to count
        // each entity once.
        if (std::find(entities.begin(), entities.end(), e) != entities.end() ||
            std::find(curves.begin(), curves.end(), e) != curves.end())
            continue;
        if (AsCurve(e) != nullptr)
            curves.push_back(e);
        else
            entities.push_back(e);
    }
    std::unique_ptr<EntData> cover;
    // The list holds only a borrowed pointer; cover keeps the surface alive until the function
    // ends. If the curves cannot be joined, they are left out and the rest is still reported.
    if (!curves.empty() && (cover = CoverCurves(curves)))
        entities.push_back(cover.get());
    // The predicate also collects: each solid is moved to its own list, and only the entities for
    // the planar report stay behind.
    std::erase_if(entities, [&](EntData* e) {
        if (e->Type() != ENT_SOLID)
            return false;
        solids.push_back(e);
        return true;
    });
    if (!solids.empty()) {
        // A solid the kernel cannot measure is left out of the report.
        std::vector<EntData*> measured;
        std::vector<MassProperties> masses;
        for (EntData* solid : solids) {
            MassProperties mass{};
            if (GEI_MassProperties(solid, &mass) == 0)
                continue;
            // Both lists grow together, so measured[i] always belongs to masses[i].
            measured.push_back(solid);
            masses.push_back(mass);
        }
        if (!measured.empty())
            solinfo_Dialogs().MassProperties3D(measured, masses);
    }
    for (EntData* e : entities) {
        switch (e->Type()) {
            case ENT_POLY:
            case ENT_LINE:
            case ENT_CIRCLE:
            case ENT_SPLINE:
            case ENT_ELLIPSE:
            case ENT_ASURF:
            case ENT_ACURVE:
            case ENT_BSPL: {
                // The temporary cover is not part of the model, so it is passed as null and
                // nothing is recoloured or redrawn for it.
                SolInfoHighlight highlight(e == cover.get() ? nullptr : e);
                ShowPlanarProperties(e);
                break;
            }
            default:
                break;
        }
    }
}
