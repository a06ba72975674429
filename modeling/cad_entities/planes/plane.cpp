// The plane surface's fields, sizes, angles, handle drags, undo and copies (see plane.h).
#include "modeling/cad_entities/planes/plane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/math/lines.h"
#include "modeling/math/xform_build.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

PlaneServices g_defaultServices;
// Null selects g_defaultServices. The pointer is kept as given and never deleted here, so the
// object handed to plane_SetServices must outlive its use.
PlaneServices* g_services = nullptr;

// The drag memory shared by every plane: only one drag runs at a time. The
// owner is the plane whose drag set it, so that a drag of another plane
// never measures its first event from where the last plane was left.
Pt3D g_lastPointer(PLANE_NO_POSITION, PLANE_NO_POSITION, PLANE_NO_POSITION);
// Compared by address and never followed. The destructor clears it, so a plane later allocated at
// the same address does not inherit a finished drag.
const SurfClass* g_dragOwner = nullptr;
// Runs 0 to kSnapEvents - 1 and wraps; a snapped turn happens on the event that brings it back to
// 0.
int g_snapCounter = 0;
bool g_angleSnap = false;

// The 45-degree snap turns on one drag event in this many.
constexpr int kSnapEvents = 15;
// A press this close to a handle's image (pixels) takes that handle.
constexpr int32_t kHandlePixels = 8;
// The length, in view units, of this many pixels sizes the square.
constexpr int32_t kSquarePixels = 10;

// Both tests are needed: the position may be set but belong to another plane. Checking x alone is
// enough because plane_ResetDrag sets all three coordinates to the marker together.
bool PositionKnown(const SurfClass* plane) {
    return g_dragOwner == plane && g_lastPointer.x != PLANE_NO_POSITION;
}

bool IsZero(const Pt3D& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

bool IsFinite(const Pt3D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Pt3D Mid(const Pt3D& a, const Pt3D& b) {
    return Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

void ToScreen(const Pt3D& world, double* x, double* y) {
    const EntServices& s = ent_Services();
    int32_t sx = 0, sy = 0;
    s.ViewToScreen(s.WorldToView(world), &sx, &sy);
    *x = sx;
    *y = sy;
}

// The screen travel of the pointer between two world positions: x plus y, in pixels.
double ScreenTravel(const Pt3D& from, const Pt3D& to) {
    // The sum is signed, and its sign gives the direction of the drag. From (100, 100) to (106,
    // 97) the result is 6 - 3 = 3, and a move of +10 in x and -10 in y cancels to 0.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ToScreen(from, &x0, &y0);
    ToScreen(to, &x1, &y1);
    return (x1 - x0) + (y1 - y0);
}

// The comparison is exact, so a rotation part that is off by rounding does not count. The identity
// also returns false, because nothing moves.
bool IsPureTranslation(const Matrix3D& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m.m[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return m.m[3][0] != 0.0 || m.m[3][1] != 0.0 || m.m[3][2] != 0.0;
}

// The next multiple of 45 degrees strictly ahead of an angle in the direction
// of travel, within 0 .. 360 (315 from 0 going down).
double SnapTarget(double angle, bool up) {
    // The floor plus one always moves on, even from an exact multiple: 50 goes to 90 and 45 also
    // goes to 90. The cap keeps the top at 360.
    if (up)
        return std::min(360.0, (std::floor(angle / 45.0) + 1.0) * 45.0);
    // Without this case the lower bound below would give 0 again and a downward drag would stick
    // at 0.
    if (angle == 0.0)
        return 315.0;
    // Going down, 50 gives ceil(1.11) - 1 = 1, so 45, while 45 itself gives 0.
    return std::max(0.0, (std::ceil(angle / 45.0) - 1.0) * 45.0);
}

}  // namespace

PlaneServices& plane_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void plane_SetServices(PlaneServices* services) {
    g_services = services;
}

Pt3D plane_LastPointer() {
    return g_lastPointer;
}

// Forgets position, owner and counter together, so the next handle event is treated as the first
// of a drag. The snap switch is a setting and is left alone.
void plane_ResetDrag() {
    g_lastPointer = Pt3D(PLANE_NO_POSITION, PLANE_NO_POSITION, PLANE_NO_POSITION);
    g_dragOwner = nullptr;
    g_snapCounter = 0;
}

void plane_SetAngleSnap(bool on) {
    g_angleSnap = on;
}

bool plane_AngleSnap() {
    return g_angleSnap;
}

// Returns null for a null entity, for another entity type, and for an ENT_SURF entity that is not
// a SurfClass, so callers need just one null test.
SurfClass* plane_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SURF ? dynamic_cast<SurfClass*>(entity) : nullptr;
}

const SurfClass* plane_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SURF ? dynamic_cast<const SurfClass*>(entity) : nullptr;
}

SurfClass::SurfClass() {
    SetType(ENT_SURF);
    SetSubType(PLANE_SUBTYPE);
    Pen().SetArrowStartStyle(0);
    Pen().SetArrowEndStyle(0);
    SetTransparent(1);
    const int16_t unit = UNIT_GetDocumentUnit();
    // The tolerance starts at 0.001, converted by UNIT_FromDisplay unless the document unit is 1,
    // where the number is used as it stands.
    fields.sizeTolerance = unit != 1 ? UNIT_FromDisplay(0.001, unit) : 0.001;
}

SurfClass::~SurfClass() {
    reservedHandle_ = 0;
    if (g_dragOwner == this)
        plane_ResetDrag();
}

// The caller owns the returned plane. Null means that memory ran out; a normal that cannot be
// normalized is replaced by +Z.
SurfClass* plane_New(const Pt3D& centre, const Pt3D& normal, int style) {
    SurfClass* plane = nullptr;
    try {
        plane = new SurfClass();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Pt3D n = normal;
    if (!n.Normalize())
        n = Pt3D(0, 0, 1);
    // The centre must be set before SetSurfaceStyle below, which lays out the handles around it.
    plane->AssignPts(&centre, 1);
    plane->fields.normal = n;
    Pt3D_MakeFrameAxes(n, &plane->fields.xAxis, &plane->fields.yAxis);
    // The reference frame starts equal to the current one. SetAngles and AnglesOf both measure
    // from it, so the initial orientation is the one with both angles at zero.
    plane->fields.refNormal = n;
    plane->fields.refXAxis = plane->fields.xAxis;
    plane->fields.refYAxis = plane->fields.yAxis;
    plane->SetSurfaceStyle(style);
    return plane;
}

// ---- sizes and handles ------------------------------------------------------------------

double SurfClass::StyleFactor(int style) {
    // The factor multiplies the half side of the basic square. The negative value is not a size:
    // it tells ComputeSquare to fit the model extents. Styles 0 and 2 take the default of 1.
    switch (style) {
        case 1:
            return -1.0;
        case 3:
            return 15.0;
        case 4:
            return 30.0;
        case 5:
            return 50.0;
        default:
            return 1.0;
    }
}

// A style outside 0 to 5 changes nothing and returns false. The style must be stored before
// PlaceHandles runs, because that method reads it to choose between one point and the full set.
bool SurfClass::SetSurfaceStyle(int style) {
    if (style < 0 || style > 5)
        return false;
    fields.sizeStyle = style;
    PlaceHandles(StyleFactor(style));
    RefreshDerived();
    return true;
}

void SurfClass::RefreshDerived() {
    // The snap points are made again from the new def points when next asked.
    SetSnapCache(nullptr);
    ComputeExtents(17);
}

// If either axis is missing both are rebuilt, so the pair stays consistent with the normal.
void SurfClass::EnsureAxes() {
    if (IsZero(fields.xAxis) || IsZero(fields.yAxis))
        Pt3D_MakeFrameAxes(fields.normal, &fields.xAxis, &fields.yAxis);
}

void SurfClass::ComputeSquare(Pt3D out[5], double factor) const {
    const EntServices& s = ent_Services();
    // This is the world length of kSquarePixels pixels at the current view scale. It is the half
    // side before scaling, so style 3 with factor 15 gives a half side of 150 pixels.
    const double r = (s.ScreenToWorld(0, kSquarePixels) - s.ScreenToWorld(0, 0)).Length();
    Pt3D x = fields.xAxis, y = fields.yAxis;
    // The method is const, so missing axes are made in local copies and the fields stay as they
    // were.
    if (IsZero(x) || IsZero(y))
        Pt3D_MakeFrameAxes(fields.normal, &x, &y);
    const Pt3D c = Centre();
    // The corners run (-x, +y), (+x, +y), (+x, -y), (-x, -y), and the fifth point repeats the
    // first to close the outline. PlaceHandles depends on this order.
    out[0] = c - r * x + r * y;
    out[1] = c + r * x + r * y;
    out[2] = c + r * x - r * y;
    out[3] = c - r * x - r * y;
    out[4] = out[0];
    if (IsSubType() != PLANE_SUBTYPE)
        return;
    // Fits the model by making the half side equal to half the diagonal of its extents. For a box
    // of 30 by 40 by 0 the diagonal is 50; with r = 0.5 the factor is 25 / 0.5 = 50 and the half
    // side is 25.
    if (factor < 0.0) {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        entlist_GetExtents(EXTENTS_WORLD, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
        bool huge = !(r > 0.0);
        // The comparisons are negated so that a NaN also counts as huge. Extents with low above
        // high are rejected too, and the fixed factor 30 is used instead, which also avoids
        // dividing by a zero r.
        for (int i = 0; i < 3; ++i)
            huge = huge || !(std::fabs(lo[i]) < 1e9) || !(std::fabs(hi[i]) < 1e9) || lo[i] > hi[i];
        factor = huge ? 30.0 : (Pt3D(hi[0], hi[1], hi[2]) - Pt3D(lo[0], lo[1], lo[2])).Length() / 2.0 / r;
    }
    for (int i = 0; i < 5; ++i)
        out[i] = c + (out[i] - c) * factor;
}

// Lays out the points that dragging relies on: 0 is the centre, 1 to 4 are corners and 5 to 8 are
// edge middles. Only PLANE_SUBTYPE has them.
void SurfClass::PlaceHandles(double factor) {
    if (IsSubType() != PLANE_SUBTYPE)
        return;
    // Taken as a copy, because AssignPts replaces the points the centre is read from.
    const Pt3D c = Centre();
    // Style 0 keeps the centre alone. Transform asks for PLANE_HANDLE_COUNT points before it
    // treats an event as a handle drag, so such a plane has no handle drags.
    if (fields.sizeStyle == 0) {
        AssignPts(&c, 1);
        return;
    }
    Pt3D sq[5];
    ComputeSquare(sq, factor);
    const EntServices& s = ent_Services();
    // Remembers the view scale the square was made for; KeepPixelSize compares against it to see
    // whether the zoom has changed.
    placedLength_ = (s.ScreenToWorld(0, kSquarePixels) - s.ScreenToWorld(0, 0)).Length();
    // Starting at (+x, +y) puts the edge middles at +x, -y, -x and +y for handles 5, 6, 7 and 8.
    // The axis tables in Transform assume exactly this layout.
    const Pt3D corners[4] = {sq[1], sq[2], sq[3], sq[0]};
    Pt3D points[PLANE_HANDLE_COUNT] = {c, corners[0], corners[1], corners[2], corners[3]};
    for (int k = 0; k < 4; ++k)
        points[5 + k] = Mid(corners[k], corners[(k + 1) % 4]);
    AssignPts(points, PLANE_HANDLE_COUNT);
}

// Rebuilds the handles after a change of view scale, so that the square covers the same number of
// pixels.
void SurfClass::KeepPixelSize() {
    if (IsSubType() != PLANE_SUBTYPE || fields.sizeStyle == 0 || !HasPoints())
        return;
    const EntServices& s = ent_Services();
    const double r = (s.ScreenToWorld(0, kSquarePixels) - s.ScreenToWorld(0, 0)).Length();
    // A zero, negative, NaN or infinite length would collapse or spoil the square, so the old
    // points are kept.
    if (!(r > 0.0) || !std::isfinite(r))
        return;
    // The tolerance is relative, so rounding in the view conversion does not cause a rebuild at
    // any scale.
    if (NumDefPts() == PLANE_HANDLE_COUNT && std::fabs(r - placedLength_) <= 1e-9 * r)
        return;
    // A square that fits the model keeps its size in the model, not in pixels.
    if (fields.sizeStyle == 1 && NumDefPts() == PLANE_HANDLE_COUNT && placedLength_ != 0.0)
        return;
    PlaceHandles(StyleFactor(fields.sizeStyle));
    RefreshDerived();
}

// ---- angles -----------------------------------------------------------------------------

double SurfClass::NormalizeAngle(double angle) {
    // Brings an angle into 0 to 360. The whole part is reduced apart from the fraction: 725.5
    // becomes 5 + 0.5 = 5.5, and -90 becomes 360 - 90 = 270. A negative full turn such as -360
    // gives 360, so the upper end can occur. NaN and infinity give 0.
    if (!std::isfinite(angle))
        return 0.0;
    if (angle >= 0.0 && angle < 360.0)
        return angle;
    const double magnitude = std::fabs(angle);
    const double whole = std::floor(magnitude);
    const double reduced = std::fmod(whole, 360.0) + (magnitude - whole);
    return angle > 0.0 ? reduced : 360.0 - reduced;
}

namespace {

// The reference frame; an unset one reads as the world frame, so that a plane
// read from a record without it keeps a normal.
void ReferenceFrame(const PlaneFields& f, Pt3D* n, Pt3D* x, Pt3D* y) {
    if (IsZero(f.refNormal)) {
        *n = Pt3D(0, 0, 1);
        *x = Pt3D(1, 0, 0);
        *y = Pt3D(0, 1, 0);
        return;
    }
    *n = f.refNormal;
    *x = f.refXAxis;
    *y = f.refYAxis;
    // A reference normal stored without usable axes still yields a full frame. The stored fields
    // are not changed.
    if (IsZero(*x) || IsZero(*y))
        Pt3D_MakeFrameAxes(*n, x, y);
}

double AcosDegrees(double c) {
    // Rounding can push a dot product of unit vectors slightly past 1, where acos would return
    // NaN; the clamp prevents that.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / M_PI;
}

}  // namespace

// Finds the two turns SetAngles needs to point the reference normal along a direction. The results
// are signed degrees, which callers bring into range with NormalizeAngle.
void SurfClass::AnglesOf(const Pt3D& direction, double* first, double* second) const {
    Pt3D rn, rx, ry;
    ReferenceFrame(fields, &rn, &rx, &ry);
    // The three dot products express the direction in the reference frame, with z along the
    // reference normal.
    Pt3D d(direction * rx, direction * ry, direction * rn);
    d.Normalize();
    // Dropping x leaves the part the first turn, about the x axis, can reach. A positive turn
    // carries z towards -y, hence the sign flip below: local (0, 1, 0) gives -90 and 0.
    Pt3D p(0.0, d.y, d.z);
    p.Normalize();
    double a = AcosDegrees(p.z);
    if (p.y > 0.0)
        a = -a;
    // The second angle is what remains between that part and the direction itself, positive
    // towards +x. Local (1, 0, 1) gives 0 and 45.
    double b = AcosDegrees(p * d);
    if (d.x < 0.0)
        b = -b;
    *first = a;
    *second = b;
}

// Turns the points and the current frame together. The reference frame and the stored angles are
// not touched, so the caller must keep the angles in step.
void SurfClass::Rotate(const Pt3D& point, const Pt3D& axis, double degrees) {
    if (degrees == 0.0)
        return;
    Matrix3D m;
    Matrix3D_RotationAboutAxis(point, axis, degrees, &m);
    Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), m);
    Pt3D frame[3] = {fields.normal, fields.xAxis, fields.yAxis};
    Pt3D_TransformDirections(3, frame, m);
    fields.normal = frame[0];
    fields.xAxis = frame[1];
    fields.yAxis = frame[2];
}

// The angles are absolute. Each call starts again from the reference frame, so repeated calls do
// not add up.
void SurfClass::SetAngles(double first, double second) {
    ReferenceFrame(fields, &fields.normal, &fields.xAxis, &fields.yAxis);
    // Lays the handles out in the unturned frame first, because the two Rotate calls below turn
    // these points along with the axes.
    SetSurfaceStyle(fields.sizeStyle);
    fields.firstAngle = NormalizeAngle(first);
    fields.secondAngle = NormalizeAngle(second);
    const Pt3D c = Centre();
    Rotate(c, fields.xAxis, fields.firstAngle);
    // Uses the y axis as the first turn left it. AnglesOf assumes this order; swapping the two
    // calls would give another normal for the same angles.
    Rotate(c, fields.yAxis, fields.secondAngle);
    RefreshDerived();
}

// Goes through the angles, so any twist of the axes about the normal is replaced by the one the
// two angles imply. A zero or non-finite direction is ignored.
void SurfClass::SetNormal(const Pt3D& direction) {
    if (IsZero(direction) || !IsFinite(direction))
        return;
    double a = 0, b = 0;
    AnglesOf(direction, &a, &b);
    SetAngles(a, b);
}

void SurfClass::Reverse() {
    // Half a turn about the plane's y axis flips the normal and the x axis and keeps y. A second
    // angle of 270 becomes 450, which SetAngles stores as 90.
    SetAngles(fields.firstAngle, fields.secondAngle + 180.0);
}

// ---- drags and moves --------------------------------------------------------------------

int32_t SurfClass::HandleAtScreen(int32_t x, int32_t y, int32_t pixels) const {
    int32_t best = -1;
    // The extra half pixel makes the limit inclusive: with 8 pixels a distance of 8 hits and 9
    // misses. The strict test below lets the lower index win a tie.
    double bestDistance = static_cast<double>(pixels) + 0.5;
    for (int32_t i = 0; i < NumDefPts(); ++i) {
        double hx = 0, hy = 0;
        ToScreen(RefPts(i), &hx, &hy);
        // The larger of the two offsets is used, so the catching area is a square around the
        // handle, not a circle.
        const double d = std::max(std::fabs(hx - x), std::fabs(hy - y));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Applies a move or a handle drag. The matrix is taken by value because a handle drag swaps it for
// a turn or a shift along the normal; the result is checked on copies before the plane changes.
void SurfClass::Transform(int kind, Matrix3D matrix) {
    const uint8_t subtype = IsSubType();
    if ((subtype != PLANE_SUBTYPE && subtype != PLANE_AXIS_MARKER) || !HasPoints())
        return;
    PlaneServices& services = plane_Services();
    const bool known = PositionKnown(this);
    const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    Pt3D pointer;
    // Without a pointer position, the last one plus this event's offset stands in for it, or the
    // offset alone when no drag of this plane is remembered.
    if (!services.PointerPosition(&pointer))
        pointer = known ? g_lastPointer + offset : offset;
    // A marked point takes precedence over the handle remembered in the fields.
    int32_t handle = !PointMarks().empty() ? PointMarks().front().index : fields.currentHandle;
    const bool handleDrag = subtype == PLANE_SUBTYPE && kind == 1 && services.SelectedCount() == 1 &&
                            NumDefPts() == PLANE_HANDLE_COUNT;
    if (handleDrag && handle < 0 && !known) {
        // The handle a drag holds is the one under the press.
        double px = 0, py = 0;
        // The pointer has already moved by this event's offset, so subtracting it gives back the
        // place of the press.
        ToScreen(pointer - offset, &px, &py);
        handle = HandleAtScreen(static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py)),
                                kHandlePixels);
        // The centre, index 0, is not remembered as a held handle; such a drag goes on with the
        // caller's matrix.
        if (handle >= 1)
            fields.currentHandle = handle;
    }
    if (handleDrag && handle >= 5 && handle <= 8) {
        // Each edge middle turns the plane about the line joining it to the opposite middle, which
        // runs through the centre. Handles 5 and 7 use the x axis and 6 and 8 the y axis; 7 and 8
        // have it pointing backwards.
        static constexpr int kAxisFrom[4] = {7, 6, 5, 8};
        static constexpr int kAxisTo[4] = {5, 8, 7, 6};
        const int k = handle - 5;
        const Pt3D through = RefPts(kAxisFrom[k]);
        const Pt3D axis = RefPts(kAxisTo[k]) - through;
        const bool drivesFirst = handle == 5 || handle == 7;
        const bool reversed = handle == 7 || handle == 8;
        // The first event has no earlier position to measure from, so it turns by a fixed amount.
        double change = 1.5;
        if (known) {
            const double s = ScreenTravel(g_lastPointer, pointer);
            const double d = std::fabs(s);
            // The turn depends on the pointer travel since the last event. Seven pixels give a
            // step of 0.163 + 0.5 + 0.5 = 1.163 and a turn of about 1.745 degrees; above 28 pixels
            // the step is fixed at 2, a turn of 3 degrees.
            const double step = d > 28.0 ? 2.0 : d * d / 300.0 + d / 14.0 + 0.5;
            change = s < 0.0 ? -1.5 * step : 1.5 * step;
            if (g_angleSnap) {
                g_snapCounter = (g_snapCounter + 1) % kSnapEvents;
                if (g_snapCounter != 0) {
                    // Between snaps the turn is zero, but the pointer is still recorded below.
                    change = 0.0;
                } else {
                    // On a reversed handle a positive change lowers the driven angle. With handle
                    // 7, a first angle of 50 and a negative change, the direction is up, the
                    // target 90 and the difference 40, applied as -40.
                    const bool up = reversed ? change < 0.0 : change > 0.0;
                    const double driven = drivesFirst ? fields.firstAngle : fields.secondAngle;
                    change = SnapTarget(driven, up) - driven;
                    if (reversed)
                        change = -change;
                }
            }
        }
        Matrix3D_RotationAboutAxis(through, axis, change, &matrix);
    } else if (handleDrag && handle >= 1 && handle <= 4) {
        // Corner handles shift the plane along its normal, whatever direction the caller's matrix
        // had. The first event moves one unit.
        Pt3D n = fields.normal;
        n.Normalize();
        Pt3D move = n;
        if (known) {
            const double s = ScreenTravel(g_lastPointer, pointer);
            const double d = std::fabs(s);
            // Travel of 25 pixels gives 1.1 units, and anything above 50 pixels gives 2. The sign
            // of the travel picks the side of the plane.
            const double length = d > 50.0 ? 2.0 : d / 25.0 + 0.1;
            move = n * (s < 0.0 ? -length : length);
        }
        matrix = Matrix3D();
        matrix.Translate(move.x, move.y, move.z);
        matrix.SetOriginPoint(move);
        matrix.SetType(MATRIX3D_TRANSLATION);
    }
    if (handleDrag && handle >= 1 && handle <= 8) {
        // Recorded even if the matrix is refused below, so the next event measures from this
        // pointer position.
        g_lastPointer = pointer;
        g_dragOwner = this;
    }

    // A matrix that would leave the plane without a normal (a singular one)
    // is refused as a whole, so the plane stays as it was.
    Pt3D frame[3] = {fields.normal, fields.xAxis, fields.yAxis};
    Pt3D_TransformDirections(3, frame, matrix);
    if (IsZero(frame[0]) || !IsFinite(frame[0]))
        return;
    // The points are transformed in a copy, so one non-finite result can still refuse the whole
    // change.
    std::vector<Pt3D> points(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + NumDefPts());
    Pt3D_TransformArray(static_cast<int>(points.size()), points.data(), matrix);
    for (const Pt3D& p : points)
        if (!IsFinite(p))
            return;
    AssignPts(points.data(), static_cast<int32_t>(points.size()));
    fields.normal = frame[0];
    fields.xAxis = frame[1];
    fields.yAxis = frame[2];
    double a = 0, b = 0;
    // The stored angles are derived again from the new normal, otherwise a later SetAngles or
    // Reverse would start from outdated values.
    AnglesOf(fields.normal, &a, &b);
    fields.firstAngle = NormalizeAngle(a);
    fields.secondAngle = NormalizeAngle(b);
    // Sketches are told to follow only when the plane shifts without turning or scaling.
    if (IsPureTranslation(matrix))
        services.sketch_FollowPlane(*this, matrix);
    Update();
    RefreshDerived();
    if (kind != 3)
        link_Propagate(0, this);
}

int16_t SurfClass::HoverCursor() const {
    const int32_t handle = fields.currentHandle;
    // The remembered handle must agree with the first marked point, otherwise it is stale and no
    // cursor is offered.
    if (!PointMarks().empty() && handle != PointMarks().front().index)
        return 0;
    if (handle < 0)
        return 0;
    if (handle <= 4)
        return PLANE_CURSOR_MOVE;
    // Transform turns a plane by its edge handles only when it is the single selected entity, so
    // with several selected the cursor shows a move.
    if (handle <= 8)
        return plane_Services().SelectedCount() == 1 ? PLANE_CURSOR_TURN : PLANE_CURSOR_MOVE;
    return 0;
}

void SurfClass::SetCapColor(int mode, const Color8& color) {
    // The pen colour is copied at the time of the call and does not follow later pen changes.
    // Modes that match neither test keep the previous colour.
    fields.capMode = mode;
    if (mode == PLANE_CAPS_PEN_COLOR)
        fields.capColor = Pen().GetColor();
    else if (mode >= PLANE_CAPS_CAP_COLOR)
        fields.capColor = color;
}

// ---- legacy kinds -----------------------------------------------------------------------

bool SurfClass::IsLegacyKind(uint8_t subtype) {
    switch (subtype) {
        case 11:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 20:
        case 21:
        case 24:
            return true;
        default:
            return false;
    }
}

int16_t SurfClass::EvalAt(double /*u*/, double /*v*/, Pt3D* /*out*/) const {
    // A legacy kind is kept only to load and save: it carries no kernel face to
    // evaluate, so its outline stays empty.
    return 0;
}

// Builds an outline of four sides for the legacy kinds and does nothing for the others. The kind
// chooses the number of points per side.
void SurfClass::Tessellate(int kind, double /*a*/, double /*b*/) {
    if (!IsLegacyKind(IsSubType()))
        return;
    int n = 10;
    if (kind == 4)
        n = 40;
    else if (kind == 3 || kind == 5)
        n = 30;
    else if (kind == 2)
        n = 20;
    std::vector<Pt3D> runs;
    // The run list keeps its counts in the x of ordinary points: first the number of sides, then
    // for each side its point count followed by the points. Ten points per side make 1 + 4 * 11 =
    // 45 entries.
    runs.emplace_back(4.0, 0.0, 0.0);
    // Dividing by n - 1 makes the last sample land exactly on 1, so the sides reach the corners.
    const double last = static_cast<double>(n - 1);
    for (int side = 0; side < 4; ++side) {
        runs.emplace_back(static_cast<double>(n), 0.0, 0.0);
        for (int i = 0; i < n; ++i) {
            const double t = i / last;
            // The sides are v = 0, u = 1, v = 1 and u = 0. Each runs from 0 to 1, so the four do
            // not form one continuous loop.
            const double u = side == 0 ? t : side == 1 ? 1.0 : side == 2 ? t : 0.0;
            const double v = side == 0 ? 0.0 : side == 1 ? t : side == 2 ? 1.0 : t;
            Pt3D p;
            // One failed sample drops the whole outline, so a partial one is never stored.
            if (EvalAt(u, v, &p) == 0) {
                ClearDPoints();
                return;
            }
            runs.push_back(p);
        }
    }
    AssignDPoints(runs.data(), 5, static_cast<int32_t>(runs.size()));
}

// Only widens the box passed in, so the caller must set starting values for min and max.
void SurfClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const EntServices& s = ent_Services();
    const bool toView = (flags & EXT_VIEW) != 0;
    auto extend = [&](const Pt3D& world) {
        // Each point is converted before it is compared, because a box taken in world axes would
        // not fit tightly in a turned view.
        const Pt3D p = toView ? s.WorldToView(world) : world;
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    };
    const uint8_t subtype = IsSubType();
    if (subtype == PLANE_AXIS_MARKER && NumDefPts() >= 3) {
        const double r = (s.ScreenToWorld(0, kSquarePixels) - s.ScreenToWorld(0, 0)).Length();
        const Pt3D c = Centre();
        extend(c);
        // Covers the marker's three arms, each 6 * r long, which is 60 pixels at the current
        // scale.
        for (Pt3D d : {RefPts(1) - c, RefPts(2) - c, fields.normal}) {
            Pt3D tip;
            Pt3D_WithLength(&tip, d, 6.0 * r);
            extend(c + tip);
        }
    }
    if (subtype == PLANE_SUBTYPE || subtype == PLANE_AXIS_MARKER)
        for (int32_t i = 0; i < NumDefPts(); ++i)
            extend(RefPts(i));
}

bool SurfClass::ModelValuesInRange() const {
    if (!EntData::ModelValuesInRange())
        return false;
    return IsFinite(fields.normal) && std::isfinite(fields.firstAngle) && std::isfinite(fields.secondAngle);
}

// ---- undo and copies --------------------------------------------------------------------

namespace {

UndoMiscCallbacks SnapshotCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        SurfClass* plane = plane_Of(entity);
        // A block of another size cannot be a PlaneFields snapshot and is ignored.
        if (plane == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(PlaneFields)))
            return;
        PlaneFields snapshot;
        // Copying by bytes avoids relying on the block's alignment. Snapshots are raw bytes in
        // both directions, so PlaneFields must remain plain data that owns nothing.
        std::memcpy(&snapshot, block, sizeof(PlaneFields));
        plane->RestoreFields(snapshot);
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const SurfClass* plane = plane_Of(entity);
        if (plane == nullptr || out == nullptr)
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&plane->fields);
        out->assign(bytes, bytes + sizeof(PlaneFields));
        return true;
    };
    return callbacks;
}

}  // namespace

// Restores the fields alone. The points have their own undo record, saved beside this one in Undo.
void SurfClass::RestoreFields(const PlaneFields& snapshot) {
    fields = snapshot;
    link_Propagate(1, this);
    transient_ = 0;
    // The block is freed here, not only forgotten.
    ownedBlock_.reset();
    RefreshDerived();
}

int16_t SurfClass::Undo(int action, int32_t value) {
    if (!undo_IsValidActionType(action)) {
        LOGGER_Error("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE", "surf", __LINE__);
        return 0;
    }
    switch (action) {
        case UNDO_PTS:
            return undo_SavePoints(this);
        case UNDO_FLAGS:
            return undo_SaveHeader(this);
        case UNDO_REMOVE:
            return undo_SaveRemove(this, value);
        case UNDO_FLAG:
            return undo_SaveFlag(this, value);
        case UNDO_MISC_DATA: {
            // A handle drag records this snapshot before its first event: the
            // drag memory of an earlier drag goes here, so that the first
            // event measures from nothing instead of from where that drag ended.
            if (g_dragOwner != nullptr || g_lastPointer.x != PLANE_NO_POSITION)
                plane_ResetDrag();
            // With no marked point the held handle is cleared before the snapshot is taken, so
            // Transform looks for the one under the press.
            fields.currentHandle = PointMarks().empty() ? -1 : fields.currentHandle;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&fields);
            int16_t saved = undo_SaveMiscData(this, bytes, static_cast<int32_t>(sizeof(PlaneFields)),
                                              SnapshotCallbacks());
            // The fields and the points change together in a drag, so both are saved. The bitwise
            // operator makes sure the second save runs whatever the first returned.
            return static_cast<int16_t>(saved | undo_SavePoints(this));
        }
        default:
            return 0;
    }
}

// Returns a new plane owned by the caller, or null for other subtypes or when memory runs out. The
// source is not changed.
EntData* SurfClass::Clone(const Matrix3D& matrix) const {
    const uint8_t subtype = IsSubType();
    if (subtype != PLANE_SUBTYPE && subtype != PLANE_AXIS_MARKER)
        return nullptr;
    SurfClass* copy = nullptr;
    try {
        copy = new SurfClass();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    copy->fields = fields;
    copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    Pt3D_TransformArray(copy->NumDefPts(), copy->AccessPts(ENT_PTS_START), matrix);
    // The reference frame is transformed with the current one, so after a rotation the copied
    // angles still describe the copy's normal.
    Pt3D frame[6] = {fields.normal,    fields.xAxis,    fields.yAxis,
                     fields.refNormal, fields.refXAxis, fields.refYAxis};
    Pt3D_TransformDirections(6, frame, matrix);
    copy->fields.normal = frame[0];
    copy->fields.xAxis = frame[1];
    copy->fields.yAxis = frame[2];
    copy->fields.refNormal = frame[3];
    copy->fields.refXAxis = frame[4];
    copy->fields.refYAxis = frame[5];
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Update();
    copy->SetTransparent(Transparent());
    return copy;
}

// ---- questions of the program -----------------------------------------------------------

int plane_ClipSlot(const EntData& entity) {
    // Gives -1 unless the entity is a visible plane with clipping switched on. The stored slot can
    // itself be -1 after plane_ResetClipSlots.
    const SurfClass* plane = plane_Of(&entity);
    if (plane == nullptr || plane->IsSubType() != PLANE_SUBTYPE || plane->fields.clipping == 0 ||
        !plane->IsVisible())
        return -1;
    return plane->fields.clipSlot;
}

bool plane_GetClipping(const EntData& entity, int32_t* value) {
    // Reports the stored switch for any plane, visible or not, unlike plane_ClipSlot.
    const SurfClass* plane = plane_Of(&entity);
    if (plane == nullptr || value == nullptr)
        return false;
    *value = plane->fields.clipping;
    return true;
}

void plane_SetClipping(EntData& entity, int32_t value) {
    if (SurfClass* plane = plane_Of(&entity))
        plane->fields.clipping = value != 0 ? 1 : 0;
}

bool plane_PointAndNormal(const EntData& entity, Pt3D* point, Pt3D* normal) {
    const SurfClass* plane = plane_Of(&entity);
    if (plane == nullptr || !plane->HasPoints() ||
        (plane->IsSubType() != PLANE_SUBTYPE && plane->IsSubType() != PLANE_AXIS_MARKER))
        return false;
    // Normalized in a copy, since Transform can leave a scaled normal in the fields. Either output
    // may be null, and neither is written when the result is false.
    Pt3D n = plane->fields.normal;
    if (!n.Normalize())
        return false;
    if (point != nullptr)
        *point = plane->Centre();
    if (normal != nullptr)
        *normal = n;
    return true;
}

bool plane_ClipPlaneSurface(const EntData& entity, Pt3D* point, Pt3D* direction) {
    const SurfClass* plane = plane_Of(&entity);
    // Applies the same conditions as plane_ClipSlot, so both agree on which planes clip.
    if (plane == nullptr || plane->IsSubType() != PLANE_SUBTYPE || plane->fields.clipping == 0 ||
        !plane->IsVisible())
        return false;
    return plane_PointAndNormal(entity, point, direction);
}

void plane_SetClipSlot(EntData& entity, int slot) {
    if (SurfClass* plane = plane_Of(&entity))
        plane->fields.clipSlot = slot;
}

void plane_ResetClipSlots() {
    // Walks the whole model list and skips entities that are not planes, so no plane in it keeps
    // an old slot.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (SurfClass* plane = plane_Of(e->GetEntity()))
            plane->fields.clipSlot = -1;
}

bool SurfClass::SurfacePlane(Pt3D* point, Pt3D* normal) const {
    return plane_PointAndNormal(*this, point, normal);
}
