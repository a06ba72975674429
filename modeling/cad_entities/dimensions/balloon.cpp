// Balloons and leader notes: the box, the texts in it, the outlines, the
// display lines and the transform (see balloon.h).
#include "modeling/cad_entities/dimensions/balloon.h"

#include <cmath>
#include <initializer_list>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/lines.h"

namespace {

// Below this landing length the box sits on the elbow itself.
constexpr double kNoLanding = 0.001;
// Below this landing length the split kinds draw their own divider.
constexpr double kDividerLanding = 0.0001;
// A leader direction within this of 1, -1 or 0 counts as exactly that: a
// leader horizontal but for rounding must keep its box beside the landing.
constexpr double kDirectionTolerance = 1e-9;
// Sideways lean of the leader below which a slot without a landing is centred over the elbow
// instead of being shifted to one side.
constexpr double kSlotSideTolerance = 1e-8;
constexpr double kSqrt2 = 1.4142135;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kMoveWhole = 0x40000000u;

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

Pt3D Lerp(const Pt3D& a, const Pt3D& b, double t) {
    return a + (b - a) * t;
}

// The kinds that hold two texts, one above and one below a dividing line.
bool IsSplit(uint8_t kind) {
    return kind == 'Z' || kind == '[';
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= kDirectionTolerance;
}

// n points from `start` turning through `degrees` about `normal` around `centre`.
void ArcRun(const Pt3D& centre, const Pt3D& start, const Pt3D& normal, double degrees, int n, Pt3D* out) {
    const Pt3D u = start - centre;
    // The turn is the sum of u and a vector a quarter turn ahead of it, which has the same length
    // as long as u is square to the normal. Negative degrees run the other way. n must be at least
    // 2, since the step divides by n - 1.
    const Pt3D v = Pt3D_Unit(normal) ^ u;
    for (int i = 0; i < n; ++i) {
        const double a = degrees * kPi / 180.0 * i / (n - 1);
        out[i] = centre + u * std::cos(a) + v * std::sin(a);
    }
    // The end lands exactly on the far side, without drift.
    if (std::fabs(std::fabs(degrees) - 180.0) < 1e-12)
        out[n - 1] = centre - u;
}

struct Outline {
    Pt3D UL, UR, LR, LL, M;
};

Outline OutlineOf(const DimenClass& d) {
    Outline o;
    // Needs the five display points of balloon_SetDisplayPoints, which stores two opposite
    // corners. The other two are feet of perpendiculars on lines along X: UL (0,10) and LR (10,0)
    // give UR (10,10) and LL (0,0).
    o.UL = dim_DefPoint(d, 3);
    o.LR = dim_DefPoint(d, 4);
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
    Pt3D_ProjectOnSegment(o.LR, o.UL, o.UL + X, &o.UR);
    Pt3D_ProjectOnSegment(o.UL, o.LR, o.LR + X, &o.LL);
    o.M = Mid(o.UL, o.LR);
    return o;
}

// The divider of a split kind drawn without a landing: across the box's middle.
bool Divider(const DimenClass& d, const Outline& o, Pt3D line[2]) {
    // With a real landing the landing line itself is run through the box by
    // balloon_SetDisplayPoints, and a second line here would double it.
    if (!IsSplit(d.Kind()) || d.Style.ArrowLeader >= kDividerLanding)
        return false;
    const Pt3D half = Pt3D_Unit(d.Style.PlaneX) * (d.Style.FirstOffset / 2);
    line[0] = o.M - half;
    line[1] = o.M + half;
    return true;
}

// The connector of the triangles from the landing end to the slanted side.
bool Connector(const DimenClass& d, const Outline& o, Pt3D line[2]) {
    const double s = Pt3D_Unit(dim_DefPoint(d, 1) - dim_DefPoint(d, 0)) * Pt3D_Unit(d.Style.PlaneX);
    const bool right = s >= -kDirectionTolerance;
    if (d.Kind() == 'V' && d.Style.ArrowLeader > 0) {
        // The landing ends at the box's edge, but the triangle's side slants away from it. In a
        // box 10 wide with its lower left corner at (0,0), the landing from the left stops at
        // (0,5) and the side is met at (2.5,5), halfway between the apex (5,10) and that corner.
        const Pt3D T = Mid(o.UL, o.UR);
        line[0] = dim_DefPoint(d, 2);
        line[1] = right ? Mid(T, o.LL) : Mid(T, o.LR);
        return true;
    }
    if (d.Kind() == 'W') {
        const Pt3D B = Mid(o.LR, o.LL);
        line[0] = dim_DefPoint(d, 2);
        line[1] = right ? Mid(B, o.UL) : Mid(B, o.UR);
        return true;
    }
    return false;
}

void PlaceAt(TextClass& piece, const Pt3D& at) {
    piece.AssignPts(&at, 1);
}

void PlaceTexts(DimenClass& d) {
    TextClass* first = d.GetPiece(0);
    if (first == nullptr)
        return;
    double s = 0;
    Pt3D UL, LR, c;
    // The box comes from the definition points and not the display points, so the texts can be
    // placed before the display points are renewed.
    if (!balloon_ComputeBox(d, &s, &UL, &LR, &c))
        return;
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
    const Pt3D M = Mid(UL, LR);
    const double w = first->GetTextWidth();
    const double h = first->GetFontScale(true);
    double ascent = h, descent = 0;
    first->GetAscentDescent(&ascent, &descent, true);
    TextClass* second = d.GetPiece(1);
    switch (d.Kind()) {
        case 'T':
        case 'V':
        case 'W':
            // Half the width and half the height back from the middle: a text 8 wide and 4 high
            // starts at (-4,-2) from it.
            PlaceAt(*first, M - Y * (h / 2) - X * (w / 2));
            break;
        case 'U':
        case 'Y':
            PlaceAt(*first, M - Y * (ascent / 2) - X * (w / 2));
            break;
        case 'Z':
        case '[':
            // A split balloon is laid out as a pair; without its second text neither one is moved
            // or updated.
            if (second == nullptr)
                return;
            PlaceAt(*first, M - X * (w / 2) + Y * (0.1 * h));
            PlaceAt(*second, M - X * (second->GetTextWidth() / 2) - Y * (0.9 * second->GetFontScale(true)));
            break;
        case 'g':
            // This kind has no outline, so the text stands beside the landing end with a twentieth
            // of its width between them. To the left, a text 20 wide starts at -21 and ends at -1.
            if (s >= -kDirectionTolerance)
                PlaceAt(*first, c - Y * (0.46 * h) + X * (0.05 * w));
            else
                PlaceAt(*first, c - Y * (0.46 * h) - X * (1.05 * w));
            break;
        case 'X':
            // Centred in the octagon, also where a leader without landing puts
            // the box above or below the elbow (beside the landing end this is
            // c +- X D/2).
            PlaceAt(*first, M - Y * (h / 2) - X * (w / 2));
            break;
        default:
            break;
    }
    first->Update();
    if (second != nullptr)
        second->Update();
}

void FollowCurve(DimenClass& d) {
    EntData* parent = nullptr;
    if (!link_FindParent(d.LinkHead(), LINK_DIMENSION, 1, &parent) || parent == nullptr)
        return;
    if (parent->Category() != 1 || d.NumDefPts() < 2)
        return;
    auto* curve = dynamic_cast<CurveClass*>(parent);
    if (curve == nullptr)
        return;
    const Pt3D p0 = d.RefPts(0);
    // The leader's vector is taken before either point changes, so the elbow moves along with the
    // tip. With the tip at (0,0), the elbow at (5,5) and the nearest curve point at (0,1), the
    // elbow goes to (5,6).
    const Pt3D v = d.RefPts(1) - p0;
    Pt3D q = p0;
    double t = 0;
    curve->ClosestPoint(0, p0, &q, nullptr, &t);
    const Pt3D p1 = q + v;
    d.SetPts(0, q.x, q.y, q.z);
    d.SetPts(1, p1.x, p1.y, p1.z);
}

std::unique_ptr<LineClass> LineOf(const DimenClass& d, const Pt3D* points, int n) {
    std::unique_ptr<LineClass> line =
        n == 2 ? std::make_unique<LineClass>(&points[0], &points[1]) : std::make_unique<LineClass>(points, n);
    EntData::CopyAttributes(&d, line.get());
    return line;
}

}  // namespace

bool balloon_ComputeBox(const DimenClass& d, double* direction, Pt3D* upperLeft, Pt3D* lowerRight,
                        Pt3D* landingEnd) {
    if (d.NumDefPts() < 2)
        return false;
    const Pt3D P0 = d.RefPts(0), P1 = d.RefPts(1);
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
    const Pt3D e = Pt3D_Unit(P1 - P0);
    const double s = e * X, t = e * Y;
    const double D = d.Style.FirstOffset, f = D / 2;
    const double leader = d.Style.ArrowLeader;
    // The absolute value is tested, so a negative landing length counts as a landing too.
    const bool landing = std::fabs(leader) >= kNoLanding;
    const uint8_t kind = d.Kind();
    if (direction != nullptr)
        *direction = s;
    Pt3D ul, lr, c;
    // Without a landing these outlines are set along the leader itself, so that their curve
    // touches the elbow whatever the leader's slope. The centre of a circle of size 10 lies 5
    // beyond the elbow.
    if (!landing && (kind == 'T' || kind == 'Z' || kind == 'Y')) {
        Pt3D centre;
        if (kind == 'Y') {
            // The slot's ends are arcs of radius 0.3 D whose centres lie 0.2 D on either side of
            // the middle. The near arc's centre is put 0.3 D along the leader, and the slot's
            // middle 0.2 D farther to that side. An upright leader meets the flat side, where 0.3
            // D alone is right.
            centre = P1 + e * (0.3 * D);
            if (std::fabs(s) > kSlotSideTolerance)
                centre += X * (s > 0 ? 0.2 * D : -0.2 * D);
        } else {
            centre = P1 + e * f;
        }
        ul = centre - X * f + Y * f;
        lr = centre + X * f - Y * f;
        c = P1;
    } else {
        // An upright leader counts as pointing right, even when rounding leaves s slightly
        // negative. The texts, the connector and the display points use the same test; if one
        // differed, its part would land on the other side of the box.
        const bool right = s >= -kDirectionTolerance;
        c = right ? P1 + X * leader : P1 - X * leader;
        const bool flat = Near(t, 0);
        if (Near(s, 1) && flat) {
            ul = c + Y * f;
            lr = c + X * D - Y * f;
        } else if ((Near(s, -1) && flat) || !right) {
            // The landing end is the middle of the box's right edge here. For a box to the right
            // it is the middle of the left edge.
            ul = c - X * D + Y * f;
            lr = c - Y * f;
        } else if (landing) {
            ul = c + Y * f;
            lr = c + X * D - Y * f;
        } else if (t >= -kDirectionTolerance) {
            ul = c - X * f + Y * D;
            lr = c + X * f;
        } else {
            ul = c - X * f;
            lr = c + X * f - Y * D;
        }
    }
    if (upperLeft != nullptr)
        *upperLeft = ul;
    if (lowerRight != nullptr)
        *lowerRight = lr;
    if (landingEnd != nullptr)
        *landingEnd = c;
    return true;
}

int balloon_Regenerate(DimenClass& d, bool) {
    // Comes first because the texts are placed from the points it may move. The unnamed flag is
    // ignored, so both steps are done on every call.
    FollowCurve(d);
    PlaceTexts(d);
    return 1;
}

int balloon_SetDisplayPoints(DimenClass& d) {
    double s = 0;
    Pt3D ul, lr, c;
    if (!balloon_ComputeBox(d, &s, &ul, &lr, &c))
        return 0;
    if (IsSplit(d.Kind())) {
        // The landing runs on through the balloon and becomes its divider.
        const Pt3D across = Pt3D_Unit(d.Style.PlaneX) * d.Style.FirstOffset;
        // With no landing the line shrinks to the elbow and Divider supplies the middle line.
        // Otherwise it is lengthened by the box size: a landing of 5 and a size of 10 end 15 from
        // the elbow.
        if (d.Style.ArrowLeader <= 0)
            c = d.RefPts(1);
        else
            c = s >= -kDirectionTolerance ? c + across : c - across;
    }
    // The order is relied on by index elsewhere: leader tip, elbow, landing end, upper left and
    // lower right corner.
    const Pt3D points[5] = {d.RefPts(0), d.RefPts(1), c, ul, lr};
    d.AssignDPoints(points, 1, 5);
    return 1;
}

void balloon_OutlineRuns(const DimenClass& d, std::vector<Pt3D>* points, std::vector<int>* sizes) {
    points->clear();
    sizes->clear();
    if (d.NumDPoints() < 5)
        return;
    const Outline o = OutlineOf(d);
    const Pt3D N = d.Style.PlaneNormal;
    auto run = [&](std::initializer_list<Pt3D> p) {
        points->insert(points->end(), p);
        sizes->push_back(static_cast<int>(p.size()));
    };
    // Reserves a run in place and returns its start. The pointer holds until points grows again,
    // so a run must be filled before the next one is opened.
    auto open = [&](int n) {
        const std::size_t at = points->size();
        points->resize(at + static_cast<std::size_t>(n));
        sizes->push_back(n);
        return points->data() + at;
    };
    switch (d.Kind()) {
        case 'T':
        case 'Z':
            // From the middle to a corner is half the diagonal, and dividing by the root of two
            // gives half the side: 7.07 becomes 5 for a box of 10.
            CircleClass::PolarPoints(o.M, N, (o.UL - o.M).Length() / kSqrt2, BALLOON_CIRCLE_POINTS,
                                     open(BALLOON_CIRCLE_POINTS));
            break;
        case 'U':
        case '[':
            run({o.UL, o.UR, o.LR, o.LL, o.UL});
            break;
        case 'V':
            run({Mid(o.UL, o.UR), o.LR, o.LL, Mid(o.UL, o.UR)});
            break;
        case 'W':
            run({o.UL, o.UR, Mid(o.LR, o.LL), o.UL});
            break;
        case 'X': {
            const Pt3D sides[4][2] = {{o.UL, o.UR}, {o.UR, o.LR}, {o.LR, o.LL}, {o.LL, o.UL}};
            // Every side is cut at its thirds, so a side of 9 keeps the stretch from 3 to 6. The
            // links between neighbouring sides form the slanted edges, and the ninth point closes
            // the figure.
            Pt3D* octagon = open(9);
            for (int k = 0; k < 4; ++k) {
                octagon[2 * k] = Lerp(sides[k][0], sides[k][1], 1.0 / 3);
                octagon[2 * k + 1] = Lerp(sides[k][0], sides[k][1], 2.0 / 3);
            }
            octagon[8] = octagon[0];
            break;
        }
        case 'Y': {
            // In a box of 10 the straight sides lie at heights 2 and 8 and run from 3 to 7, joined
            // by two half circles of radius 3. The left one starts from the lower side and the
            // right one from the upper, so the same negative turn bulges both outwards.
            const Pt3D B0 = Lerp(o.UL, o.LL, 0.2), B1 = Lerp(o.UR, o.LR, 0.2);
            const Pt3D B2 = Lerp(o.UL, o.LL, 0.8), B3 = Lerp(o.UR, o.LR, 0.8);
            const Pt3D F0 = Lerp(B0, B1, 0.3), F1 = Lerp(B0, B1, 0.7);
            const Pt3D G0 = Lerp(B2, B3, 0.3), G1 = Lerp(B2, B3, 0.7);
            run({F0, F1});
            run({G0, G1});
            ArcRun(Mid(F0, G0), G0, N, -180, BALLOON_SLOT_ARC_POINTS, open(BALLOON_SLOT_ARC_POINTS));
            ArcRun(Mid(F1, G1), F1, N, -180, BALLOON_SLOT_ARC_POINTS, open(BALLOON_SLOT_ARC_POINTS));
            break;
        }
        default:
            break;
    }
    Pt3D extra[2];
    // At most one of the two applies, since they serve different kinds. The line is added last, so
    // the outline keeps the leading runs that the export relies on.
    if (Divider(d, o, extra) || Connector(d, o, extra))
        run({extra[0], extra[1]});
}

void balloon_Draw(DimenClass& d, int mode) {
    if (d.NumDPoints() < 5)
        return;
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    const Pt3D leader[2] = {dim_DefPoint(d, 1), dim_DefPoint(d, 0)};
    port.PolyLine(leader, 2, d.Pen());
    port.Arrowhead(leader[1], leader[0], s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                   static_cast<int16_t>(s.ArrowType), static_cast<int16_t>(std::abs(mode)));
    const Pt3D landing[2] = {dim_DefPoint(d, 1), dim_DefPoint(d, 2)};
    port.PolyLine(landing, 2, d.Pen());
    // One buffer for every balloon of a frame.
    static std::vector<Pt3D> points;
    // The buffers outlive the call to keep their memory, and balloon_OutlineRuns empties them
    // first. Being shared, they require that draws follow one another and do not overlap.
    static std::vector<int> sizes;
    balloon_OutlineRuns(d, &points, &sizes);
    const Pt3D* at = points.data();
    for (const int n : sizes) {
        port.PolyLine(at, n, d.Pen());
        at += n;
    }
}

void balloon_GetDisplayLines(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    if (d.NumDPoints() < 5) {
        // The display points are computed on a copy's behalf: the list is of
        // what would be drawn.
        DimenClass& self = const_cast<DimenClass&>(d);
        if (balloon_SetDisplayPoints(self) == 0)
            return;
    }
    const DimStyleRecord& s = d.Style;
    // Runs from the tip to the elbow, because the arrow is switched on at the line's start.
    const Pt3D leader[2] = {dim_DefPoint(d, 0), dim_DefPoint(d, 1)};
    std::unique_ptr<LineClass> arrow = LineOf(d, leader, 2);
    LineFont& pen = arrow->Pen();
    pen.SetArrowStartStyle(s.ArrowType);
    pen.SetArrowStartShow(true);
    pen.SetArrowLength(static_cast<float>(s.ArrowLength));
    pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
    out->push_back(std::move(arrow));
    const Pt3D landing[2] = {dim_DefPoint(d, 1), dim_DefPoint(d, 2)};
    out->push_back(LineOf(d, landing, 2));
    const uint8_t kind = d.Kind();
    std::vector<Pt3D> points;
    std::vector<int> sizes;
    balloon_OutlineRuns(d, &points, &sizes);
    const Pt3D* run = points.data();
    // The pointer must advance by the current run's size before i changes; the other way round it
    // would step by the size of the next run.
    for (std::size_t i = 0; i < sizes.size(); run += sizes[i], ++i) {
        const int n = sizes[i];
        // The first run of these kinds is the circle in points, and a true circle is exported in
        // its place. A divider that follows as a second run still goes out as a line.
        if ((kind == 'T' || kind == 'Z') && i == 0) {
            const Outline o = OutlineOf(d);
            auto circle = std::make_unique<CircleClass>(o.M, (o.UL - o.M).Length() / kSqrt2, s.PlaneNormal);
            EntData::CopyAttributes(&d, circle.get());
            out->push_back(std::move(circle));
        } else if ((kind == 'U' || kind == '[') && i == 0) {
            // The closed run of five points becomes four separate lines, one for each side. Other
            // outlines stay whole as multi-point lines.
            for (int k = 0; k + 1 < n; ++k)
                out->push_back(LineOf(d, run + k, 2));
        } else {
            out->push_back(LineOf(d, run, n));
        }
    }
}

void dim_MoveDefPoint(EntData& e, int index, const Pt3D& offset) {
    // Indices outside the definition points are passed over, so a mark that no longer matches a
    // point does nothing.
    if (!e.HasPoints() || index < 0 || index >= e.NumDefPts())
        return;
    const Pt3D p = e.RefPts(index) + offset;
    e.SetPts(index, p.x, p.y, p.z);
}

void balloon_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const int32_t points = d.NumDefPts();
    const std::vector<PointMark>& marks = d.PointMarks();
    // A shift with every point marked is the same as moving the whole balloon, so it takes the
    // path of kind 2. Other kinds are left as they are.
    if (kind == 1 &&
        ((points > 0 && static_cast<int32_t>(marks.size()) == points) || d.Flags().TestBits(kMoveWhole, 0)))
        kind = 2;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        // With nothing marked the drag moves the elbow and leaves the tip where it points. The box
        // follows, being computed from the elbow, and the loop below has no marks to visit.
        if (marks.empty())
            dim_MoveDefPoint(d, 1, offset);
        for (const PointMark& m : marks)
            dim_MoveDefPoint(d, m.index, offset);
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}

// ---- the balloon class ----

void BalloonDim::SetSize(double size) {
    // This is the side of the box used by balloon_ComputeBox. The value is stored as given, and
    // the texts and display points follow when they are next computed.
    Style.FirstOffset = size;
}

double BalloonDim::GetSize() const {
    return Style.FirstOffset;
}
