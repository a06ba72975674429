// Length dimensions: parameters and ties, the side, the measured value, the
// layout of the texts, the sampled dimension line, drawing with the line
// broken under the text, drags and transforms, and the frozen state of a
// dimension that lost its curve (see lendim.h).
#include "modeling/cad_entities/dimensions/lendim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/detdim.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/angles.h"
#include "modeling/math/lines.h"

namespace {

// A point this close to the curve lies on it.
constexpr double kOnCurve = 0.001;
// A curve def point this close to an end ties the end to it.
constexpr double kTiePoint = 0.0001;
// Share of the main text's height by which a stacked fraction is pushed further from the line: 2
// high gives 0.396.
constexpr double kStackedShift = 0.66 * 0.3;
constexpr double kDeviationRise = 0.7;
constexpr int kDisplayKind = 6;
constexpr double kFractionHeight = 0.6666;

CurveClass* CurveOf(const DimenClass& d) {
    EntData* parent = nullptr;
    if (!link_FindParent(d.LinkHead(), LINK_DIM_TEXT, 1, &parent) || parent == nullptr)
        return nullptr;
    // The category is tested before the cast, and a parent that fails either test counts as no
    // curve, just like a missing link.
    if (parent->Category() != 1)
        return nullptr;
    return dynamic_cast<CurveClass*>(parent);
}

double ParamOf(CurveClass& curve, const Pt3D& p, Pt3D* foot = nullptr) {
    // If the search writes nothing, the result is parameter 0 with the point itself as its foot.
    double t = 0;
    Pt3D f = p;
    curve.ClosestPoint(0, p, &f, nullptr, &t);
    if (foot != nullptr)
        *foot = f;
    return t;
}

double TiedParam(DimenClass& d, int end) {
    // Index 0 stands for an untied end, so an end on the curve's def point 0 goes by its stored
    // parameter. A tied end is looked up afresh on each call and so follows its def point when the
    // curve changes shape. An index outside the curve's points falls back to the stored parameter
    // too.
    const int32_t index = d.CurveIndex[static_cast<std::size_t>(end)];
    CurveClass* curve = index != 0 ? CurveOf(d) : nullptr;
    if (curve == nullptr || index < 0 || index >= curve->NumDefPts())
        return d.CurveParam[static_cast<std::size_t>(end)];
    return ParamOf(*curve, curve->RefPts(index));
}

// The point i the drawing reads: display points while the dimension is
// linked, its def points once it is frozen.
struct Points {
    // The struct only refers to the dimension and keeps the frozen state it was built with, so it
    // must not outlive the dimension or a change of that state.
    const DimenClass& d;
    bool frozen;
    int Count() const { return frozen ? d.NumDefPts() : d.NumDPoints(); }
    Pt3D operator[](int i) const { return frozen ? d.RefPts(i) : dim_DefPoint(d, i); }
};

// The side flag from where the text point lies against the curve.
void SetSide(DimenClass& d, CurveClass& curve) {
    Pt3D foot;
    const Pt3D p2 = d.RefPts(2);
    const double t = ParamOf(curve, p2, &foot);
    Pt3D point, tangent;
    curve.Evaluate(2, t, &point, &tangent);
    // With the normal along Z and a tangent along X, side is +Y: a text point at y = 3 clears the
    // flag and one at y = -3 sets it. Only the sign counts, so side is not made unit length.
    const Pt3D side = Pt3D_Unit(d.Style.PlaneNormal) ^ Pt3D_Unit(tangent);
    if (side * Pt3D_Unit(p2 - foot) >= 0)
        d.Style.DimFlags &= static_cast<uint16_t>(~LENDIM_FLIPPED);
    else
        d.Style.DimFlags |= LENDIM_FLIPPED;
}

void TakeFirstOffset(DimenClass& d, CurveClass& curve) {
    Pt3D foot;
    ParamOf(curve, d.RefPts(2), &foot);
    // The offset is a plain distance without a sign. Which side it is measured to is kept in
    // LENDIM_FLIPPED, so a text point that may have crossed the curve also needs SetSide.
    d.Style.FirstOffset = (d.RefPts(2) - foot).Length();
}

void PlaceDeviations(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* upper = d.GetPiece(DIM_PIECE_UPPER);
    TextClass* lower = d.GetPiece(DIM_PIECE_LOWER);
    if (main == nullptr || upper == nullptr || lower == nullptr || d.NumDefPts() < 3)
        return;
    const double h0 = main->GetFontScale(true);
    Pt3D R[5];
    main->Layout(0, main->RefPts(0), R);
    const Pt3D up = Pt3D_Unit(R[1] - R[0]);
    // Both deviations start at the end of the main text's baseline. With a font scale of 2.5 their
    // origins lie 1.75 above and 1.75 below it.
    const Pt3D a = R[3] + up * (kDeviationRise * h0), b = R[3] - up * (kDeviationRise * h0);
    upper->AssignPts(&a, 1);
    lower->AssignPts(&b, 1);
    upper->Update();
    lower->Update();
    Pt3D box[5];
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, box) == 0)
        return;
    // The box leaves out prefix and suffix, which are attached later, but the shift is applied to
    // each piece present so that they keep their places relative to each other.
    const Pt3D shift = d.RefPts(2) - (box[0] + box[2]) * 0.5;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        if (d.GetPiece(i) != nullptr)
            d.MovePiece(i, shift.x, shift.y, shift.z);
}

// The piece must already have a point, since point 0 is read without a test.
void OwnBox(const TextClass& piece, Pt3D box[5]) {
    piece.Layout(0, piece.RefPts(0), box);
}

Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot = p;
    Pt3D_ProjectOnSegment(p, a, b, &foot);
    return foot;
}

void MoveAll(DimenClass& d, const Pt3D& by) {
    d.MovePiece(-1, by.x, by.y, by.z);
}

// The alternate-unit value appended to a measured main text of a dual-side dimension.
void AppendDualSide(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr || d.Style.AutoText != 1 ||
        !(d.Style.StandardCode == DIM_STD_DUAL_SIDE || d.Style.ToleranceMode == 12))
        return;
    char text[DIM_PIECE_TEXT_MAX + 1] = {};
    std::strncpy(text, main->TextData(), DIM_PIECE_TEXT_MAX);
    // The value is measured on the curve again here, so the curve's link must be in place when the
    // texts are laid out.
    dim_AppendAlternateValue(d.Style, lendim_MeasuredValue(d), text, sizeof text);
    main->SetText(text);
    main->Update();
}

void Place(TextClass& piece, const Pt3D& at) {
    // This replaces all points of the piece by the one given.
    piece.AssignPts(&at, 1);
    piece.Update();
}

// The stacked fraction's numerator above the denominator at the main text's
// end, the block then moved so that the fraction's middle continues the main text.
void PlaceFraction(DimenClass& d) {
    TextClass* numerator = d.GetPiece(DIM_PIECE_NUMERATOR);
    TextClass* denominator = d.GetPiece(DIM_PIECE_DENOMINATOR);
    if (!d.IsStackedFraction() || numerator == nullptr || denominator == nullptr)
        return;
    const double height = d.GetFontHeight(1) * kFractionHeight;
    // The height is changed before the boxes are taken, so the spacing below follows the reduced
    // text.
    numerator->SetHeight(height, true);
    denominator->SetHeight(height, true);
    Pt3D B[5], own[5];
    // An empty numerator ends the work before the box is asked for, and the denominator is then
    // not placed either.
    if (numerator->TextData()[0] == '\0' ||
        d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX | DIM_BOX_NO_NUMERATOR | DIM_BOX_NO_DENOMINATOR,
                     B) == 0)
        return;
    const Pt3D M = (B[3] + B[2]) * 0.5;
    const Pt3D up = Pt3D_Unit(B[2] - B[3]);
    OwnBox(*numerator, own);
    const double h3 = (own[1] - own[0]).Length();
    // For h3 = 3 the numerator's baseline is 0.3 above the middle of the main text's end and the
    // denominator's 3.3 below it, so equal heights leave 0.3 free on each side.
    Place(*numerator, M + up * (0.1 * h3));
    Place(*denominator, M - up * (1.1 * h3));
    const Pt3D centre = ((B[3] + B[2]) * 0.5 + (B[0] + B[1]) * 0.5) * 0.5;
    const Pt3D left = (B[0] + B[1]) * 0.5;
    OwnBox(*numerator, own);
    MoveAll(d, Foot(numerator->RefPts(0), centre, left) - Foot((own[0] + own[3]) * 0.5, centre, left));
}

// The limits (ToleranceMode 5): the lower limit under the main text, the
// upper one above, the block centred on the text point.
void PlaceLimits(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* upper = d.GetPiece(DIM_PIECE_UPPER);
    if (main == nullptr || upper == nullptr || d.NumDefPts() < 3)
        return;
    Pt3D B[5], C[5];
    OwnBox(*main, B);
    const Pt3D V = B[1] - B[0];
    const Pt3D p = main->RefPts(0);
    // The piece in the upper slot moves one text height down and the main text one height up from
    // the shared origin p. With a height of 3 and p at 0 they span -3 to 0 and 3 to 6, and the
    // final shift brings the middle of that block to the text point.
    Place(*upper, p - V);
    Place(*main, p + V);
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, C) != 0)
        MoveAll(d, d.RefPts(2) - (C[0] + C[2]) * 0.5);
}

// The suffix after the main text (beside the limits' block for ToleranceMode 5),
// the whole block then re-centred: a paragraph mark has no effect for this kind.
void PlaceSuffix(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* suffix = d.GetPiece(DIM_PIECE_SUFFIX);
    Pt3D S[5], B[5], own[5];
    // The box is taken without prefix and suffix, so leftovers of either cannot influence where
    // the suffix starts.
    if (main == nullptr || suffix == nullptr || d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*main, S);
    OwnBox(*suffix, own);
    const double w5 = suffix->GetTextWidth(), h5 = (own[1] - own[0]).Length();
    // The projection puts the suffix beyond any fraction or deviations while keeping it on the
    // main text's baseline. Two limit rows have no common baseline, so there it is centred on the
    // end of the block.
    const Pt3D at = d.Style.ToleranceMode == 5 ? (B[2] + B[3]) * 0.5 + Pt3D_Unit(S[0] - S[1]) * (h5 / 2)
                                               : Foot(B[3], S[0], S[3]);
    suffix->Font().SetAngle(main->Font().GetAngle());
    suffix->AssignPts(&at, 1);
    suffix->Update();
    // Adding w5 at the end moves the middle by half of it, and this shift takes that back.
    MoveAll(d, Pt3D_Unit(B[0] - B[3]) * (w5 / 2));
}

// The alternate-unit text of a dual-stacked dimension below the others, the
// block then centred on the text point.
void PlaceDualStacked(DimenClass& d) {
    if (!(d.Style.StandardCode == DIM_STD_DUAL_STACKED || d.Style.ToleranceMode == 11) || d.NumDefPts() < 3)
        return;
    const TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    char text[DIM_PIECE_TEXT_MAX + 1] = {};
    dim_AppendAlternateValue(d.Style, lendim_MeasuredValue(d), text, sizeof text);
    // An empty value is replaced by one space, so the slot is filled in either case.
    TextClass* dual = d.SetPiece(DIM_PIECE_DUAL, text[0] != '\0' ? text : " ");
    if (dual == nullptr)
        return;
    if (main != nullptr)
        dual->Font().SetAngle(main->Font().GetAngle());
    dual->Update();
    Pt3D B[5], own[5], C[5];
    if (d.GetTextBox(DIM_BOX_NO_DUAL, B) == 0)
        return;
    OwnBox(*dual, own);
    const double h7 = (own[1] - own[0]).Length(), w7 = dual->GetTextWidth();
    Place(*dual,
          (B[0] + B[3]) * 0.5 + Pt3D_Unit(B[0] - B[1]) * (1.2 * h7) + Pt3D_Unit(B[0] - B[3]) * (w7 / 2));
    // This centres the full block, so it overrides the distance from the line that the placement
    // gave the main text.
    if (d.GetTextBox(0, C) != 0)
        MoveAll(d, d.RefPts(2) - (C[0] + C[2]) * 0.5);
}

// The prefix before the main text, the whole block then re-centred.
void PlacePrefix(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* prefix = d.GetPiece(DIM_PIECE_PREFIX);
    Pt3D S[5], B[5], own[5];
    if (main == nullptr || prefix == nullptr || d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*main, S);
    OwnBox(*prefix, own);
    const double w6 = prefix->GetTextWidth(), h6 = (own[1] - own[0]).Length();
    const Pt3D O = d.Style.ToleranceMode == 5 ? (B[0] + B[1]) * 0.5 + Pt3D_Unit(S[0] - S[1]) * (h6 / 2)
                                              : Foot(B[0], S[0], S[3]);
    prefix->Font().SetAngle(main->Font().GetAngle());
    // The prefix starts 1.05 of its width before the block: 4 wide gives a gap of 0.2. The group
    // then moves forward by 2, opposite to the suffix's shift.
    const Pt3D at = O + Pt3D_Unit(S[0] - S[3]) * (w6 * 1.05);
    prefix->AssignPts(&at, 1);
    prefix->Update();
    MoveAll(d, Pt3D_Unit(B[3] - B[0]) * (w6 / 2));
}

// 2D crossing of segment a-b with segment c-e in plane coordinates; the
// parameter along a-b. A crossing at the very end of a-b is left to the next
// segment, which starts there, so that a sample lying on a box edge toggles
// the drawing once, not twice.
bool Cross(double ax, double ay, double bx, double by, double cx, double cy, double ex, double ey,
           double* t) {
    const double rx = bx - ax, ry = by - ay, sx = ex - cx, sy = ey - cy;
    // The cross product of the two directions is zero for parallel segments, which count as not
    // crossing even when they lie on each other.
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-12)
        return false;
    // For a-b from (0,0) to (10,0) and an edge from (4,-1) to (4,1), den is 20, u is 8 / 20 = 0.4
    // and v is 10 / 20 = 0.5, so the crossing lies at 40 percent of a-b.
    const double u = ((cx - ax) * sy - (cy - ay) * sx) / den;
    const double v = ((cx - ax) * ry - (cy - ay) * rx) / den;
    constexpr double kSlack = 1e-9;
    // The range of v includes both ends of the box edge, while that of u leaves out its end. On
    // failure t is left untouched.
    if (u < -kSlack || u >= 1 - kSlack || v < -kSlack || v > 1 + kSlack)
        return false;
    *t = u;
    return true;
}

}  // namespace

// Asking for the curve can change the dimension: if the link is gone, the last display is frozen
// into the def points. Code that must not cause this uses CurveOf.
CurveClass* lendim_GetCurve(DimenClass& d) {
    CurveClass* curve = CurveOf(d);
    if (curve == nullptr)
        lendim_FreezeDisplay(d);
    return curve;
}

bool lendim_IsFrozen(const DimenClass& d) {
    // A linked dimension has two or three def points, so a higher count can only come from
    // lendim_FreezeDisplay. Giving a linked dimension a fourth def point would make it count as
    // frozen.
    return d.NumDefPts() > 3;
}

void lendim_FreezeDisplay(DimenClass& d) {
    // The copy is made once at most: with more than three def points it is already there, and
    // without display points there is nothing to keep. The display must therefore have been
    // sampled before the curve is lost.
    if (CurveOf(d) != nullptr || d.NumDefPts() > 3 || d.NumDPoints() == 0)
        return;
    std::vector<Pt3D> points(static_cast<std::size_t>(d.NumDPoints()));
    for (int32_t i = 0; i < d.NumDPoints(); ++i)
        points[static_cast<std::size_t>(i)] = dim_DefPoint(d, i);
    d.SetPtsArray(std::move(points));
}

double lendim_StartParam(DimenClass& d) {
    return TiedParam(d, 0);
}

double lendim_EndParam(DimenClass& d) {
    return TiedParam(d, 1);
}

// Without a curve the result is the Z axis and curvePoint is not written, so callers that need the
// point check the curve first.
Pt3D lendim_OffsetDirection(DimenClass& d, double t, Pt3D* curvePoint) {
    CurveClass* curve = CurveOf(d);
    if (curve == nullptr)
        return Pt3D(0, 0, 1);
    Pt3D point, tangent;
    curve->Evaluate(2, t, &point, &tangent);
    if (curvePoint != nullptr)
        *curvePoint = point;
    Pt3D side = Pt3D_Unit(d.Style.PlaneNormal) ^ Pt3D_Unit(tangent);
    // The cross product is shorter than 1 where the tangent is not perpendicular to the plane
    // normal. Without this step offsets would shrink there.
    side = Pt3D_Unit(side);
    return (d.Style.DimFlags & LENDIM_FLIPPED) != 0 ? -side : side;
}

double lendim_MeasuredValue(DimenClass& d) {
    CurveClass* curve = CurveOf(d);
    if (curve == nullptr)
        return 0.0;
    // The absolute value keeps the result positive whichever end has the larger parameter.
    return std::fabs(curve->Length(lendim_StartParam(d), lendim_EndParam(d)));
}

// Rebuilds the texts, finds the anchor on the offset line, stores the def points and then attaches
// the remaining pieces around the main text. A dimension without its curve is left as frozen, and
// the return value is 1 in either case.
int lendim_Update(DimenClass& d, bool) {
    CurveClass* curve = lendim_GetCurve(d);
    if (curve == nullptr || d.NumDefPts() < 2)
        return 1;
    d.BuildTexts();
    // The alternate value goes in before the box is measured, so that w covers the whole main
    // text.
    AppendDualSide(d);
    const double t0 = lendim_StartParam(d), t1 = lendim_EndParam(d);
    Pt3D P0, P1;
    curve->Evaluate(2, t0, &P0, nullptr);
    curve->Evaluate(2, t1, &P1, nullptr);
    // The text follows the curve point nearest to the old text point. With only two def points it
    // starts at the middle parameter, which need not be the middle of the arc length.
    const double tT = d.NumDefPts() == 3 ? ParamOf(*curve, d.RefPts(2)) : (t0 + t1) / 2;
    Pt3D C, T;
    curve->Evaluate(2, tT, &C, &T);
    T = Pt3D_Unit(T);
    const Pt3D side = lendim_OffsetDirection(d, tT, &C);
    // The text point is thereby put back on the offset line: only its position along the curve
    // survives, and its distance is FirstOffset.
    const Pt3D A = C + side * d.Style.FirstOffset;
    if (TextClass* main = d.GetPiece(DIM_PIECE_VALUE)) {
        Pt3D box[5];
        double w = 0, h = 0;
        if (d.GetTextBox(DIM_BOX_MAIN_TEXT, box) != 0) {
            w = (box[3] - box[0]).Length();
            h = (box[1] - box[0]).Length();
        }
        const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
        const double stacked = d.IsStackedFraction() ? h * kStackedShift : 0;
        // Angle of the tangent from the plane's X axis, measured about the plane normal, so that
        // the text follows the curve at the anchor.
        const double along = GEOM_AngleAbout(d.Style.PlaneX, Pt3D(0, 0, 0), T, d.Style.PlaneNormal);
        Pt3D p;
        double angle = along;
        // With LENDIM_FLIPPED clear, side is the text's up direction. For h = 2, TextOffset = 1
        // and no fraction, case 3 spans 1 to 3 on that side of the anchor, case 4 spans 1 to 3 on
        // the other, and case 2 reaches 1 to each side.
        switch (d.Style.TextPlacement) {
            case 2:
                p = A - T * (w / 2) - side * (h / 2);
                break;
            case 3:
                p = A - T * (w / 2) + side * (d.Style.TextOffset + stacked);
                break;
            case 4:
                p = A - T * (w / 2) - side * (h + d.Style.TextOffset + stacked);
                break;
            default:
                // Horizontal, 5, and any placement without a rule of its own:
                // centred on the anchor along the plane's X axis.
                p = A - X * (w / 2) - Y * (h / 2);
                angle = 0;
                break;
        }
        d.SetPieceAngle(angle);
        main->AssignPts(&p, 1);
        main->Update();
    }
    const Pt3D points[3] = {P0, P1, A};
    // The points must be stored before the remaining pieces are placed: the deviations, limits and
    // dual text return early with fewer than three def points and centre themselves on point 2.
    d.AssignPts(points, 3);
    PlaceFraction(d);
    const int16_t mode = d.Style.ToleranceMode;
    if (mode == 3 || mode == 4 || mode == 13)
        PlaceDeviations(d);
    else if (mode == 5)
        PlaceLimits(d);
    // The suffix and prefix come after the fraction, deviations or limits because they are set
    // against the box of those pieces.
    PlaceSuffix(d);
    PlaceDualStacked(d);
    PlacePrefix(d);
    return 1;
}

int lendim_SampleCount(int displayMode) {
    return detdim_PointCount(displayMode);
}

// Fills the display points with the dimension line as pairs, n - 1 segments of two points,
// followed by two pairs for the extension lines. For n = 3 that makes 4 + 4 = 8 points.
// lendim_Draw counts back from the end of this list, so the order must stay as it is.
int lendim_Tessellate(DimenClass& d) {
    if (lendim_IsFrozen(d))
        return 1;
    CurveClass* curve = CurveOf(d);
    if (curve == nullptr)
        return 0;
    const int n = lendim_SampleCount(d.Flags().displayMode);
    const double t0 = lendim_StartParam(d), t1 = lendim_EndParam(d);
    // The sample count must be at least 2, or this divides by zero.
    const double step = (t1 - t0) / (n - 1);
    const double offset = d.Style.FirstOffset;
    std::vector<Pt3D> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Pt3D C;
        // The last sample takes t1 itself, so rounding in the steps cannot leave the line short of
        // the second extension line.
        const double t = i == n - 1 ? t1 : t0 + i * step;
        const Pt3D side = lendim_OffsetDirection(d, t, &C);
        samples[static_cast<std::size_t>(i)] = C + side * offset;
    }
    std::vector<Pt3D> points;
    points.reserve(static_cast<std::size_t>(2 * (n - 1) + 4));
    for (int i = 0; i + 1 < n; ++i) {
        points.push_back(samples[static_cast<std::size_t>(i)]);
        points.push_back(samples[static_cast<std::size_t>(i + 1)]);
    }
    for (const double t : {t0, t1}) {
        Pt3D C;
        const Pt3D side = lendim_OffsetDirection(d, t, &C);
        // Each extension line starts ExtensionGap away from the curve and runs ExtensionOver past
        // the dimension line: with 1, 10 and 2 it reaches from 1 to 12.
        points.push_back(C + side * d.Style.ExtensionGap);
        points.push_back(C + side * (offset + d.Style.ExtensionOver));
    }
    d.AssignDPoints(points.data(), kDisplayKind, static_cast<int32_t>(points.size()));
    return 1;
}

// Walks the segment pairs and keeps whether the line is currently visible. With pairs 0-4, 4-6,
// 6-10 and a box from 3 to 7 across them, the first is cut at 3, the second has no crossing and is
// dropped, and the third is drawn from 7. The result is 0, 3, 7, 10 with sizes 2 and 2.
void lendim_BrokenRuns(const Pt3D* points, int count, const Pt3D box[5], const Pt3D& X, const Pt3D& Y,
                       std::vector<Pt3D>* out, std::vector<int>* sizes) {
    out->clear();
    sizes->clear();
    if (count < 2)
        return;
    const Pt3D o = box[0];
    auto u = [&](const Pt3D& p) { return (p - o) * X; };
    auto v = [&](const Pt3D& p) { return (p - o) * Y; };
    double bu[4], bv[4];
    for (int k = 0; k < 4; ++k) {
        bu[k] = u(box[k]);
        bv[k] = v(box[k]);
    }
    // The extremes along X and Y serve only to tell whether the line starts outside. The crossings
    // are tested against the real edges, which may be turned.
    const double umin = *std::min_element(bu, bu + 4), umax = *std::max_element(bu, bu + 4);
    const double vmin = *std::min_element(bv, bv + 4), vmax = *std::max_element(bv, bv + 4);
    const double firstU = u(points[0]), firstV = v(points[0]);
    const bool firstOutside = firstU < umin || firstU > umax || firstV < vmin || firstV > vmax;
    // A segment that starts where the last one ended continues its polyline.
    auto draw = [&](const Pt3D& a, const Pt3D& b) {
        // The comparison is exact, which works because neighbouring pairs share the same sample.
        // An empty sizes also keeps back() from being called on an empty list.
        if (sizes->empty() || !(out->back() == a)) {
            out->push_back(a);
            sizes->push_back(1);
        }
        out->push_back(b);
        ++sizes->back();
    };
    bool on = true;
    for (int i = 0; i + 1 < count; i += 2) {
        const Pt3D a = points[i], b = points[i + 1];
        double hits[4];
        int n = 0;
        for (int k = 0; k < 4 && n < 4; ++k) {
            double t = 0;
            if (Cross(u(a), v(a), u(b), v(b), bu[k], bv[k], bu[(k + 1) % 4], bv[(k + 1) % 4], &t))
                hits[n++] = t;
        }
        // Two crossings within one segment mean that it passes right through the box, so the
        // visible state is the same after it.
        if (n >= 2) {
            draw(a, a + (b - a) * hits[0]);
            draw(a + (b - a) * hits[1], b);
        } else if (n == 1 && firstOutside) {
            const Pt3D x = a + (b - a) * hits[0];
            if (on)
                draw(a, x);
            else
                draw(x, b);
            on = !on;
        } else if (n == 1 || on) {
            draw(a, b);
        }
    }
}

void lendim_Draw(DimenClass& d, int mode) {
    const Points P{d, lendim_IsFrozen(d)};
    const int c = P.Count();
    if (c < 6)
        return;
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    // The last six points are the final segment of the dimension line and the two extension lines.
    // They are drawn whole in every placement, and only the c - 6 points before them can be broken
    // under the text.
    for (const int i : {c - 6, c - 4, c - 2}) {
        const Pt3D line[2] = {P[i], P[i + 1]};
        port.PolyLine(line, 2, d.Pen());
    }
    const int16_t arrow = static_cast<int16_t>(s.ArrowType);
    const int16_t absMode = static_cast<int16_t>(std::abs(mode));
    // The first point of each call is an end of the dimension line and the second its neighbour,
    // which gives the direction. The other end is c - 5, with c - 6 before it.
    port.Arrowhead(P[0], P[1], s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
    port.Arrowhead(P[c - 5], P[c - 6], s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
    // One set of buffers for every length of a frame.
    static std::vector<Pt3D> line, runs;
    // The buffers are shared by all calls, so two calls must not run at the same time. Both are
    // filled anew before use.
    static std::vector<int> sizes;
    line.resize(static_cast<std::size_t>(c - 6));
    for (int i = 0; i < c - 6; ++i)
        line[static_cast<std::size_t>(i)] = P[i];
    const uint8_t placement = s.TextPlacement;
    // Placements 3, 4 and 5 leave the line whole. The others break it, unless no text box is
    // available, in which case it is also drawn whole.
    const bool broken = placement < 3 || placement > 5;
    Pt3D box[5];
    if (broken && d.GetTextBox(DIM_BOX_MARGIN, box) != 0) {
        lendim_BrokenRuns(line.data(), c - 6, box, Pt3D_Unit(s.PlaneX), Pt3D_Unit(s.PlaneY), &runs, &sizes);
        const Pt3D* at = runs.data();
        for (const int n : sizes) {
            if (n >= 2)
                port.PolyLine(at, n, d.Pen());
            // The runs lie one after another in a single array, so the pointer moves on even past
            // a run that is not drawn.
            at += n;
        }
        return;
    }
    // Whole: the pairs share their ends, so the second point of every pair continues the run.
    runs.clear();
    for (int i = 0; i + 1 < c - 6; i += 2) {
        if (runs.empty())
            runs.push_back(line[static_cast<std::size_t>(i)]);
        runs.push_back(line[static_cast<std::size_t>(i + 1)]);
    }
    if (runs.size() >= 2)
        port.PolyLine(runs.data(), static_cast<int>(runs.size()), d.Pen());
}

// Appends to out without clearing it. The line is given in full here, with no break under the
// text, and each arrow is a further line lying over an end segment.
void lendim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    const Points P{d, lendim_IsFrozen(d)};
    const int c = P.Count();
    const DimStyleRecord& s = d.Style;
    for (int i = 0; i + 1 < c; i += 2) {
        const Pt3D a = P[i], b = P[i + 1];
        auto line = std::make_unique<LineClass>(&a, &b);
        EntData::CopyAttributes(&d, line.get());
        out->push_back(std::move(line));
    }
    if (c < 6)
        return;
    for (const auto& [tip, from] : {std::pair{0, 1}, std::pair{c - 5, c - 6}}) {
        const Pt3D a = P[tip], b = P[from];
        auto line = std::make_unique<LineClass>(&a, &b);
        // The attributes are copied first, so that they cannot overwrite the arrow settings made
        // on the pen afterwards.
        EntData::CopyAttributes(&d, line.get());
        LineFont& pen = line->Pen();
        pen.SetArrowStartShow(true);
        pen.SetArrowStartStyle(s.ArrowType);
        pen.SetArrowLength(static_cast<float>(s.ArrowLength));
        pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
        out->push_back(std::move(line));
    }
}

void lendim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    CurveClass* curve = lendim_GetCurve(d);
    // Kind 1 edits single points and needs a live curve, so without one, without points, when
    // frozen or with several marked points the dimension is transformed as a whole. Past this test
    // kind 1 guarantees that curve is not null.
    if (!d.HasPoints() || marks.size() > 1 || curve == nullptr || lendim_IsFrozen(d))
        kind = 2;
    if (kind == 1) {
        // A move uses only the matrix's translation row; any rotation or scale in it has no effect
        // for kind 1.
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        auto move = [&](int i) {
            const Pt3D p = d.RefPts(i) + offset;
            d.SetPts(i, p.x, p.y, p.z);
        };
        if (marks.empty() && d.NumDefPts() == 3) {
            move(2);
            Pt3D direction;
            if (ent_Services().CurrentViewDirection(&direction) && direction.Normalize()) {
                // Along the line of sight onto the dimension plane.
                const Pt3D N = Pt3D_Unit(d.Style.PlaneNormal);
                const double along = direction * N;
                // A plane seen edge-on has no usable crossing with the line of sight, so the moved
                // point then stays as it is.
                if (std::fabs(along) > 1e-12) {
                    const Pt3D p = d.RefPts(2);
                    // The plane runs through def point 0. For a normal along Z, a view direction
                    // of (0, 0.6, 0.8) and a point 4 above the plane, the step is 4 / 0.8 = 5, and
                    // the point moves by (0, -3, -4) onto the plane.
                    const Pt3D q = p - direction * (((p - d.RefPts(0)) * N) / along);
                    d.SetPts(2, q.x, q.y, q.z);
                }
            }
            TakeFirstOffset(d, *curve);
        } else if (!marks.empty()) {
            const int index = marks.front().index;
            if (index == 2 && d.NumDefPts() == 3) {
                move(2);
                // The new distance must be stored, because lendim_Update rebuilds the text point
                // from FirstOffset and would otherwise undo the drag.
                TakeFirstOffset(d, *curve);
            } else if (index == 0 || index == 1) {
                move(index);
                Pt3D foot;
                const double t = ParamOf(*curve, d.RefPts(index), &foot);
                // A dragged end is put on the nearest curve point, and the parameter of that point
                // is stored with it.
                d.SetPts(index, foot.x, foot.y, foot.z);
                d.CurveParam[static_cast<std::size_t>(index)] = t;
            }
        }
        if (d.NumDefPts() == 3)
            SetSide(d, *curve);
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}

// The first def point within the tolerance wins. No match gives 0, the same value as a match on
// point 0, and TiedParam takes it as not tied.
int lendim_FindDefPointIndex(EntData* curve, const Pt3D& point) {
    if (curve == nullptr)
        return 0;
    for (int32_t i = 0; i < curve->NumDefPts(); ++i)
        if ((curve->RefPts(i) - point).Length() < kTiePoint)
            return i;
    return 0;
}

// ---- the import constructor ----

LengthDimen::LengthDimen(EntData* curveEntity, const Pt3D& point1, const Pt3D& point2, const Pt3D&,
                         const Pt3D& normal)
    : DimenClass(DefaultDimStyle, DIM_KIND_LENGTH) {
    auto* curve = curveEntity != nullptr && curveEntity->Category() == 1
                      ? dynamic_cast<CurveClass*>(curveEntity)
                      : nullptr;
    // Each early return leaves before any def point is assigned here, so a point 0.001 or more
    // away from the curve yields a dimension without its two ends.
    if (curve == nullptr)
        return;
    Pt3D foot1, foot2;
    const double t1 = ParamOf(*curve, point1, &foot1);
    if ((foot1 - point1).Length() >= kOnCurve)
        return;
    const double t2 = ParamOf(*curve, point2, &foot2);
    if ((foot2 - point2).Length() >= kOnCurve)
        return;
    Pt3D xAxis, yAxis;
    // If the normal gives no frame, the plane of the default style remains.
    if (Pt3D_MakeFrameAxes(normal, &xAxis, &yAxis))
        SetPlane(xAxis, yAxis);
    const Pt3D points[2] = {point1, point2};
    AssignPts(points, 2);
    SetText("#");
    CurveParam = {t1, t2};
    CurveIndex = {lendim_FindDefPointIndex(curve, point1), lendim_FindDefPointIndex(curve, point2)};
    // The parameters are put in rising order, and the tie indices must change places with them or
    // each end would follow the wrong def point. The def points keep their order until
    // lendim_Update writes them from the parameters.
    if (t2 < t1) {
        std::swap(CurveParam[0], CurveParam[1]);
        std::swap(CurveIndex[0], CurveIndex[1]);
    }
}
