// Framing a drawing view (see auxview.h): the contents measured in the camera's view
// plane, and the view window and frame fitted to them or lined up with a parent view.
#include <algorithm>
#include <cmath>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"

namespace {

// Boxes reaching this far count as empty.
constexpr double kEmptyBox = 1e12;
// Contents smaller than this in both directions change nothing.
constexpr double kTinyContents = 0.001;
// Compared with the cosine of the angle between two normals, so up to about 0.26 degrees of tilt
// still passes.
constexpr double kFaceOn = 0.99999;
// Fraction of the contents' size added on each side, so the framed box is 1.3 times the contents
// in both directions.
constexpr double kMargin = 0.15;
constexpr int kCurveSamples = 64;

void Grow(double box[4], const Pt3D& v) {
    box[0] = std::min(box[0], v.x);
    box[1] = std::min(box[1], v.y);
    box[2] = std::max(box[2], v.x);
    box[3] = std::max(box[3], v.y);
}

}  // namespace

// The absolute value lets a view seen from behind pass too. A zero-length normal on either side
// answers false, which also keeps the division defined.
bool AuxViewClass::SeenFaceOn(const Pt3D& normal) const {
    const Pt3D& s = settings_.sheetNormal;
    const double ls = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    const double ln = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (ls <= 0 || ln <= 0)
        return false;
    return std::abs((s.x * normal.x + s.y * normal.y + s.z * normal.z) / (ls * ln)) >= kFaceOn;
}

// Fills box as min x, min y, max x, max y in the camera's view plane. On false the box may still
// hold its inverted start values, so callers must not use it.
bool AuxViewClass::MeasureContents(bool excludeDimensions, double box[4]) {
    box[0] = box[1] = kEmptyBox;
    box[2] = box[3] = -kEmptyBox;
    if (!camera_)
        return false;
    kelList shown;
    CollectShown(&shown);
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < shown.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(shown.GetAt(i));
        if (excludeDimensions && e->Type() == ENT_DIMENSION)
            continue;
        points.clear();
        if (auto* curve = dynamic_cast<CurveClass*>(e)) {
            // Curves bulge between their points: they are measured along their length.
            for (int k = 0; k <= kCurveSamples; ++k) {
                Pt3D p;
                // A sample whose evaluation answers 0 is dropped. A curve that yields no sample at
                // all falls back to its defining points below, like an entity that is not a curve.
                if (curve->Evaluate(0, static_cast<double>(k) / kCurveSamples, &p, nullptr) != 0)
                    points.push_back(p);
            }
        }
        if (points.empty() && e->HasPoints())
            points.assign(e->AccessPts(ENT_PTS_START), e->AccessPts(ENT_PTS_START) + e->NumDefPts());
        if (points.empty())
            continue;
        camera_->WorldToViewPoints(static_cast<int32_t>(points.size()), points.data());
        for (const Pt3D& v : points)
            Grow(box, v);
    }
    // The box starts inside out at plus and minus kEmptyBox, so if no point was added the limits
    // are still there and the result is false.
    for (int k = 0; k < 4; ++k) {
        if (std::abs(box[k]) >= kEmptyBox)
            return false;
    }
    return true;
}

// Only recentres the window on the contents and keeps its size: a window from 0 to 10 over
// contents from 20 to 24 becomes 17 to 27.
void AuxViewClass::FitFrame(bool excludeDimensions) {
    double box[4];
    if (!MeasureContents(excludeDimensions, box))
        return;
    const double w = box[2] - box[0], h = box[3] - box[1];
    if (w <= kTinyContents && h <= kTinyContents)
        return;
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    const double hw = (settings_.frameMaxX - settings_.frameMinX) / 2;
    const double hh = (settings_.frameMaxY - settings_.frameMinY) / 2;
    settings_.frameMinX = cx - hw;
    settings_.frameMaxX = cx + hw;
    settings_.frameMinY = cy - hh;
    settings_.frameMaxY = cy + hh;
    SyncCamera();
}

// Takes the smaller of the width and height ratios so that both directions fit. A 10 by 6 frame
// over contents of 4 by 3 gives 2.5 and 2, so 2 is used, and a factor of 0.9 stores 1.8. FitFrame
// then recentres the window and syncs the camera.
void AuxViewClass::ScaleToFit(double factor) {
    if (!SeenFaceOn(ent_Services().ViewNormal()) || NumDefPts() < 2)
        return;
    double box[4];
    if (!MeasureContents(false, box))
        return;
    const double c = box[2] - box[0], d = box[3] - box[1];
    const Pt3D* pts = AccessPts(ENT_PTS_START);
    const double f = std::abs(pts[1].x - pts[0].x), g = std::abs(pts[1].y - pts[0].y);
    double s = c > 0 ? f / c : 0;
    if (d > 0 && g / d < s)
        s = g / d;
    if (s > 1e-6 && s != settings_.scale) {
        settings_.scale = s * factor;
        FitFrame(false);
    }
}

void AuxViewClass::AutoFrame() {
    if (!SeenFaceOn(ent_Services().ViewNormal()) || NumDefPts() < 2)
        return;
    double box[4];
    if (!MeasureContents(false, box))
        return;
    double x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
    const double w = x1 - x0, h = y1 - y0;
    if (w <= kTinyContents && h <= kTinyContents)
        return;
    x0 -= kMargin * w;
    x1 += kMargin * w;
    y0 -= kMargin * h;
    y1 += kMargin * h;
    // The corners on the sheet are placed through the current window, then the box
    // (at scale 1) becomes the window.
    const Pt3D corner0 = WindowToSheet(Pt3D(x0, y1, 0));
    // Corner 0 takes the smaller x and larger y, corner 1 the opposite. Both are worked out before
    // any point or window field changes, because they rely on the old placement.
    const Pt3D corner1 = WindowToSheet(Pt3D(x1, y0, 0));
    SetPts(0, corner0.x, corner0.y, corner0.z);
    SetPts(1, corner1.x, corner1.y, corner1.z);
    // The stored window is in scaled units, so the box grows about its own centre: 0 to 10 at
    // scale 2 becomes -5 to 15.
    if (settings_.scale != 1.0) {
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        x0 = cx + (x0 - cx) * settings_.scale;
        x1 = cx + (x1 - cx) * settings_.scale;
        y0 = cy + (y0 - cy) * settings_.scale;
        y1 = cy + (y1 - cy) * settings_.scale;
    }
    settings_.frameMinX = x0;
    settings_.frameMaxX = x1;
    settings_.frameMinY = y0;
    settings_.frameMaxY = y1;
    SyncCamera();
}

void AuxViewClass::AlignWithParent(const AuxViewClass& parent) {
    if (&parent == this)
        return;
    const uint8_t kind = IsSubType();
    const bool acrossFoldLine =
        kind == AUXVIEW_AUXILIARY ||
        ((kind == AUXVIEW_SECTION || kind == AUXVIEW_ALIGNED_SECTION) && settings_.sectionStyle == 2);
    if (acrossFoldLine) {
        AlignAcrossFoldLine(parent);
        return;
    }
    const Pt3D p = WindowToSheet(Pt3D(0, 0, 0));
    const Pt3D q = parent.WindowToSheet(Pt3D(0, 0, 0));
    const double dx = p.x - q.x, dy = p.y - q.y;
    // A scale near zero would blow up the divisions below, so it counts as 1.
    const double s = std::abs(settings_.scale) <= 1e-6 ? 1.0 : settings_.scale;
    // The smaller offset between the two model origins is taken as the misalignment and removed;
    // the larger one is the spacing between the views and stays. With dx 0.5, dy 8 and scale 2,
    // the window moves 0.25 in x. Equal offsets go to the y branch.
    if (std::abs(dx) < std::abs(dy)) {
        settings_.frameMinX += dx / s;
        settings_.frameMaxX += dx / s;
    } else {
        settings_.frameMinY += dy / s;
        settings_.frameMaxY += dy / s;
    }
    SyncCamera();
}

void AuxViewClass::AlignAcrossFoldLine(const AuxViewClass& parent) {
    // The model origin slides onto the line through the parent's origin that runs across
    // the fold line as the parent's window shows it.
    const ViewClass* parentCamera = parent.Camera();
    if (!camera_ || parentCamera == nullptr || NumDefPts() < 4)
        return;
    double opx = 0, opy = 0, ovx = 0, ovy = 0;
    parentCamera->WorldToScreenD(0, 0, 0, &opx, &opy);
    camera_->WorldToScreenD(0, 0, 0, &ovx, &ovy);
    const Pt3D fold =
        *const_cast<AuxViewClass*>(this)->AccessPts(3) - *const_cast<AuxViewClass*>(this)->AccessPts(2);
    const Pt3D n = parentCamera->ViewNormal();
    // Fold line cross view normal: a direction lying in the parent's view plane at right angles to
    // the fold line. Projecting it as a point and subtracting the projected origin gives its
    // screen direction.
    const Pt3D t(fold.y * n.z - fold.z * n.y, fold.z * n.x - fold.x * n.z, fold.x * n.y - fold.y * n.x);
    double tx = 0, ty = 0;
    parentCamera->WorldToScreenD(t.x, t.y, t.z, &tx, &ty);
    const double dx = tx - opx, dy = ty - opy;
    const double length2 = dx * dx + dy * dy;
    // The length is zero when the fold line runs along the parent's view normal, which leaves no
    // direction to align to. Written negated so that a NaN returns as well.
    if (!(length2 > 1e-18))
        return;
    // Foot of the perpendicular from this view's origin onto the line. With the parent origin at
    // (100, 100), direction (0, 50) and this origin at (130, 300), along is 4 and the foot is
    // (100, 300).
    const double along = ((ovx - opx) * dx + (ovy - opy) * dy) / length2;
    const double fx = opx + along * dx, fy = opy + along * dy;
    double vx = 0, vy = 0, vz = 0, wx = 0, wy = 0, wz = 0;
    camera_->ScreenToViewD(ovx, ovy, &vx, &vy, &vz);
    camera_->ScreenToViewD(fx, fy, &wx, &wy, &wz);
    // Subtracted because the contents move against the window: shifting the window by the negative
    // offset brings the model origin to the foot point.
    settings_.frameMinX -= wx - vx;
    settings_.frameMaxX -= wx - vx;
    settings_.frameMinY -= wy - vy;
    settings_.frameMaxY -= wy - vy;
}

// Both limits of an axis move together, so the window keeps its size and the scale and the frame's
// corner points are untouched.
void AuxViewClass::Pan(double dx, double dy) {
    // The camera's window is centred where the frame rectangle is.
    settings_.frameMinX += dx;
    settings_.frameMaxX += dx;
    settings_.frameMinY += dy;
    settings_.frameMaxY += dy;
    SyncCamera();
}
