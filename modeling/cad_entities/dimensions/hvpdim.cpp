// Linear dimensions: axes, the measured value, FirstOffset, the base layout
// of extension and dimension lines, following the attached entities, drawing,
// display pieces, extents and transforms.
#include "modeling/cad_entities/dimensions/hvpdim.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/dimensions/dim_attach.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/math/lines.h"

namespace {

// A measured point moves the text with it when it moved more than this.
constexpr double kFollowTolerance = 0.001;
// Never laid out: G4 and G5 both within this of the origin.
constexpr double kUnsetLayout = 1e-6;
// The flag word bit that makes any move of a dimension move all of it.
constexpr uint32_t kMoveWhole = 0x40000000u;

// An index past the last def point reads as the origin instead of running off the array, so code
// that must tell a missing point from a real one checks NumDefPts first.
Pt3D DefPt(const DimenClass& d, int i) {
    if (i >= d.NumDefPts())
        return Pt3D(0, 0, 0);
    return d.AccessPts(0)[i];
}

// A write past the last def point is dropped. This cannot add a point, which is why LayoutTwoPoint
// goes through AssignPts to gain its third one.
void SetDefPt(DimenClass& d, int i, const Pt3D& p) {
    if (i < d.NumDefPts())
        d.SetPts(i, p.x, p.y, p.z);
}

// The foot of p on the line through o along v.
Pt3D FootOnLine(const Pt3D& p, const Pt3D& o, const Pt3D& v, double* t = nullptr) {
    Pt3D foot;
    const double s = Pt3D_ProjectOnSegment(p, o, o + v, &foot);
    if (t != nullptr)
        *t = s;
    return foot;
}

bool NearOrigin(const Pt3D& p) {
    return std::fabs(p.x) <= kUnsetLayout && std::fabs(p.y) <= kUnsetLayout && std::fabs(p.z) <= kUnsetLayout;
}

// The box only grows, so min and max must hold a starting box on entry. std::fmin and std::fmax
// return the other operand when one is NaN, so a NaN coordinate leaves the box as it was.
void Widen(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::fmin(min->x, p.x);
    min->y = std::fmin(min->y, p.y);
    min->z = std::fmin(min->z, p.z);
    max->x = std::fmax(max->x, p.x);
    max->y = std::fmax(max->y, p.y);
    max->z = std::fmax(max->z, p.z);
}

// P2 only decides which measured point is nearer to the dimension line; the line itself is then
// placed by the stored FirstOffset. For a horizontal dimension with P0 (0,0), P1 (10,4), P2 (5,9),
// offset 5, gap 1 and overshoot 2, d0 is 9 and d1 is 5, so B = (10,9) and A = (0,9). The extension
// lines run from (0,1) to (0,11) and from (10,5) to (10,11).
void LayoutThreePoint(DimenClass& d, const Pt3D& v0) {
    Pt3D v = v0;
    const Pt3D P0 = DefPt(d, 0), P1 = DefPt(d, 1), P2 = DefPt(d, 2);
    Pt3D A = FootOnLine(P2, P0, v);
    Pt3D B = FootOnLine(P2, P1, v);
    const double d0 = (A - P0).Length(), d1 = (B - P1).Length();
    const double offset = d.GetFirstOffset();
    // A tie goes to P1, as in hvpdim_DeriveFirstOffset and hvpdim_PlaceFirstOffset. The three must
    // agree, or an offset measured from one point would be applied from the other.
    if (d0 >= d1) {
        B = P1 + v * offset;
        A = FootOnLine(B, P0, v);
        // With a negative offset the line lies on the -v side. Turning v round here, after the
        // offset is applied, makes the gap and the overshoot below point from the measured points
        // towards the line.
        if ((B - P1) * v < 0)
            v = -v;
    } else {
        A = P0 + v * offset;
        B = FootOnLine(A, P1, v);
        if ((A - P0) * v < 0)
            v = -v;
    }
    const double gap = d.GetExtensionGap(), over = d.GetExtensionOver();
    auto& G = d.LayoutPts;
    G[0] = P0 + v * gap;
    G[2] = P1 + v * gap;
    G[1] = A + v * over;
    G[3] = B + v * over;
    G[4] = A;
    G[5] = B;
}

// The offset counts from the measured point lying further along v: s is the distance of P1 beyond
// P0 in that direction. With P0 (0,0), P1 (10,4), v (0,1) and offset 5, s is 4, so G5 = (10,9), G4
// = (0,9) and P2 becomes (5,9).
void LayoutTwoPoint(DimenClass& d, const Pt3D& v) {
    const Pt3D P0 = DefPt(d, 0), P1 = DefPt(d, 1);
    double s = 0.0;
    const Pt3D A = FootOnLine(P1, P0, v, &s);
    const Pt3D C = FootOnLine(P0, P1, v);
    const double offset = d.GetFirstOffset(), gap = d.GetExtensionGap(), over = d.GetExtensionOver();
    auto& G = d.LayoutPts;
    G[0] = P0 + v * gap;
    G[2] = P1 + v * gap;
    if (s > 0) {
        G[1] = A + v * offset + v * over;
        G[3] = P1 + v * offset + v * over;
        G[5] = P1 + v * offset;
        G[4] = FootOnLine(G[5], P0, v);
    } else {
        G[1] = P0 + v * offset + v * over;
        G[3] = C + v * offset + v * over;
        G[4] = P0 + v * offset;
        G[5] = FootOnLine(G[4], P1, v);
    }
    // From here on the dimension has three points, so later layouts take the three-point path. The
    // offset is derived again because that path counts from the nearer point: with P0 (0,0), P1
    // (10,4) and offset -5 the line lies at y = -1, nearer to P0, and -1 is stored.
    const Pt3D points[3] = {P0, P1, (G[4] + G[5]) * 0.5};
    d.AssignPts(points, 3);
    hvpdim_DeriveFirstOffset(d);
}

// P2 on the line through the current view's eye along its direction, where
// that line meets the dimension plane (a dragged text stays in the plane).
void ProjectTextPoint(DimenClass& d) {
    Pt3D direction;
    if (d.NumDefPts() < 3 || !ent_Services().CurrentViewDirection(&direction))
        return;
    Pt3D at;
    if (GEOM_LinePlaneIntersect(&at, DefPt(d, 2), direction, d.Style.PlaneNormal, DefPt(d, 0)))
        SetDefPt(d, 2, at);
}

// The parameter of P2's foot on G4 G5.
double TextParameter(const DimenClass& d) {
    Pt3D foot;
    return Pt3D_ProjectOnSegment(DefPt(d, 2), d.LayoutPts[4], d.LayoutPts[5], &foot);
}

bool IsMarked(const DimenClass& d, int index) {
    for (const PointMark& m : d.PointMarks())
        if (m.index == index)
            return true;
    return false;
}

// The drawn segments, as pairs of layout point indexes.
int DrawnSegments(const DimenClass& d, int pairs[6][2]) {
    // Four fixed pairs and two optional extension lines make at most six, which is what
    // pairs[6][2] here and the twelve points in hvpdim_Tessellate have room for. Some pairs may
    // have zero length, as G4-G8 has straight after hvpdim_LayoutLines.
    static constexpr int kAlways[4][2] = {{4, 5}, {6, 7}, {4, 8}, {6, 9}};
    int n = 0;
    for (const auto& s : kAlways) {
        pairs[n][0] = s[0];
        pairs[n][1] = s[1];
        ++n;
    }
    if (d.Style.WitnessStart != 0) {
        pairs[n][0] = 0;
        pairs[n][1] = 1;
        ++n;
    }
    if (d.Style.WitnessEnd != 0) {
        pairs[n][0] = 2;
        pairs[n][1] = 3;
        ++n;
    }
    return n;
}

}  // namespace

// With PlaneNormal equal to PlaneX ^ PlaneY, v points to the left of the way from P0 to P1 in each
// kind, so swapping the two points turns v round and with it the meaning of FirstOffset's sign.
// The horizontal and vertical kinds hand out the style's axes as stored; the layout multiplies
// lengths by v, so those axes must be unit vectors.
void hvpdim_GetAxes(const DimenClass& d, Pt3D* u, Pt3D* v) {
    const Pt3D P0 = DefPt(d, 0), P1 = DefPt(d, 1);
    const DimStyleRecord& s = d.Style;
    switch (d.Kind()) {
        case DIM_KIND_HORIZONTAL:
            *u = s.PlaneX;
            *v = (P1 - P0) * s.PlaneX < 0 ? -s.PlaneY : s.PlaneY;
            break;
        case DIM_KIND_VERTICAL:
            *u = s.PlaneY;
            *v = (P1 - P0) * s.PlaneY >= 0 ? -s.PlaneX : s.PlaneX;
            break;
        default: {
            Pt3D along = P1 - P0;
            // Coincident points measure along the plane's X axis.
            *u = along.Normalize() ? along : s.PlaneX;
            *v = Pt3D_Unit(s.PlaneNormal ^ *u);
            break;
        }
    }
}

// With P0 at the origin, P1 at (3,4,12) and the normal along Z, the horizontal kind gives 3 and
// the vertical kind 4. The other kinds first take off the part along the normal, 12, and give 5.
double hvpdim_MeasuredValue(const DimenClass& d) {
    const Pt3D delta = DefPt(d, 1) - DefPt(d, 0);
    const DimStyleRecord& s = d.Style;
    switch (d.Kind()) {
        case DIM_KIND_HORIZONTAL:
            return std::fabs(delta * Pt3D_Unit(s.PlaneX));
        case DIM_KIND_VERTICAL:
            return std::fabs(delta * Pt3D_Unit(s.PlaneY));
        default: {
            const Pt3D n = Pt3D_Unit(s.PlaneNormal);
            return (delta - n * (delta * n)).Length();
        }
    }
}

void HVPDim::DeriveOffset() {
    hvpdim_DeriveFirstOffset(*this);
}

// Without P2 there is nothing to derive an offset from, so the call does nothing. The derivation
// has to come first, because the next step reads the offset back.
void HVPDim::PlaceDimLine() {
    if (NumDefPts() < 3)
        return;
    hvpdim_DeriveFirstOffset(*this);
    SetFirstOffset(GetFirstOffset(1), 1);
}

// The smaller of the two distances along v wins and takes its sign from the side it lies on. With
// P0 (0,0), P1 (10,4), P2 (5,-3) and v (0,1), the distances are 3 and 7, and P2 lies on the -v
// side of P0, so -3 is stored.
void hvpdim_DeriveFirstOffset(DimenClass& d) {
    if (d.NumDefPts() < 3)
        return;
    Pt3D u, v;
    hvpdim_GetAxes(d, &u, &v);
    const Pt3D P0 = DefPt(d, 0), P1 = DefPt(d, 1), P2 = DefPt(d, 2);
    const Pt3D A = FootOnLine(P2, P0, v), B = FootOnLine(P2, P1, v);
    const double d0 = (A - P0).Length(), d1 = (B - P1).Length();
    double offset = d0 < d1 ? d0 : d1;
    const Pt3D w = d0 < d1 ? A - P0 : B - P1;
    if (Pt3D_Unit(w) * v < 0)
        offset = -std::fabs(offset);
    d.StoreFirstOffset(offset);
}

// The nearer point is judged by P2 as it stands before the move. The shift runs along v only: with
// P0 (0,0), P1 (10,4), P2 (5,9), v (0,1) and a new offset of 2, the foot (10,9) has to come to
// (10,6), so P2 goes to (5,6).
void hvpdim_PlaceFirstOffset(DimenClass& d) {
    if (d.NumDefPts() < 3)
        return;
    Pt3D u, v;
    hvpdim_GetAxes(d, &u, &v);
    const Pt3D P0 = DefPt(d, 0), P1 = DefPt(d, 1), P2 = DefPt(d, 2);
    const Pt3D A = FootOnLine(P2, P0, v), B = FootOnLine(P2, P1, v);
    const bool fromFirst = (A - P0).Length() < (B - P1).Length();
    const Pt3D base = fromFirst ? P0 : P1;
    const Pt3D foot = fromFirst ? A : B;
    SetDefPt(d, 2, P2 + (base + v * d.GetFirstOffset() - foot));
}

int hvpdim_LayoutLines(DimenClass& d) {
    Pt3D u, v;
    hvpdim_GetAxes(d, &u, &v);
    if (d.NumDefPts() == 2)
        LayoutTwoPoint(d, v);
    else if (d.NumDefPts() >= 3)
        LayoutThreePoint(d, v);
    auto& G = d.LayoutPts;
    // The measured points may lie at different heights over the dimension plane; G5 is brought
    // into the plane through G4 so that the line between them is parallel to it.
    Pt3D_ProjectOnPlane(&G[5], G[5], Pt3D_Unit(d.Style.PlaneNormal), G[4]);
    // G6-G7 starts as a copy of the whole line, and G4-G8 and G6-G9 start empty. hvpdim_FitText
    // relies on this state: it takes G4 and G5 as the ends of the unbroken line, and some of its
    // branches leave G8 and G9 as set here.
    G[6] = G[4];
    G[7] = G[5];
    G[8] = G[4];
    G[9] = G[6];
    return 1;
}

// The order matters: the parents move the points the lines are made from, the pieces must exist
// before they are arranged, and the fitting needs both the unbroken line and the placed text. A
// failed attachment still gets a full layout from the old points and is only marked dangling;
// without followParents the mark is cleared.
int hvpdim_Regenerate(DimenClass& d, bool followParents) {
    int result = 1;
    if (followParents)
        result = hvpdim_FollowParents(d);
    d.SetDangling(result == 0);
    hvpdim_LayoutLines(d);
    d.BuildTexts();
    d.SyncPieces();
    hvpdim_LayoutText(d);
    hvpdim_FitText(d);
    return result;
}

void hvpdim_EnsureLayout(DimenClass& d) {
    if (NearOrigin(d.LayoutPts[4]) && NearOrigin(d.LayoutPts[5]))
        hvpdim_Regenerate(d, true);
}

int hvpdim_Tessellate(DimenClass& d) {
    int pairs[6][2];
    const int n = DrawnSegments(d, pairs);
    Pt3D points[12];
    for (int i = 0; i < n; ++i) {
        points[2 * i] = d.LayoutPts[pairs[i][0]];
        points[2 * i + 1] = d.LayoutPts[pairs[i][1]];
    }
    // Separate pairs, as the polyline hit test reads them.
    d.AssignDPoints(points, 6, 2 * n);
    return 1;
}

// The point is left unwritten when the result is false. The curve made for a solid's edge belongs
// to this function and is deleted once the point is taken from it; other parents are only read.
bool hvpdim_ResolveAttachment(Pt3D* point, DimenClass& d, EntData* parent, bool first) {
    const int i = first ? 0 : 1;
    if (parent == nullptr || parent->Flags().DeleteState() != 0)
        return false;
    if (parent->Type() == ENT_SOLID) {
        CurveClass* edge = GEI_CurveFromEdgeId(parent, d.EdgeIds[static_cast<std::size_t>(i)]);
        if (edge == nullptr)
            return false;
        dim_AttachmentPoint(point, edge, d.CurveIndex[static_cast<std::size_t>(i)]);
        delete edge;
        return true;
    }
    if (parent->Category() == 1 || parent->Type() == ENT_POINT || parent->Type() == ENT_SURF) {
        dim_AttachmentPoint(point, parent, d.CurveIndex[static_cast<std::size_t>(i)]);
        return true;
    }
    return false;
}

namespace {

// The curve an attachment's parent stands for: a curve itself, or a solid's
// edge with the attachment's edge id (a new curve, handed to `owned`).
CurveClass* AttachedCurve(DimenClass& d, EntData* parent, int attachment,
                          std::unique_ptr<CurveClass>* owned) {
    // For a solid the returned curve lives only as long as `owned`; otherwise it belongs to the
    // parent. Points and surfaces, which hvpdim_ResolveAttachment accepts, give null here because
    // there is no curve to measure to.
    if (parent == nullptr || parent->Flags().DeleteState() != 0)
        return nullptr;
    if (parent->Type() == ENT_SOLID) {
        owned->reset(GEI_CurveFromEdgeId(parent, d.EdgeIds[static_cast<std::size_t>(attachment)]));
        return owned->get();
    }
    if (parent->Category() != 1)
        return nullptr;
    return dynamic_cast<CurveClass*>(parent);
}

bool CurveCenter(CurveClass* curve, Pt3D* center) {
    if (!curve->Type(ENT_CIRCLE) && !curve->Type(ENT_ELLIPSE))
        return false;
    dim_AttachmentPoint(center, curve, DIM_ATTACH_CENTER);
    return true;
}

Pt3D FootOnCurve(CurveClass* curve, const Pt3D& p) {
    // Starting from p means that a search which writes no foot yields p itself.
    Pt3D foot = p;
    curve->ClosestPoint(0, p, &foot, nullptr, nullptr);
    return foot;
}

Pt3D CurveEnd(CurveClass* curve, int32_t code) {
    Pt3D p;
    dim_AttachmentPoint(&p, curve, code);
    return p;
}

}  // namespace

// A centre comes before a start and a start before an end, whichever curve carries it; at equal
// rank the first curve leads. With an end code on the first curve and a start code on the second,
// the second curve's start is taken and its foot on the first, and the end code plays no part.
bool hvpdim_ParallelFromCurves(DimenClass& d, EntData* first, EntData* second, Pt3D* A, Pt3D* B) {
    std::unique_ptr<CurveClass> ownedFirst, ownedSecond;
    CurveClass* c1 = AttachedCurve(d, first, 0, &ownedFirst);
    CurveClass* c2 = AttachedCurve(d, second, 1, &ownedSecond);
    if (c1 == nullptr || c2 == nullptr)
        return false;
    const int32_t k1 = d.CurveIndex[0];
    const int32_t k2 = d.CurveIndex[1];
    Pt3D a, b;
    // A centre code on a curve that is neither a circle nor an ellipse fails in CurveCenter and
    // falls through to the later cases. Two real centres are measured directly, with no foot
    // taken.
    if (k1 == DIM_ATTACH_CENTER && CurveCenter(c1, &a)) {
        if (k2 != DIM_ATTACH_CENTER || !CurveCenter(c2, &b))
            b = FootOnCurve(c2, a);
    } else if (k2 == DIM_ATTACH_CENTER && CurveCenter(c2, &b)) {
        a = FootOnCurve(c1, b);
    } else if (k1 == DIM_ATTACH_START) {
        a = CurveEnd(c1, DIM_ATTACH_START);
        b = FootOnCurve(c2, a);
    } else if (k2 == DIM_ATTACH_START) {
        b = CurveEnd(c2, DIM_ATTACH_START);
        a = FootOnCurve(c1, b);
    } else if (k1 == DIM_ATTACH_END) {
        a = CurveEnd(c1, DIM_ATTACH_END);
        b = FootOnCurve(c2, a);
    } else if (k2 == DIM_ATTACH_END) {
        b = CurveEnd(c2, DIM_ATTACH_END);
        a = FootOnCurve(c1, b);
    } else {
        // The distance keeps its starting value when no closest pair is found, and that is how
        // failure is told here. A and B are written only after this test.
        double distance = CURVE_NO_DISTANCE;
        curve_ClosestPoints(c1, c2, &a, &b, &distance);
        if (distance == CURVE_NO_DISTANCE)
            return false;
    }
    *A = a;
    *B = b;
    return true;
}

int hvpdim_FollowParents(DimenClass& d) {
    LinkRecord* links = d.LinkHead();
    if (links == nullptr)
        return 1;
    EntData* first = nullptr;
    EntData* second = nullptr;
    // No first parent means the dimension is not attached, which counts as success. A missing
    // second parent is allowed: both ends then resolve against the first.
    if (!link_FindParent(links, LINK_DIM_TEXT, 1, &first) || first == nullptr)
        return 1;
    link_FindParent(links, LINK_DIM_TEXT, 2, &second);
    Pt3D A, B;
    // An attachment that no longer resolves leaves the points where they
    // were (never at the origin); the caller marks the dimension dangling.
    const bool oneEdge =
        (second == nullptr || second == first) && first->Type() == ENT_SOLID && d.EdgeIds[0] == d.EdgeIds[1];
    if (oneEdge) {
        // Both ends on one edge of a solid: the edge's curve is made once.
        if (first->Flags().DeleteState() != 0)
            return 0;
        std::unique_ptr<CurveClass> edge(GEI_CurveFromEdgeId(first, d.EdgeIds[0]));
        if (!edge)
            return 0;
        dim_AttachmentPoint(&A, edge.get(), d.CurveIndex[0]);
        dim_AttachmentPoint(&B, edge.get(), d.CurveIndex[1]);
    } else if (!hvpdim_ResolveAttachment(&A, d, first, true) ||
               !hvpdim_ResolveAttachment(&B, d, second != nullptr ? second : first, false)) {
        return 0;
    }
    // The parallel kind measures between the two curves themselves: their
    // closest points, or an end or centre and its foot on the other curve.
    if (d.Kind() == DIM_KIND_LINEAR && second != nullptr)
        hvpdim_ParallelFromCurves(d, first, second, &A, &B);
    if ((d.Style.DimFlags & DIMFLAG_REVERSED_PARENTS) != 0)
        std::swap(A, B);
    if (d.NumDefPts() < 2)
        return 1;
    // A stays in place and B gives up its height over the plane through A. This comes after the
    // swap, so the point that ends up as P0 is the one that fixes the plane.
    Pt3D_ProjectOnPlane(&B, B, Pt3D_Unit(d.Style.PlaneNormal), A);
    const Pt3D oldP0 = DefPt(d, 0), oldP1 = DefPt(d, 1);
    SetDefPt(d, 0, A);
    SetDefPt(d, 1, B);
    if (d.NumDefPts() >= 3 &&
        ((A - oldP0).Length() > kFollowTolerance || (B - oldP1).Length() > kFollowTolerance)) {
        Pt3D oldFoot, newFoot;
        // P2 keeps its fraction along the measured line and its displacement from it, which is why
        // the old points are saved before they are overwritten. If P1 moves from (10,0) to (20,0)
        // with P0 at (0,0) and P2 at (5,3), the fraction is 0.5, the foot goes from (5,0) to
        // (10,0) and P2 goes to (10,3).
        const double s = Pt3D_ProjectOnSegment(DefPt(d, 2), oldP0, oldP1, &oldFoot);
        Pt3D_PointAt(&newFoot, s, A, B);
        SetDefPt(d, 2, DefPt(d, 2) + (newFoot - oldFoot));
    }
    return 1;
}

void hvpdim_Draw(DimenClass& d, int mode) {
    hvpdim_EnsureLayout(d);
    DimDrawPort& port = dim_DrawPort();
    const DimStyleRecord& s = d.Style;
    const auto& G = d.LayoutPts;
    const int16_t absMode = static_cast<int16_t>(std::abs(mode));
    const int16_t arrow = static_cast<int16_t>(s.ArrowType);
    // The tips are G4 and G7; the second point gives the direction. When the fitting puts G5 and
    // G6 beyond the extension lines, the arrowheads turn outside with no special case here.
    port.Arrowhead(G[4], G[5], s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
    port.Arrowhead(G[7], G[6], s.PlaneNormal, s.ArrowLength, s.ArrowHeight, arrow, absMode);
    int pairs[6][2];
    const int n = DrawnSegments(d, pairs);
    for (int i = 0; i < n; ++i) {
        const Pt3D segment[2] = {G[pairs[i][0]], G[pairs[i][1]]};
        if (d.IsDangling())
            port.DashedLine(segment[0], segment[1]);
        else
            port.PolyLine(segment, 2, d.Pen());
    }
    Pt3D box[5];
    // Mode 7 draws the closed outline of five points and mode 8 only the side from box[3] to
    // box[4]. The box is asked for only in these two modes.
    if (s.ToleranceMode == 7 && d.GetTextBox(DIM_BOX_MARGIN, box) != 0) {
        port.PolyLine(box, 5, d.Pen());
    } else if (s.ToleranceMode == 8 && d.GetTextBox(DIM_BOX_MARGIN, box) != 0) {
        const Pt3D bottom[2] = {box[3], box[4]};
        port.PolyLine(bottom, 2, d.Pen());
    }
}

void hvpdim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    const DimStyleRecord& s = d.Style;
    const auto& G = d.LayoutPts;
    auto add = [&](int a, int b, int arrowEnd) {
        auto line =
            std::make_unique<LineClass>(&G[static_cast<std::size_t>(a)], &G[static_cast<std::size_t>(b)]);
        // The dimension's attributes go in first, so the arrow settings that follow have the last
        // word on the new line.
        EntData::CopyAttributes(&d, line.get());
        LineFont& pen = line->Pen();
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
        out->push_back(std::move(line));
    };
    add(4, 5, 1);
    add(6, 7, 2);
    // The inner segments the screen draws when the arrowheads stand outside.
    if ((G[8] - G[4]).Length() > 1e-12)
        add(4, 8, 0);
    if ((G[9] - G[6]).Length() > 1e-12)
        add(6, 9, 0);
    if (s.WitnessStart != 0)
        add(0, 1, 0);
    if (s.WitnessEnd != 0)
        add(2, 3, 0);
}

void hvpdim_GetExtents(const DimenClass& d, int, Pt3D* min, Pt3D* max) {
    // G8 and G9 are left out because the fitting keeps them on or between the other points of the
    // dimension line. The text pieces are not part of this box.
    for (int i = 0; i < 8; ++i)
        Widen(d.LayoutPts[static_cast<std::size_t>(i)], min, max);
    if (d.Style.ArrowType == 6) {
        // The growth is 0.1 drawing units along the diagonal at each end, not a share of its
        // length: a box from (0,0) to (3,4) becomes (-0.06,-0.08) to (3.06,4.08). A box without
        // extent has no diagonal direction and stays as it is.
        Pt3D diagonal = *max - *min;
        if (diagonal.Normalize()) {
            *min = *min - diagonal * 0.1;
            *max = *max + diagonal * 0.1;
        }
    }
}

// Kind 1 moves only the marked points by the matrix's translation, and kinds 2 and 3 transform the
// whole dimension. A kind 1 call becomes kind 2 when every point is marked, when the flag bit asks
// for it, or when nothing is marked and there are not exactly three points.
void hvpdim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const int32_t points = d.NumDefPts();
    const int marks = static_cast<int>(d.PointMarks().size());
    if ((marks == points && points > 0) || d.Flags().TestBits(kMoveWhole, 0))
        kind = 2;
    if (kind == 1 && d.HasPoints()) {
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        if (marks == 0 && points == 3) {
            SetDefPt(d, 2, DefPt(d, 2) + offset);
            ProjectTextPoint(d);
            hvpdim_DeriveFirstOffset(d);
        } else if (marks == 0) {
            kind = 2;
        } else {
            // The fitting may have split G4-G5 around the text, so the whole line is laid out
            // again before P2's fraction on it is measured. This has to happen before any marked
            // point moves.
            hvpdim_LayoutLines(d);
            const double t0 = TextParameter(d);
            const bool textMarked = IsMarked(d, 2);
            for (const PointMark& m : d.PointMarks())
                if (m.index >= 0 && m.index < points)
                    SetDefPt(d, m.index, DefPt(d, m.index) + offset);
            if (textMarked) {
                hvpdim_DeriveFirstOffset(d);
            } else if (marks == 1) {
                // One measured point moved: the line is laid out from the new points with the
                // stored offset and P2 returns to its old fraction. If G5 goes from (10,9) to
                // (20,9) with G4 at (0,9) and a fraction of 0.5, P2 goes from (5,9) to (10,9).
                hvpdim_LayoutLines(d);
                Pt3D at;
                Pt3D_PointAt(&at, t0, d.LayoutPts[4], d.LayoutPts[5]);
                SetDefPt(d, 2, at);
            } else {
                SetDefPt(d, 2, DefPt(d, 2) + offset);
            }
        }
    }
    if (kind == 2 || kind == 3) {
        if (d.HasPoints())
            Pt3D_TransformArray(points, d.AccessPts(ENT_PTS_START), matrix);
        // The axes turn as directions, without the translation, and are brought back to unit
        // length because a scaling matrix would stretch them, and with them each gap and offset
        // laid out along them. The offset is a length in its own right and is scaled separately.
        Pt3D axes[3] = {d.Style.PlaneNormal, d.Style.PlaneX, d.Style.PlaneY};
        Pt3D_TransformDirections(3, axes, matrix);
        d.Style.PlaneNormal = Pt3D_Unit(axes[0]);
        d.Style.PlaneX = Pt3D_Unit(axes[1]);
        d.Style.PlaneY = Pt3D_Unit(axes[2]);
        if (matrix.GetType() == MATRIX3D_SCALE)
            d.Style.FirstOffset *= matrix.GetScalar();
        for (int i = 0; i < DIM_PIECE_COUNT; ++i)
            if (TextClass* piece = d.GetPiece(i))
                piece->Transform(3, matrix);
    }
    d.Update();
}
