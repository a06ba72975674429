// Reference planes of the duplicate tools and the vector helpers (see dup_refplane.h).
#include "modeling/tools/duplicate/dup_refplane.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/workplanecmds/cp_entityplane.h"

namespace {

// Swaps the active work plane for the frame a duplicate is laid out in, puts the old one back
// afterwards, and holds the small vector calculations used around that. xform_SetReferencePlane
// copies the plane before it activates another, and the caller has to keep the returned object and
// hand it to xform_RestoreReferencePlane. The dup_Plane functions and the coincident case of
// xform_OffsetAlong read ActivePlane at the moment of the call, so their answers can differ
// before, during and after a run.
constexpr double kNear = 0.0001;
constexpr const char* kErrorTitle = "Error";

// A temporary plane with the frame through the origin, made active and let go.
void ActivateFrame(const Pt3D& x, const Pt3D& y, const Pt3D& n) {
    CPClass frame(CP_SUBTYPE_CURRENT);
    frame.SetAxes(x, y, n, Pt3D(0, 0, 0));
    if (ActivePlane != nullptr)
        frame.Flags().entityId = ActivePlane->GetId();
    cp_SetActive(&frame, true);
}

}  // namespace

// The special members are defined here because the header only forward declares CPClass, and the
// unique_ptr in saved needs the complete class to delete it.
DupReferencePlane::DupReferencePlane() = default;
DupReferencePlane::~DupReferencePlane() = default;
DupReferencePlane::DupReferencePlane(DupReferencePlane&&) noexcept = default;
DupReferencePlane& DupReferencePlane::operator=(DupReferencePlane&&) noexcept = default;

DupReferencePlane xform_SetReferencePlane(int16_t mode) {
    DupReferencePlane out;
    // Mode 0 leaves here with saved null, which makes the later restore do nothing.
    if (mode < DUP_FRAME_FACES || mode > DUP_FRAME_TWO_POINTS)
        return out;
    if (ActivePlane != nullptr) {
        out.saved = std::make_unique<CPClass>(ActivePlane->IsSubType(ENT_QUERY_VALUE));
        out.saved->CopyPlane(*ActivePlane);
        out.saved->Flags().entityId = ActivePlane->GetId();
    }
    switch (mode) {
        case DUP_FRAME_FACES: {
            EntData* first = xform_FirstSelected();
            if (first == nullptr) {
                out.saved.reset();
                return out;
            }
            out.faceId = cp_PlaneFromSolidFace(first, &out.u, &out.v);
            break;
        }
        case DUP_FRAME_WORLD_XY:
            ActivateFrame({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
            break;
        case DUP_FRAME_WORLD_XZ:
            ActivateFrame({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            break;
        case DUP_FRAME_WORLD_YZ:
            ActivateFrame({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
            break;
        case DUP_FRAME_TWO_POINTS: {
            status_Port().ui_ShowStatus(1, 0, IString_Text(DUP_TEXT_AXIS_POINTS).c_str());
            win_SetCursorShape(DUP_CURSOR_AXIS_POINTS);
            InputEvent record(2, 2);
            record.input_TrackPoints(INPUT_TRACK_MIN);
            win_SetCursorShape(DUP_CURSOR_NORMAL);
            // Leaving early keeps saved filled, so the restore activates a copy of the plane that
            // was active all along; hasAxisPoints stays false to tell the caller that there is no
            // axis.
            if (gLeaveTool != 0 || record.NumPts < 2)
                return out;
            out.hasAxisPoints = true;
            out.first = record.Pts[0];
            out.second = record.Pts[1];
            Pt3D n = out.second - out.first;
            n.Normalize();
            Pt3D x;
            Pt3D_AnyPerpendicular(&x, n.x, n.y, n.z);
            x.Normalize();
            Pt3D y = x ^ n;
            y.Normalize();
            ActivateFrame(x, y, n);
            break;
        }
        default:
            break;
    }
    return out;
}

void xform_RestoreReferencePlane(DupReferencePlane* plane) {
    if (plane == nullptr || !plane->saved)
        return;
    cp_SetActive(plane->saved.get(), true);
    // With saved emptied, a second call does nothing.
    plane->saved.reset();
}

EntData* xform_FirstSelected() {
    if (gSelect == nullptr || gSelect->Count() == 0)
        return nullptr;
    return gSelect->Record(0).entity;
}

bool xform_NearlyEqual(double a, double b) {
    return std::abs(a - b) < kNear;
}

// For distinct points the result is d * t / length: a = (0,0,0), b = (2,0,0) and t = 3 give s = 5
// / 2, p = (5,0,0) and the offset (3,0,0). A negative t pulls b back towards a.
bool xform_OffsetAlong(Pt3D* offset, const Pt3D& a, const Pt3D& b, double t) {
    Pt3D d = b - a;
    double length = d.Length();
    if (std::abs(length) < kNear) {
        d = dup_PlaneXAxis();
        d.Normalize();
        length = 1.0;
        // Length 1 and t less 1 make s equal to the t passed in: t = 5 becomes 4, s = 5 / 1, and p
        // lies 5 along the X axis from a.
        t -= 1.0;
    }
    if (length == 0.0 || offset == nullptr)
        return false;
    const double s = (t + length) / length;
    const Pt3D p = a + d * s;
    *offset = p - b;
    return true;
}

void xform_AppendOffsetAlong(Matrix3D* matrix, const Pt3D& a, const Pt3D& b, double t) {
    Pt3D offset;
    if (matrix == nullptr || !xform_OffsetAlong(&offset, a, b, t))
        return;
    Matrix3D move;
    move.Translate(offset.x, offset.y, offset.z);
    move.SetOriginPoint(offset);
    move.SetType(MATRIX3D_TRANSLATION);
    *matrix = Matrix3D_Multiply(move, *matrix);
}

// Compares the paired products of each cross product component, so nothing is divided and a point
// equal to p0 counts as collinear. Differences of (1,0,0) and (0,1,0) give 1 against 0 in the
// first pair, hence false.
bool xform_Collinear(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2) {
    const Pt3D u = p1 - p0;
    const Pt3D v = p2 - p0;
    return xform_NearlyEqual(u.x * v.y, v.x * u.y) && xform_NearlyEqual(u.x * v.z, v.x * u.z) &&
           xform_NearlyEqual(u.y * v.z, v.y * u.z);
}

bool xform_PlaneNormal3Points(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal) {
    if (xform_Collinear(p0, p1, p2)) {
        message_Port().MessageBox(1, IString_Text(DUP_TEXT_COLLINEAR), kErrorTitle);
        return false;
    }
    // A null normal reduces the call to the check and its message.
    if (normal != nullptr)
        *normal = (p1 - p0) ^ (p2 - p0);
    return true;
}

Pt3D dup_PlaneNormal() {
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

Pt3D dup_PlaneXAxis() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

Pt3D dup_PlaneYAxis() {
    return ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
}
