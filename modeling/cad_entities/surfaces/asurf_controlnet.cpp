// The control net of a free kernel surface (see asurf.h): the B-spline data of
// its face, read from the kernel when first shown, whose control points become
// the surface's def points, so that they are drawn, snapped to and picked like
// any def points; moved def points make the face again.
#include <utility>

#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/surfaces/asurf.h"

namespace {

Pt3D ToPt(const tvk::Point3& p) {
    return Pt3D(p.x, p.y, p.z);
}

}  // namespace

bool ASurfClass::ReadControlNet() {
    auto record = std::make_unique<tvk::geom::SurfaceSplineRecord>();
    if (GEI_GetFaceSplineData(this, record.get()) == 0 || record->poles.empty())
        return false;
    std::vector<Pt3D> points;
    points.reserve(record->poles.size());
    for (const tvk::Point3& p : record->poles)
        points.push_back(ToPt(p));
    SetPtsArray(std::move(points));
    spline_ = std::move(record);
    SetControlNet(spline_->countU, spline_->countV);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    return true;
}

int16_t ASurfClass::UpdateControlNet() {
    if (IsSubType() != ASURF_FREE || spline_ != nullptr)
        return 0;
    return ReadControlNet() ? 1 : 0;
}

int16_t ASurfClass::RegenControlNet() {
    if (IsSubType() != ASURF_FREE || (spline_ == nullptr && Flags().displayOptions == 0))
        return body.body ? 1 : 0;
    spline_.reset();
    SetControlNet(0, 0);
    if (ReadControlNet())
        return 1;
    return body.body ? 1 : 0;
}

int16_t ASurfClass::ApplyControlPoints() {
    if (IsSubType() != ASURF_FREE || spline_ == nullptr)
        return 0;
    const size_t count = spline_->poles.size();
    if (static_cast<size_t>(NumDefPts()) < count)
        return 0;
    tvk::geom::SurfaceSplineRecord moved = *spline_;
    for (size_t k = 0; k < count; ++k) {
        const Pt3D p = RefPts(static_cast<int32_t>(k));
        moved.poles[k] = tvk::Point3{p.x, p.y, p.z};
    }
    const tvk::OpResult sheet = tvk::geom::makeSplineSheet(moved);
    if (!sheet.ok() || GEI_ReplaceBody(this, KernelObject::OfBody(sheet.body), false) == 0)
        return 0;
    *spline_ = std::move(moved);
    ClearWireframe();
    return 1;
}
