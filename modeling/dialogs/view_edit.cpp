// The View Properties camera arithmetic (see view_edit.h).
#include "modeling/dialogs/view_edit.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "modeling/base/txt.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
// Components within this of a unit vector's end count as on the axis.
constexpr double kOnAxis = 1e-14;
// A line of sight this close to vertical has no horizontal direction.
constexpr double kVertical = 1e-6;

// The source without a trailing "-digits" (Detail-3 gives Detail; Side-A stays).
std::string BaseOf(const char* source) {
    std::string base = source;
    // The last dash decides, so Detail-2-3 gives Detail-2. A dash that ends the name has no digit
    // after it and stays.
    const std::size_t dash = base.rfind('-');
    if (dash != std::string::npos && dash + 1 < base.size() &&
        std::isdigit(static_cast<unsigned char>(base[dash + 1])) != 0)
        base.resize(dash);
    return base;
}

}  // namespace

ViewClass* viewedit_FindByName(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (EntListElement* e = EntListClass::GetHead(ViewList); e != nullptr; e = e->Next()) {
        ViewClass* view = view_LiveViewAt(e);
        if (view != nullptr && STR_EqualNoCase(view->GetViewName(), name, -1))
            return view;
    }
    return nullptr;
}

bool view_MakeUniqueName(const char* source, std::string* out) {
    if (source == nullptr || out == nullptr)
        return false;
    const std::string base = BaseOf(source);
    // Each view takes at most one candidate, so one more than the number of
    // views always finds a free one.
    for (unsigned long n = 1;; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        // The base is cut anew on each pass because the suffix grows with n: -1 leaves room for
        // 252 characters of it, -10 for 251.
        std::string candidate = base.substr(0, VIEWEDIT_NAME_MAX - suffix.size()) + suffix;
        if (viewedit_FindByName(candidate.c_str()) == nullptr) {
            *out = std::move(candidate);
            return true;
        }
    }
}

void viewedit_ToAngles(const Pt3D& direction, double* azimuth, double* elevation) {
    *azimuth = 0.0;
    *elevation = 0.0;
    Pt3D v = direction;
    if (!v.Normalize())
        return;
    if (std::fabs(v.z - 1.0) < kOnAxis) {
        *elevation = 90.0;
        return;
    }
    if (std::fabs(v.z + 1.0) < kOnAxis) {
        *elevation = -90.0;
        return;
    }
    *elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, v.z))) * kDegrees;
    // The world axes are settled without the quotient below, which for x = 0 would divide by zero.
    if (std::fabs(v.x) < kOnAxis)
        *azimuth = v.y > 0 ? 90.0 : 270.0;
    else if (std::fabs(v.y) < kOnAxis)
        *azimuth = v.x > 0 ? 0.0 : 180.0;
    else {
        // atan sees y / x alone and cannot tell opposite quadrants apart; the signs of x and y do.
        // (-1, 1) gives -45 + 180 = 135, (-1, -1) gives 45 + 180 = 225 and (1, -1) gives -45 + 360
        // = 315.
        double a = std::atan(v.y / v.x) * kDegrees;
        if (v.x < 0)
            a += 180.0;
        else if (v.y < 0)
            a += 360.0;
        *azimuth = a;
    }
}

ViewCamera viewedit_ByAngles(const ViewCamera& from, double azimuth, double elevation) {
    const double a = azimuth / kDegrees;
    const double e = elevation / kDegrees;
    const Pt3D sight(std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e));
    const double distance = (from.eye - from.target).Length();
    ViewCamera to;
    to.target = from.target;
    to.eye = from.target + sight * distance;
    // Along the vertical, +Z has next to nothing left square to the sight, so up comes from the
    // cross product with world X: a sight of (0, 0, 1) gives (0, 1, 0).
    if (std::fabs(std::fabs(sight.z) - 1.0) < kVertical) {
        to.up = sight ^ Pt3D(1, 0, 0);
    } else {
        // Takes from +Z its part along the sight. At elevation 30 sight.z is 0.5 and the remainder
        // is 0.87 long, hence the Normalize below.
        to.up = Pt3D(0, 0, 1) - sight * sight.z;
    }
    to.up.Normalize();
    return to;
}

ViewCamera viewedit_ByRotation(const ViewCamera& from, const Pt3D& angles) {
    ViewCamera to = from;
    const double turns[3] = {angles.x, angles.y, angles.z};
    const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        if (turns[i] == 0.0)
            continue;
        Matrix3D point;
        Matrix3D direction;
        // The eye turns about a line through the target, the up vector about one through the
        // origin, since a direction must not pick up the target's offset. Each turn works on the
        // result of the one before, so the order matters.
        Matrix3D_RotationAboutAxis(from.target, axes[i], -turns[i], &point);
        Matrix3D_RotationAboutAxis(Pt3D(0, 0, 0), axes[i], -turns[i], &direction);
        Matrix3D_TransformPoint(&to.eye, to.eye, point);
        Matrix3D_TransformPoint(&to.up, to.up, direction);
    }
    return to;
}
