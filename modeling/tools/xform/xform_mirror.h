// The Mirror tool, item 3 of the "XForm:" palette: it reflects the targets,
// or with the Control key held copies of them, in a plane given one of five
// ways, chosen on the data-entry bar and remembered as "gMirrorMode": a line
// of two points with the plane perpendicular to the work plane; a point with
// the plane parallel to world XY, YZ or XZ; or three points. Copies made in
// sketch mode are handed to the sketch constraints with the plane, so that
// they stay symmetric to their originals. In faces mode one reflection
// builds a face-transform feature and the tool ends. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class InputEvent;

// String ids: prompts, the refusals and their title, the bar's texts, the undo name.
inline constexpr uint32_t XFORM_TEXT_MIRROR_LINE_END = 994;
inline constexpr uint32_t XFORM_TEXT_MIRROR_LINE = 995;
inline constexpr uint32_t XFORM_TEXT_MIRROR_BAD_LINE = 996;
inline constexpr uint32_t XFORM_TEXT_MIRROR_TITLE = 997;
inline constexpr uint32_t XFORM_TEXT_MIRROR_POINTS = 998;
inline constexpr uint32_t XFORM_TEXT_MIRROR_POINT = 999;
inline constexpr uint32_t XFORM_TEXT_MIRROR_MODE_LABEL = 1001;
inline constexpr uint32_t XFORM_TEXT_MIRROR_MODE_HELP = 1002;
inline constexpr uint32_t XFORM_TEXT_MIRROR_UNDO = 1003;
inline constexpr uint32_t XFORM_TEXT_MIRROR_COLLINEAR = 5172;
inline constexpr uint32_t XFORM_TEXT_MIRROR_PICK = 5462;
// The bar's mode field and its option list.
inline constexpr uint8_t XFORM_BAR_MIRROR_MODE = 2;
inline constexpr uint8_t XFORM_LIST_MIRROR_MODE = 12;
// Cursors: picking the plane, after the line's first point.
inline constexpr int16_t XFORM_CURSOR_MIRROR = 72;
inline constexpr int16_t XFORM_CURSOR_MIRROR_LINE = 73;

// The remembered mode as a whole number, halves rounded away from zero.
int xform_MirrorMode(double remembered);
// The reflection in the plane through point with the unit normal: kind 8,
// its origin record the point and its X-axis record the normal.
Matrix3D xform_MirrorMatrix(const Pt3D& point, const Pt3D& normal);
// The planes of the ways from their points (true when they make a plane):
// the line P0 P1 with the work-plane normal w; a point with mode 2, 3 or 4;
// three points.
bool xform_MirrorPlaneOfLine(const Pt3D& p0, const Pt3D& p1, const Pt3D& w, Pt3D* normal, Pt3D* point);
bool xform_MirrorPlaneOfPoints(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal, Pt3D* point);
Pt3D xform_MirrorPlaneNormal(int mode);

// The data-entry bar: the objects/faces buttons and the mode choice.
void xform_ShowMirrorBar();
// After a bar click: the mode or objects/faces choice, and the selection cleared.
void xform_ReadMirrorBar();
// The plane by the remembered mode, picked by the user (the refused ways
// said so and asked again); false when the user left or the mode is none of
// the five.
bool xform_PickMirrorPlane(Pt3D* normal, Pt3D* point);
bool xform_MirrorPlaneFromLine(Pt3D* normal, Pt3D* point);
bool xform_MirrorPlaneThroughPoint(Pt3D* normal, Pt3D* point);
bool xform_MirrorPlaneFromPoints(Pt3D* normal, Pt3D* point);
// The line input's feedback: the second point's prompt and cursor.
int16_t xform_MirrorLineProgress(InputEvent* record, Pt3D point, int16_t phase);
// One reflection of the targets (collected again) in the plane, copies while
// the Control key is held, as one undo command; on success the originals and
// the copies go to the sketch constraints with the plane. 1 done, 0 failed.
int16_t xform_MirrorOnce(const Pt3D& point, const Pt3D& normal);
// The tool (palette item 3).
void xform_MirrorTool();
