// Flattening a drawing view (see auxview.h): what it shows carried onto the sheet as
// ordinary entities in model space.
#include <cmath>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"

namespace {

// Windows narrower than this give no place on the sheet.
constexpr double kNarrowWindow = 0.0001;

// Moves an entity onto the plane through the origin across the window's view normal,
// measured at its first point.
void MoveOntoSheetPlane(EntData& e) {
    if (!e.HasPoints())
        return;
    const Pt3D p = *e.AccessPts(0);
    const Pt3D n = ent_Services().ViewNormal();
    const double d = p.x * n.x + p.y * n.y + p.z * n.z;
    if (std::abs(d) <= 0)
        return;
    Matrix3D move;
    move.m[3][0] = -n.x * d;
    move.m[3][1] = -n.y * d;
    move.m[3][2] = -n.z * d;
    move.SetType(MATRIX3D_TRANSLATION);
    e.Transform(2, move);
}

void ScalePen(LineFont& pen, double scale) {
    pen.SetArrowLength(static_cast<float>(pen.GetArrowLength() * scale));
    pen.SetArrowWidth(static_cast<float>(pen.GetArrowWidth() * scale));
    pen.SetPatScale(static_cast<float>(pen.GetPatScale() * scale));
}

}  // namespace

Pt3D AuxViewClass::SheetOrigin() const {
    if (NumDefPts() < 2)
        return Pt3D(0, 0, 0);
    Pt3D w0, w1;
    ScaledWindow(&w0, &w1);
    const double width = std::abs(w1.x - w0.x), height = std::abs(w1.y - w0.y);
    const double u = width >= kNarrowWindow ? (0 - w0.x) / width : 0;
    const double v = height >= kNarrowWindow ? w0.y / height : 0;
    const Pt3D* pts = const_cast<AuxViewClass*>(this)->AccessPts(ENT_PTS_START);
    // A frame drawn from right to left places the contents from its other corner.
    const Pt3D& reference = pts[0].x > pts[1].x ? pts[1] : pts[0];
    const double sheetWidth = std::abs(pts[1].x - pts[0].x), sheetHeight = std::abs(pts[1].y - pts[0].y);
    return Pt3D(u * sheetWidth + reference.x, reference.y - v * sheetHeight, 0);
}

void AuxViewClass::FlattenToList(kelList* out, bool /*keepDisplayMode*/) {
    if (out == nullptr || !camera_)
        return;
    kelList shown;
    CollectChildren(LINK_AUXVIEW_CHILD, &shown);
    CollectChildren(LINK_AUXVIEW_VIEWDEPEND, &shown);
    CollectChildren(LINK_AUXVIEW_COPY, &shown);
    SyncCamera();
    // World to view through the camera, then the scale about the sheet point that shows
    // the view-plane origin.
    const double scale = settings_.scale;
    const Pt3D s = SheetOrigin();
    const Matrix3D& toView = camera_->Data().matrix;
    Matrix3D toSheet;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            toSheet.m[r][c] = toView.m[r][c] * scale;
        toSheet.m[r][3] = toView.m[r][3];
    }
    toSheet.m[3][0] += s.x;
    toSheet.m[3][1] += s.y;
    toSheet.m[3][2] += s.z;
    toSheet.SetType(MATRIX3D_COMBINED);

    const int32_t first = out->GetCount();
    const Pt3D origin(0, 0, 0);
    const Pt3D normal = camera_->ViewNormal();
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        EntData* flat = nullptr;
        if (auto* curve = dynamic_cast<CurveClass*>(e)) {
            CurveClass* projected = curve->ProjectToPlane(&origin, &normal, 0);
            if (projected == nullptr)
                continue;
            projected->Pen() = curve->Pen();
            flat = projected;
        } else {
            flat = e->Clone(Matrix3D());
            if (flat == nullptr)
                continue;
        }
        flat->Transform(2, toSheet);
        MoveOntoSheetPlane(*flat);
        out->Add(flat);
    }
    for (int32_t i = first; i < out->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(out->GetAt(i));
        e->Flags().ownerViewId = 0;
        if (scale != 1.0 && scale != 0.0)
            ScalePen(e->Pen(), scale);
    }
}
