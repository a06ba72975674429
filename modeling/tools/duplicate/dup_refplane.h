// The frame a duplicate lays its copies out in, and the small vector helpers
// the duplicate tools (and other geometric code) share.
//
// xform_SetReferencePlane keeps a copy of the active work plane and makes the
// chosen frame active for the run of a tool; xform_RestoreReferencePlane puts
// the user's plane back. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class CPClass;
class EntData;

// Texts: the prompt of the two axis points; the message of three points on
// one line.
inline constexpr uint32_t DUP_TEXT_AXIS_POINTS = 1458;
inline constexpr uint32_t DUP_TEXT_COLLINEAR = 5602;
// The cursors while the axis points are read and after.
inline constexpr int16_t DUP_CURSOR_AXIS_POINTS = 87;
inline constexpr int16_t DUP_CURSOR_NORMAL = 38;

// Frames of xform_SetReferencePlane.
inline constexpr int16_t DUP_FRAME_WORK_PLANE = 0;
inline constexpr int16_t DUP_FRAME_FACES = 1;
inline constexpr int16_t DUP_FRAME_WORLD_XY = 2;
inline constexpr int16_t DUP_FRAME_WORLD_XZ = 3;
inline constexpr int16_t DUP_FRAME_WORLD_YZ = 4;
inline constexpr int16_t DUP_FRAME_TWO_POINTS = 5;

// What xform_SetReferencePlane hands back.
struct DupReferencePlane {
    // The user's work plane as it was (null when the frame left it alone);
    // xform_RestoreReferencePlane makes it active again.
    std::unique_ptr<CPClass> saved;
    // Frame 5: the two axis points (false when the user left the input).
    bool hasAxisPoints = false;
    Pt3D first;
    Pt3D second;
    // Frame 1: the face and its surface parameters (-1, 0, 0 otherwise).
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
    DupReferencePlane();
    ~DupReferencePlane();
    DupReferencePlane(DupReferencePlane&&) noexcept;
    DupReferencePlane& operator=(DupReferencePlane&&) noexcept;
};

// Makes the frame of the mode (DUP_FRAME_*) the active work plane. Every
// mode but 0 first keeps a copy of the active plane. Mode 1 lays the plane on
// a face of the first selected entity (no selection: the copy is dropped and
// the plane stays); modes 2 to 4 are the world planes through the origin;
// mode 5 asks for two points and makes the plane through the origin whose
// normal runs from the first to the second (leaving the input changes
// nothing). Modes outside 0..5 change nothing.
DupReferencePlane xform_SetReferencePlane(int16_t mode);
// The user's plane active again (when one was kept); the copy is released.
void xform_RestoreReferencePlane(DupReferencePlane* plane);

// The entity of the selection's first pick record; null when it is empty.
EntData* xform_FirstSelected();
// |a - b| < 0.0001.
bool xform_NearlyEqual(double a, double b);
// The offset that carries b on along the line a -> b by t (coincident
// points: along the work plane's X axis, from a). False when nothing was
// written.
bool xform_OffsetAlong(Pt3D* offset, const Pt3D& a, const Pt3D& b, double t);
// The matrix preceded by the translation of xform_OffsetAlong.
void xform_AppendOffsetAlong(Matrix3D* matrix, const Pt3D& a, const Pt3D& b, double t);
// Whether the three points lie on one line (the cross products' pairs equal
// within 0.0001).
bool xform_Collinear(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2);
// (p1 - p0) x (p2 - p0), not normalised. Collinear points show the message
// (string 5602) and answer false.
bool xform_PlaneNormal3Points(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal);
// The active work plane's normal, X and Y axes (the world's without one).
Pt3D dup_PlaneNormal();
Pt3D dup_PlaneXAxis();
Pt3D dup_PlaneYAxis();
