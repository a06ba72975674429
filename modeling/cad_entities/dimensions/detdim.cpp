// Detail-view markers: the label below the circle, the circle's polygon by
// display mode, drawing, transforms and display pieces.
#include "modeling/cad_entities/dimensions/detdim.h"

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_kind_table.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"

namespace {

// The label's top stands this many text heights below the circle.
constexpr double kLabelDrop = 1.2;

// An empty list is the sign that there are fewer than two def points; the callers test for that
// instead of counting the points themselves.
void CirclePoints(const DimenClass& d, std::vector<Pt3D>* out) {
    out->clear();
    if (d.NumDefPts() < 2)
        return;
    const Pt3D p0 = d.RefPts(0);
    // The radius is not stored but measured between the two def points, so moving either one alone
    // resizes the circle.
    const double radius = (d.RefPts(1) - p0).Length();
    const int n = detdim_PointCount(d.Flags().displayMode);
    out->resize(static_cast<std::size_t>(n));
    CircleClass::PolarPoints(p0, d.Style.PlaneNormal, radius, n, out->data());
}

}  // namespace

int detdim_PointCount(int displayMode) {
    switch (displayMode) {
        case 1:
            return 55;
        case 2:
            return 70;
        case 3:
            return 95;
        case 4:
            return 250;
        case 5:
            return 125;
        default:
            return 50;
    }
}

int detdim_Regenerate(DimenClass& d, bool) {
    TextClass* label = d.GetPiece(DIM_PIECE_VALUE);
    if (label == nullptr || d.NumDefPts() < 2)
        return 1;
    const Pt3D p0 = d.RefPts(0), p1 = d.RefPts(1);
    Pt3D at;
    // Both conditions are needed: point 2 is also written by the automatic placement below, so its
    // presence alone does not mean that the user moved the label.
    if (d.NumDefPts() >= 3 && (d.Style.DimFlags & DETDIM_LABEL_MOVED) != 0) {
        at = d.RefPts(2);
    } else {
        label->SetAngle(0);
        const double radius = (p0 - p1).Length();
        const double h = label->GetFontScale(true);
        const double w = label->GetTextWidth();
        const Pt3D X = Pt3D_Unit(d.Style.PlaneX), Y = Pt3D_Unit(d.Style.PlaneY);
        // Drops by the radius plus 1.2 text heights, then goes left by half the text width to
        // centre the label. With the centre at the origin, radius 10, height 2 and width 6, the
        // label lands at X -3, Y -12.4.
        at = p0 - Y * (kLabelDrop * h + radius) - X * (w / 2);
    }
    label->AssignPts(&at, 1);
    label->Update();
    // The label's place is written back as def point 2, so that it can be marked and dragged like
    // the other two.
    const Pt3D points[3] = {p0, p1, at};
    d.AssignPts(points, 3);
    return 1;
}

int detdim_Tessellate(DimenClass& d) {
    std::vector<Pt3D> points;
    CirclePoints(d, &points);
    if (points.empty())
        return 0;
    d.AssignDPoints(points.data(), 1, static_cast<int32_t>(points.size()));
    return 1;
}

void detdim_Draw(DimenClass& d, int) {
    const int32_t n = d.NumDPoints();
    if (n < 2)
        return;
    // One buffer for every marker's circle: a frame of markers allocates nothing.
    static std::vector<Pt3D> points;
    // The buffer only grows, so it may hold leftover points of a larger circle past n; passing n
    // to PolyLine keeps them out. Being shared by all calls, it must not be used from two threads
    // at once.
    if (points.size() < static_cast<std::size_t>(n))
        points.resize(static_cast<std::size_t>(n));
    const DPt3D* p = d.DPoints();
    for (int32_t i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = Pt3D(p[i].x, p[i].y, p[i].z);
    dim_DrawPort().PolyLine(points.data(), n, d.Pen());
}

void detdim_Transform(DimenClass& d, int kind, const Matrix3D& matrix) {
    const std::vector<PointMark>& marks = d.PointMarks();
    // A move without exactly one marked point becomes a whole transform, so dragging an unmarked
    // marker keeps its shape.
    if (kind == 1 && (!d.HasPoints() || marks.size() != 1))
        kind = 2;
    if (kind == 1) {
        const int index = marks.front().index;
        // The fourth row of the matrix holds the translation; for a single point the rest of the
        // matrix is ignored.
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        if (index >= 0 && index < d.NumDefPts()) {
            d.SetPts(index, d.RefPts(index).x + offset.x, d.RefPts(index).y + offset.y,
                     d.RefPts(index).z + offset.z);
            // From now on detdim_Regenerate reads point 2 instead of recomputing it; without the
            // flag the next regeneration would put the label back below the circle.
            if (index == 2)
                d.Style.DimFlags |= DETDIM_LABEL_MOVED;
        }
    } else if (kind == 2 || kind == 3) {
        dim_TransformWhole(d, static_cast<int16_t>(kind), matrix);
    }
    d.Update();
}

void detdim_GetDisplayPieces(const DimenClass& d, std::vector<std::unique_ptr<EntData>>* out) {
    std::vector<Pt3D> points;
    CirclePoints(d, &points);
    // Writing the test as i + 1 < size avoids the unsigned wrap of size - 1 on an empty list. 55
    // points give 54 lines.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        auto line = std::make_unique<LineClass>(&points[i], &points[i + 1]);
        EntData::CopyAttributes(&d, line.get());
        out->push_back(std::move(line));
    }
}
