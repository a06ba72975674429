// Center marks: following the circle, the 13 display points, drawing,
// transforms, display pieces and the snap points.
#include "modeling/cad_entities/dimensions/cmark.h"

#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// The drawing view's lines that stand for model edges.
constexpr uint8_t kViewEdgeLine = 2;
// The pairs of display points the mark draws: the cross, then the arms.
constexpr int kSegments[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};

// The live parent the mark follows, or null.
EntData* Parent(const DimenClass& mark) {
    EntData* parent = nullptr;
    if (!link_FindParent(mark.LinkHead(), LINK_DIMENSION, 1, &parent) || parent == nullptr)
        return nullptr;
    // A parent with a non-zero delete state counts as no parent: the mark then keeps its last
    // centre, radius and plane, and cmark_Transform moves it as a free mark.
    return parent->Flags().DeleteState() == 0 ? parent : nullptr;
}

// Grows the box in place, so min and max must already hold a starting box. fmin and fmax return
// the other operand when one is NaN, so a NaN coordinate leaves its side of the box unchanged.
void Widen(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->x = std::fmin(min->x, p.x);
    min->y = std::fmin(min->y, p.y);
    min->z = std::fmin(min->z, p.z);
    max->x = std::fmax(max->x, p.x);
    max->y = std::fmax(max->y, p.y);
    max->z = std::fmax(max->z, p.z);
}

}  // namespace

// A size that is infinite or NaN is ignored and the old one stays. With a display scale of 2, a
// size of 3 that is not raw is stored as 1.5, and cmark_GetSize multiplies it back to 3. A scale
// of zero or less is not divided by: the size is then stored as given.
void cmark_SetSize(DimenClass& mark, double size, int raw) {
    if (!std::isfinite(size))
        return;
    const double scale = raw != 0 ? 1.0 : mark.DisplayScale();
    mark.Style.NextOffset = std::fabs(scale > 0 ? size / scale : size);
}

double cmark_GetSize(const DimenClass& mark, int raw) {
    return raw != 0 ? mark.Style.NextOffset : mark.Style.NextOffset * mark.DisplayScale();
}

int cmark_Regenerate(DimenClass& mark, bool) {
    EntData* parent = Parent(mark);
    if (parent == nullptr)
        return 1;
    DimStyleRecord& s = mark.Style;
    // Starts from the stored centre because AssignPts below runs for every kind of parent,
    // including those that supply no centre. The origin serves only a mark that has no points yet.
    Pt3D centre = mark.HasPoints() ? mark.RefPts(0) : Pt3D(0, 0, 0);
    if (parent->Type() == ENT_CIRCLE) {
        if (const auto* circle = dynamic_cast<const CircleClass*>(parent)) {
            s.FirstOffset = circle->GetRadius();
            s.PlaneX = circle->GetXAxis();
            s.PlaneNormal = circle->GetNormal();
            // The cross product keeps the three axes right-handed: normal (0,0,1) and X (1,0,0)
            // give Y (0,1,0). It needs the normal and X set just above.
            s.PlaneY = s.PlaneNormal ^ s.PlaneX;
            centre = circle->GetCenter();
        }
    } else if (parent->Type() == ENT_LINE && parent->IsSubType() == kViewEdgeLine) {
        // Radius and normal go through local copies, so the style fields change only when the view
        // reports a circle for this line.
        double radius = s.FirstOffset;
        Pt3D normal = s.PlaneNormal;
        if (dim_ViewPort().EdgeCircle(*parent, &centre, &radius, &normal)) {
            s.FirstOffset = radius;
            s.PlaneNormal = normal;
        }
    }
    // Any other parent: the mark keeps its centre (never the origin).
    mark.AssignPts(&centre, 1);
    return 1;
}

bool cmark_ComputePoints(const DimenClass& mark, Pt3D out[CMARK_POINT_COUNT]) {
    if (!mark.HasPoints())
        return false;
    const Pt3D c = mark.RefPts(0);
    const Pt3D X = Pt3D_Unit(mark.Style.PlaneX), Y = Pt3D_Unit(mark.Style.PlaneY);
    const double r = mark.Style.FirstOffset;
    // The raw size is used, so the arms are laid out in stored lengths whatever the display scale.
    // With r = 10 and a size of 1 the three rings lie at 0.5, 1.5 and 11 from the centre.
    const double reach = r + cmark_GetSize(mark, 1);
    const double radii[3] = {0.05 * r, 0.15 * r, reach};
    out[0] = c;
    for (int ring = 0; ring < 3; ++ring) {
        const double d = radii[ring];
        // Each ring fills four slots in the order X, -Y, -X, Y. Opposite points are therefore two
        // indices apart (1 and 3), and the same direction on the next ring is four further on (5
        // and 9). kSegments and cmark_SnapPoints rely on this order.
        out[1 + 4 * ring] = c + X * d;
        out[2 + 4 * ring] = c - Y * d;
        out[3 + 4 * ring] = c - X * d;
        out[4 + 4 * ring] = c + Y * d;
    }
    return true;
}

int cmark_Tessellate(DimenClass& mark) {
    Pt3D points[CMARK_POINT_COUNT];
    if (!cmark_ComputePoints(mark, points))
        return 0;
    mark.AssignDPoints(points, 1, CMARK_POINT_COUNT);
    return 1;
}

// Draws the stored display points and computes nothing, so cmark_Tessellate must have run since
// the last change. With fewer than 13 points nothing is drawn, which keeps the indices in
// kSegments in range.
void cmark_Draw(DimenClass& mark, int) {
    if (mark.NumDPoints() < CMARK_POINT_COUNT)
        return;
    const DPt3D* p = mark.DPoints();
    DimDrawPort& port = dim_DrawPort();
    for (const auto& s : kSegments) {
        const Pt3D segment[2] = {Pt3D(p[s[0]].x, p[s[0]].y, p[s[0]].z),
                                 Pt3D(p[s[1]].x, p[s[1]].y, p[s[1]].z)};
        port.PolyLine(segment, 2, mark.Pen());
    }
}

void cmark_Transform(DimenClass& mark, int kind, const Matrix3D& matrix) {
    // Under a scale of 2, a size of 1 has become 2 by the time this runs, and the division brings
    // it back to 1. The absolute value keeps the size from turning negative under a mirroring
    // factor, and the test above zero avoids dividing by zero.
    if (Parent(mark) != nullptr) {
        // The mark follows its circle; the shared transform scaled its size already.
        if (matrix.GetType() == MATRIX3D_SCALE && std::fabs(matrix.GetScalar()) > 0)
            mark.Style.NextOffset /= std::fabs(matrix.GetScalar());
        return;
    }
    (void)kind;
    if (mark.HasPoints())
        Pt3D_TransformArray(mark.NumDefPts(), mark.AccessPts(ENT_PTS_START), matrix);
    Pt3D axes[3] = {mark.Style.PlaneNormal, mark.Style.PlaneX, mark.Style.PlaneY};
    Pt3D_TransformDirections(3, axes, matrix);
    // A scaling matrix also stretches the directions, so they are brought back to unit length
    // before being stored.
    mark.Style.PlaneNormal = Pt3D_Unit(axes[0]);
    mark.Style.PlaneX = Pt3D_Unit(axes[1]);
    mark.Style.PlaneY = Pt3D_Unit(axes[2]);
    mark.Update();
}

// Works from the def point rather than the display points, so a const mark that was never
// tessellated still gives its six lines. They are appended, and whatever the list already holds
// stays.
void cmark_GetDisplayPieces(const DimenClass& mark, std::vector<std::unique_ptr<EntData>>* out) {
    Pt3D p[CMARK_POINT_COUNT];
    if (!cmark_ComputePoints(mark, p))
        return;
    for (const auto& s : kSegments) {
        auto line = std::make_unique<LineClass>(&p[s[0]], &p[s[1]]);
        EntData::CopyAttributes(&mark, line.get());
        out->push_back(std::move(line));
    }
}

void cmark_GetExtents(const DimenClass& mark, int, Pt3D* min, Pt3D* max) {
    Pt3D p[CMARK_POINT_COUNT];
    // Without a def point the caller's box is left as it was.
    if (cmark_ComputePoints(mark, p))
        for (const Pt3D& q : p)
            Widen(q, min, max);
}

bool cmark_SnapPoints(DimenClass& mark, Pt3D* centre, Pt3D arms[4]) {
    if (mark.NumDPoints() < CMARK_POINT_COUNT)
        cmark_Tessellate(mark);
    // The same points as the display points, in full precision.
    Pt3D p[CMARK_POINT_COUNT];
    // This also covers a failed tessellation above, whose result is not checked: both fail only
    // when there is no def point. Either output may be null when the caller does not want it.
    if (!cmark_ComputePoints(mark, p))
        return false;
    if (centre != nullptr)
        *centre = p[0];
    if (arms != nullptr)
        for (int i = 0; i < 4; ++i)
            arms[i] = p[9 + i];
    return true;
}

CenterMark::CenterMark(const DimStyleRecord& style) : DimenClass(style, DIM_KIND_CENTER_MARK) {
    // Set raw, so a new mark starts with the same stored size at any display scale, replacing the
    // NextOffset that came with the style.
    cmark_SetSize(*this, CMARK_DEFAULT_SIZE, 1);
}

void CenterMark::SetSize(double size, int raw) {
    cmark_SetSize(*this, size, raw);
}

double CenterMark::GetSize(int raw) const {
    return cmark_GetSize(*this, raw);
}
