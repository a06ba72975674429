// The two-rail sweep of several profiles (see two_rail_sweep.h).
#include "modeling/cad_entities/surfaces/geometry/two_rail_sweep.h"

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "modeling/acis/curves/composite.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/points.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/acis/sweeps/swept_surfaces.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_texts.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/outline.h"
#include "modeling/math/xform_build.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/sweeps/skins.h"

namespace {

constexpr int kCurvatureSamples = 400;
constexpr double kFlatTrend = 1e-6;
constexpr int kEnoughStations = 20;
constexpr double kRailsMeet = 0.001;
constexpr double kNoSpan = 1e-7;
constexpr double kNearStart = 0.0001;
constexpr double kNearEnd = 0.999;
// The sewing tolerance of the side sheet and its caps.
constexpr double kSewTolerance = 0.1;
// The approximation tolerance of the skin through the stations: the stations only
// sample the sweep, so the skin need not pass through them closer than the pipe
// sweeps of the kernel approximate their own surfaces.
constexpr double kStationSkinTolerance = 1e-4;
// A profile end this near a rail lies on it.
constexpr double kOnRail = 1e-9;

CurveClass* Curve(EntData* e) {
    return dynamic_cast<CurveClass*>(e);
}

CurveClass* CurveAt(kelList* list, int32_t i) {
    return Curve(static_cast<EntData*>(list->GetAt(i)));
}

// The foot of p on the rail: its point, unit tangent and parameter.
double Foot(CurveClass* rail, const Pt3D& p, Pt3D* at, Pt3D* tangent) {
    double t = 0;
    rail->ClosestPoint(0, p, at, tangent, &t);
    if (tangent != nullptr)
        tangent->Normalize();
    return t;
}

bool IsLine(EntData* e) {
    return e->Type() == ENT_LINE;
}

// The plane of the profiles from samples of all of them; false when they are
// collinear (a single straight profile has no plane of its own).
bool ProfilesNormal(kelList* profiles, Pt3D* normal) {
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < profiles->GetCount(); ++i) {
        CurveClass* c = CurveAt(profiles, i);
        if (c == nullptr)
            continue;
        for (int k = 0; k <= 4; ++k) {
            Pt3D p, t;
            if (c->Evaluate(2, k / 4.0, &p, &t) == 1)
                points.push_back(p);
        }
    }
    // The plane's normal by the summed cross products about the centroid: robust
    // for arcs whose first samples lie nearly in a line.
    if (points.size() < 3)
        return false;
    Pt3D centre;
    for (const Pt3D& p : points)
        centre += p;
    centre *= 1.0 / static_cast<double>(points.size());
    Pt3D sum;
    const Pt3D ref = points.front() - centre;
    for (size_t i = 0; i < points.size(); ++i) {
        Pt3D c = (points[i] - centre) ^ (points[(i + 1) % points.size()] - centre);
        // Every contribution on the same side, so that opposite turns do not cancel.
        if (c * sum < 0)
            c = -c;
        sum += c;
    }
    (void)ref;
    if (sum.Length() < 1e-9)
        return false;
    *normal = Pt3D_Unit(sum);
    return true;
}

void Axes(const TwoRailFrame& f, Pt3D axes[3]) {
    // Matrix3D_FrameToFrame matches Z first, then X: the frame's Z goes to axes[2]
    // and its Y to axes[0].
    axes[0] = f.y;
    axes[1] = f.x;
    axes[2] = f.z;
}

Matrix3D FrameToFrame(const Pt3D& o1, const TwoRailFrame& f1, const Pt3D& o2, const TwoRailFrame& f2) {
    Pt3D a1[3], a2[3];
    Axes(f1, a1);
    Axes(f2, a2);
    Matrix3D m;
    Matrix3D_FrameToFrame(o1, a1, o2, a2, &m);
    return m;
}

// The uniform scaling by s about n1.
Matrix3D ScaleAbout(double s, const Pt3D& n1) {
    Matrix3D m;
    m.Translate(-n1.x, -n1.y, -n1.z);
    m = Matrix3D_Multiply(m, Matrix3D().ScaleUniform(s));
    m.Translate(n1.x, n1.y, n1.z);
    return m;
}

// The stretch by s along the profile frame's X (the chord) about n1: into world
// axes (the chord along Z), scaled along Z, and back, applied in that order.
struct ChordStretch {
    Matrix3D toWorld, stretch, back;
};

ChordStretch StretchAlongChord(double s, const Pt3D& n1, const TwoRailFrame& frame) {
    const TwoRailFrame world{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ChordStretch c;
    c.toWorld = FrameToFrame(n1, frame, Pt3D(), world);
    c.stretch = Matrix3D().Scale(1, 1, s);
    c.stretch.SetType(4);
    c.back = FrameToFrame(Pt3D(), world, n1, frame);
    return c;
}

// Where a station stands: nothing (a rail not evaluated), a point where the rails
// meet, or the rail-1 point and the frame of the profile copy there.
enum class StationKind { none, point, frame };

StationKind StationAt(int16_t code, CurveClass* r1, CurveClass* r2, double t, Pt3D* p1, Pt3D* p2,
                      TwoRailFrame* station) {
    Pt3D t1, t2;
    if (r1->Evaluate(2, t, p1, &t1) != 1)
        return StationKind::none;
    if (code == TWORAIL_INSIDE_CLOSED)
        Foot(r2, *p1, p2, &t2);
    else if (r2->Evaluate(2, t, p2, &t2) != 1)
        return StationKind::none;
    if ((*p1 - *p2).Length() < kRailsMeet)
        return StationKind::point;
    Pt3D c = *p2 - *p1;
    Pt3D a = t1;
    Pt3D b = c ^ a;
    if (b.Length() < 1e-6) {
        Pt3D p, tangent;
        r1->Evaluate(2, t > 0.5 ? t - 0.01 : t + 0.01, &p, &tangent);
        a = tangent;
        b = c ^ a;
    }
    a = b ^ c;
    b = c ^ a;
    *station = TwoRailFrame{Pt3D_Unit(a), Pt3D_Unit(b), Pt3D_Unit(c)};
    return StationKind::frame;
}

// A circle or ellipse as a spline through points along it, so that it can be
// stretched along one direction.
CurveClass* AsSpline(CurveClass* c) {
    constexpr int kPoints = 33;
    Pt3D points[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        Pt3D t;
        if (c->Evaluate(2, static_cast<double>(i) / (kPoints - 1), &points[i], &t) != 1)
            return nullptr;
    }
    BSplClass* spline = nullptr;
    if (BSplClass::FromPoints(points, kPoints, 1, &spline) != 1)
        return nullptr;
    return spline;
}

// A group of the station's curves, made by the group entity's maker; null when
// no group can be made.
EntData* GroupOf(kelList* curves) {
    EntData* group = entapi_Makers().MakeGroup();
    if (group == nullptr)
        return nullptr;
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        link_Add(static_cast<EntData*>(curves->GetAt(i)), group, LINK_GROUP, 0, LINK_STATE_NORMAL);
    group->Update();
    return group;
}

// The curves of a station: a group's members, or the one curve.
kelList ChainOf(EntData* section) {
    kelList chain;
    if (!solid_IsGroup(section) || !Solid_CollectGroupMembers(section, &chain))
        chain.Add(section);
    return chain;
}

bool FirstFails(SolidClass& solid) {
    return solid.SuppressState() != SOLID_FAILED;
}

std::vector<tvk::BodyPtr> SheetsOf(std::initializer_list<EntData*> entities) {
    kelList list;
    for (EntData* e : entities)
        list.Add(e);
    std::vector<tvk::BodyPtr> sheets;
    if (!GEI_MakeSheetsFromEntities(&list, &sheets, 0, 0))
        sheets.clear();
    return sheets;
}

// The sheets sewn into one closed solid given to the target: exactly first, then
// within the sewing tolerance. An open result gives nothing.
int16_t SewClosed(const std::vector<tvk::BodyPtr>& sheets, EntData* solid) {
    if (sheets.empty())
        return 0;
    if (GEI_StitchSheets(sheets, solid) == 1)
        return 1;
    bool closed = false;
    const tvk::OpResult sewn = tvk::sewBodies(sheets, kSewTolerance, &closed);
    if (!sewn.ok() || !closed)
        return 0;
    double volume = 0;
    if (!tvk::volume(*sewn.body, volume) || std::fabs(volume) <= GEI_STITCH_MIN_VOLUME)
        return 0;
    tvk::BodyPtr body = sewn.body;
    GEI_ZeroVolumeTest(&body);
    return GEI_HandOver(solid, body);
}

// How the direct solid skin of the stations went.
enum class SolidSkinResult { made, notClosed, stopped };

// The stations skinned straight into a closed solid given to the target, its
// faces single-sided as the surfaces' are; notClosed (the target untouched) when
// the skin does not close, as with open or non-planar end profiles or a point
// station; stopped when the user broke the skin off.
SolidSkinResult SolidSkin(kelList* groups, SolidClass* solid) {
    constexpr SolidSkinResult kNotClosed = SolidSkinResult::notClosed;
    if (groups->GetCount() < 2)
        return kNotClosed;
    std::vector<tvk::BodyPtr> wires;
    for (int32_t i = 0; i < groups->GetCount(); ++i) {
        auto* section = static_cast<EntData*>(groups->GetAt(i));
        kelList chain = ChainOf(section);
        for (int32_t c = 0; c < chain.GetCount(); ++c)
            if (dynamic_cast<PointClass*>(static_cast<EntData*>(chain.GetAt(c))) != nullptr)
                return kNotClosed;
        tvk::BodyPtr wire;
        if (GEI_MakeCurveWire(section, &wire) == 0 || !wire)
            return kNotClosed;
        wires.push_back(std::move(wire));
    }
    tvk::SkinOptions options;
    options.solid = true;
    options.tolerance = kStationSkinTolerance;
    options.capOwnEnds = true;
    // As the plain skin of the side: corners matched only by its no-twist switch.
    const tvk::SkinCornerScope corners(false);
    const tvk::OpResult made = tvk::skinWires(wires, options);
    if (!made.ok() && GEI_WasStopped(made.outcome))
        return SolidSkinResult::stopped;
    if (!made.ok() || made.body->kind() != tvk::BodyKind::solid || !tvk::isClosed(*made.body))
        return kNotClosed;
    tvk::BodyPtr body = made.body;
    GEI_MakeFacesSingleSided(&body);
    GEI_ZeroVolumeTest(&body);
    return GEI_HandOver(solid, body) == 1 ? SolidSkinResult::made : kNotClosed;
}

// Profiles that are all two-point lines as the line builder makes their edges:
// each station's copy of them is a chain of segments that can be made straight from
// the copied points.
bool TwoPointLines(kelList* profiles) {
    const int32_t n = profiles->GetCount();
    if (n < 2 || n > GEI_MAX_COMPOSITE_EDGES || GEI_CurveEdgeBuilderOf(ENT_LINE) != &GEI_MakeLineEdge)
        return false;
    for (int32_t i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(profiles->GetAt(i));
        if (e == nullptr || e->Type() != ENT_LINE || Curve(e) == nullptr ||
            e->Flags().subType == LINE_MIDPOINT || e->NumDefPts() != 2 || e->AllocatedPts() < 2)
            return false;
    }
    return true;
}

// Whether the segments, given in this order, are what the group wire's chain
// ordering keeps in this order: it starts an open chain at its first segment with
// one neighbour (a closed one at its first segment) and takes the first untaken
// segment touching the last one taken. Ends nearly at the ordering's tolerance
// answer false, as they might be taken either way.
bool KeptInOrder(const std::vector<Pt3D>& starts, const std::vector<Pt3D>& ends) {
    const size_t n = starts.size();
    int undecided = 0;
    auto touch = [&](size_t i, size_t j) {
        const double d = std::min({Pt3D_Distance(starts[i], starts[j]), Pt3D_Distance(starts[i], ends[j]),
                                   Pt3D_Distance(ends[i], starts[j]), Pt3D_Distance(ends[i], ends[j])});
        if (d > 0.5 * GEI_CHAIN_TOLERANCE && d < 2 * GEI_CHAIN_TOLERANCE)
            ++undecided;
        return d < GEI_CHAIN_TOLERANCE;
    };
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        int touching = 0;
        for (size_t j = 0; j < n && touching < 2; ++j)
            touching += j != i && touch(i, j) ? 1 : 0;
        if (touching == 1) {
            start = i;
            break;
        }
    }
    if (start != 0)
        return false;
    // As many segments as a composite takes (TwoPointLines keeps to that).
    std::array<bool, GEI_MAX_COMPOSITE_EDGES> taken{};
    if (n > taken.size())
        return false;
    taken[0] = true;
    for (size_t last = 0, at = 1; at < n; ++at) {
        size_t next = n;
        for (size_t j = 0; j < n && next == n; ++j)
            if (!taken[j] && touch(last, j))
                next = j;
        if (next != at)
            return false;
        taken[next] = true;
        last = next;
    }
    return undecided == 0;
}

// The sheet skinned from station wires of two-point line profiles made straight
// from the copied points: the points every station's curve copies would get (the
// same transforms, in the same order), their chain made as the group wire of those
// copies makes it (without a wire body for each), skinned as the kernel's skin of
// the stations skins them. False,
// with the surface untouched, wherever that way does not apply (other profiles, a
// station where the rails meet or that gets no copy, ends the group wire would
// order otherwise, another skin installed, end take-offs asked) or the skin is not
// made: the station curves are then placed and skinned as entities.
bool SkinLineStations(ASurfClass& surface, int16_t code, int16_t mode, kelList* profiles, EntData* rail1,
                      EntData* rail2, const double* stations, int kept, const TwoRailFrame& frame,
                      const Pt3D& n1, const Pt3D& n2, bool closed) {
    if (kept < 2 || surfgeom_Kernel().skin != surfgeom_LandedKernel().skin || !TwoPointLines(profiles))
        return false;
    const ASurfFields& f = surface.fields;
    const int16_t closure = closed ? SURF_SKIN_CLOSED : f.ShortParam2;
    tvk::SkinOptions options;
    options.noTwist = static_cast<int>(f.Param[1]) != 0;
    options.closed = closure == 2 || closure == 4;
    options.solid = closure == 4;
    const bool drafted = std::fabs(f.Param[4]) > 180.0 && std::fabs(f.Param[5]) > 180.0;
    const bool normal = static_cast<int16_t>(f.IntParam1 & 0xFFFF) != 0 && !options.closed;
    const double gap = (n1 - n2).Length();
    if (drafted || normal || gap < kNoSpan)
        return false;
    const int32_t n = profiles->GetCount();
    std::vector<Pt3D> starts(static_cast<size_t>(n)), ends(static_cast<size_t>(n));
    // Each station's points go straight into its wire: a station that gets no copy,
    // or whose ends the group wire would order otherwise, stops the skin.
    auto section = [&](size_t k, std::span<tvk::Point3> from, std::span<tvk::Point3> to) {
        Pt3D p1, p2;
        TwoRailFrame station;
        if (StationAt(code, Curve(rail1), Curve(rail2), stations[k], &p1, &p2, &station) !=
            StationKind::frame)
            return false;
        const double s = (p1 - p2).Length() / gap;
        const Matrix3D place = FrameToFrame(n1, frame, p1, station);
        const ChordStretch chord = mode == 0 ? ChordStretch{} : StretchAlongChord(s, n1, frame);
        const Matrix3D scale = mode == 0 ? ScaleAbout(s, n1) : Matrix3D();
        for (int32_t i = 0; i < n; ++i) {
            const Pt3D* at = static_cast<const EntData*>(profiles->GetAt(i))->AccessPts(ENT_PTS_START);
            Pt3D pts[2] = {at[0], at[1]};
            if (mode == 0) {
                Pt3D_TransformArray(2, pts, scale);
            } else {
                Pt3D_TransformArray(2, pts, chord.toWorld);
                Pt3D_TransformArray(2, pts, chord.stretch);
                Pt3D_TransformArray(2, pts, chord.back);
            }
            Pt3D_TransformArray(2, pts, place);
            const auto j = static_cast<size_t>(i);
            starts[j] = pts[0];
            ends[j] = pts[1];
            from[j] = Pt3D_ToPosition(pts[0]);
            to[j] = Pt3D_ToPosition(pts[1]);
        }
        return KeptInOrder(starts, ends);
    };
    const tvk::SkinToleranceScope tolerance(kStationSkinTolerance);
    const tvk::SkinCornerScope corners(false);
    const tvk::OpResult made =
        tvk::skinSegmentChains(static_cast<size_t>(kept), static_cast<size_t>(n), section, options);
    if (!made.ok())
        return false;
    if (closed)
        surface.fields.ShortParam2 = SURF_SKIN_CLOSED;
    return GEI_FinishSurface(&surface, made.body) != 0;
}

// SURF_RailNearestProfile's contact, answering the normalised rail parameter of
// the rail point.
double NearestOnRail(EntData* rail, kelList* profiles, Pt3D* railPoint, Pt3D* tangent, Pt3D* profilePoint,
                     double* distance) {
    *distance = 100000.0;
    // A profile that starts or ends on the rail is nearest there: no distance beats
    // zero, so the search over every pair of curves is not needed.
    for (int32_t i = 0; i < profiles->GetCount(); ++i) {
        CurveClass* c = CurveAt(profiles, i);
        if (c == nullptr)
            continue;
        for (double end : {0.0, 1.0}) {
            Pt3D p, t, foot;
            if (c->Evaluate(2, end, &p, &t) != 1)
                continue;
            const double at = Foot(Curve(rail), p, &foot, tangent);
            if ((foot - p).Length() <= kOnRail) {
                *distance = 0;
                *profilePoint = p;
                *railPoint = foot;
                return at;
            }
        }
    }
    for (int32_t i = 0; i < profiles->GetCount(); ++i) {
        Pt3D onRail, onProfile;
        double d = 0;
        curve_ClosestPoints(rail, static_cast<EntData*>(profiles->GetAt(i)), &onRail, &onProfile, &d);
        if (d < *distance) {
            *distance = d;
            *profilePoint = onProfile;
        }
    }
    return Foot(Curve(rail), *profilePoint, railPoint, tangent);
}

// SURF_RailEndCode from the normalised parameters of the two rail points.
int16_t EndCodeAt(EntData* rail1, EntData* rail2, double t1, double t2) {
    if (t1 < kNearStart && t2 < kNearStart)
        return TWORAIL_AT_STARTS;
    if (t1 > kNearEnd && t2 > kNearEnd)
        return TWORAIL_AT_ENDS;
    if (t2 > kNearEnd)
        return TWORAIL_AT_END_OF_SECOND;
    if (t1 > kNearEnd)
        return TWORAIL_AT_END_OF_FIRST;
    return Curve(rail1)->IsClosed() || Curve(rail2)->IsClosed() ? TWORAIL_INSIDE_CLOSED : TWORAIL_INSIDE;
}

}  // namespace

int16_t SURF_RailNearestProfile(EntData* rail, kelList* profiles, Pt3D* railPoint, Pt3D* tangent,
                                Pt3D* profilePoint, double* distance) {
    NearestOnRail(rail, profiles, railPoint, tangent, profilePoint, distance);
    return 1;
}

int16_t SURF_RailEndCode(EntData* rail1, EntData* rail2, const Pt3D& a1, const Pt3D& a2) {
    Pt3D at;
    return EndCodeAt(rail1, rail2, Foot(Curve(rail1), a1, &at, nullptr),
                     Foot(Curve(rail2), a2, &at, nullptr));
}

void SURF_InsertStation(double t, double* a, int* count, int capacity) {
    if (*count + 1 >= capacity)
        return;
    for (int i = 0; i < *count; ++i)
        if (std::fabs(a[i] - t) < TWORAIL_MIN_GAP)
            return;
    for (int i = 0; i + 1 < *count; ++i) {
        if (a[i] < t && t < a[i + 1]) {
            for (int k = *count; k > i + 1; --k)
                a[k] = a[k - 1];
            a[i + 1] = t;
            ++*count;
            return;
        }
    }
}

void SURF_RailStations(EntData* rail, double* a, int* count, int capacity) {
    double previous = 0;
    bool havePrevious = false;
    int trend = 0;
    double lastBreak = 0;
    bool first = true;
    // The rail's edge prepared once for all its samples.
    double ts[kCurvatureSamples];
    Pt3D curvature[kCurvatureSamples];
    uint8_t evaluated[kCurvatureSamples];
    for (int i = 0; i < kCurvatureSamples; ++i)
        ts[i] = static_cast<double>(i) / (kCurvatureSamples - 1);
    GEI_EvalEdgeCurvatures(rail, kCurvatureSamples, ts, curvature, evaluated);
    for (int i = 0; i < kCurvatureSamples; ++i) {
        const double t = ts[i];
        if (evaluated[i] == 0)
            continue;
        const double kappa = curvature[i].Length();
        if (!havePrevious) {
            previous = kappa;
            havePrevious = true;
            continue;
        }
        double d = kappa - previous;
        previous = kappa;
        if (std::fabs(d) < kFlatTrend)
            d = 0;
        if (first) {
            first = false;
            if (d > 0)
                trend = 1;
            else if (d < 0)
                trend = -1;
            continue;
        }
        if (d > 0 && trend <= 0) {
            SURF_InsertStation((t + lastBreak) / 2, a, count, capacity);
            SURF_InsertStation(t, a, count, capacity);
            trend = 1;
            lastBreak = t;
        } else if (d < 0 && trend >= 0) {
            SURF_InsertStation((t + lastBreak) / 2, a, count, capacity);
            SURF_InsertStation(t, a, count, capacity);
            trend = -1;
            lastBreak = t;
        } else if (d == 0) {
            trend = 0;
        }
    }
    if (lastBreak != 0)
        SURF_InsertStation((lastBreak + 1) / 2, a, count, capacity);
    if (*count >= kEnoughStations)
        return;
    for (int k = 1; k <= 19; ++k)
        if (k != 10)
            SURF_InsertStation(0.05 * k, a, count, capacity);
}

void SURF_ScaleProfiles(int16_t mode, kelList* profiles, kelList* out, double s, const Pt3D& n1,
                        const TwoRailFrame& frame) {
    if (mode == 0) {
        const Matrix3D m = ScaleAbout(s, n1);
        for (int32_t i = 0; i < profiles->GetCount(); ++i)
            if (CurveClass* c = CurveAt(profiles, i))
                if (EntData* copy = c->Clone(m))
                    out->Add(copy);
        return;
    }
    const ChordStretch chord = StretchAlongChord(s, n1, frame);
    const int32_t first = out->GetCount();
    for (int32_t i = 0; i < profiles->GetCount(); ++i) {
        CurveClass* c = CurveAt(profiles, i);
        if (c == nullptr)
            continue;
        if (c->Type() == ENT_CIRCLE || c->Type() == ENT_ELLIPSE) {
            if (CurveClass* spline = AsSpline(c)) {
                spline->Transform(2, chord.toWorld);
                out->Add(spline);
            }
        } else if (EntData* copy = c->Clone(chord.toWorld)) {
            out->Add(copy);
        }
    }
    // The frame's X (the chord) lies along the world Z there.
    for (int32_t i = first; i < out->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(out->GetAt(i));
        e->Transform(2, chord.stretch);
        e->Transform(2, chord.back);
    }
}

int16_t SURF_PlaceStationSection(int16_t code, int16_t mode, kelList* profiles, EntData* rail1,
                                 EntData* rail2, double t, const TwoRailFrame& frame, const Pt3D& n1,
                                 const Pt3D& n2, kelList* out) {
    Pt3D p1, p2;
    TwoRailFrame station;
    const StationKind kind = StationAt(code, Curve(rail1), Curve(rail2), t, &p1, &p2, &station);
    if (kind == StationKind::none)
        return 0;
    if (kind == StationKind::point) {
        out->Add(new PointClass(p1));
        return 1;
    }
    const double gap = (n1 - n2).Length();
    if (gap < kNoSpan)
        return 0;
    const int32_t first = out->GetCount();
    SURF_ScaleProfiles(mode, profiles, out, (p1 - p2).Length() / gap, n1, frame);
    const Matrix3D m = FrameToFrame(n1, frame, p1, station);
    for (int32_t i = first; i < out->GetCount(); ++i)
        static_cast<EntData*>(out->GetAt(i))->Transform(2, m);
    return out->GetCount() > first ? 1 : 0;
}

int16_t SURF_SkinStations(ASurfClass& surface, EntData* rail1, EntData* rail2, kelList* groups, bool closed) {
    const SurfBuildKernel& k = surfgeom_Kernel();
    if (k.skin == nullptr || groups->GetCount() < 2)
        return 0;
    // Closed rails make the skin closed (the skin's closure code, Option2).
    int16_t& closure = surface.fields.ShortParam2;
    if (closed)
        closure = SURF_SKIN_CLOSED;
    const tvk::SkinToleranceScope tolerance(kStationSkinTolerance);
    kelList none;
    if (k.skin(groups, &none, surface) != 0)
        return 1;
    for (EntData* rail : {rail1, rail2}) {
        kelList guide;
        guide.Add(rail);
        if (k.skin(groups, &guide, surface) != 0)
            return 1;
    }
    return 0;
}

int16_t SURF_SolidFromStations(SolidClass& solid, EntData* rail1, EntData* rail2, kelList* groups,
                               bool closed) {
    // Closed planar stations: the skin closes its ends itself, which gives the same
    // side faces and end faces as covering and sewing them, in one step.
    if (!closed) {
        const SolidSkinResult direct = SolidSkin(groups, &solid);
        if (direct == SolidSkinResult::made)
            return 1;
        if (direct == SolidSkinResult::stopped)
            return 0;
    }
    ASurfClass side;
    side.fields.Param[0] = 1;
    side.fields.Param[1] = 0;
    side.fields.Param[2] = 1;
    side.fields.Param[3] = 0;
    if (SURF_SkinStations(side, rail1, rail2, groups, closed) == 0)
        return 0;
    int16_t built = 0;
    if (closed) {
        built = SewClosed(SheetsOf({&side}), &solid);
    } else {
        ASurfClass cap1, cap2;
        kelList first = ChainOf(static_cast<EntData*>(groups->GetAt(0)));
        kelList last = ChainOf(static_cast<EntData*>(groups->GetAt(groups->GetCount() - 1)));
        if (GEI_CoverCurves(&first, &cap1) != 0 && GEI_CoverCurves(&last, &cap2) != 0)
            built = SewClosed(SheetsOf({&side, &cap1, &cap2}), &solid);
    }
    if (built == 0 && FirstFails(solid)) {
        // Shown once, when the solid first fails: later rebuilds of a failed solid
        // (drags, document opens) only log it.
        const std::string text =
            IString_Text(SECT_TEXT_ENDS_NOT_COVERED, "The ends of the two-rail sweep could not be closed.");
        const std::string hint = IString_Text(SECT_TEXT_ENDS_NOT_COVERED_HINT,
                                              "Use closed profiles, or make the sweep as a surface.");
        LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
        message_Port().MessageBox(1, text + "\n" + hint,
                                  IString_Text(SECT_TEXT_TWO_RAIL_CAPTION, "Two-Rail Sweep"));
    }
    return built != 0 ? 1 : 0;
}

void SURF_FreeStations(kelList* groups, kelList* lists, int count) {
    // The groups first, each let go of its members before they are deleted.
    for (int32_t i = 0; i < groups->GetCount(); ++i) {
        auto* group = static_cast<EntData*>(groups->GetAt(i));
        link_RemoveAll(group, 0, 0);
        delete group;
    }
    groups->RemoveAll();
    for (int k = 0; k < count; ++k) {
        for (int32_t i = 0; i < lists[k].GetCount(); ++i)
            delete static_cast<EntData*>(lists[k].GetAt(i));
        lists[k].RemoveAll();
    }
}

int16_t SURF_TwoRailSweep(EntData* target, EntData* rail1, EntData* rail2, kelList* profiles, int16_t mode) {
    if (target == nullptr || Curve(rail1) == nullptr || Curve(rail2) == nullptr || profiles == nullptr ||
        profiles->GetCount() == 0)
        return 0;
    auto* surface = dynamic_cast<ASurfClass*>(target);
    auto* solid = dynamic_cast<SolidClass*>(target);
    if ((surface == nullptr || target->Type() != ENT_ASURF) &&
        (solid == nullptr || target->Type() != ENT_SOLID))
        return 0;
    Pt3D a1, t1, n1, a2, t2, n2;
    double d1 = 0, d2 = 0;
    const double at1 = NearestOnRail(rail1, profiles, &a1, &t1, &n1, &d1);
    const double at2 = NearestOnRail(rail2, profiles, &a2, &t2, &n2, &d2);
    Pt3D m;
    if (ProfilesNormal(profiles, &m)) {
        if (m * t1 < 0)
            m = -m;
    } else {
        m = t1;
    }
    // Rails that run against each other: the second is followed by a reversed copy.
    CurveClass* reversed = nullptr;
    const double c1 = m * t1, c2 = m * t2;
    if ((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) {
        reversed = Curve(rail2->Clone(Matrix3D()));
        if (reversed == nullptr)
            return 0;
        reversed->Reverse(int16_t{0});
        rail2 = reversed;
    }
    // The rail points' parameters as the contact search found them; a reversed copy
    // of the second rail is measured afresh.
    const int16_t code =
        reversed == nullptr ? EndCodeAt(rail1, rail2, at1, at2) : SURF_RailEndCode(rail1, rail2, a1, a2);
    Pt3D x = n2 - n1;
    Pt3D y = x ^ m;
    Pt3D z = y ^ x;
    y = x ^ z;
    const TwoRailFrame frame{Pt3D_Unit(z), Pt3D_Unit(y), Pt3D_Unit(x)};

    double stations[TWORAIL_CAPACITY] = {0.0, 0.5, 1.0};
    int count = 3;
    if (!(IsLine(rail1) && IsLine(rail2)))
        SURF_RailStations(rail1, stations, &count, TWORAIL_CAPACITY);
    const bool closed = Curve(rail1)->IsClosed() && Curve(rail2)->IsClosed();
    const int kept = closed ? count - 1 : count;
    if (surface != nullptr && SkinLineStations(*surface, code, mode, profiles, rail1, rail2, stations, kept,
                                               frame, n1, n2, closed)) {
        delete reversed;
        return 1;
    }
    auto lists = std::make_unique<kelList[]>(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        SURF_PlaceStationSection(code, mode, profiles, rail1, rail2, stations[k], frame, n1, n2, &lists[k]);

    kelList groups, sections;
    for (int k = 0; k < kept; ++k) {
        if (lists[k].GetCount() == 0)
            continue;
        if (lists[k].GetCount() == 1) {
            sections.Add(lists[k].GetAt(0));
            continue;
        }
        if (EntData* group = GroupOf(&lists[k])) {
            groups.Add(group);
            sections.Add(group);
        }
    }
    int16_t result = 0;
    if (surface != nullptr)
        result = SURF_SkinStations(*surface, rail1, rail2, &sections, closed);
    else
        result = SURF_SolidFromStations(*solid, rail1, rail2, &sections, closed);
    SURF_FreeStations(&groups, lists.get(), count);
    delete reversed;
    return result;
}

int16_t SURF_TwoRailSweepSolid(EntData* solid, EntData* rail1, EntData* rail2, kelList* profiles,
                               int16_t mode) {
    if (dynamic_cast<SolidClass*>(solid) == nullptr)
        return 0;
    return SURF_TwoRailSweep(solid, rail1, rail2, profiles, mode);
}
