// The arrangement of a linear dimension's text pieces around its text point:
// the main text by TextPlacement, a stacked fraction, tolerance and limit
// texts, the suffix and prefix of the text pattern and the alternate-unit
// texts of dual dimensions.
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/cad_entities/dimensions/dim_format.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/lines.h"

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
// The stacked-fraction lift of 'M' and 'N' texts over and under the line.
constexpr double kStackedLift = 0.66 * 0.3;
constexpr double kFractionHeight = 0.6666;

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

Pt3D Origin(const TextClass& piece) {
    return piece.HasPoints() ? piece.RefPts(0) : Pt3D(0, 0, 0);
}

// A piece that has no points yet receives its first one here, otherwise only point 0 changes.
// Update comes last so that it works from the new position.
void Place(TextClass& piece, const Pt3D& at) {
    if (!piece.HasPoints()) {
        piece.AssignPts(&at, 1);
    } else {
        piece.SetPts(0, at.x, at.y, at.z);
    }
    piece.Update();
}

// The callers read the corners as baseline start, top above it, top at the end and baseline end,
// so [0] to [3] spans the width and [0] to [1] the height.
void OwnBox(const TextClass& piece, Pt3D box[5]) {
    piece.Layout(0, Origin(piece), box);
}

Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot;
    Pt3D_ProjectOnSegment(p, a, b, &foot);
    return foot;
}

void MoveAll(DimenClass& d, const Pt3D& by) {
    d.MovePiece(-1, by.x, by.y, by.z);
}

void MoveOne(DimenClass& d, int slot, const Pt3D& by) {
    d.MovePiece(slot, by.x, by.y, by.z);
}

bool HasParagraphMark(const TextClass& piece) {
    return piece.Text().find("\\P") != std::string::npos;
}

// Placement codes without a rule of their own are laid out as Horizontal.
uint8_t EffectivePlacement(const DimenClass& d) {
    const uint8_t p = d.Style.TextPlacement;
    return p >= DIM_PLACE_HORIZONTAL && p <= DIM_PLACE_SCREEN ? p : DIM_PLACE_HORIZONTAL;
}

bool Stacked(const DimenClass& d) {
    return d.IsStackedFraction() || d.Style.ToleranceMode == 10;
}

Pt3D TextPoint(const DimenClass& d) {
    // Without a third def point the middle between layout points 4 and 5 stands in, the same two
    // points that give AlignedFrame its direction.
    if (d.NumDefPts() >= 3)
        return d.AccessPts(0)[2];
    return Mid(d.LayoutPts[4], d.LayoutPts[5]);
}

void AppendDualSide(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr || d.Style.AutoText != 1 ||
        !(d.Style.StandardCode == DIM_STD_DUAL_SIDE || d.Style.ToleranceMode == 12))
        return;
    char text[DIM_PIECE_TEXT_MAX + 1] = {};
    // The copy stops at DIM_PIECE_TEXT_MAX characters, and the extra zeroed byte still ends the
    // string when the text fills the buffer.
    std::strncpy(text, main->TextData(), DIM_PIECE_TEXT_MAX);
    dim_AppendAlternateValue(d.Style, d.GetMeasuredValue(), text, sizeof text);
    main->SetText(text);
    main->Update();
}

// The reading direction r and the up direction n of text along an oblique line.
void AlignedFrame(const DimenClass& d, Pt3D* r, Pt3D* n, double* angle) {
    const Pt3D X = d.Style.PlaneX, Y = d.Style.PlaneY, N = Pt3D_Unit(d.Style.PlaneNormal);
    *r = Pt3D_Unit(d.LayoutPts[5] - d.LayoutPts[4]);
    // A direction against X is turned round so that the text does not read backwards. In a plain
    // XY plane (-0.6, 0.8) becomes (0.6, -0.8), n becomes (0.8, 0.6) and the angle about -53.1
    // degrees. Within 1e-4 of the vertical the sign along Y decides instead.
    if (*r * X < 0 || (*r * X >= 0 && *r * X < 1e-4 && *r * Y < 0))
        *r = -*r;
    *n = Pt3D_Unit(N ^ *r);
    if (*n * Y < 0 || (*n * Y >= 0 && *n * Y < 1e-4 && *n * X > 0))
        *n = -*n;
    *angle = std::atan2((X ^ *r) * N, X * *r) * kDegrees;
}

void PlaceFraction(DimenClass& d) {
    TextClass* numerator = d.GetPiece(DIM_PIECE_NUMERATOR);
    TextClass* denominator = d.GetPiece(DIM_PIECE_DENOMINATOR);
    if (!Stacked(d) || numerator == nullptr || denominator == nullptr)
        return;
    // The smaller height is set before any box is measured, because h3 below must come from the
    // reduced numerator.
    const double height = d.GetFontHeight(1) * kFractionHeight;
    numerator->SetHeight(height);
    denominator->SetHeight(height);
    if (numerator->TextData()[0] == '\0')
        return;
    Pt3D B[5];
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX | DIM_BOX_NO_NUMERATOR | DIM_BOX_NO_DENOMINATOR,
                     B) == 0)
        return;
    const Pt3D M = Mid(B[3], B[2]);
    const Pt3D up = Pt3D_Unit(B[2] - B[3]);
    Pt3D own[5];
    OwnBox(*numerator, own);
    const double h3 = (own[1] - own[0]).Length();
    // With h3 = 2 the numerator's baseline lies 0.2 above the middle of the main text's end and
    // the denominator's 2.2 below it, which leaves a gap of 0.4 between two pieces of equal
    // height.
    Place(*numerator, M + up * (0.1 * h3));
    Place(*denominator, M - up * (1.1 * h3));
    const Pt3D centre = Mid(Mid(B[3], B[2]), Mid(B[0], B[1]));
    const Pt3D left = Mid(B[0], B[1]);
    OwnBox(*numerator, own);
    const Pt3D D = Mid(own[0], own[3]);
    // The shift runs from the middle of the numerator's base to its origin, so the group goes back
    // by half the fraction's width. Projecting both points on the main text's middle line removes
    // any movement across the text.
    MoveAll(d, Foot(Origin(*numerator), centre, left) - Foot(D, centre, left));
}

void PlaceMainText(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (main == nullptr)
        return;
    const Pt3D A = TextPoint(d);
    Pt3D R[5];
    if (d.GetTextBox(DIM_BOX_MAIN_TEXT, R) == 0)
        return;
    // Only the sizes are taken from this box, so it does not matter where the main text stood
    // before.
    const double w = (R[0] - R[3]).Length(), h = (R[0] - R[1]).Length();
    const Pt3D X = d.Style.PlaneX, Y = d.Style.PlaneY;
    const double offset = d.GetTextOffset();
    const double s = Stacked(d) ? h * kStackedLift : 0.0;
    const uint8_t placement = EffectivePlacement(d);
    // This centred position at angle 0 is the fallback for each case below that sets nothing else.
    // With h = 2, offset = 1 and no stacked lift, text over a horizontal line spans 1 to 3 above
    // the text point, and text under it spans 1 to 3 below.
    Pt3D p = A - X * (w / 2) - Y * (h / 2);
    double angle = 0.0;
    switch (d.Kind()) {
        case DIM_KIND_HORIZONTAL:
            if (placement == DIM_PLACE_OVER)
                p = A - X * (w / 2) + Y * offset + Y * s;
            else if (placement == DIM_PLACE_UNDER)
                p = A - X * (w / 2) - Y * h - Y * offset - Y * s;
            break;
        case DIM_KIND_VERTICAL:
            // Turned by 90 degrees the text reads along Y and its top points to -X. That is why
            // the height enters with +X here, and why placement under adds h to the offset: the
            // origin is on the far side.
            if (placement == DIM_PLACE_BREAK_IN) {
                p = A - Y * (w / 2) + X * (h / 2);
                angle = 90.0;
            } else if (placement == DIM_PLACE_OVER) {
                p = A - Y * (w / 2) - X * offset - X * s;
                angle = 90.0;
            } else if (placement == DIM_PLACE_UNDER) {
                p = A - Y * (w / 2) + X * offset + X * h + X * s;
                angle = 90.0;
            }
            break;
        default: {
            // Horizontal and screen placement keep the centred position even on an oblique line.
            // The stacked lift s is not used for these kinds.
            if (placement < DIM_PLACE_BREAK_IN || placement > DIM_PLACE_UNDER)
                break;
            Pt3D r, n;
            AlignedFrame(d, &r, &n, &angle);
            if (placement == DIM_PLACE_BREAK_IN)
                p = A - r * (w / 2) - n * (h / 2);
            else if (placement == DIM_PLACE_OVER)
                p = A - r * (w / 2) + n * offset;
            else
                p = A - r * (w / 2) - n * offset - n * h;
            break;
        }
    }
    d.SetPieceAngle(angle);
    Place(*main, p);
    // The fraction is attached last because it measures the main text where it now stands.
    PlaceFraction(d);
}

void PlaceTolerances(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* upper = d.GetPiece(DIM_PIECE_UPPER);
    TextClass* lower = d.GetPiece(DIM_PIECE_LOWER);
    const int16_t mode = d.Style.ToleranceMode;
    if (main == nullptr || upper == nullptr)
        return;
    Pt3D B[5];
    OwnBox(*main, B);
    if ((mode == 3 || mode == 4 || mode == 13) && lower != nullptr) {
        double ascent = 0, descent = 0;
        const double H = upper->GetAscentDescent(&ascent, &descent, true);
        const Pt3D M = Mid(B[2], B[3]);
        const Pt3D up = Pt3D_Unit(B[1] - B[0]);
        // Both deviations start at the main text's end, one on each side of its middle. The lower
        // one's drop is also computed from the upper one's height, without the descent.
        Place(*upper, M + up * (0.1 * H));
        Place(*lower, M - up * (1.1 * (H - descent)));
        Pt3D C[5];
        if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, C) == 0)
            return;
        const Pt3D along = C[3] - C[0];
        const uint8_t placement = EffectivePlacement(d);
        if (placement == DIM_PLACE_OVER) {
            // The deviations stand on the main text's baseline.
            const Pt3D o = Origin(*main);
            // With a main text 2 high and H - descent = 1.5, the lower baseline lies 1 - 1.65 =
            // -0.65 from the main baseline, so the whole group rises by 0.65.
            MoveAll(d, Foot(Origin(*lower), o, o + along) - Origin(*lower));
        } else if (placement == DIM_PLACE_UNDER) {
            // The deviations hang from the main text's top line.
            Pt3D U[5];
            OwnBox(*upper, U);
            const Pt3D T = Origin(*main) + (B[1] - B[0]);
            const Pt3D corner = U[1];
            MoveAll(d, Foot(corner, T, T + (U[3] - U[0])) - corner);
        }
    } else if (mode == 5) {
        const Pt3D V = B[1] - B[0];
        const Pt3D p = Origin(*main);
        // The piece in the upper slot goes one text height down and the main text one up. With a
        // height of 2 they span -2 to 0 and 2 to 4 from the old baseline. Both use p, read before
        // either is moved.
        Place(*upper, p - V);
        Place(*main, p + V);
        Pt3D C[5];
        if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, C) != 0)
            MoveAll(d, TextPoint(d) - Mid(C[0], C[2]));
    }
}

void PlaceSuffix(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* suffix = d.GetPiece(DIM_PIECE_SUFFIX);
    if (main == nullptr || suffix == nullptr)
        return;
    Pt3D S[5], B[5], own[5];
    OwnBox(*main, S);
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*suffix, own);
    const double w5 = suffix->GetTextWidth(), h5 = (own[1] - own[0]).Length();
    // In mode 5 the main text is only one row of the block, so the suffix is centred on the
    // block's end. Otherwise it sits on the main baseline, beyond any fraction or deviations.
    const Pt3D at = d.Style.ToleranceMode == 5 ? Mid(B[2], B[3]) + Pt3D_Unit(S[0] - S[1]) * (h5 / 2)
                                               : Foot(B[3], S[0], S[3]);
    suffix->Font().SetAngle(main->Font().GetAngle());
    Place(*suffix, at);
    // A suffix with a paragraph mark goes back by the main text's width and the other pieces stay.
    // Without one the group gives way by half the suffix width to remain centred.
    if (HasParagraphMark(*suffix))
        MoveOne(d, DIM_PIECE_SUFFIX, S[0] - S[3]);
    else
        MoveAll(d, Pt3D_Unit(B[0] - B[3]) * (w5 / 2));
}

void PlaceDualStacked(DimenClass& d) {
    if (!(d.Style.StandardCode == DIM_STD_DUAL_STACKED || d.Style.ToleranceMode == 11))
        return;
    const TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    char text[DIM_PIECE_TEXT_MAX + 1] = {};
    dim_AppendAlternateValue(d.Style, d.GetMeasuredValue(), text, sizeof text);
    TextClass* dual = d.SetPiece(DIM_PIECE_DUAL, text[0] != '\0' ? text : " ");
    if (dual == nullptr)
        return;
    if (main != nullptr)
        dual->Font().SetAngle(main->Font().GetAngle());
    dual->Update();
    Pt3D B[5], own[5];
    if (d.GetTextBox(DIM_BOX_NO_DUAL, B) == 0)
        return;
    OwnBox(*dual, own);
    const double h7 = (own[1] - own[0]).Length(), w7 = dual->GetTextWidth();
    // The baseline goes 1.2 text heights below the box of the other pieces, leaving a gap of 0.2,
    // and the text is centred under that box.
    Place(*dual, Mid(B[0], B[3]) + Pt3D_Unit(B[0] - B[1]) * (1.2 * h7) + Pt3D_Unit(B[0] - B[3]) * (w7 / 2));
    Pt3D C[5];
    if (d.GetTextBox(0, C) != 0)
        MoveAll(d, TextPoint(d) - Mid(C[0], C[2]));
}

void PlacePrefix(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* prefix = d.GetPiece(DIM_PIECE_PREFIX);
    if (main == nullptr || prefix == nullptr)
        return;
    Pt3D S[5], B[5], own[5];
    OwnBox(*main, S);
    if (d.GetTextBox(DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX, B) == 0)
        return;
    OwnBox(*prefix, own);
    const double w6 = prefix->GetTextWidth(), h6 = (own[1] - own[0]).Length();
    const Pt3D O = d.Style.ToleranceMode == 5 ? Mid(B[0], B[1]) + Pt3D_Unit(S[0] - S[1]) * (h6 / 2)
                                              : Foot(B[0], S[0], S[3]);
    prefix->Font().SetAngle(main->Font().GetAngle());
    // The extra 5 percent of the width is the gap before the main text. With widths of 4 for the
    // suffix and 2 for the prefix, the main text ends up moved by -2 + 1 = -1 along the line.
    Place(*prefix, O + Pt3D_Unit(S[0] - S[3]) * (w6 * 1.05));
    MoveAll(d, Pt3D_Unit(B[3] - B[0]) * (w6 / 2));
    if (HasParagraphMark(*prefix))
        MoveOne(d, DIM_PIECE_PREFIX, S[0] - S[3]);
}

}  // namespace

// The order matters: the alternate value must be in the main text before its width is measured,
// and the later steps attach their pieces to boxes that the earlier ones have settled.
int hvpdim_LayoutText(DimenClass& d) {
    AppendDualSide(d);
    PlaceMainText(d);
    PlaceTolerances(d);
    PlaceSuffix(d);
    PlaceDualStacked(d);
    PlacePrefix(d);
    const bool screen = d.Style.ToleranceMode > 1 && d.Style.TextPlacement == DIM_PLACE_SCREEN;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        if (TextClass* piece = d.GetPiece(i)) {
            if (screen)
                piece->SetSubType(TEXT_HORIZONTAL);
            piece->Update();
        }
    return 1;
}
