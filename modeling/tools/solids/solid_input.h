// The small input steps the solid tools share: a direction from a kind code,
// a face of a given solid picked by the user, a point on a solid's surface
// from a click, the point entity a feature is anchored at, and the side
// arrows drawn along a curve.
//
// None of them opens an undo command. Only the anchor step changes the model
// (a new point entity, recorded in the caller's command when one is open).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;

// Direction kinds.
inline constexpr int16_t SOLDIR_CLOSEST = 0;
inline constexpr int16_t SOLDIR_X = 1;
inline constexpr int16_t SOLDIR_Y = 2;
inline constexpr int16_t SOLDIR_Z = 3;
inline constexpr int16_t SOLDIR_TWO_POINTS = 4;
// The link that ties an anchor point (parent) to the solid that uses it.
inline constexpr uint8_t SOLTOOL_LINK_ANCHOR = 124;
// A face id that stands for any face.
inline constexpr int32_t SOLTOOL_ANY_FACE = -1;
// Prompts and messages.
inline constexpr uint32_t SOLTOOL_TEXT_DIRECTION_FROM = 3062;
inline constexpr uint32_t SOLTOOL_TEXT_DIRECTION = 3063;
inline constexpr uint32_t SOLTOOL_TEXT_PICK_FACE = 1213;
inline constexpr uint32_t SOLTOOL_TEXT_PICK_FACE_1 = 1212;
inline constexpr uint32_t SOLTOOL_TEXT_PICK_FACE_2 = 5907;
inline constexpr uint32_t SOLTOOL_TEXT_OTHER_SOLID = 1214;
inline constexpr uint32_t SOLTOOL_TEXT_OTHER_SOLID_TITLE = 1215;
inline constexpr uint32_t SOLTOOL_TEXT_USE_CLOSEST = 4604;
inline constexpr uint32_t SOLTOOL_TEXT_USE_CLOSEST_TITLE = 4605;
inline constexpr uint32_t SOLTOOL_TEXT_NOT_ON_FACE = 1238;
inline constexpr uint32_t SOLTOOL_TEXT_NOT_ON_SOLID = 1239;
// A click within this of the solid's surface is on it.
inline constexpr double SOLTOOL_ON_SURFACE = 0.001;
// Two positions closer than this are one anchor position.
inline constexpr double SOLTOOL_SAME_ANCHOR = 0.0001;

// The unit world axis of kinds 1 to 3; kind 4 asks for two points (prompt
// 3062 when promptChoice is nonzero, else 3063) and gives the unit vector
// from the first to the second; every other kind, and a kind 4 the user
// left or answered with one point twice, gives the zero vector.
Pt3D soltool_GetDirection(int16_t kind, int16_t promptChoice);

// The persistent id of a face of `solid` the user picks (prompt kind 0:
// 1213, 1: 1212, 2: 5907, others none). A face of anything else is refused
// with message 1214 and picking goes on; a cancelled pick raises the
// leave-current-tool flag and gives 0.
int32_t soltool_PickFaceOfSolid(EntData* solid, int16_t promptKind);

// A surface hit: the point, the face and its surface parameters; whether a
// click was read and whether it found a point of the surface.
struct SolSurfaceHit {
    Pt3D point;
    int32_t faceId = SOLTOOL_ANY_FACE;
    double u = 0.0, v = 0.0;
    bool clicked = false;
    bool onSurface = false;
};

// A point on the solid's surface from one click: the point under the
// cursor, the first point of face `faceId` (SOLTOOL_ANY_FACE: of any face)
// on the line of sight through the pointer (through the snapped point when
// the click snapped onto an entity); a click snapped onto a point that lies
// on that surface (an end, a middle, a centre) keeps that point. Then, for kinds 1 to 4, the direction
// soltool_GetDirection (kind) gives goes into *direction (when given). The click itself is in hit->point at
// once; true only when a surface point was found (and, for kinds 1 to 4, a direction); nothing is shown when
// none was.
bool soltool_PickPointOnSolid(EntData* solid, int32_t faceId, int16_t kind, SolSurfaceHit* hit,
                              int16_t promptChoice, Pt3D* direction);
// The point of the solid's surface under a click whose (snapped) cursor
// point is `clicked`, as soltool_PickPointOnSolid finds it; hit->faceId is
// read (SOLTOOL_ANY_FACE: any face) and receives the face found.
bool soltool_SurfaceUnderClick(const EntData* solid, const Pt3D& clicked, SolSurfaceHit* hit);
// Tells the user why a click placed nothing: it is not on the picked face
// (message 1238), or for SOLTOOL_ANY_FACE not on the solid (1239).
void soltool_ReportClickOffSolid(int32_t faceId, uint32_t title);

// A point on the solid's surface from one click, asking: when the click
// snapped off the surface, the user is asked (4604) whether to take the
// closest surface point (kind 0) or a hit along the kind's world axis
// (kinds 1 to 3); otherwise, or when that finds nothing, the line of sight
// through the clicked point is cast. Kind 4 has no axis and goes straight
// to the view ray. hit->faceId is read (SOLTOOL_ANY_FACE: any face) and
// receives the face that was hit.
bool soltool_PickPointOnSolidAsk(EntData* solid, int16_t kind, SolSurfaceHit* hit);

// The anchor of the solid's definition point `pointIndex`: the visible
// point or circle centre at that position latest in the model list, else a
// new point entity appended there (true only then). The anchor is linked to
// the solid (link 124, state 2) and handed out; an index the solid does not
// have gives false and no anchor.
bool soltool_FindOrMakeAnchorPoint(EntData* solid, EntData** anchor, int32_t pointIndex);

// The trim side flag the Trim solid tool keeps; the side arrows read it.
int16_t soltool_TrimSide();
void soltool_SetTrimSide(int16_t side);
// Ten arrows along a planar curve, 0.04 of the view's width long, on the
// side normal x tangent (the other side for circles and ellipses when the
// trim side flag is 0, for other curves when it is nonzero).
void soltool_DrawSideArrows(CurveClass& curve, const Pt3D& normal);
