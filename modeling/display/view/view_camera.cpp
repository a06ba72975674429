// Cameras: setting one from eye, target and up; the near and far distances
// for the renderers; the commands that turn the camera; classifying and
// naming standard cameras; the rotatable user view.
#include "modeling/display/view/view_camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_frame.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_text.h"
#include "modeling/math/xform_build.h"

namespace {

// Derives a view's camera, with its matrix and inverse, from eye, target and up, and fits near and
// far distances to the depth of the scene. The turn commands, the rotation and the user view
// compute new points and pass them to SetEyeAndTarget, which changes the stored camera as a whole
// or not at all. view_ApplyView can change which view is shown, so camera and window are copied
// out before it is called and put back afterwards. GetEyeAndTarget leaves the view's data alone
// and answers an eye of its own. The code shares gCurView, gWindowView and ActivePlane.
struct Box {
    Pt3D min;
    Pt3D max;
    // Only ever grows the box. There is no empty state, so min and max must hold a real box before
    // the first point is added.
    void Add(const Pt3D& p) {
        min = Pt3D(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = Pt3D(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }
};

// Scaled to a length; a vector shorter than 1e-14 is kept as it is.
Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

// Widens the box by a point and its three axis arms of length L, when the
// point shows inside the current view's screen rectangle.
void AddAxesMark(Box& box, const ViewClass& view, const Pt3D& origin, double length) {
    int16_t x = 0;
    int16_t y = 0;
    view.WorldToScreen(origin.x, origin.y, origin.z, &x, &y);
    const ViewData& d = view.Data();
    // An origin off the screen adds nothing, so a work plane far outside the picture does not
    // stretch the depth range.
    if (x < 0 || x > d.sMaxX || y < 0 || y > d.sMaxY)
        return;
    box.Add(origin);
    box.Add(origin + Pt3D(length, 0, 0));
    box.Add(origin + Pt3D(0, length, 0));
    box.Add(origin + Pt3D(0, 0, length));
}

struct NamedCode {
    int code;
    uint32_t text;
};

// One name per code: code 2 carries the same name as the front view of the list.
constexpr std::array<NamedCode, 17> kCodeNames = {{
    {1, VIEW_STR_RIGHT},
    {2, VIEW_STR_FRONT},
    {3, VIEW_STR_TOP},
    {4, VIEW_STR_LEFT},
    {5, VIEW_STR_BACK},
    {6, VIEW_STR_BOTTOM},
    {7, VIEW_STR_ISOMETRIC},
    {8, VIEW_STR_OBLIQUE},
    {30, 4016},
    {31, 4015},
    {32, 4018},
    {33, 4017},
    {34, 4020},
    {35, 4019},
    {36, 4021},
    {37, 4022},
    {39, VIEW_STR_OBLIQUE},
}};

// An absolute tolerance, meant for components of unit vectors. A component of 1 - 1e-6 still
// counts as 1, which lets a direction lean about 0.08 degrees off its axis.
bool Same(double a, double b) {
    return std::fabs(a - b) <= 1e-6;
}

}  // namespace

// ---- eye and target ---------------------------------------------------------------

int16_t ViewClass::SetEyeAndTarget(const Pt3D& eye, const Pt3D& target, const Pt3D& up) {
    ViewFrame frame;
    frame.LookAt(target - eye, up);
    Matrix3D translation;
    translation.Translate(-target.x, -target.y, -target.z);
    // The translation comes first, so the target becomes the origin of view space and depths are
    // measured from it.
    const Matrix3D matrix = Matrix3D_Multiply(translation, frame.ToMatrix());
    Matrix3D inverse;
    // An eye on the target leaves no frame: the camera is kept as it was rather
    // than left with a matrix that maps everything onto one plane.
    if (Matrix3D_Inverse(matrix, &inverse) == 0)
        return 0;
    ViewData& v = data_;
    const Pt3D z = frame.ZAxis();
    v.reference = target;
    // z points from the target to the eye and the normal the other way: eye (0,-100,0) with target
    // (0,0,0) gives z (0,-1,0) and normal (0,1,0). The stored up is the frame's y axis, not the
    // argument, so it can differ from what the caller passed.
    v.eye = target + z * static_cast<double>(frame.distance);
    v.up = frame.YAxis();
    v.normal = -z;
    v.matrix = matrix;
    v.inverse = inverse;
    return 1;
}

int16_t view_RefreshWorldExtents() {
    // The six values are not used here; the call is made for the box it leaves in the application
    // state.
    double x0, y0, z0, x1, y1, z1;
    entlist_GetExtents(EXTENTS_WORLD, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    return 1;
}

// Measures the scene's depth range in view space, widens it, and turns it into distances from the
// eye. The answered eye can differ from the stored one: a perspective view takes its distance from
// EyeDistance(), and a parallel view may step back.
void ViewClass::GetEyeAndTarget(Pt3D* eyeOut, Pt3D* targetOut, double* nearOut, double* farOut,
                                int16_t perspective) const {
    const ViewData& v = data_;
    const double dist = Pt3D_Distance(v.eye, v.reference);
    Pt3D eye = v.eye;
    Pt3D target = v.reference;
    double n = 0.001;
    double f = dist;
    auto finish = [&]() {
        *eyeOut = eye;
        *targetOut = target;
        *nearOut = n;
        *farOut = f;
    };
    // Without application state there is no model box, so the defaults go out: near 0.001 and far
    // at the target.
    if (globals == nullptr) {
        finish();
        return;
    }
    if (globals->ModelBoxValid == 0)
        view_RefreshWorldExtents();
    // The marks widen a copy: the application's world box stays the model's own.
    Box box{globals->ModelBoxMin, globals->ModelBoxMax};
    ViewHost& host = view_Host();
    Pt3D gridMin;
    Pt3D gridMax;
    if (host.GridBox(&gridMin, &gridMax)) {
        box.Add(gridMin);
        box.Add(gridMax);
    }
    // Marks and depths are taken through the current view when there is one, otherwise through
    // this view.
    const ViewClass& through = gCurView != nullptr ? *gCurView : *this;
    const double axisLength = host.AxisLength();
    if (host.WorldAxesShown())
        AddAxesMark(box, through, Pt3D(0, 0, 0), axisLength);
    if (ActivePlane != nullptr && ActivePlane->GetFlag() != 0)
        AddAxesMark(box, through, ActivePlane->GetOrigin(), axisLength);

    // Each bit of i picks min or max on one axis: i = 5 is max x, min y, max z. All eight are
    // needed, since after a rotation any of them can be the nearest or the farthest.
    std::array<Pt3D, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] =
            Pt3D((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                 (i & 4) ? box.max.z : box.min.z);
    through.WorldToViewPoints(8, corners.data());
    double zmin = corners[0].z;
    double zmax = corners[0].z;
    for (const Pt3D& c : corners) {
        zmin = std::min(zmin, c.z);
        zmax = std::max(zmax, c.z);
    }
    // A scene that is flat as seen from here gets a depth of 10, so the margins below never shrink
    // to nothing.
    double depth = std::fabs(zmax - zmin);
    if (depth < 1.0)
        depth = 10.0;
    const int eyeClip = host.EyeClip();
    const double zmaxWide = zmax + (eyeClip == 0 ? 0.25 : 0.1) * depth;
    const double zminWide = zmin - 0.25 * depth;
    if (perspective != 0) {
        const double q = EyeDistance();
        target = v.reference;
        // The eye slides along its line of sight to distance q from the target; the direction is
        // unchanged.
        eye = v.reference - WithLength(v.reference - v.eye, q);
        n = q - zmaxWide;
        f = q - zminWide;
        if (eyeClip == 1) {
            if (zmaxWide > dist)
                n = q - dist;
            if (zminWide > dist)
                f = n + 1.0;
        }
    } else {
        n = dist - zmaxWide;
        f = dist - zminWide;
    }
    // Written as a negation so that a NaN distance is caught here too.
    if (!(n > 1e-7 && f > 0.0)) {
        if (eyeClip != 0 || perspective != 0) {
            if (n <= 0.001)
                n = 0.01;
            if (f <= 0.001)
                f = n + 1.0;
        } else {
            // A parallel camera inside the scene steps back along its line of
            // sight until the whole scene lies in front of it.
            const double m = 1.05 * std::fabs(zmaxWide);
            // With dist 100 and a widened range of -100 to 200, near would be -100. The eye moves
            // out to m = 210, near becomes 0.01 and far 310, so the nearest widened point lies 10
            // in front of the eye.
            eye = v.reference - WithLength(v.reference - v.eye, m);
            n = 0.01;
            f = m - zminWide;
        }
    }
    finish();
}

// ---- commands that turn the camera ------------------------------------------------------

namespace {

enum class Turn { Opposite, Around };

// A view of subtype 1 to 6 switches to its stored partner, whichever turn was asked for. Any other
// camera is turned in the user view, so the stored view it came from keeps its own.
void TurnView(ViewClass& view, Turn turn) {
    const ViewData& d = view.Data();
    // Copies, not references: the calls below can change the view's data before these values are
    // used.
    const double x0 = d.viewMin.x, y0 = d.viewMin.y, x1 = d.viewMax.x, y1 = d.viewMax.y;
    const Pt3D e = d.eye;
    const Pt3D r = d.reference;
    const Pt3D u = d.up;
    // Indexed by subtype: 1 pairs with 4, 2 with 5 and 3 with 6. Entry 0 only fills the unused
    // index.
    static constexpr uint8_t kOpposite[7] = {0, 4, 5, 6, 1, 2, 3};
    const uint8_t subType = view.IsSubType();
    if (subType >= 1 && subType <= 6) {
        view_ApplyView(VIEW_APPLY_SUBTYPE, kOpposite[subType], "");
    } else if (ViewClass* user = viewtool_UseCustomView(); user != nullptr) {
        Pt3D turned;
        if (turn == Turn::Opposite) {
            // Mirrors the eye through the target: target (10,0,0) and eye (10,-100,0) give
            // (10,100,0).
            turned = r * 2.0 - e;
        } else {
            Matrix3D rotation;
            Matrix3D_RotationAboutAxis(r, u, 180.0, &rotation);
            Matrix3D_TransformPoint(&turned, e, rotation);
        }
        user->SetEyeAndTarget(turned, r, u);
        view_SetCurrent(user);
    }
    // The zoom stays as it was.
    if (gWindowView != nullptr) {
        gWindowView->SetViewWindow(x0, y0, 0.0, x1, y1, 0.0);
        gWindowView->DoCommand(VIEW_CMD_REDRAW_STATIC);
    }
}

}  // namespace

void ViewClass::OppositeView() {
    TurnView(*this, Turn::Opposite);
}

void ViewClass::TurnAround() {
    TurnView(*this, Turn::Around);
}

void view_LookAlongWorkPlane() {
    Pt3D normal(0, 0, 1);
    Pt3D up(0, 1, 0);
    // The plane's defining frame: a plane the view sees edge-on (one just
    // laid perpendicular to a line picked in this view) has the view's own
    // direction as its effective normal, and looking along that would not
    // turn the view at all.
    if (ActivePlane != nullptr) {
        normal = ActivePlane->Normal();
        up = ActivePlane->YAxis();
    }
    // The target is the world origin, not the plane's origin, so only the plane's direction
    // matters: normal (0,0,1) puts the eye at (0,0,100).
    const Pt3D eye = WithLength(normal, VIEW_WORK_PLANE_EYE_DISTANCE);
    const Pt3D target(0, 0, 0);
    const std::string name = view_Text(VIEW_STR_WORK_PLANE_VIEW);
    if (view_ApplyView(VIEW_APPLY_NAME, 0, name.c_str()) != 0 && gWindowView != nullptr)
        gWindowView->SetEyeAndTarget(eye, target, up);
    else
        view_CreateViewFromEye(eye, target, up, VIEW_SUBTYPE_WORK_PLANE, name.c_str());
    ViewHost& host = view_Host();
    if (host.CurrentWindow() != -1)
        host.StoreDocumentState();
    if (gWindowView != nullptr)
        host.Redraw(*gWindowView, host.StaticMode());
}

void view_DefineWorkPlaneAndLook() {
    if (view_Host().DefineWorkPlane() != 0)
        view_LookAlongWorkPlane();
}

void view_SendDefineWorkPlaneCommand() {
    if (gWindowView != nullptr)
        gWindowView->DoCommand(VIEW_CMD_DEFINE_PLANE_AND_LOOK);
}

// The axis (1 to 3 for x, y, z) is the screen's, not the world's. Points go into view space, are
// rotated about the centre there, and come back through the inverse. With axis 3 and the target as
// centre, eye and target stay put and only up turns, which rolls the picture.
void ViewClass::RotateAboutViewAxis(int16_t axis, const Pt3D& centre, double degrees) {
    const ViewData& v = data_;
    Pt3D c;
    Matrix3D_TransformPoint(&c, centre, v.matrix);
    Matrix3D rotation;
    static const Pt3D kAxes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    if (axis >= 1 && axis <= 3)
        Matrix3D_RotationAboutAxis(c, kAxes[axis - 1], degrees, &rotation);
    auto turn = [&](const Pt3D& p) {
        Pt3D q;
        Matrix3D_TransformPoint(&q, p, v.matrix);
        Matrix3D_TransformPoint(&q, q, rotation);
        Matrix3D_TransformPoint(&q, q, v.inverse);
        return q;
    };
    // All three results are computed before SetEyeAndTarget, which replaces the matrices that turn
    // reads.
    const Pt3D eye = turn(v.eye);
    const Pt3D reference = turn(v.reference);
    // Up is a direction, so it goes through the direction transform, where the position of the
    // centre plays no part.
    Pt3D up = v.up;
    Pt3D_TransformDirections(1, &up, v.matrix);
    Pt3D_TransformDirections(1, &up, rotation);
    Pt3D_TransformDirections(1, &up, v.inverse);
    SetEyeAndTarget(eye, reference, up);
    ViewHost& host = view_Host();
    host.Redraw(*this, host.StaticMode());
}

// ---- naming cameras ----------------------------------------------------------------------

int16_t view_StandardViewName(std::string* name, int code) {
    // A null name is allowed and makes this a plain test of whether the code is known.
    for (const NamedCode& entry : kCodeNames) {
        if (entry.code == code) {
            if (name != nullptr)
                *name = view_Text(entry.text);
            return 1;
        }
    }
    return 0;
}

int16_t view_ClassifyCamera(const Pt3D& eye, const Pt3D& target, const Pt3D& upPoint, int16_t* codeOut,
                            std::string* name) {
    // upPoint is a position, not a direction: pass target + up. Eye (0,-100,0), target (0,0,0) and
    // upPoint (0,0,1) give direction (0,-1,0) and up (0,0,1), hence code 2.
    Pt3D d = eye - target;
    Pt3D u = upPoint - target;
    d.Normalize();
    u.Normalize();
    int code = -1;
    if (Same(u.z, 1.0)) {
        if (Same(d.x, -1.0))
            code = 4;
        else if (Same(d.x, 1.0))
            code = 1;
        else if (Same(d.y, -1.0))
            code = 2;
        else if (Same(d.y, 1.0))
            code = 5;
        else {
            static constexpr int kCorners[9] = {31, 30, 33, 32, 35, 34, 36, 37, 39};
            for (int corner : kCorners) {
                // The table's offset is normalized as well, so only its direction counts and the
                // eye may be at any distance.
                Pt3D dir = view_StandardEntry(view_StandardCodeIndex(corner), false).offset;
                dir.Normalize();
                if (Same(d.x, dir.x) && Same(d.y, dir.y) && Same(d.z, dir.z)) {
                    code = corner;
                    break;
                }
            }
        }
    } else if (Same(std::fabs(u.y), 1.0)) {
        if (Same(d.z, 1.0))
            code = 3;
        else if (Same(d.z, -1.0))
            code = 6;
    } else if (Same(d.z, 1.0)) {
        code = 3;
    } else if (Same(d.z, -1.0)) {
        code = 6;
    } else if (Same(d.x, 1.0)) {
        code = 1;
    } else if (Same(d.x, -1.0)) {
        code = 4;
    } else if (Same(d.y, -1.0)) {
        code = 2;
    } else if (Same(d.y, 1.0)) {
        code = 5;
    }
    if (codeOut != nullptr)
        *codeOut = static_cast<int16_t>(code);
    if (name != nullptr) {
        if (code == -1 || view_StandardViewName(name, code) == 0)
            *name = view_Text(VIEW_STR_UNCLASSIFIED);
    }
    return 1;
}

// ---- the rotatable user view -----------------------------------------------------------

ViewClass* viewtool_UseCustomView() {
    if (gWindowView == nullptr)
        return nullptr;
    const ViewData& w = gWindowView->Data();
    // Copied before view_ApplyView, which may put another camera and window in place of these.
    const Pt3D eye = w.eye;
    const Pt3D reference = w.reference;
    const Pt3D up = w.up;
    const double x0 = w.viewMin.x, y0 = w.viewMin.y, x1 = w.viewMax.x, y1 = w.viewMax.y;
    const std::string name = view_Text(VIEW_STR_USER_VIEW);
    if (view_ApplyView(VIEW_APPLY_NAME, 0, name.c_str()) != 0 && gCurView != nullptr) {
        // An existing user view still holds the camera of its last use, so it is overwritten with
        // the one just shown.
        gCurView->SetEyeAndTarget(eye, reference, up);
    } else if (view_CreateViewFromEye(eye, reference, up, VIEW_SUBTYPE_NAMED, name.c_str()) != nullptr) {
        view_UpdateViewMenu();
    }
    // The window goes back after the camera, so the switch to the user view keeps the zoom.
    if (gWindowView != nullptr)
        gWindowView->SetViewExtents(x0, y0, 0.0, x1, y1, 0.0, 0);
    view_Host().StoreDocumentState();
    return gCurView;
}
