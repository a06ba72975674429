// Angular dimensions: the vertex and measured angle, choosing the quadrant,
// completing a dimension read with four points, the text on the arc, the arc
// with its extension arc, drawing with the arc broken under the text (tested
// in the text box's own axes, so in any plane), export pieces and drags.
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include <array>
#include <cmath>
#include <string>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A line end this close to the vertex gives its ray by the line's direction.
constexpr double kOnVertex = 0.001;
// Lines whose directions' cross product is this small are parallel.
constexpr double kParallel = 1e-9;
constexpr uint32_t kMoveWhole = 0x40000000u;
// Cleared together before a new choice is recorded, so no bit of an earlier quadrant survives
// beside the new ones.
constexpr uint16_t kQuadrantBits =
    ANGDIM_CLOCKWISE | ANGDIM_SWAPPED | ANGDIM_SECOND_REVERSED | ANGDIM_FIRST_REVERSED;

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

// v turned about the unit axis by degrees (counter-clockwise seen from its tip).
Pt3D Turn(const Pt3D& v, const Pt3D& axis, double degrees) {
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The axis must have unit length. For a v square to the axis the last term is zero, and v * c
    // + (axis ^ v) * s is a plain turn in the plane.
    return v * c + (axis ^ v) * s + axis * ((axis * v) * (1 - c));
}

// Where two lines meet in the plane of normal n (both projected onto it).
bool Meet(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1, const Pt3D& n, Pt3D* out) {
    const Pt3D N = Pt3D_Unit(n);
    // The first line is left as it is: the dot products with across ignore any part of it along
    // the normal, and the result is found on that line. With a0 (0,0,0), a1 (1,0,0), b0 (2,-1,5),
    // b1 (2,1,5) and n along z, across is (-2,0,0), rate is -2, b becomes (2,-1,0), and the point
    // is (2,0,0).
    const Pt3D d1 = a1 - a0;
    Pt3D d2 = b1 - b0;
    d2 = d2 - N * (d2 * N);
    const Pt3D across = N ^ d2;  // perpendicular to the second line, in the plane
    const double rate = d1 * across;
    // The bound grows with both lengths, so it limits the sine of the angle and not the size of
    // the lines. On failure out is left unwritten.
    if (std::fabs(rate) <= kParallel * d1.Length() * d2.Length() || d1.Length() == 0 || d2.Length() == 0)
        return false;
    Pt3D b = b0 - N * ((b0 - a0) * N);
    *out = a0 + d1 * (((b - a0) * across) / rate);
    return true;
}

Pt3D Axis(const DimenClass& d) {
    const Pt3D n = Pt3D_Unit(d.Style.PlaneNormal);
    return (d.Style.DimFlags & ANGDIM_CLOCKWISE) != 0 ? -n : n;
}

// An end that sits on the vertex gives no direction from it, so the line's own direction is
// carried on past the vertex. A line from (0,0) to (5,0) with the vertex at (5,0) yields (10,0).
Pt3D RayEnd(const Pt3D& from, const Pt3D& to, const Pt3D& vertex) {
    return (to - vertex).Length() < kOnVertex ? vertex + (to - from) : to;
}

// The axis about which the arc turns from the first ray to the second
// through the measured (at most 180 degree) angle.
Pt3D SweepAxis(const DimenClass& d, const Pt3D& V, const Pt3D& R1, const Pt3D& R3) {
    const Pt3D a = Axis(d);
    // angdim_MeasuredValue folds angles above 180 degrees, so the turn must be reversed to match:
    // 270 degrees about the axis becomes 90 about its opposite.
    return GEOM_AngleAbout(R1, V, R3, a) > 180.0 ? -a : a;
}

// The line a parent measures: its own two points, or a solid's straight edge.
bool LineOf(EntData* parent, int32_t edgeId, Pt3D out[2]) {
    if (parent == nullptr || parent->Flags().DeleteState() != 0)
        return false;
    if (parent->Type() == ENT_LINE && parent->NumDefPts() == 2) {
        out[0] = parent->RefPts(0);
        out[1] = parent->RefPts(1);
        return true;
    }
    if (parent->Type() != ENT_SOLID)
        return false;
    // The edge curve belongs to this function once returned and is deleted below whether or not it
    // is straight, so its two points have to be copied out first.
    CurveClass* edge = GEI_CurveFromEdgeId(parent, edgeId);
    const bool ok = edge != nullptr && edge->Type() == ENT_LINE && edge->NumDefPts() == 2;
    if (ok) {
        out[0] = edge->RefPts(0);
        out[1] = edge->RefPts(1);
    }
    delete edge;
    return ok;
}

// n is 1 for the first line and 2 for the second. The search result is ignored, so the null start
// value is what tells the caller that no parent was found.
EntData* Parent(const DimenClass& d, int n) {
    EntData* parent = nullptr;
    link_FindParent(d.LinkHead(), LINK_DIMENSION, n, &parent);
    return parent;
}

Pt3D Origin(const TextClass& piece) {
    return piece.HasPoints() ? piece.RefPts(0) : Pt3D(0, 0, 0);
}

void OwnBox(const TextClass& piece, Pt3D box[5]) {
    piece.Layout(0, Origin(piece), box);
}

void MoveAll(DimenClass& d, const Pt3D& by) {
    d.MovePiece(-1, by.x, by.y, by.z);
}

void Place(TextClass& piece, const Pt3D& at) {
    if (!piece.HasPoints())
        piece.AssignPts(&at, 1);
    else
        piece.SetPts(0, at.x, at.y, at.z);
    piece.Update();
}

bool HasParagraphMark(const TextClass& piece) {
    return piece.Text().find("\\P") != std::string::npos;
}

void CompletePoints(DimenClass& d) {
    Pt3D V;
    // Without a vertex there is no bisector to place the arc point on, and the dimension keeps its
    // four points.
    if (d.NumDefPts() != 4 || !angdim_Vertex(d, &V))
        return;
    Pt3D rays[4];
    const double value = angdim_MeasuredValue(d, rays);
    const Pt3D g = Pt3D_Unit(rays[1] - V);
    // The radius starts from the line end farther from the vertex, so the arc clears both lines.
    // Ends at 40 and 60 with a gap of 1 and an offset of 9 give a radius of 70, and an angle of 80
    // degrees puts P4 at 40 degrees from the first ray.
    const double m = std::fmax((dim_Point(d, 1) - V).Length(), (dim_Point(d, 3) - V).Length());
    const Pt3D s = g * (m + d.Style.ExtensionGap + d.Style.FirstOffset);
    const Pt3D P4 = V + Turn(s, SweepAxis(d, V, rays[1], rays[3]), value / 2);
    // P5 starts equal to P4. It lies on the bisector, so a later quadrant choice finds the same
    // angle again.
    const Pt3D pts[6] = {dim_Point(d, 0), dim_Point(d, 1), dim_Point(d, 2), dim_Point(d, 3), P4, P4};
    d.AssignPts(pts, 6);
}

int ArcPointCount(const DimenClass& d) {
    // The count is kept as a coordinate, so it is checked against the limits and the display
    // points actually present before it is used as an index. Callers take 0 to mean that there is
    // no arc to draw.
    const int n = static_cast<int>(d.LayoutPts[4].x);
    return n >= 2 && n <= ANGDIM_MAX_ARC_POINTS && n <= d.NumDPoints() ? n : 0;
}

int ExtensionArc(const DimenClass& d) {
    return static_cast<int>(d.LayoutPts[4].y);
}

Pt3D D(const DimenClass& d, int i) {
    return dim_DefPoint(d, i);
}

// Draws the display points first .. last as polylines, leaving out every
// segment with an end inside the text box.
void DrawBroken(DimenClass& d, int first, int last, const Pt3D* box) {
    DimDrawPort& port = dim_DrawPort();
    std::array<Pt3D, 2 * ANGDIM_MAX_ARC_POINTS> run;
    int n = 0;
    // Ends the current run. A run needs two points to be a line, and n goes back to 0 so that the
    // next visible segment begins with its own start point.
    auto flush = [&] {
        if (n >= 2)
            port.PolyLine(run.data(), n, d.Pen());
        n = 0;
    };
    for (int i = first; i < last; ++i) {
        const Pt3D a = D(d, i), b = D(d, i + 1);
        // Both ends are tested, so one inside point removes the segments on either side of it.
        // Among points 0 to 5 with point 2 inside, 0-1 is drawn, 1-2 and 2-3 are left out, and
        // 3-4-5 follows as a second run. A null box leaves nothing out.
        if (box != nullptr && (angdim_InTextBox(a, box) || angdim_InTextBox(b, box))) {
            flush();
            continue;
        }
        if (n == 0)
            run[static_cast<std::size_t>(n++)] = a;
        run[static_cast<std::size_t>(n++)] = b;
    }
    flush();
}

void LayoutText(DimenClass& d, double previousAngle);

}  // namespace

bool angdim_Vertex(const DimenClass& d, Pt3D* vertex) {
    if (d.NumDefPts() < 4)
        return false;
    return Meet(dim_Point(d, 0), dim_Point(d, 1), dim_Point(d, 2), dim_Point(d, 3), d.Style.PlaneNormal,
                vertex);
}

double angdim_MeasuredValue(const DimenClass& d, Pt3D* points) {
    Pt3D V;
    // points is not filled on this path, so a caller that reads the rays must first know that the
    // vertex exists, as CompletePoints and angdim_Tessellate do.
    if (d.NumDefPts() <= 3 || !angdim_Vertex(d, &V))
        return 0.0;
    const Pt3D R1 = RayEnd(dim_Point(d, 0), dim_Point(d, 1), V),
               R3 = RayEnd(dim_Point(d, 2), dim_Point(d, 3), V);
    if (points != nullptr) {
        points[0] = dim_Point(d, 0);
        points[1] = R1;
        points[2] = dim_Point(d, 2);
        points[3] = R3;
    }
    const double a = GEOM_AngleAbout(R1, V, R3, Axis(d));
    // The angle is counted about the axis that ANGDIM_CLOCKWISE selects and may pass a half turn;
    // 300 degrees is reported as 60.
    return a > 180.0 ? 360.0 - a : a;
}

int angdim_ChooseQuadrant(DimenClass& d, EntData* first, EntData* second, const Pt3D& reference, Pt3D out[4],
                          int writeFlags) {
    // One parent given means both are needed, since the pair must come from the same source. The
    // dimension's own points serve when both are null.
    if (first != nullptr || second != nullptr) {
        if (!LineOf(first, d.EdgeIds[0], out) || !LineOf(second, d.EdgeIds[1], out + 2))
            return 0;
    } else {
        if (d.NumDefPts() < 4)
            return 0;
        for (int i = 0; i < 4; ++i)
            out[i] = dim_Point(d, i);
    }
    const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal);
    // All four points are brought into the plane through the first one, so the cross products
    // below run along the normal and their sign against N gives the sense of rotation.
    for (int i = 1; i < 4; ++i)
        Pt3D_ProjectOnPlane(&out[i], out[i], N, out[0]);
    Pt3D V;
    if (!Meet(out[0], out[1], out[2], out[3], N, &V))
        return 0;
    // The old bits go once the lines are known to meet; a failed choice leaves the flags as they
    // were.
    if (writeFlags != 0)
        d.Style.DimFlags &= static_cast<uint16_t>(~kQuadrantBits);
    auto setFlag = [&](uint16_t bit) {
        if (writeFlags != 0)
            d.Style.DimFlags |= bit;
    };
    Pt3D d1 = Pt3D_Unit(out[1] - out[0]), d2 = Pt3D_Unit(out[3] - out[2]);
    // After this the second direction lies counter-clockwise from the first by less than 180
    // degrees, which the sign table below takes for granted.
    if (Pt3D_Unit(d1 ^ d2) * N < 0) {
        std::swap(out[0], out[2]);
        std::swap(out[1], out[3]);
        setFlag(ANGDIM_SWAPPED);
        std::swap(d1, d2);
    }
    // F and E are the signed distances of the reference from the two lines, positive on the left
    // of each direction. With the lines along X and Y, a reference at (1,1) gives F 1 and E -1 and
    // reverses nothing; (-1,1) gives 1 and 1 and reverses the first; (-1,-1) gives -1 and 1 and
    // reverses both; (1,-1) gives -1 and -1 and reverses the second. A reference lying on either
    // line reverses nothing.
    const double F = (reference - out[0]) * Pt3D_Unit(N ^ d1);
    const double E = (reference - out[2]) * Pt3D_Unit(N ^ d2);
    const bool reverseFirst = (F > 0 && E > 0) || (F < 0 && E > 0);
    const bool reverseSecond = (F < 0 && E > 0) || (F < 0 && E < 0);
    if (reverseFirst) {
        std::swap(out[0], out[1]);
        setFlag(ANGDIM_FIRST_REVERSED);
    }
    if (reverseSecond) {
        std::swap(out[2], out[3]);
        setFlag(ANGDIM_SECOND_REVERSED);
    }
    if (writeFlags == 0)
        return 1;
    // The directions are taken again because reversing just one line flips the sense of rotation,
    // while reversing both keeps it. The bit set here makes Axis turn the normal round.
    d1 = Pt3D_Unit(out[1] - out[0]);
    d2 = Pt3D_Unit(out[3] - out[2]);
    if (Pt3D_Unit(d1 ^ d2) * N < 0)
        setFlag(ANGDIM_CLOCKWISE);
    return 1;
}

void angdim_PinQuadrant(DimenClass& d) {
    if (d.NumDPoints() > 6 && d.NumDefPts() >= 6) {
        // Display point 6 lies on the main arc between the rays, even when P4 stands outside them
        // on the extension arc. For 90 degrees in 30 points it is 90 * 6 / 29, about 18.6 degrees
        // from the first ray.
        const Pt3D p = D(d, 6);
        d.SetPts(5, p.x, p.y, p.z);
    }
}

int angdim_Regenerate(DimenClass& d, bool full) {
    if (full) {
        EntData* first = Parent(d, 1);
        EntData* second = Parent(d, 2);
        if (first != nullptr && second != nullptr && d.NumDefPts() > 4) {
            Pt3D lines[4];
            if (angdim_ChooseQuadrant(d, first, second, dim_Point(d, 5), lines, 1) != 0)
                for (int i = 0; i < 4; ++i)
                    d.SetPts(i, lines[i].x, lines[i].y, lines[i].z);
        }
        if (d.HasPoints()) {
            // The parents' lines may lie off the dimension's plane, so the points are dropped into
            // the plane through P0. This comes before CompletePoints, which builds P4 from them.
            const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal), base = dim_Point(d, 0);
            for (int i = 1; i < d.NumDefPts(); ++i) {
                Pt3D on;
                Pt3D_ProjectOnPlane(&on, dim_Point(d, i), N, base);
                d.SetPts(i, on.x, on.y, on.z);
            }
        }
        // The dual and fraction standards do not apply to angles.
        if (d.Style.StandardCode == DIM_STD_DUAL_SIDE || d.Style.StandardCode == DIM_STD_DUAL_STACKED ||
            d.Style.StandardCode == 8)
            d.Style.SetStandardCode(1);
        if (d.NumDefPts() == 4)
            CompletePoints(d);
    }
    // Rebuilding the texts resets their angle; parallel lines keep the one they had.
    const TextClass* before = d.GetPiece(DIM_PIECE_VALUE);
    const double angle = before != nullptr ? before->GetAngle() : 0.0;
    d.BuildTexts();
    d.SyncPieces();
    LayoutText(d, angle);
    return 1;
}

void angdim_LayoutText(DimenClass& d) {
    const TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    // The texts are not rebuilt here, so the angle the value has now is the one to keep should the
    // lines be parallel.
    LayoutText(d, main != nullptr ? main->GetAngle() : 0.0);
}

namespace {

void LayoutText(DimenClass& d, double previousAngle) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr || d.NumDefPts() < 5)
        return;
    const Pt3D P4 = dim_Point(d, 4);
    const uint8_t placement = d.Style.TextPlacement;
    const bool alongArc = placement == DIM_PLACE_OVER || placement == DIM_PLACE_UNDER;
    Pt3D V;
    const bool hasVertex = angdim_Vertex(d, &V);
    const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal);
    if (!alongArc) {
        d.SetPieceAngle(0);
    } else if (hasVertex) {
        // Along the arc's tangent at the arc point.
        const Pt3D w = Pt3D_Unit(N ^ Pt3D_Unit(P4 - V));
        const Pt3D o(0, 0, 0);
        d.SetPieceAngle(GEOM_AngleAbout(o + d.Style.PlaneX, o, o + w, N));
    } else {
        d.SetPieceAngle(previousAngle);
    }
    Pt3D b[5];
    // The box is read after the angle is set, because its edges give the direction along which the
    // text is centred.
    if (d.GetTextBox(DIM_BOX_NO_PREFIX, b) == 0)
        return;
    const Pt3D along = Pt3D_Unit(b[3] - b[0]);
    // The middle of the left edge goes half a width before the arc point, which centres the text
    // on it. With a width of 20 and P4 at (50,0) that is (40,0).
    const Pt3D target = P4 - along * ((b[3] - b[0]).Length() / 2);
    MoveAll(d, target - Mid(b[0], b[1]));
    if (placement == DIM_PLACE_UNDER && hasVertex) {
        // Under: on the vertex side of the arc, a text height and the text offset in.
        const double h = (b[1] - b[0]).Length();
        MoveAll(d, -Pt3D_Unit(P4 - V) * (h + d.GetTextOffset()));
    }
    if (TextClass* suffix = d.GetPiece(DIM_PIECE_SUFFIX)) {
        Pt3D S[5];
        OwnBox(*main, S);
        suffix->SetAngle(main->GetAngle());
        Place(*suffix, S[3]);
        // Shifting back by half the suffix keeps value and suffix centred together. A value from
        // -10 to 10 with a suffix 6 wide becomes -13 to 7, followed by 7 to 13.
        MoveAll(d, Pt3D_Unit(S[0] - S[3]) * (suffix->GetTextWidth() / 2));
        if (HasParagraphMark(*suffix)) {
            const Pt3D by = S[0] - S[3];
            d.MovePiece(DIM_PIECE_SUFFIX, by.x, by.y, by.z);
        }
    }
    if (TextClass* prefix = d.GetPiece(DIM_PIECE_PREFIX)) {
        Pt3D S[5];
        // The box is read again because the suffix step may have moved the value. A prefix 4 wide
        // then goes before it, and half of that is given back: with the value at -13 to 7, the
        // whole row runs from -15 to 15.
        OwnBox(*main, S);
        const Pt3D r = Pt3D_Unit(S[3] - S[0]);
        const double width = prefix->GetTextWidth();
        prefix->SetAngle(main->GetAngle());
        Place(*prefix, S[0] - r * width);
        MoveAll(d, r * (width / 2));
        if (HasParagraphMark(*prefix)) {
            const Pt3D by = S[0] - S[3];
            d.MovePiece(DIM_PIECE_PREFIX, by.x, by.y, by.z);
        }
    }
}

}  // namespace

int angdim_Tessellate(DimenClass& d) {
    Pt3D V;
    if (d.NumDefPts() < 5 || !angdim_Vertex(d, &V))
        return 0;
    Pt3D rays[4];
    const double value = angdim_MeasuredValue(d, rays);
    const Pt3D R1 = rays[1], R3 = rays[3];
    // Twice the points above 90 degrees keep the steps alike: 90 / 29 and 180 / 59 are both about
    // 3 degrees.
    const int n = value <= 90.0 ? 30 : ANGDIM_MAX_ARC_POINTS;
    const Pt3D a = SweepAxis(d, V, R1, R3);
    const Pt3D P4 = dim_Point(d, 4);
    const double R = (P4 - V).Length();
    std::array<Pt3D, 2 * ANGDIM_MAX_ARC_POINTS> points;
    auto arc = [&](int at, const Pt3D& from, const Pt3D& axis, double sweep) {
        const Pt3D start = Pt3D_Unit(from - V) * R;
        // Dividing by n - 1 puts the first point on the starting ray and the last at the full
        // sweep.
        for (int i = 0; i < n; ++i)
            points[static_cast<std::size_t>(at + i)] = V + Turn(start, axis, sweep * i / (n - 1));
    };
    arc(0, R1, a, value);
    int extension = 0;
    const double toArcPoint = GEOM_AngleAbout(R1, V, P4, a);
    // An arc point within the measured angle needs no extension. For 60 degrees, P4 at 100 extends
    // the arc 40 degrees beyond the second ray, and P4 at 330 extends it 30 degrees back from the
    // first. Exactly opposite the first ray neither side is nearer, and none is made.
    if (toArcPoint > value && std::fabs(toArcPoint - 180.0) > 1e-9) {
        if (toArcPoint < 180.0) {
            extension = 1;
            arc(n, R3, a, GEOM_AngleAbout(R3, V, P4, a));
        } else {
            extension = 2;
            arc(n, R1, -a, GEOM_AngleAbout(P4, V, R1, a));
        }
    }
    d.AssignDPoints(points.data(), 1, extension != 0 ? 2 * n : n);
    // Must agree with the points just assigned: drawing and export find the extension arc at index
    // n by this record.
    d.LayoutPts[4] = Pt3D(n, extension, 0);
    const Pt3D I = Pt3D_Unit(R1 - V), M = Pt3D_Unit(R3 - V);
    const double gap = d.Style.ExtensionGap, over = d.Style.ExtensionOver;
    d.LayoutPts[0] = dim_Point(d, 1) + I * gap;
    // Each extension line starts a gap beyond its line's end and passes the arc. An end 40 from
    // the vertex, radius 70, gap 1 and overshoot 2 give a line from 41 to 72.
    d.LayoutPts[1] = V + I * (R + over);
    d.LayoutPts[2] = dim_Point(d, 3) + M * gap;
    d.LayoutPts[3] = V + M * (R + over);
    return 1;
}

bool angdim_InTextBox(const Pt3D& p, const Pt3D box[5]) {
    const Pt3D along = box[3] - box[0], up = box[1] - box[0];
    const double w = along.Length(), h = up.Length();
    if (w <= 0 || h <= 0)
        return false;
    // The offset is measured along the two edges, so the box may be turned and any part of p out
    // of its plane is ignored. Points on the border count as inside, while a box without width or
    // height holds nothing.
    const double s = (p - box[0]) * (along * (1 / w)), t = (p - box[0]) * (up * (1 / h));
    return s >= 0 && s <= w && t >= 0 && t <= h;
}

void angdim_Draw(DimenClass& d, int mode) {
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    const int n = ArcPointCount(d);
    if (n >= 2) {
        const int16_t absMode = static_cast<int16_t>(std::abs(mode));
        const int16_t arrow = static_cast<int16_t>(s.ArrowType);
        port.Arrowhead(D(d, 0), D(d, 1), s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
        port.Arrowhead(D(d, n - 1), D(d, n - 2), s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
        Pt3D box[5];
        const TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
        const Pt3D* gap = nullptr;
        if (main != nullptr) {
            OwnBox(*main, box);
            gap = box;
        }
        DrawBroken(d, 0, n - 1, gap);
        // Drawn as a separate range, so that no segment joins the end of the main arc to the start
        // of the extension.
        if (ExtensionArc(d) != 0 && d.NumDPoints() >= 2 * n)
            DrawBroken(d, n, 2 * n - 1, gap);
    }
    const auto& G = d.LayoutPts;
    if (s.WitnessStart != 0) {
        const Pt3D line[2] = {G[0], G[1]};
        port.PolyLine(line, 2, d.Pen());
    }
    if (s.WitnessEnd != 0) {
        const Pt3D line[2] = {G[2], G[3]};
        port.PolyLine(line, 2, d.Pen());
    }
}

void angdim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    const DimStyleRecord& s = d.Style;
    auto keep = [&](std::unique_ptr<LineClass> line) {
        EntData::CopyAttributes(&d, line.get());
        out->push_back(std::move(line));
    };
    auto arrowLine = [&](const Pt3D& tip, const Pt3D& from) {
        auto line = std::make_unique<LineClass>(&tip, &from);
        LineFont& pen = line->Pen();
        pen.SetArrowStartShow(true);
        pen.SetArrowStartStyle(s.ArrowType);
        pen.SetArrowLength(static_cast<float>(s.ArrowLength));
        pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        keep(std::move(line));
    };
    const int n = ArcPointCount(d);
    if (n >= 2) {
        // The arc goes out in one piece, without the gap that angdim_Draw leaves at the text.
        std::vector<Pt3D> arc(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            arc[static_cast<std::size_t>(i)] = D(d, i);
        keep(std::make_unique<LineClass>(arc.data(), n));
        arrowLine(D(d, 0), D(d, 1));
        arrowLine(D(d, n - 1), D(d, n - 2));
        // The extension arc is drawn, so it is exported too.
        if (ExtensionArc(d) != 0 && d.NumDPoints() >= 2 * n) {
            for (int i = 0; i < n; ++i)
                arc[static_cast<std::size_t>(i)] = D(d, n + i);
            keep(std::make_unique<LineClass>(arc.data(), n));
        }
    }
    const auto& G = d.LayoutPts;
    if (s.WitnessStart != 0)
        keep(std::make_unique<LineClass>(&G[0], &G[1]));
    if (s.WitnessEnd != 0)
        keep(std::make_unique<LineClass>(&G[2], &G[3]));
}

void angdim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const int32_t points = d.NumDefPts();
    const std::vector<PointMark>& marks = d.PointMarks();
    // When every point is marked the dimension moves as a whole, which is left to
    // dim_TransformWhole instead of point-by-point shifts.
    if ((points > 0 && static_cast<int32_t>(marks.size()) == points) || d.Flags().TestBits(kMoveWhole, 0))
        kind = 2;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        auto move = [&](int i) {
            if (i >= 0 && i < points) {
                const Pt3D p = dim_Point(d, i) + offset;
                d.SetPts(i, p.x, p.y, p.z);
            }
        };
        // Without marks the drag takes the arc point alone: the radius and the text follow it,
        // while P5 stays and keeps the measured angle.
        if (marks.empty())
            move(4);
        else
            for (const PointMark& m : marks)
                move(m.index);
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}
