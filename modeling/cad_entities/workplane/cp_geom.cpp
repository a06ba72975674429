// Work-plane geometry: placing points on the plane in parallel and perspective
// views, world and plane coordinates, the axis constraint, grid snapping, and
// whether an entity lies in the active plane (with the dimming of those that do
// not). All of it works on the effective frame, except grid snapping, which
// measures from the defining origin. Nothing here allocates: these run for
// every cursor movement and every drawn entity.
#include <cmath>
#include <cstdint>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_geom.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/math/lines.h"

namespace {

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

// Signed distance from `origin` along `axis` of the foot of p on that axis,
// a true length whatever the length of the axis.
double AlongAxis(const Pt3D& p, const Pt3D& origin, const Pt3D& axis) {
    Pt3D foot;
    Pt3D_ProjectOnSegment(p, origin, origin + axis, &foot);
    Pt3D offset = foot - origin;
    const double length = offset.Length();
    offset.Normalize();
    return offset * axis < 0 ? -length : length;
}

// The nearest whole number, halves away from zero, in 64 bits: a count held
// in 16 bits wrapped for points 32,768 spacings from the origin. Beyond the
// 64-bit range every double is already whole.
double RoundHalfAway(double c) {
    constexpr double kLimit = 9.0e18;
    if (!(std::fabs(c) < kLimit))
        return c;
    return c > 0 ? static_cast<double>(static_cast<int64_t>(c + 0.5))
                 : -static_cast<double>(static_cast<int64_t>(0.5 - c));
}

bool ValidSpacing(double s) {
    return std::isfinite(s) && s > 0.0;
}

// The state of the perspective placement: the target pixel, the best point and
// its pixel distance, shared by the successive runs of the local search.
struct PerspectiveSearch {
    const CPView* screen = nullptr;  // the current view: screen positions
    const CPView* window = nullptr;  // the drawing window's view: view-plane distances
    const CPClass* plane = nullptr;  // the active plane
    double tx = 0.0;
    double ty = 0.0;
    Pt3D result;
    double best = 0.0;

    double PixelDistance(const Pt3D& p) const {
        double x = 0.0, y = 0.0;
        screen->WorldToScreenD(p, &x, &y);
        return std::hypot(x - tx, y - ty);
    }
    bool Reached(const Pt3D& p) const {
        double x = 0.0, y = 0.0;
        screen->WorldToScreenD(p, &x, &y);
        return std::fabs(x - tx) < 2.0 && std::fabs(y - ty) < 2.0;
    }

    // Steps from `from` along the plane's axes by the view-plane distance to the
    // target (times factor) while a step brings the point strictly nearer.
    void Run(Pt3D from, double factor) {
        for (int counter = 1; counter <= 100; ++counter) {
            double cx = 0.0, cy = 0.0;
            screen->WorldToScreenD(from, &cx, &cy);
            const Pt3D a = window->ScreenToViewPlane(tx, ty);
            const Pt3D b = window->ScreenToViewPlane(cx, cy);
            const double m = Pt3D_Distance(a, b) * factor;
            const Pt3D x = WithLength(plane->GetXAxis(), m);
            const Pt3D y = WithLength(plane->GetYAxis(), m);
            const Pt3D candidates[4] = {from - x, from + y, from + x, from - y};
            double d[4];
            for (int i = 0; i < 4; ++i)
                d[i] = PixelDistance(candidates[i]);
            int taken = -1;
            for (int i = 0; i < 4 && taken < 0; ++i) {
                bool smallest = d[i] < best;
                for (int j = 0; j < 4 && smallest; ++j)
                    smallest = j == i || d[i] < d[j];
                if (smallest)
                    taken = i;
            }
            if (taken < 0)
                return;
            best = d[taken];
            result = candidates[taken];
            if (Reached(result))
                return;
            from = result;
        }
    }
};

}  // namespace

Pt3D CPClass::WorldToPlane(const Pt3D& p) const {
    const CPServices& s = cp_Services();
    const CPView* window = s.WindowView();
    if (window != nullptr && window->IsPerspective())
        return PerspectivePlacement(p);
    const CPView* view = s.CurrentView();
    // Without a view the point drops straight onto the plane.
    const Pt3D v = view != nullptr ? view->ViewDirection() : dispNormal_;
    const double a = dispNormal_ * v;
    const double t = std::fabs(a) <= 1e-6 ? 0.0 : (dispNormal_ * dispOrigin_ - dispNormal_ * p) / a;
    Pt3D r = p + v * t;
    for (double* c : {&r.x, &r.y, &r.z}) {
        if (std::fabs(*c) <= 1e-6)
            *c = 0.0;
    }
    return r;
}

Pt3D CPClass::PerspectivePlacement(const Pt3D& p) const {
    const CPServices& s = cp_Services();
    PerspectiveSearch search;
    search.window = s.WindowView();
    search.screen = s.CurrentView() != nullptr ? s.CurrentView() : search.window;
    search.plane = ActivePlane != nullptr ? ActivePlane : this;
    const CPClass& plane = *search.plane;
    search.screen->WorldToScreenD(p, &search.tx, &search.ty);

    // First estimate: along the viewing direction onto the plane.
    const Pt3D d = search.screen->ViewDirection();
    const Pt3D n = plane.GetNormal();
    const double denom = n * d;
    Pt3D q = p;
    if (std::fabs(denom) > 1e-6)
        q = p + d * ((n * plane.GetOrigin() - n * p) / denom);
    if (search.Reached(q))
        return q;

    search.result = q;
    search.best = search.PixelDistance(q);
    search.Run(q, 1.0);
    if (!search.Reached(search.result))
        search.Run(plane.GetOrigin(), 1.0);
    if (!search.Reached(search.result))
        search.Run(search.result, 0.5);
    if (!search.Reached(search.result)) {
        search.best = 100000.0;
        search.Run(search.result, 0.75);
    }
    return search.result;
}

Pt3D CPClass::WorldToLocal(const Pt3D& p) const {
    return Pt3D(AlongAxis(p, dispOrigin_, dispXAxis_), AlongAxis(p, dispOrigin_, dispYAxis_),
                AlongAxis(p, dispOrigin_, dispNormal_));
}

Pt3D CPClass::VectorToLocal(const Pt3D& v) const {
    return WorldToLocal(dispOrigin_ + v);
}

Pt3D CPClass::LocalToWorld(const Pt3D& local) const {
    return dispOrigin_ + LocalVectorToWorld(local);
}

Pt3D CPClass::LocalVectorToWorld(const Pt3D& local) const {
    return WithLength(dispXAxis_, local.x) + WithLength(dispYAxis_, local.y) +
           WithLength(dispNormal_, local.z);
}

void CPClass::ConstrainToAxis(int16_t mode, const Pt3D& base, Pt3D* p) const {
    if (p == nullptr)
        return;
    auto foot = [&](const Pt3D& direction) {
        Pt3D f;
        Pt3D_ProjectOnSegment(*p, base, base + direction, &f);
        return f;
    };
    const Pt3D diagonal1 = (dispXAxis_ + dispYAxis_) * 0.5;
    const Pt3D diagonal2 = (dispYAxis_ - dispXAxis_) * 0.5;
    switch (mode) {
        case CP_CONSTRAIN_NEAREST: {
            const Pt3D fx = foot(dispXAxis_);
            const Pt3D fy = foot(dispYAxis_);
            const Pt3D f1 = foot(diagonal1);
            const Pt3D f2 = foot(diagonal2);
            const double dx = Pt3D_Distance(*p, fx);
            const double dy = Pt3D_Distance(*p, fy);
            const double d1 = Pt3D_Distance(*p, f1);
            const double d2 = Pt3D_Distance(*p, f2);
            Pt3D result = *p;
            if (dx <= dy && dx <= d1 && dx < d2)
                result = fx;
            if (dy <= dx && dy <= d1 && dy < d2)
                result = fy;
            if (d1 <= dy && d1 <= dx && d1 < d2)
                result = f1;
            if (d2 <= dx && d2 <= dy && d2 < d1)
                result = f2;
            *p = result;
            break;
        }
        case CP_CONSTRAIN_X:
            *p = foot(dispXAxis_);
            break;
        case CP_CONSTRAIN_Y:
            *p = foot(dispYAxis_);
            break;
        case CP_CONSTRAIN_DIAGONAL:
            *p = foot(diagonal1);
            break;
        case CP_CONSTRAIN_NORMAL:
            *p = foot(dispNormal_);
            break;
        default:
            break;
    }
}

bool CPClass::SnapToSpacing(double sx, double sy, Pt3D* p) const {
    if (p == nullptr)
        return false;
    const Pt3D onPlane = WorldToPlane(*p);
    // A spacing of 0 (or a negative or unreadable one from the settings) has no
    // lattice: the point is placed on the plane and not rounded.
    if (!ValidSpacing(sx) || !ValidSpacing(sy)) {
        *p = onPlane;
        return false;
    }
    const double dx = sx * RoundHalfAway(std::fabs(AlongAxis(onPlane, origin_, dispXAxis_)) / sx);
    const double dy = sy * RoundHalfAway(std::fabs(AlongAxis(onPlane, origin_, dispYAxis_)) / sy);
    const Pt3D rel = onPlane - origin_;
    const double signedX = rel * dispXAxis_ < 0 ? -dx : dx;
    const double signedY = rel * dispYAxis_ < 0 ? -dy : dy;
    *p = origin_ + WithLength(dispXAxis_, signedX) + WithLength(dispYAxis_, signedY);
    return true;
}

bool CPClass::SnapToGrid(Pt3D* p) const {
    const CPGridPrefs prefs = cp_Services().GridPrefs();
    return SnapToSpacing(prefs.snapDX, prefs.snapDY, p);
}

// ---- entities and the active plane -------------------------------------------------

bool cp_LiesInActivePlane(const EntData& entity) {
    const CPClass* plane = ActivePlane;
    if (plane == nullptr)
        return false;
    const Pt3D o = plane->GetOrigin();
    const Pt3D n = plane->GetNormal();
    auto offPlane = [&](const Pt3D& p) { return std::fabs((p - o) * n) > 0.0001; };
    const int32_t type = entity.Type();
    if (type == ENT_SURF || type == ENT_POINT) {
        if (!entity.HasPoints())
            return false;
        return std::fabs((entity.RefPts(0) - o) * n) < 0.0001;
    }
    if (entity.Category() == 1) {
        const CPServices& s = cp_Services();
        for (double t : {0.25, 0.5, 0.75}) {
            Pt3D p;
            if (!s.CurveClass_Evaluate(entity, t, &p) || offPlane(p))
                return false;
        }
        return true;
    }
    return false;
}

void cp_DimOffPlaneColor(const EntData& entity, Color8* color) {
    // The switch of work-plane command 19, kept in the application state.
    if (color == nullptr || globals == nullptr || globals->DimOffPlane == 0)
        return;
    if (entity.Category() != 1 && entity.Type() != ENT_POINT)
        return;
    if (cp_LiesInActivePlane(entity))
        return;
    const Color8 bg = prefs_Port().GetBackgroundColor();
    auto fade = [](uint8_t c, uint8_t b) {
        return static_cast<uint8_t>(std::trunc(b + 0.2 * (static_cast<double>(c) - b)));
    };
    color->red = fade(color->red, bg.red);
    color->green = fade(color->green, bg.green);
    color->blue = fade(color->blue, bg.blue);
}
