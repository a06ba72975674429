// Flattening a drawing view (see auxview.h): what it shows carried onto the sheet as
// ordinary entities in model space.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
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

// The view's name as a text under the middle of its frame, 4 window pixels above its
// bottom edge, 10 pixels high, in the foreground colour.
EntData* FlatLabel(AuxViewClass& view) {
    char name[256] = {};
    view.GetName(name, sizeof name);
    if (name[0] == 0 || view.NumDefPts() < 2)
        return nullptr;
    const EntRect window = ent_Services().ViewScreenRect();
    const int32_t pixels = std::abs(window.right - window.left);
    const double pixel = pixels > 0 ? ent_Services().ViewWidth() / pixels : 0;
    if (!(pixel > 0))
        return nullptr;
    const Pt3D p0 = *view.AccessPts(0), p1 = *view.AccessPts(1);
    const double width = auxview_DrawPort().TextWidth(name) * pixel;
    const Pt3D at((p0.x + p1.x) / 2 - width / 2, std::min(p0.y, p1.y) + 4 * pixel, 0);
    auto* text = new TextClass(at, name);
    text->SetHeight(10 * pixel);
    text->Pen().SetColor(auxview_DrawPort().ForegroundColor());
    text->Update();
    return text;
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
    if (settings_.showLabel != 0) {
        if (EntData* label = FlatLabel(*this))
            out->Add(label);
    }
    if (IsSubType() == AUXVIEW_DETAIL && NumDefPts() >= 4) {
        // The detail circle where the view draws it.
        const Pt3D centre = *AccessPts(2);
        const Pt3D d = *AccessPts(3) - centre;
        const double radius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (radius > 0) {
            auto* circle = new CircleClass(centre, radius, normal);
            circle->Pen() = Pen();
            circle->Update();
            circle->Transform(2, toSheet);
            out->Add(circle);
        }
    }
    const bool photo = settings_.hiddenLineMode == 17 || settings_.hiddenLineMode == 19;
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        // A photo-rendered view gives its picture (none is made yet), its curves only
        // when it also shades, and its dimensions.
        if (photo &&
            !(e->Type() == ENT_DIMENSION || (settings_.shadeMode != 0 && ent_IsCurveType(e->Type()))))
            continue;
        if (auto* curve = dynamic_cast<CurveClass*>(e); curve != nullptr && ent_IsCurveType(e->Type())) {
            CurveClass* projected = curve->ProjectToPlane(&origin, &normal, 0);
            if (projected == nullptr)
                continue;
            projected->Pen() = curve->Pen();
            projected->Transform(2, toSheet);
            MoveOntoSheetPlane(*projected);
            out->Add(projected);
        } else if (auto* hatch = dynamic_cast<HatchClass*>(e); hatch != nullptr && e->Type() == ENT_HATCH) {
            // A hatch as its lines in its pen.
            std::vector<EntData*> lines;
            hatch->Explode(&lines);
            for (EntData* line : lines) {
                line->Pen() = e->Pen();
                line->Transform(2, toSheet);
                MoveOntoSheetPlane(*line);
                out->Add(line);
            }
        } else if (e->Type() == ENT_DIMENSION) {
            auto* dimension = dynamic_cast<DimenClass*>(e->Clone(Matrix3D()));
            if (dimension == nullptr)
                continue;
            dimension->Transform(2, toSheet);
            MoveOntoSheetPlane(*dimension);
            if (scale != 0)
                dimension->SetFontHeight(dimension->GetFontHeight() * scale);
            dimension->Update();
            out->Add(dimension);
        } else {
            // Texts, solids and the rest: a copy carried onto the sheet.
            EntData* flat = e->Clone(Matrix3D());
            if (flat == nullptr)
                continue;
            flat->Transform(2, toSheet);
            if (e->Type() != ENT_SOLID && e->Type() != ENT_ASURF)
                MoveOntoSheetPlane(*flat);
            flat->Update();
            out->Add(flat);
        }
    }
    for (int32_t i = first; i < out->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(out->GetAt(i));
        e->Flags().ownerViewId = 0;
        if (scale != 1.0 && scale != 0.0) {
            // A dimension's sizes are the sheet's: its lengths go back by the scale the
            // transform gave them, its pen grows with the others.
            if (auto* dimension = dynamic_cast<DimenClass*>(e);
                dimension != nullptr && e->Type() == ENT_DIMENSION)
                dimension->ScaleLineWidth(1.0 / scale, 0);
            ScalePen(e->Pen(), scale);
        }
    }
}
