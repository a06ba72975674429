// Ordinate dimensions: the value from the run's origin, the text layout by
// placement with tolerances, suffix and prefix, the jogged leader, drawing,
// export pieces, transforms and copies.
#include "modeling/cad_entities/dimensions/orddim.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include <cmath>
#include <new>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/lines.h"

namespace {

// Share of Style.FontHeight given to the numerator and to the denominator: a height of 3 makes
// each 1.9998 high.
constexpr double kFractionHeight = 0.6666;
// The deviations stand this many main-text heights above and below its baseline.
constexpr double kDeviationRise = 0.7;
// With this flag bit set, orddim_Transform turns a drag of marked points (kind 1) into a move of
// the whole dimension (kind 2).
constexpr uint32_t kMoveWhole = 0x40000000u;

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return (a + b) * 0.5;
}

// The value handed back through t is read for its sign alone: above 0 means p lies ahead of o in
// the direction of along.
Pt3D Foot(const Pt3D& p, const Pt3D& o, const Pt3D& along, double* t = nullptr) {
    Pt3D foot;
    const double s = Pt3D_ProjectOnSegment(p, o, o + along, &foot);
    if (t != nullptr)
        *t = s;
    return foot;
}

bool IsBase(const DimenClass& d) {
    return (d.Style.DimFlags & DIMFLAG_ORDINATE) != 0;
}

Pt3D MeasuringAxis(const DimenClass& d) {
    // Kind 'a' alone measures along PlaneY; 'b' falls in with '`' on PlaneX.
    return Pt3D_Unit(d.Kind() == 'a' ? d.Style.PlaneY : d.Style.PlaneX);
}

Pt3D LeaderAxis(const DimenClass& d) {
    // Kind 'b' shares PlaneX with 'a' here, so its leader axis is also its measuring axis, while
    // for '`' and 'a' the two axes differ.
    return Pt3D_Unit(d.Kind() == '`' ? d.Style.PlaneY : d.Style.PlaneX);
}

EntData* Base(const DimenClass& d) {
    EntData* base = nullptr;
    // A base without points counts as no base, so callers may read RefPts(0) at once and otherwise
    // fall back on the dimension's own point 0.
    if (!link_FindParent(d.LinkHead(), LINK_DIM_ORD_BASE, 1, &base) || base == nullptr || !base->HasPoints())
        return nullptr;
    return base;
}

// The text direction and angle of the placement.
Pt3D TextDirection(const DimenClass& d, double* angle) {
    *angle = 0;
    switch (d.Style.TextPlacement) {
        case DIM_PLACE_HORIZONTAL:
            return Pt3D_Unit(d.Style.PlaneX);
        case DIM_PLACE_BREAK_IN:
        case DIM_PLACE_OVER:
        case DIM_PLACE_UNDER:
            // Along the leader, a '`' text is turned by 90 degrees to follow PlaneY. Kind 'b' and
            // unlisted placements get the world X axis and angle 0.
            if (d.Kind() == '`') {
                *angle = 90;
                return Pt3D_Unit(d.Style.PlaneY);
            }
            return d.Kind() == 'a' ? Pt3D_Unit(d.Style.PlaneX) : Pt3D(1, 0, 0);
        default:
            return Pt3D(1, 0, 0);
    }
}

Pt3D Origin(const TextClass& piece) {
    return piece.HasPoints() ? piece.RefPts(0) : Pt3D(0, 0, 0);
}

void OwnBox(const TextClass& piece, Pt3D box[5]) {
    // The layout code relies on this corner order: 0 to 1 runs up the text's left side, 0 to 3
    // along its lower edge, and 2 to 3 down its right side.
    piece.Layout(0, Origin(piece), box);
}

void Place(TextClass& piece, const Pt3D& at) {
    if (!piece.HasPoints())
        piece.AssignPts(&at, 1);
    else
        piece.SetPts(0, at.x, at.y, at.z);
    piece.Update();
}

void MoveAll(DimenClass& d, const Pt3D& by) {
    d.MovePiece(-1, by.x, by.y, by.z);
}

// The value with its tolerances and fraction, without prefix and suffix. The block is anchored by
// this box first; prefix and suffix are then set beside it.
constexpr int kMainBox = DIM_BOX_NO_PREFIX | DIM_BOX_NO_SUFFIX;

void PlaceFraction(DimenClass& d) {
    TextClass* numerator = d.GetPiece(DIM_PIECE_NUMERATOR);
    TextClass* denominator = d.GetPiece(DIM_PIECE_DENOMINATOR);
    if (!d.IsStackedFraction() || numerator == nullptr || denominator == nullptr)
        return;
    numerator->SetHeight(d.Style.FontHeight * kFractionHeight);
    denominator->SetHeight(d.Style.FontHeight * kFractionHeight);
    Pt3D B[5];
    // The fraction pieces are left out of the box, so their positions from an earlier layout can't
    // influence the new one.
    if (d.GetTextBox(kMainBox | DIM_BOX_NO_NUMERATOR | DIM_BOX_NO_DENOMINATOR, B) == 0)
        return;
    const Pt3D Q = Mid(B[3], B[2]), up = Pt3D_Unit(B[2] - B[3]);
    // Read after SetHeight, so the spacing fits the reduced size. With h = 2 the numerator's
    // origin goes 0.2 above the middle of the box's right side and the denominator's 2.2 below it.
    const double h = numerator->GetFontScale(true);
    Place(*numerator, Q + up * (0.1 * h));
    Place(*denominator, Q - up * (1.1 * h));
}

void Anchor(DimenClass& d, double t) {
    Pt3D B[5];
    if (d.GetTextBox(kMainBox, B) == 0)
        return;
    const Pt3D rise = dim_Point(d, 2) - dim_Point(d, 1);
    Pt3D A(0, 0, 0);
    // The side of the box facing the leader is brought to the text point. For '`' with P1 (5, 0),
    // P2 (5, 8) and PlaneY pointing up, the rise is 8, so the middle of the lower edge meets P2
    // and the text stands above the leader's end.
    if (d.Style.TextPlacement == DIM_PLACE_HORIZONTAL) {
        if (d.Kind() == '`')
            A = rise * Pt3D_Unit(d.Style.PlaneY) > 0 ? Mid(B[0], B[3]) : Mid(B[1], B[2]);
        else
            A = rise * Pt3D_Unit(d.Style.PlaneX) > 0 ? Mid(B[0], B[1]) : Mid(B[2], B[3]);
    } else if (d.Style.TextPlacement == DIM_PLACE_BREAK_IN) {
        A = t > 0 ? Mid(B[0], B[1]) : Mid(B[2], B[3]);
    }
    // For Over and Under, A is still zero and the shift is point 2 itself. PlaceOverUnder later
    // corrects the distance across the text line, so the position along that line starts from
    // here.
    MoveAll(d, dim_Point(d, 2) - A);
}

void PlaceTolerances(DimenClass& d) {
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    TextClass* upper = d.GetPiece(DIM_PIECE_UPPER);
    TextClass* lower = d.GetPiece(DIM_PIECE_LOWER);
    const int16_t mode = d.Style.ToleranceMode;
    if (main == nullptr || upper == nullptr)
        return;
    Pt3D L[5];
    OwnBox(*main, L);
    if (mode == 3 || mode == 4 || mode == 13) {
        if (lower == nullptr)
            return;
        // Both deviations start from the value's lower right corner: with a font scale of 2 the
        // upper one goes 1.4 above it and the lower one 1.4 below.
        const Pt3D up = Pt3D_Unit(L[1] - L[0]) * (kDeviationRise * main->GetFontScale(true));
        Place(*upper, L[3] + up);
        Place(*lower, L[3] - up);
    } else if (mode == 5) {
        const Pt3D height = L[1] - L[0];
        // The upper piece must be placed before the value moves, because both positions are taken
        // from the value's old origin. They end two box heights apart, one above and one below it.
        Place(*upper, Origin(*main) - height);
        Place(*main, Origin(*main) + height);
    } else {
        return;
    }
    const double along = Pt3D_Unit(dim_Point(d, 2) - dim_Point(d, 1)) * LeaderAxis(d);
    Pt3D B[5];
    if (d.GetTextBox(kMainBox, B) == 0)
        return;
    Pt3D R;
    if (d.Style.TextPlacement == DIM_PLACE_HORIZONTAL)
        R = along > 0 ? Mid(B[0], B[3]) : Mid(B[1], B[2]);
    else
        R = along >= 0 ? Mid(B[0], B[1]) : Mid(B[2], B[3]);
    // The box has grown or moved with the tolerance pieces, so the anchoring done by Anchor no
    // longer holds and the block is brought to the text point again.
    MoveAll(d, dim_Point(d, 2) - R);
}

void PlaceSuffix(DimenClass& d) {
    TextClass* suffix = d.GetPiece(DIM_PIECE_SUFFIX);
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (suffix == nullptr || main == nullptr)
        return;
    const double w5 = suffix->GetTextWidth();
    Pt3D L[5], B[5];
    OwnBox(*main, L);
    if (d.GetTextBox(kMainBox, B) == 0)
        return;
    Pt3D foot;
    // Projecting the value's corner on the box's right side keeps the suffix level with the value
    // yet clear of any tolerances or fraction. The extra 0.1 is a fixed distance, not scaled with
    // the font.
    Pt3D_ProjectOnSegment(L[3], B[2], B[3], &foot);
    suffix->SetAngle(main->GetAngle());
    Place(*suffix, foot + Pt3D_Unit(L[3] - L[0]) * 0.1);
    // Horizontal text stays centred by moving back half the suffix: a width of 4 shifts the block
    // by 2.
    if (d.Style.TextPlacement == DIM_PLACE_HORIZONTAL)
        MoveAll(d, Pt3D_Unit(B[0] - B[3]) * (w5 / 2));
}

void PlacePrefix(DimenClass& d) {
    TextClass* prefix = d.GetPiece(DIM_PIECE_PREFIX);
    TextClass* main = d.GetPiece(DIM_PIECE_VALUE);
    if (prefix == nullptr || main == nullptr)
        return;
    const double w6 = prefix->GetTextWidth();
    Pt3D L[5];
    OwnBox(*main, L);
    prefix->SetAngle(main->GetAngle());
    // The origin lies 1.1 widths before the value, which leaves a gap of a tenth: a prefix 5 wide
    // starts 5.5 to the left. Outside horizontal placement the block then moves 5 forward, so the
    // prefix starts 0.5 before the value's old edge.
    Place(*prefix, L[0] + Pt3D_Unit(L[0] - L[3]) * (1.1 * w6));
    MoveAll(d, Pt3D_Unit(L[3] - L[0]) * (d.Style.TextPlacement == DIM_PLACE_HORIZONTAL ? w6 / 2 : w6));
}

void PlaceOverUnder(DimenClass& d, const Pt3D& direction) {
    const uint8_t placement = d.Style.TextPlacement;
    if (placement != DIM_PLACE_OVER && placement != DIM_PLACE_UNDER)
        return;
    const Pt3D axis = d.Kind() == '`' ? Pt3D_Unit(d.Style.PlaneY) : Pt3D_Unit(d.Style.PlaneX);
    const double e = Pt3D_Unit(dim_Point(d, 2) - dim_Point(d, 1)) * axis;
    Pt3D B[5];
    // Flags 0 measure the block with prefix and suffix, so this step has to come after both are
    // placed.
    if (d.GetTextBox(0, B) == 0)
        return;
    const Pt3D S = Foot(B[0], dim_Point(d, 2), direction);
    const double offset = d.Style.TextOffset;
    // With a text height of 3 and an offset of 1, Over puts the lower edge 1 above the line; Under
    // puts it 4 below, so the upper edge is 1 below.
    Pt3D target = placement == DIM_PLACE_OVER
                      ? S + Pt3D_Unit(B[1] - B[0]) * offset
                      : S + Pt3D_Unit(B[0] - B[1]) * ((B[0] - B[1]).Length() + offset);
    // When the leader runs against its axis, the text goes back by its own width, so it extends
    // beyond the text point and not back over the leader.
    if (e < 0)
        target = target + (B[0] - B[3]);
    MoveAll(d, target - B[0]);
}

int FramePoints(const DimenClass& d, Pt3D out[5]) {
    return dim_TextFramePoints(d, 0, out);
}

// The index belongs to the display points, so callers check NumDPoints first; dim_Point goes with
// NumDefPts.
Pt3D D(const DimenClass& d, int i) {
    return dim_DefPoint(d, i);
}

}  // namespace

double orddim_MeasuredValue(const DimenClass& d) {
    if (IsBase(d) || d.NumDefPts() < 2)
        return 0.0;
    const EntData* base = Base(d);
    // The linked base wins over the stored point 0. With the base at (2, 0), the feature point at
    // (7, 3) and PlaneX along world X, a '`' ordinate has its foot at (7, 0) and reads 5. The
    // result is a length, so the side of the origin does not show in it.
    const Pt3D origin = base != nullptr ? base->RefPts(0) : dim_Point(d, 0);
    return (Foot(dim_Point(d, 1), origin, MeasuringAxis(d)) - origin).Length();
}

int orddim_Regenerate(DimenClass& d, bool) {
    if (IsBase(d) && d.NumDefPts() >= 2)
        dim_SetPoint(d, 1, dim_Point(d, 0));
    else if (const EntData* base = Base(d))
        dim_SetPoint(d, 0, base->RefPts(0));
    d.BuildTexts();
    double angle = 0;
    const Pt3D direction = TextDirection(d, &angle);
    d.SetPieceAngle(angle);
    d.SyncPieces();
    // With fewer than three points or no value piece there is nothing to anchor to; the texts are
    // built but not laid out, and the result is still 1.
    if (d.NumDefPts() < 3 || d.GetPiece(DIM_PIECE_VALUE) == nullptr)
        return 1;
    double t = 0;
    Foot(dim_Point(d, 2), dim_Point(d, 1), direction, &t);
    // The order matters: the fraction must be in place before Anchor measures the box, tolerances
    // anchor it anew, suffix and prefix attach to that box, and Over or Under needs the finished
    // block.
    PlaceFraction(d);
    Anchor(d, t);
    PlaceTolerances(d);
    PlaceSuffix(d);
    PlacePrefix(d);
    PlaceOverUnder(d, direction);
    return 1;
}

namespace {

bool LeaderPoints(const DimenClass& d, Pt3D L[4]) {
    if (d.NumDefPts() < 3)
        return false;
    const Pt3D u = LeaderAxis(d);
    const Pt3D P1 = dim_Point(d, 1), P2 = dim_Point(d, 2);
    double t = 0;
    const Pt3D F = Foot(P2, P1, u, &t);
    const Pt3D g = u * d.Style.ExtensionGap;
    // Each straight end takes a quarter of the run along the axis. With P1 (5, 0), P2 (7, 8), axis
    // (0, 1) and gap 1, the points are (5, 1), (5, 3), (7, 5), (7, 7); the middle segment takes up
    // the sideways offset.
    const Pt3D j = u * ((F - P1).Length() / 4);
    if (t > 0) {
        L[0] = P1 + g;
        L[3] = P2 - g;
        L[1] = L[0] + j;
        L[2] = L[3] - j;
    } else {
        L[0] = P1 - g;
        L[3] = P2 + g;
        L[1] = L[0] - j;
        L[2] = L[3] + j;
    }
    // Over and Under: the leader runs on along the text.
    Pt3D box[5];
    const uint8_t placement = d.Style.TextPlacement;
    // This reads the laid-out text box, so the texts must be placed first. L[2] was set from the
    // earlier end and keeps the jog where it is.
    if ((placement == DIM_PLACE_OVER || placement == DIM_PLACE_UNDER) && d.GetTextBox(0, box) != 0)
        L[3] = Foot(t > 0 ? box[3] : box[0], P2, u);
    return true;
}

}  // namespace

int orddim_ComputeLeader(DimenClass& d) {
    Pt3D L[4];
    if (!LeaderPoints(d, L))
        return 0;
    d.AssignDPoints(L, 1, 4);
    return 1;
}

void orddim_Draw(DimenClass& d, int) {
    if (d.Kind() == 'b' || d.NumDPoints() < 4)
        return;
    DimDrawPort& port = dim_DrawPort();
    const Pt3D leader[4] = {D(d, 0), D(d, 1), D(d, 2), D(d, 3)};
    port.PolyLine(leader, 4, d.Pen());
    Pt3D frame[5];
    if (const int n = FramePoints(d, frame); n > 0)
        port.PolyLine(frame, n, d.Pen());
}

void orddim_DisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    Pt3D L[4];
    // Stored display points are preferred; without them the leader is worked out on the spot, so
    // export does not depend on orddim_ComputeLeader having run. orddim_Draw does.
    if (d.NumDPoints() >= 4) {
        for (int i = 0; i < 4; ++i)
            L[i] = D(d, i);
    } else if (!LeaderPoints(d, L)) {
        return;
    }
    auto add = [&](const Pt3D& a, const Pt3D& b) {
        auto line = std::make_unique<LineClass>(&a, &b);
        EntData::CopyAttributes(&d, line.get());
        out->push_back(std::move(line));
    };
    for (int i = 0; i < 3; ++i)
        add(L[i], L[i + 1]);
    Pt3D frame[5];
    const int n = FramePoints(d, frame);
    for (int i = 0; i + 1 < n; ++i)
        add(frame[i], frame[i + 1]);
}

void orddim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    // A point drag with nothing marked, or with the whole-move flag set, becomes a move of the
    // whole dimension. Other kinds pass unchanged.
    if (!d.HasPoints() || marks.empty() || d.Flags().TestBits(kMoveWhole, 0))
        kind = kind == 1 ? 2 : kind;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& m : marks)
            if (m.index >= 0 && m.index < d.NumDefPts())
                dim_SetPoint(d, m.index, dim_Point(d, m.index) + offset);
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}

OrdinateDim::OrdinateDim() : DimenClass(DefaultDimStyle, DIM_KIND_ORDINATE_FIRST) {
    Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    Style.PlaneNormal = Pt3D(0, 0, 1);
}

OrdinateDim::OrdinateDim(const DimStyleRecord& style, uint8_t kind) : DimenClass(style, kind) {
    SetScaleWithText((style.DimFlags & DIMFLAG_SCALE_WITH_TEXT) != 0);
}

EntData* OrdinateDim::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) OrdinateDim();
    if (copy == nullptr)
        return nullptr;
    copy->SetKind(Kind());
    if (HasPoints())
        copy->AssignPts(AccessPts(0), NumDefPts());
    copy->Style = Style;
    Matrix3D identity;
    // The pieces are cloned with the identity because Transform below applies the matrix to the
    // complete copy; using it here too would move the texts twice.
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        if (const TextClass* piece = GetPiece(i))
            copy->AdoptPiece(i, static_cast<TextClass*>(piece->Clone(identity)));
    FlagData::Duplicate(&copy->Flags(), &Flags());
    // Set again after the flags are copied, so the source's kind stands whatever Duplicate wrote.
    copy->SetKind(Kind());
    copy->Transform(2, matrix);
    return copy;
}
