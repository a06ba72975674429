// Section-view and aligned section markers: legs, arrowheads and end marks,
// the labels by kind and style, the section view's name, drags and exports.
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include <cmath>
#include <string>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/lines.h"

namespace {

// A label this long or shorter names the section view.
constexpr std::size_t kNameLength = 3;
// Where along a leg an aligned cut's label of style 0 stands, and how far
// beyond that point, outward along the cut, in label heights.
constexpr double kLegFraction = 0.6;
constexpr double kLabelReach = 1.5;
// The end marks reach this fraction of the line past and before each end.
constexpr double kEndMark = 0.05;
// Serves both as the line width when drawing and as the pen weight of the exported marks, so the
// two stay alike.
constexpr int kThickPen = 2;

// Reads the display points stored by the Tessellate functions; dim_Point reads the definition
// points. The two lists number their points differently, so an index for one is wrong for the
// other.
Pt3D D(const DimenClass& d, int i) {
    return dim_DefPoint(d, i);
}

Pt3D Normal(const DimenClass& d) {
    return Pt3D_Unit(d.Style.PlaneX ^ d.Style.PlaneY);
}

// Signed length: an offset of 20 gives -20 when reversed. Multiplying a leg direction by it is
// what moves the legs to the other side of the cut.
double LegLength(const DimenClass& d) {
    return secdim_IsReversed(d) ? -d.Style.FirstOffset : d.Style.FirstOffset;
}

// The leg direction V of the section kinds.
Pt3D LegDirection(const DimenClass& d) {
    // Two kinds take a plane axis; the default stands square to the cut from P0 to P2. With the
    // cut along +X and the normal along +Z, the cross product is -Y, so the leg points to +Y.
    switch (d.Kind()) {
        case 'c':
            return Pt3D_Unit(d.Style.PlaneY);
        case 'd':
            return Pt3D_Unit(d.Style.PlaneX);
        default:
            return -Pt3D_Unit((dim_Point(d, 2) - dim_Point(d, 0)) ^ Normal(d));
    }
}

// A label without points gets its first one here; after that the same point is moved, so repeated
// updates never add points.
void Place(TextClass& piece, const Pt3D& at) {
    if (!piece.HasPoints())
        piece.AssignPts(&at, 1);
    else
        piece.SetPts(0, at.x, at.y, at.z);
    piece.Update();
}

// Callers use only differences between corners, so a label not yet placed can be measured at the
// origin. Corner 0 to 3 is the reading direction and its width, corner 0 to 1 the height.
void LabelBox(const TextClass& piece, Pt3D box[5]) {
    piece.Layout(0, piece.HasPoints() ? piece.RefPts(0) : Pt3D(0, 0, 0), box);
}

// The last path point of 'j'.
int PathEnd(const DimenClass& d) {
    // Two further definition points follow the path: 4 points give end index 1, a single segment,
    // and 6 give 3. Callers that pass a point count add 1.
    return d.NumDefPts() - 3;
}

// A label at the outer end of a leg that leaves p along -u m F, vertically
// centred and never running back over the leg.
Pt3D LegEndLabel(const Pt3D& p, const Pt3D& u, double m, double F, const Pt3D box[5]) {
    const double H = (box[0] - box[1]).Length(), W = (box[0] - box[3]).Length();
    const Pt3D r = Pt3D_Unit(box[3] - box[0]);
    Pt3D at = p - u * (m * F) + Pt3D_Unit(box[0] - box[1]) * (H / 2);
    const double ru = r * u;
    // The leg runs along -u m, so a positive m * ru means the text reads back towards p; moving it
    // by its width makes it end at the leg's end instead. With the text exactly square to the leg,
    // the sign of m alone picks the side.
    if (m * ru > 0 || (ru == 0 && m > 0))
        at = at - r * W;
    return at;
}

void PlaceSectionLabels(DimenClass& d) {
    TextClass* first = d.GetPiece(0);
    TextClass* second = d.GetPiece(1);
    if (first == nullptr || second == nullptr || d.NumDefPts() < 3)
        return;
    // The angle is cleared before measuring, because the box corners supply both the size and the
    // reading direction used below.
    first->SetAngle(0);
    second->SetAngle(0);
    Pt3D B[5];
    LabelBox(*first, B);
    const double H = (B[0] - B[1]).Length();
    const double W = d.Kind() == 'c' ? (B[1] - B[2]).Length() : (B[0] - B[3]).Length();
    const double F = d.Style.FirstOffset;
    const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
    const bool reversed = secdim_IsReversed(d);
    const bool style0 = d.Style.MarkerStyle == 0;
    double s = reversed ? 1.0 : -1.0;
    // Markers of other styles have their legs on the opposite side, display points 4 and 5, so the
    // sign flips with them. Kind 'e' takes its side from u and never reads s.
    if (!style0 && d.Kind() != 'e')
        s = -s;
    Pt3D at[2];
    for (int k = 0; k < 2; ++k) {
        const Pt3D Pi = dim_Point(d, k == 0 ? 0 : 2);
        switch (d.Kind()) {
            case 'd':
                if (Pt3D_Unit(B[3] - B[0]) * X >= 0 && style0) {
                    // The text starts half its width before the middle of the leg along X. With F
                    // 20 and W 6 it runs from 7 to 13, or from -13 to -7 when reversed, centred on
                    // 10 or -10.
                    const double t = s > 0 ? -W : W;
                    at[k] = Pi - X * (s * (F / 2 - t / 2)) + Y * (H / 2);
                } else if (Pt3D_Unit(B[3] - B[0]) * X >= 0) {
                    // The text reads along X, so on the positive side it starts at the leg's end,
                    // while on the negative side it must start a width further out. With F 20 and
                    // W 6 the starts are 20 and -26, the latter ending at -20.
                    const double w = s < 0 ? 0 : W;
                    at[k] = Pi - X * (s * (w + F)) - Y * (H / 2);
                } else {
                    at[k] = Pi - X * (s * (W + F)) - Y * (H / 2);
                }
                break;
            case 'c': {
                // The label stands 0.2 H off the leg's end, on either side.
                if (style0) {
                    // With F 20 and H 5, g is 6 and the anchor lies at +7, or at -13 when
                    // reversed: a slot of 1.2 H along +Y, centred on the middle of the leg.
                    const double g = reversed ? -1.2 * H : 1.2 * H;
                    at[k] = Pi - Y * (s * (F / 2 - g / 2)) + X * (W / 2);
                } else {
                    // For text that extends from its anchor along +Y, the negative side has to
                    // include the height itself. With F 20 and H 5 the anchors are +21 and -26,
                    // and both leave a gap of 1.
                    const double g = reversed ? 0.2 * H : 1.2 * H;
                    at[k] = Pi - Y * (s * (g + F)) - X * (W / 2);
                }
                break;
            }
            default: {
                // This is the reverse of LegDirection, as LegEndLabel expects a leg that leaves
                // along -u m.
                const Pt3D u = Pt3D_Unit((dim_Point(d, 2) - dim_Point(d, 0)) ^ Normal(d));
                if (!style0) {
                    // In these styles the leg runs along +u unless reversed, hence m is -1 in the
                    // normal case.
                    at[k] = LegEndLabel(Pi, u, reversed ? 1.0 : -1.0, F, B);
                    break;
                }
                // Beyond 60 % of each leg, outward along the cut, by text
                // heights: the same wherever the marker is seen from.
                const Pt3D along = Pt3D_Unit(dim_Point(d, 2) - dim_Point(d, 0));
                const Pt3D leg = -u * LegLength(d);
                // With a leg of 20 and H 5, the centre lies 12 along the leg and 7.5 outside the
                // cut: before P0 for the first label, beyond P2 for the second.
                const Pt3D centre =
                    Pi + leg * kLegFraction + along * (k == 0 ? -kLabelReach * H : kLabelReach * H);
                // Steps from the centre back to the anchor corner along the text's own box axes,
                // so the label stays centred whichever way it reads.
                at[k] = centre - Pt3D_Unit(B[3] - B[0]) * (W / 2) - Pt3D_Unit(B[1] - B[0]) * (H / 2);
                break;
            }
        }
    }
    Place(*first, at[0]);
    Place(*second, at[1]);
}

void NameSectionView(DimenClass& d) {
    EntData* view = nullptr;
    if (!link_FindChild(d.LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &view) || view == nullptr)
        return;
    const std::string label = d.GetText();
    // A longer label leaves the view's name alone: "ABC" is passed on, "ABCD" is not. An empty
    // label also passes this test.
    if (label.size() <= kNameLength)
        dim_ViewPort().NameViewFromLabel(*view, label.c_str());
}

void Arrow(DimenClass& d, int tip, int from, int mode) {
    const DimStyleRecord& s = d.Style;
    // Tip and tail are display point indices, and the sign of mode is dropped before the call.
    dim_DrawPort().Arrowhead(D(d, tip), D(d, from), s.PlaneNormal, s.ArrowLength, s.ArrowHeight,
                             static_cast<int16_t>(s.ArrowType), static_cast<int16_t>(std::abs(mode)));
}

// arrowEnd 0 gives a plain line, 1 a head at a, 2 a head at b. The arrow settings follow the
// attribute copy so that they have the last word.
std::unique_ptr<LineClass> Segment(const DimenClass& d, const Pt3D& a, const Pt3D& b, int arrowEnd) {
    auto line = std::make_unique<LineClass>(&a, &b);
    EntData::CopyAttributes(&d, line.get());
    LineFont& pen = line->Pen();
    const DimStyleRecord& s = d.Style;
    pen.SetArrowStartShow(arrowEnd == 1);
    pen.SetArrowEndShow(arrowEnd == 2);
    if (arrowEnd == 1)
        pen.SetArrowStartStyle(s.ArrowType);
    if (arrowEnd == 2)
        pen.SetArrowEndStyle(s.ArrowType);
    if (arrowEnd != 0) {
        pen.SetArrowLength(static_cast<float>(s.ArrowLength));
        pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
    }
    return line;
}

}  // namespace

void secdim_SetReversed(DimenClass& d, int flag) {
    // Section markers keep their side in the tolerance mode field, so writing that field for any
    // other purpose also flips the legs and labels.
    d.Style.ToleranceMode = flag != 0 ? 1 : 0;
}

bool secdim_IsReversed(const DimenClass& d) {
    return d.Style.ToleranceMode != 0;
}

void SectionDimen::SetReversed(int flag) {
    secdim_SetReversed(*this, flag);
}

bool SectionDimen::IsReversed() const {
    return secdim_IsReversed(*this);
}

int secdim_MinDefPoints(uint8_t kind) {
    return kind == DIM_KIND_ALIGNED_SECTION ? 4 : 3;
}

int secdim_Tessellate(DimenClass& d) {
    if (d.NumDefPts() < 3)
        return 0;
    const Pt3D P0 = dim_Point(d, 0), P2 = dim_Point(d, 2);
    const Pt3D VL = LegDirection(d) * LegLength(d);
    // Points 0 to 3 trace leg, cut, leg for style 0; 4 and 5 are the leg ends mirrored across the
    // cut for the other styles. With P0 (0,0), P2 (100,0), V +Y and length 20, point 0 is (0,20)
    // and point 4 is (0,-20). Draw and GetDisplayPieces rely on this order.
    const Pt3D points[6] = {P0 + VL, P0, P2, P2 + VL, P0 - VL, P2 - VL};
    d.AssignDPoints(points, 1, 6);
    return 1;
}

// Returns 1 even with too few points; each step checks for itself and then does nothing.
int secdim_Update(DimenClass& d, bool) {
    secdim_Tessellate(d);
    PlaceSectionLabels(d);
    NameSectionView(d);
    return 1;
}

void secdim_Draw(DimenClass& d, int mode) {
    if (d.NumDPoints() < 6)
        return;
    DimDrawPort& port = dim_DrawPort();
    if (d.Style.MarkerStyle == 0) {
        const Pt3D line[4] = {D(d, 0), D(d, 1), D(d, 2), D(d, 3)};
        port.PolyLine(line, 4, d.Pen());
        // In style 0 the arrows point at the cut's ends; in the other styles the tips are the
        // outer leg ends 4 and 5.
        Arrow(d, 1, 0, mode);
        Arrow(d, 2, 3, mode);
        const Pt3D a = D(d, 1), b = D(d, 2);
        // Each mark is centred on its end and takes a tenth of the cut: on a cut of 100 the first
        // runs from -5 to 5.
        const Pt3D first[2] = {a - (b - a) * kEndMark, a + (b - a) * kEndMark};
        const Pt3D last[2] = {b - (a - b) * kEndMark, b + (a - b) * kEndMark};
        EntServices& services = ent_Services();
        services.gl_SetLineWidth(kThickPen);
        port.PolyLine(first, 2, d.Pen());
        port.PolyLine(last, 2, d.Pen());
        // The width is shared drawing state, so it goes back to 1 before anything else is drawn.
        services.gl_SetLineWidth(1);
    } else {
        const Pt3D line[4] = {D(d, 4), D(d, 1), D(d, 2), D(d, 5)};
        port.PolyLine(line, 4, d.Pen());
        Arrow(d, 4, 1, mode);
        Arrow(d, 5, 2, mode);
    }
}

int secdim_MoveEndPoint(DimenClass& d, int index, const Pt3D& offset) {
    if ((index != 0 && index != 2) || d.NumDefPts() < 3)
        return 1;
    const Pt3D a = dim_Point(d, 0), b = dim_Point(d, 2);
    Pt3D foot;
    // Projecting the dragged point onto the cut keeps the cut's direction, and with it the legs'
    // direction. On a cut from (0,0) to (100,0), dragging P2 by (-30,15) puts it at (70,0). The
    // result is 0 when a point was set and 1 when the index or point count rules it out.
    Pt3D_ProjectOnSegment(dim_Point(d, index) + offset, a, b, &foot);
    d.SetPts(index, foot.x, foot.y, foot.z);
    return 0;
}

void secdim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    // A point drag, kind 1, becomes a whole move when there are no points, no marks, or three or
    // more marks. This also guarantees a first mark for the tests below; with two marks only the
    // first one counts.
    if (!d.HasPoints() || marks.size() >= 3 || marks.empty())
        kind = kind == 1 ? 2 : kind;
    // Definition point 1 is no end of the cut, so dragging it carries the whole marker.
    if (kind == 1 && marks.front().index == 1)
        kind = 2;
    // Only the matrix's translation row is used for a point drag; any rotation in it has no
    // effect.
    if (kind == 1)
        secdim_MoveEndPoint(d, marks.front().index, Pt3D(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
    else if (kind == 2 || kind == 3)
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    d.Update();
}

void secdim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    if (d.Kind() == DIM_KIND_ALIGNED_SECTION) {
        if (d.NumDPoints() < 4 || d.NumDefPts() < 4)
            return;
        out->push_back(Segment(d, D(d, 0), D(d, 1), 1));
        out->push_back(Segment(d, D(d, 2), D(d, 3), 2));
        // The bent path as drawn, not its chord.
        auto path = std::make_unique<LineClass>(d.AccessPts(0), PathEnd(d) + 1);
        EntData::CopyAttributes(&d, path.get());
        out->push_back(std::move(path));
        return;
    }
    if (d.NumDPoints() < 6)
        return;
    if (d.Style.MarkerStyle == 0) {
        out->push_back(Segment(d, D(d, 0), D(d, 1), 2));
        // Runs from the outer end inwards, so that a head at the second point lands on the cut's
        // end, as on the first leg.
        out->push_back(Segment(d, D(d, 3), D(d, 2), 2));
        out->push_back(Segment(d, D(d, 1), D(d, 2), 0));
        // The thick end marks, as drawn.
        const Pt3D a = D(d, 1), b = D(d, 2);
        // Each row holds an end and the vector to the opposite end, so one formula builds both
        // marks.
        const Pt3D ends[2][2] = {{a, b - a}, {b, a - b}};
        for (const auto& end : ends) {
            auto mark = Segment(d, end[0] - end[1] * kEndMark, end[0] + end[1] * kEndMark, 0);
            mark->Pen().SetWeight(kThickPen);
            out->push_back(std::move(mark));
        }
    } else {
        out->push_back(Segment(d, D(d, 4), D(d, 1), 1));
        out->push_back(Segment(d, D(d, 2), D(d, 5), 2));
        out->push_back(Segment(d, D(d, 1), D(d, 2), 0));
    }
}

// ---- aligned section markers ----

int asecdim_Tessellate(DimenClass& d) {
    if (d.NumDefPts() < 4)
        return 0;
    const int e = PathEnd(d);
    const Pt3D N = Normal(d);
    const Pt3D P0 = dim_Point(d, 0), Pe = dim_Point(d, e);
    // Each leg is square to its own end segment, not to the chord. For a path (0,0), (50,0),
    // (50,50) with normal +Z and length 20, the leg ends are (0,20) and (30,50).
    const Pt3D u0 = Pt3D_Unit((dim_Point(d, 1) - P0) ^ N), ue = Pt3D_Unit((Pe - dim_Point(d, e - 1)) ^ N);
    const double L = LegLength(d);
    const Pt3D points[4] = {P0 - u0 * L, P0, Pe, Pe - ue * L};
    d.AssignDPoints(points, 1, 4);
    return 1;
}

int asecdim_Update(DimenClass& d, bool) {
    if (d.NumDefPts() < 4)
        return 1;
    asecdim_Tessellate(d);
    TextClass* first = d.GetPiece(0);
    TextClass* second = d.GetPiece(1);
    if (first != nullptr && second != nullptr) {
        const int e = PathEnd(d);
        const Pt3D N = Normal(d);
        // Must match the directions in asecdim_Tessellate, or the labels leave the leg ends; m
        // times F is likewise the signed leg length.
        const Pt3D u0 = Pt3D_Unit((dim_Point(d, 1) - dim_Point(d, 0)) ^ N),
                   ue = Pt3D_Unit((dim_Point(d, e) - dim_Point(d, e - 1)) ^ N);
        const double m = secdim_IsReversed(d) ? -1.0 : 1.0, F = d.Style.FirstOffset;
        first->SetAngle(0);
        second->SetAngle(0);
        Pt3D B[5];
        LabelBox(*first, B);
        Place(*first, LegEndLabel(dim_Point(d, 0), u0, m, F, B));
        // Measured again because the second label may have another width, which decides how far it
        // is shifted.
        LabelBox(*second, B);
        Place(*second, LegEndLabel(dim_Point(d, e), ue, m, F, B));
    }
    NameSectionView(d);
    return 1;
}

void asecdim_Draw(DimenClass& d, int mode) {
    if (d.NumDPoints() < 4 || d.NumDefPts() < 4)
        return;
    DimDrawPort& port = dim_DrawPort();
    Arrow(d, 1, 0, mode);
    Arrow(d, 2, 3, mode);
    // The path comes straight from the definition points, which is why the check above needs both
    // lists; only the legs use display points.
    port.PolyLine(d.AccessPts(0), PathEnd(d) + 1, d.Pen());
    const Pt3D first[2] = {D(d, 0), D(d, 1)};
    const Pt3D last[2] = {D(d, 2), D(d, 3)};
    port.PolyLine(first, 2, d.Pen());
    port.PolyLine(last, 2, d.Pen());
}

void asecdim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    const int e = PathEnd(d);
    // Marking every definition point counts as moving the whole marker, as does a path too short
    // to have a segment.
    if (!d.HasPoints() || marks.empty() || static_cast<int32_t>(marks.size()) >= d.NumDefPts() || e < 1)
        kind = kind == 1 ? 2 : kind;
    if (kind == 1) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        const int i = marks.front().index;
        // Indices past the path end match neither branch, so a drag of those points changes no
        // point.
        if (i == 0 || i == e) {
            // An end slides along its own segment: the leg stays square to it.
            const Pt3D a = dim_Point(d, i == 0 ? 1 : e - 1);
            Pt3D foot;
            Pt3D_ProjectOnSegment(dim_Point(d, i) + offset, a, dim_Point(d, i), &foot);
            d.SetPts(i, foot.x, foot.y, foot.z);
        } else if (i > 0 && i < e) {
            // Inner bends move freely; moving one next to an end turns that end segment, and its
            // leg turns with it at the next tessellation.
            const Pt3D p = dim_Point(d, i) + offset;
            d.SetPts(i, p.x, p.y, p.z);
        }
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}
