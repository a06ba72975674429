// Radius and diameter dimensions: the measured value, the knee and text
// anchor, following the measured curve, the text layout, the leader's
// display points, drawing, export pieces and drags.
#include "modeling/cad_entities/dimensions/raddim.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include <cmath>
#include <cstring>
#include <string>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// The radius counts as along the shoulder above this |u.X|.
constexpr double kAlongShoulder = 0.99;
// A radius this close to vertical reads upward.
constexpr double kVertical = 1e-4;
// The knee on the curve point: the leader's display bends at the middle.
constexpr double kSamePoint = 1e-6;
// With this flag bit set, raddim_Transform moves the whole dimension, whatever kind was asked for
// and whichever points are marked.
constexpr uint32_t kMoveWhole = 0x40000000u;
// Share of the main text height, from GetFontHeight(1), used for the numerator and the
// denominator.
constexpr double kFractionHeight = 0.6666;
// The diameter sign in the documents' code page.
constexpr char kDiameterSign = static_cast<char>(216);

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    Pt3D_ProjectOnSegment(p, a, b, &foot);
    return foot;
}

bool IsDiameter(uint8_t kind) {
    // These kinds double the measured length and show the diameter sign; the others read as a
    // radius.
    return kind == '^' || kind == '_';
}

// The live measured curve, or null.
EntData* MeasuredCurve(const DimenClass& d) {
    EntData* parent = nullptr;
    if (!link_FindParent(d.LinkHead(), LINK_DIMENSION, 1, &parent) || parent == nullptr)
        return nullptr;
    // A curve with a delete state other than 0 is treated as gone, and the dimension then keeps to
    // its stored points.
    return parent->Flags().DeleteState() == 0 ? parent : nullptr;
}

Pt3D Origin(const TextClass& piece) {
    return piece.HasPoints() ? piece.RefPts(0) : Pt3D(0, 0, 0);
}

void Place(TextClass& piece, const Pt3D& at) {
    if (!piece.HasPoints())
        piece.AssignPts(&at, 1);
    else
        piece.SetPts(0, at.x, at.y, at.z);
    piece.Update();
}

void OwnBox(const TextClass& piece, Pt3D box[5]) {
    // Corner order used throughout the layout: 0 to 1 goes up the left side, 0 to 3 along the
    // lower edge, and 2 to 3 down the right side.
    piece.Layout(0, Origin(piece), box);
}

void MoveAll(DimenClass& d, const Pt3D& by) {
    d.MovePiece(-1, by.x, by.y, by.z);
}

// The symbol in front of the alternate value: R, or the diameter sign.
std::string Symbol(uint8_t kind) {
    return IsDiameter(kind) ? std::string(1, kDiameterSign) : std::string("R");
}

// "[<symbol><alternate value>]".
std::string AlternateText(DimenClass& d) {
    char alternate[DIM_PIECE_TEXT_MAX + 1] = {};
    dim_AppendAlternateValue(d.Style, d.GetMeasuredValue(), alternate, sizeof alternate);
    // The helper writes " [value]": the symbol goes inside the bracket.
    const std::string raw(alternate);
    const std::size_t open = raw.find('[');
    // Without a bracket there is no alternate value, and the empty result tells AppendDualSide to
    // leave the text alone.
    if (open == std::string::npos)
        return std::string();
    // For example " [25.4]" becomes "[R25.4]" for a radius; the leading blank is dropped.
    return "[" + Symbol(d.Kind()) + raw.substr(open + 1);
}

void AppendDualSide(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr || d.Style.AutoText != 1 || !d.Style.IsDualSide())
        return;
    const std::string alternate = AlternateText(d);
    if (alternate.empty())
        return;
    // This adds to whatever the piece holds, so it needs freshly built text; a second pass over
    // the same text would add the alternate value again.
    std::string text = main->Text() + " " + alternate;
    // A text that would exceed the piece limit is left without the alternate value and not cut off
    // in the middle.
    if (text.size() > DIM_PIECE_TEXT_MAX)
        return;
    main->SetText(text);
    main->Update();
}

void PlaceHorizontal(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr)
        return;
    d.SetPieceAngle(0);
    Pt3D b[5];
    OwnBox(*main, b);
    const double width = (b[3] - b[0]).Length();
    const double h = 0.5 * main->GetFontScale(true);
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
    const Pt3D P2 = dim_Point(d, 2);
    const Pt3D dir = Pt3D_Unit(P2 - raddim_Knee(d));
    // The gap h is half the font scale. With P2 at x = 20, width 10 and h = 1, a shoulder going
    // right puts the text's left edge at 21; one going left puts it at 9, so the right edge ends
    // at 19.
    const Pt3D target = dir * X >= 0 ? P2 + X * h : P2 - X * (width + h);
    MoveAll(d, target - Mid(b[0], b[1]));
}

void PlaceAligned(DimenClass& d) {
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY),
               N = Pt3D_Unit(d.Style.PlaneNormal);
    const Pt3D u = Pt3D_Unit(dim_Point(d, 1) - dim_Point(d, 0));
    const double c = u * X;
    Pt3D v = u;
    // The reading direction is turned round when it would put the text upside down. A radius at
    // 200 degrees reads at 20 degrees, and one pointing straight down reads upward.
    if (c < 0 || (c < kVertical && u * Y < 0))
        v = -u;
    const Pt3D o = dim_Point(d, 0);
    d.SetPieceAngle(GEOM_AngleAbout(o + X, o, o + v, N));
    Pt3D b[5];
    if (d.GetTextBox(0, b) == 0)
        return;
    // The box is measured after the angle is set. Where the radius leans left the text has been
    // turned round, so its right side meets the anchor and the text still extends outward.
    const Pt3D M = c >= 0 ? Mid(b[0], b[1]) : Mid(b[2], b[3]);
    MoveAll(d, raddim_TextAnchor(d, 1) - M);
}

void Shift(DimenClass& d, bool over) {
    Pt3D b[5];
    // Aligned text is centred on the radial line, so a shift by its full height leaves half a
    // height free: a box from -2 to 2 goes to 2 to 6 for Over.
    if (d.GetTextBox(0, b) != 0)
        MoveAll(d, over ? b[1] - b[0] : b[0] - b[1]);
}

void PlaceMainText(DimenClass& d) {
    switch (d.Style.TextPlacement) {
        case DIM_PLACE_HORIZONTAL:
            PlaceHorizontal(d);
            break;
        case DIM_PLACE_BREAK_IN:
            PlaceAligned(d);
            break;
        case DIM_PLACE_OVER:
            PlaceAligned(d);
            Shift(d, true);
            break;
        case DIM_PLACE_UNDER:
            PlaceAligned(d);
            Shift(d, false);
            break;
        default:
            break;
    }
}

// The side of the block that meets the anchor: c0-c1 when the leader ends
// to the text's left, c2-c3 otherwise.
Pt3D AnchorSide(const Pt3D b[5], bool leftSide) {
    return leftSide ? Mid(b[0], b[1]) : Mid(b[2], b[3]);
}

void PlaceTolerances(DimenClass& d, const Pt3D& anchor, const Pt3D& w) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* upper = d.GetPiece(DIM_PIECE_UPPER);
    TextClass* lower = d.GetPiece(DIM_PIECE_LOWER);
    const int16_t mode = d.Style.ToleranceMode;
    if (main == nullptr || upper == nullptr)
        return;
    Pt3D S[5];
    OwnBox(*main, S);
    const Pt3D up = Pt3D_Unit(S[1] - S[0]);
    const double h1 = upper->GetFontScale(true);
    if (mode == 3 || mode == 4 || mode == 13) {
        if (lower == nullptr)
            return;
        upper->SetAngle(main->GetAngle());
        lower->SetAngle(main->GetAngle());
        // With h1 = 2 the upper deviation's origin is 0.2 above the value's lower right corner and
        // the lower one's 2.2 below it.
        Place(*upper, S[3] + up * (0.1 * h1));
        Place(*lower, S[3] - up * (1.1 * h1));
    } else if (mode == 5) {
        const Pt3D height = S[1] - S[0];
        // The origin is saved first because both lines are placed from it; the value itself moves
        // up one box height and the upper piece goes one below.
        const Pt3D o = Origin(*main);
        upper->SetAngle(main->GetAngle());
        Place(*upper, o - height);
        Place(*main, o + height);
    } else {
        return;
    }
    Pt3D B[5];
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    // The tolerance pieces changed the block, so it is anchored again. Prefix and suffix are left
    // out since they get their places later.
    MoveAll(d, anchor - AnchorSide(B, w * Pt3D_Unit(d.Style.PlaneX) >= 0));
    // Anchoring centred the block on the line again and undid the shift made by PlaceMainText, so
    // Over and Under need it once more.
    if (d.Style.TextPlacement == DIM_PLACE_UNDER)
        Shift(d, false);
    else if (d.Style.TextPlacement == DIM_PLACE_OVER)
        Shift(d, true);
}

void PlaceFraction(DimenClass& d) {
    TextClass* numerator = d.GetPiece(DIM_PIECE_NUMERATOR);
    TextClass* denominator = d.GetPiece(DIM_PIECE_DENOMINATOR);
    // Tolerance mode 10 uses the same two pieces as a stacked fraction and is laid out alike.
    if (!(d.IsStackedFraction() || d.Style.ToleranceMode == 10) || numerator == nullptr ||
        denominator == nullptr)
        return;
    const double height = d.GetFontHeight(1) * kFractionHeight;
    numerator->SetHeight(height);
    denominator->SetHeight(height);
    Pt3D F[5];
    // Leaving out the fraction pieces keeps positions from an earlier layout out of the
    // measurement.
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX | DIM_BOX_NO_NUMERATOR | DIM_BOX_NO_DENOMINATOR,
                     F) == 0)
        return;
    const Pt3D M = Mid(F[3], F[2]);
    const Pt3D up = Pt3D_Unit(F[2] - F[3]);
    // Read after the heights are set, so the distances of 0.1 and 1.1 follow the reduced size and
    // not the main text's.
    const double k = numerator->GetFontScale(true);
    Place(*numerator, M + up * (0.1 * k));
    Place(*denominator, M - up * (1.1 * k));
}

void PlaceSuffix(DimenClass& d, const Pt3D& t) {
    TextClass* suffix = d.GetPiece(DIM_PIECE_SUFFIX);
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (suffix == nullptr || main == nullptr)
        return;
    Pt3D B[5], S[5];
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*main, S);
    suffix->SetAngle(main->GetAngle());
    // The foot of the block's corner on the value's lower edge puts the suffix beyond the
    // tolerances but level with the value.
    Pt3D at = Foot(B[3], S[0], S[3]);
    // Mode 5 stacks two lines, so the suffix is centred on the block's right side by going down
    // half its own font scale.
    if (d.Style.ToleranceMode == 5)
        at = Mid(B[2], B[3]) + Pt3D_Unit(S[0] - S[1]) * (0.5 * suffix->GetFontScale(true));
    Place(*suffix, at);
    // A suffix containing the paragraph break \P goes back by the value's own width, and the block
    // stays where it is, whatever side the leader is on.
    if (suffix->Text().find("\\P") != std::string::npos) {
        const Pt3D by = S[0] - S[3];
        // With the leader pointing left, the block's right side is at the anchor. It moves left by
        // the suffix width, so that the end of the suffix takes over that place: a width of 6
        // moves everything by 6.
        d.MovePiece(DIM_PIECE_SUFFIX, by.x, by.y, by.z);
    } else if (t * Pt3D_Unit(d.Style.PlaneX) < 0) {
        MoveAll(d, Pt3D_Unit(B[0] - B[3]) * suffix->GetTextWidth());
    }
}

void PlacePrefix(DimenClass& d, const Pt3D& t) {
    TextClass* prefix = d.GetPiece(DIM_PIECE_PREFIX);
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (prefix == nullptr || main == nullptr)
        return;
    Pt3D B[5], S[5];
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*main, S);
    const Pt3D along = Pt3D_Unit(S[3] - S[0]);
    Pt3D c0 = B[0];
    // A fraction without a whole number leaves the value text empty; a tenth of the value box's
    // height is then kept free before the fraction.
    if ((d.IsStackedFraction() || d.Style.ToleranceMode == 10) && main->Text().empty())
        c0 = c0 - along * (0.1 * (S[1] - S[0]).Length());
    Pt3D o = Foot(c0, S[0], S[3]);
    if (d.Style.ToleranceMode == 5)
        o = Mid(B[0], B[1]) + Pt3D_Unit(S[0] - S[1]) * ((S[1] - S[0]).Length() / 2);
    // The extra 5 percent is the gap to the value: a prefix 4 wide starts 4.2 before it.
    const double shift = 1.05 * prefix->GetTextWidth();
    prefix->SetAngle(main->GetAngle());
    Place(*prefix, o - along * shift);
    // The counterpart of the suffix rule: with the leader pointing right, the left side is
    // anchored, so the block moves right until the prefix starts there. With the leader pointing
    // left, the prefix simply extends the free end.
    if (t * Pt3D_Unit(d.Style.PlaneX) >= 0)
        MoveAll(d, along * shift);
}

void PlaceDualStacked(DimenClass& d, const Pt3D& w) {
    if (!(d.Style.StandardCode == DIM_STD_DUAL_STACKED || d.Style.ToleranceMode == 11))
        return;
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    // The blank text gets the piece into place; its angle and real text follow.
    TextClass* dual = d.SetPiece(DIM_PIECE_DUAL, " ");
    if (dual == nullptr || main == nullptr)
        return;
    dual->SetAngle(main->GetAngle());
    dual->SetText(AlternateText(d));
    Pt3D U[5];
    if (d.GetTextBox(DIM_BOX_NO_DUAL, U) == 0)
        return;
    const Pt3D down = Pt3D_Unit(U[0] - U[1]);
    const Pt3D along = Pt3D_Unit(U[3] - U[0]);
    const double h = dual->GetFontScale(true);
    // The dual value is centred under the rest of the block. With h = 2 and a width of 10 its
    // origin goes 2.4 below the lower edge and 5 to the left of the middle.
    Place(*dual, Mid(U[0], U[3]) + down * (1.2 * h) - along * (0.5 * dual->GetTextWidth()));
    Pt3D all[5];
    if (d.GetTextBox(0, all) != 0)
        MoveAll(d, dim_Point(d, 2) - AnchorSide(all, w * Pt3D_Unit(d.Style.PlaneX) >= 0));
}

// The display points in their kind's order.
int DisplayPoints(const DimenClass& d, Pt3D out[5]) {
    const Pt3D P0 = dim_Point(d, 0), P1 = dim_Point(d, 1);
    const Pt3D A = raddim_TextAnchor(d, 2);
    Pt3D K = raddim_Knee(d);
    // A knee on the curve point would make a segment of no length and leave an arrowhead without
    // direction. Bending at the middle avoids this and keeps the number of points fixed for each
    // kind.
    if (std::fabs(K.x - P1.x) <= kSamePoint && std::fabs(K.y - P1.y) <= kSamePoint &&
        std::fabs(K.z - P1.z) <= kSamePoint)
        K = Mid(P1, A);
    int n = 0;
    // Drawing and export rely on these positions: P1 has index 1 for ']', index 2 for '_' and
    // index 0 otherwise. For '_' with P0 (0, 0) and P1 (3, 4), the list starts (-3, -4), (0, 0),
    // (3, 4).
    switch (d.Kind()) {
        case ']':
            out[n++] = P0;
            break;
        case '_':
            out[n++] = P0 - (P1 - P0);
            out[n++] = P0;
            break;
        default:
            break;
    }
    out[n++] = P1;
    out[n++] = K;
    out[n++] = A;
    return n;
}

// The text frame of tolerance mode 7 or the underline of mode 8: the
// corners to join, as a polyline; 0 for any other mode.
int FramePoints(const DimenClass& d, Pt3D out[5]) {
    return dim_TextFramePoints(d, DIM_BOX_MARGIN, out);
}

Pt3D D(const DimenClass& d, int i) {
    return dim_DefPoint(d, i);
}

}  // namespace

double raddim_MeasuredValue(const DimenClass& d) {
    double value = (dim_Point(d, 1) - dim_Point(d, 0)).Length();
    if (EntData* curve = MeasuredCurve(d); curve != nullptr && curve->Type() == ENT_ELLIPSE)
        if (const auto* e = dynamic_cast<const EllipseClass*>(curve)) {
            const double rx = e->GetXRadius(), ry = e->GetYRadius();
            // An ellipse reads as the nearer of its two radii, not as the distance to the point.
            // With radii 10 and 4 and a distance of 8 the value is 10, or 20 for a diameter; an
            // exact tie takes the Y radius.
            value = std::fabs(value - rx) < std::fabs(value - ry) ? rx : ry;
        }
    return IsDiameter(d.Kind()) ? 2 * value : value;
}

Pt3D raddim_Knee(const DimenClass& d) {
    const Pt3D P0 = dim_Point(d, 0), P1 = dim_Point(d, 1), P2 = dim_Point(d, 2);
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
    const Pt3D u = Pt3D_Unit(P1 - P0);
    // A radius within about 8 degrees of the shoulder's direction would meet it far away or not at
    // all, so the leader has its knee on the curve point.
    if (std::fabs(u * X) > kAlongShoulder)
        return P1;
    // The shoulder's line through P2 along X, met by the radial line, in the
    // plane's own axes.
    const Pt3D across = Pt3D_Unit(Pt3D_Unit(d.Style.PlaneNormal) ^ X);
    const double rate = u * across;
    // Guards the division below, for instance when the radius stands across the dimension plane.
    if (std::fabs(rate) < 1e-12)
        return P1;
    // With P0 (0, 0), P1 (3, 4), P2 (20, 8) and X along world X, u is (0.6, 0.8) and the distance
    // along it 8 / 0.8 = 10, so the knee is (6, 8).
    return P0 + u * (((P2 - P0) * across) / rate);
}

Pt3D raddim_TextAnchor(const DimenClass& d, int purpose) {
    const Pt3D P0 = dim_Point(d, 0), P1 = dim_Point(d, 1), P2 = dim_Point(d, 2);
    switch (d.Style.TextPlacement) {
        case DIM_PLACE_BREAK_IN:
            return Foot(P2, P0, P1);
        case DIM_PLACE_OVER:
        case DIM_PLACE_UNDER: {
            Pt3D box[5];
            // Purpose 1 is asked for while the text is being placed, so it can't depend on the
            // text box. Purpose 2 serves the leader's display, which runs on to the far side of
            // text that is already placed.
            if (purpose != 2 || d.GetTextBox(0, box) == 0)
                return Foot(P2, P0, P1);
            const bool right = Pt3D_Unit(P1 - P0) * Pt3D_Unit(d.Style.PlaneX) >= 0;
            return Foot(right ? box[3] : box[0], P0, P1);
        }
        default:
            return P2;
    }
}

bool raddim_CurveCentre(const DimenClass& d, EntData& curve, Pt3D* curvePoint, Pt3D* centre, double* radius) {
    if (curve.Type() == ENT_CIRCLE) {
        // A circle leaves the curve point as it was passed; only centre and radius are filled in.
        const auto* c = dynamic_cast<const CircleClass*>(&curve);
        if (c == nullptr)
            return false;
        *centre = c->GetCenter();
        *radius = c->GetRadius();
        return true;
    }
    if (curve.Type() == ENT_ELLIPSE) {
        const auto* e = dynamic_cast<const EllipseClass*>(&curve);
        if (e == nullptr)
            return false;
        const Pt3D C = e->GetCenter();
        const Pt3D ex = Pt3D_Unit(e->GetXAxis()), ey = Pt3D_Unit(e->GetYAxis());
        const double a = e->GetXRadius(), b = e->GetYRadius();
        // The point of the ellipse on the ray from its centre through the
        // curve point, found exactly whatever the ellipse's size.
        const Pt3D along = *curvePoint - C;
        const double x = along * ex, y = along * ey;
        // A point at the centre has no ray, so it stays as it is and the radius comes out as 0.
        if (a > 0 && b > 0 && (x != 0 || y != 0)) {
            // Scales the offset onto the ellipse: with radii 4 and 2 and an offset of (4, 2) the
            // root is of 1 + 1, s is 0.7071 and the point lands at (2.828, 1.414).
            const double s = 1.0 / std::sqrt((x / a) * (x / a) + (y / b) * (y / b));
            *curvePoint = C + ex * (x * s) + ey * (y * s);
        }
        *centre = C;
        *radius = (*curvePoint - C).Length();
        return true;
    }
    Pt3D normal = d.Style.PlaneNormal;
    // For other curves the points passed in give the starting radius, so both curvePoint and
    // centre must hold usable values on entry.
    double r = (*curvePoint - *centre).Length();
    if (!dim_ViewPort().EdgeCircle(curve, centre, &r, &normal))
        return false;
    *radius = r;
    return true;
}

void raddim_CompletePoints(DimenClass& d) {
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
    // A single point is taken as a point on the measured curve. Without a curve, or without a
    // centre for it, the dimension stays at one point, and raddim_Regenerate then returns 0.
    if (d.NumDefPts() == 1) {
        EntData* curve = MeasuredCurve(d);
        Pt3D point = dim_Point(d, 0), centre = point;
        double radius = 0;
        if (curve == nullptr || !raddim_CurveCentre(d, *curve, &point, &centre, &radius))
            return;
        const Pt3D two[2] = {centre, point};
        d.AssignPts(two, 2);
    }
    if (d.NumDefPts() != 2)
        return;
    const Pt3D P0 = dim_Point(d, 0), P1 = dim_Point(d, 1);
    const Pt3D u = Pt3D_Unit(P1 - P0);
    const double s = u * X < 0 ? -1.0 : 1.0;
    // The text point goes out along the radius and then sideways along the shoulder, to the side
    // the radius leans to. With P0 (0, 0), P1 (3, 4) and offsets 5 and 2 it is (3, 4) + (3, 4) +
    // (2, 0) = (8, 8).
    const Pt3D three[3] = {P0, P1, P1 + u * d.GetFirstOffset() + X * (s * d.GetNextOffset())};
    d.AssignPts(three, 3);
}

void raddim_KeepOnArc(DimenClass& d, EntData& curve) {
    // Kinds ']' and '_' are exempt, and so are closed curves, which have no ends to run past.
    if ((d.Kind() != '\\' && d.Kind() != '^') || d.NumDefPts() < 2 || curve.Category() != 1)
        return;
    auto* c = dynamic_cast<CurveClass*>(&curve);
    if (c == nullptr || c->IsClosed())
        return;
    double t = CURVE_UNCLAMPED;
    Pt3D foot;
    c->ClosestPoint(0, dim_Point(d, 1), &foot, nullptr, &t);
    // Strictly between the ends counts as on the arc; a point exactly at an end is moved to the
    // middle as well.
    if (t > 0 && t < 1)
        return;
    Pt3D middle;
    if (c->Evaluate(1, 0.5, &middle, nullptr) != 1)
        return;
    // Cutting the points down to one makes raddim_CompletePoints derive the centre and the text
    // point anew, so the old text position is replaced by one from the stored offsets.
    d.AssignPts(&middle, 1);
    raddim_CompletePoints(d);
}

int raddim_Regenerate(DimenClass& d, bool full) {
    if (full) {
        if (d.NumDefPts() < 3)
            raddim_CompletePoints(d);
        if (d.NumDefPts() < 3)
            return 0;
        const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal);
        const Pt3D base = dim_Point(d, 0);
        // The points are flattened into the plane through point 0, because the knee is computed
        // from plane axes and needs all three points in that plane.
        for (int i = 0; i < d.NumDefPts(); ++i) {
            Pt3D on;
            Pt3D_ProjectOnPlane(&on, dim_Point(d, i), N, base);
            dim_SetPoint(d, i, on);
        }
        if (EntData* curve = MeasuredCurve(d)) {
            // This may replace the points, so it has to run before the radius direction and the
            // knee are read from them.
            raddim_KeepOnArc(d, *curve);
            const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
            const Pt3D r = dim_Point(d, 1) - dim_Point(d, 0);
            const Pt3D K = raddim_Knee(d);
            // The offsets are lengths without sign, so the present points supply the sides before
            // they are overwritten: s1 for the text left or right of the knee, s2 for the knee
            // outside or inside the curve point.
            const double s1 = Pt3D_Unit(dim_Point(d, 2) - K) * X < 0 ? -1.0 : 1.0;
            const double s2 = Pt3D_Unit(r) * Pt3D_Unit(K - dim_Point(d, 1)) < 0 ? -1.0 : 1.0;
            Pt3D point = dim_Point(d, 1), centre = dim_Point(d, 0);
            double radius = 0;
            if (!raddim_CurveCentre(d, *curve, &point, &centre, &radius))
                return 0;
            const Pt3D ur = Pt3D_Unit(r);
            // The old direction is kept and takes the curve's present centre and radius. If a
            // circle about (0, 0) grows from 5 to 10, P1 goes from (3, 4) to (6, 8); with offsets
            // 5 and 2 and both signs positive the text point becomes (11, 12).
            const Pt3D P1 = centre + ur * radius;
            const Pt3D pts[3] = {centre, P1,
                                 P1 + ur * (s2 * d.GetFirstOffset()) + X * (s1 * d.GetNextOffset())};
            d.AssignPts(pts, 3);
        }
    }
    if (d.NumDefPts() < 3)
        return 0;
    d.BuildTexts();
    d.SyncPieces();
    raddim_LayoutText(d);
    return 1;
}

void raddim_LayoutText(DimenClass& d) {
    if (d.GetPiece(DIM_PIECE_VALUE) == nullptr)
        return;
    const Pt3D A = raddim_TextAnchor(d, 1);
    const Pt3D w = Pt3D_Unit(A - dim_Point(d, 1));
    // Horizontal text follows the shoulder, other placements the radius. This direction later
    // decides whether the prefix or the suffix moves the block.
    const Pt3D t = d.Style.TextPlacement == DIM_PLACE_HORIZONTAL
                       ? Pt3D_Unit(dim_Point(d, 2) - raddim_Knee(d))
                       : Pt3D_Unit(dim_Point(d, 1) - dim_Point(d, 0));
    // The alternate value lengthens the main text, so it goes in before any box is measured. Each
    // later step measures the block left by the one before, and the stacked dual value comes last
    // because it is centred under all the rest.
    AppendDualSide(d);
    PlaceMainText(d);
    PlaceTolerances(d, A, w);
    PlaceFraction(d);
    PlaceSuffix(d, t);
    PlacePrefix(d, t);
    PlaceDualStacked(d, w);
}

int raddim_Tessellate(DimenClass& d) {
    if (d.NumDefPts() < 3)
        return 0;
    Pt3D points[5];
    // For Over and Under the last point depends on the text box, so the texts should be laid out
    // before this runs.
    const int n = DisplayPoints(d, points);
    d.AssignDPoints(points, 1, n);
    return 1;
}

void raddim_Draw(DimenClass& d, int mode) {
    const int32_t n = d.NumDPoints();
    if (n < 3)
        return;
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    const int16_t absMode = static_cast<int16_t>(std::abs(mode));
    const int16_t arrow = static_cast<int16_t>(s.ArrowType);
    auto head = [&](int tip, int from) {
        port.Arrowhead(D(d, tip), D(d, from), s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
    };
    switch (d.Kind()) {
        case ']':
            head(1, 0);
            break;
        case '_':
            // Both arrowheads of a full diameter take their direction from the centre at index 1,
            // so they point outward at the opposite ends.
            head(0, 1);
            head(2, 1);
            break;
        default:
            head(0, 1);
            break;
    }
    Pt3D line[5];
    for (int32_t i = 0; i < n && i < 5; ++i)
        line[i] = D(d, i);
    port.PolyLine(line, n, d.Pen());
    Pt3D frame[5];
    if (const int m = FramePoints(d, frame); m > 0)
        port.PolyLine(frame, m, d.Pen());
}

void raddim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    if (d.NumDPoints() < 3)
        return;
    const DimStyleRecord& s = d.Style;
    auto add = [&](const Pt3D& a, const Pt3D& b, bool arrow) {
        auto line = std::make_unique<LineClass>(&a, &b);
        EntData::CopyAttributes(&d, line.get());
        LineFont& pen = line->Pen();
        // Set after CopyAttributes, so the choice of arrowheads stands whatever the copied
        // attributes brought along. Only the start of a line can carry one, so callers pass the
        // tip first.
        pen.SetArrowStartShow(arrow);
        pen.SetArrowEndShow(false);
        if (arrow) {
            pen.SetArrowStartStyle(s.ArrowType);
            pen.SetArrowLength(static_cast<float>(s.ArrowLength));
            pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        }
        out->push_back(std::move(line));
    };
    switch (d.Kind()) {
        case ']':
            // Drawn from the curve point back to the centre, so that the arrowhead at the line's
            // start sits on the curve.
            add(D(d, 1), D(d, 0), true);
            add(D(d, 1), D(d, 2), false);
            add(D(d, 2), D(d, 3), false);
            break;
        case '_':
            add(D(d, 0), D(d, 1), true);
            add(D(d, 2), D(d, 1), true);
            add(D(d, 2), D(d, 3), false);
            add(D(d, 3), D(d, 4), false);
            break;
        default:
            add(D(d, 0), D(d, 1), true);
            add(D(d, 1), D(d, 2), false);
            break;
    }
    // What the screen draws around or under the text goes out too.
    Pt3D frame[5];
    const int m = FramePoints(d, frame);
    for (int i = 0; i + 1 < m; ++i)
        add(frame[i], frame[i + 1], false);
}

void raddim_MovePoint(DimenClass& d, int i, const Pt3D& offset) {
    if (!d.HasPoints() || i < 0 || i >= d.NumDefPts())
        return;
    dim_SetPoint(d, i, dim_Point(d, i) + offset);
    if (d.NumDefPts() < 3)
        return;
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX);
    if (i == 2) {
        Pt3D direction;
        if (ent_Services().CurrentViewDirection(&direction)) {
            Pt3D at;
            // The dragged point is brought back into the dimension plane along the view direction,
            // so it stays under the same spot on screen. If there is no intersection, it keeps its
            // moved position.
            if (GEOM_LinePlaneIntersect(&at, dim_Point(d, 2), direction, d.Style.PlaneNormal,
                                        dim_Point(d, 0)))
                dim_SetPoint(d, 2, at);
        }
        const Pt3D K = raddim_Knee(d);
        // The drag is stored as offsets, from which a later full regeneration rebuilds the text
        // point. With P1 (3, 4), knee (6, 8) and P2 (20, 8) they are 5 and 14.
        d.StoreFirstOffset((K - dim_Point(d, 1)).Length());
        d.SetNextOffset((K - dim_Point(d, 2)).Length());
    } else if (i == 1) {
        const Pt3D u = Pt3D_Unit(dim_Point(d, 1) - dim_Point(d, 0));
        const double side = u * X > 0 ? 1.0 : -1.0;
        // Moving the curve point takes the text point along, at the stored offsets from the new
        // position.
        dim_SetPoint(d, 2, dim_Point(d, 1) + u * d.GetFirstOffset() + X * (side * d.GetNextOffset()));
    }
}

void raddim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const int32_t points = d.NumDefPts();
    const std::vector<PointMark>& marks = d.PointMarks();
    // Marking every point amounts to moving the whole dimension, so the points keep their relation
    // and no offsets are derived again.
    if ((points > 0 && static_cast<int32_t>(marks.size()) == points) || d.Flags().TestBits(kMoveWhole, 0))
        kind = 2;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        if (marks.empty()) {
            // A drag with nothing marked moves the text point alone.
            raddim_MovePoint(d, 2, offset);
        } else {
            bool curvePointMarked = false;
            for (const PointMark& m : marks)
                curvePointMarked = curvePointMarked || m.index == 1;
            for (const PointMark& m : marks)
                if (!(m.index == 2 && curvePointMarked))
                    raddim_MovePoint(d, m.index, offset);
        }
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}
