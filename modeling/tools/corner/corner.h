// The corner tools: the "Corner:" palette under the Tools palette's Fillet
// button (Fillet 2, Fillet 3, Chamfer, Chamfer Ang), the trim palette's
// Corner Trim, the two-curve pick they share, and the constructions that
// round, cut or close the corner between two curves.
//
// Every construction runs inside the undo command its tool opened and records
// each change before making it: a cut curve is recorded as deleted and its
// pieces as new, so one Undo brings the curves back whole. A pass that makes
// nothing takes its command back, so the history stays as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class PopUpClass;

// The palette's id, which is also its item of the Tools palette.
inline constexpr int16_t CORNER_PALETTE_ID = 9;

enum CornerPaletteItem : int16_t {
    CORNER_ITEM_FILLET2 = 0,
    CORNER_ITEM_FILLET3 = 1,
    CORNER_ITEM_CHAMFER = 2,
    CORNER_ITEM_CHAMFER_ANGLE = 3,
    CORNER_ITEM_COUNT = 4,
};

// Trim modes: keep the curves, trim them to the new arc or line, or cut and
// extend them to their corner (forced by a radius of 0).
inline constexpr int16_t CORNER_KEEP = 1;
inline constexpr int16_t CORNER_TRIM = 3;
inline constexpr int16_t CORNER_SHARP = 4;

// Pick kinds (they choose the cursor after the first pick).
inline constexpr int16_t CORNER_PICK_FILLET = 0;
inline constexpr int16_t CORNER_PICK_CHAMFER = 1;
inline constexpr int16_t CORNER_PICK_TRIM = 2;
inline constexpr int16_t CORNER_PICK_FILLET3 = 3;
inline constexpr int16_t CORNER_PICK_DIMENSION = 4;

// The trim palette's id and its Corner Trim item.
inline constexpr int16_t CORNER_TRIM_PALETTE_ID = 10;
inline constexpr int16_t CORNER_TRIM_PALETTE_ITEM = 4;

// String ids.
inline constexpr uint32_t CORNER_TEXT_NO_ARC = 608;
inline constexpr uint32_t CORNER_TEXT_FILLET_TITLE = 609;
inline constexpr uint32_t CORNER_TEXT_NOT_PLANAR = 2094;
inline constexpr uint32_t CORNER_TEXT_NOT_COPLANAR = 5321;
inline constexpr uint32_t CORNER_TEXT_IN_GROUP = 3430;
inline constexpr uint32_t CORNER_TEXT_CHAMFER_TITLE = 5323;
inline constexpr uint32_t CORNER_TEXT_ANGLE_TITLE = 5324;
inline constexpr uint32_t CORNER_TEXT_PALETTE_NAME = 633;
inline constexpr uint32_t CORNER_TEXT_NO_CHAMFER = 6161;
inline constexpr uint32_t CORNER_TEXT_DRAG_FILLET = 610;
inline constexpr uint32_t CORNER_TEXT_DRAG_CHAMFER = 2091;
inline constexpr uint32_t CORNER_TEXT_DRAG_TRIM = 5290;

struct CornerState {
    double filletRadius = 0.5;
    double chamferDistance = 0.25;
    double chamferAngle = 45.0;
    int16_t trimMode = CORNER_TRIM;
    int32_t lastControl = -3;
    // The running pick's curves.
    EntData* picked[2] = {nullptr, nullptr};
    // The last successful two-curve corner.
    EntData* lastCurves[2] = {nullptr, nullptr};
    Pt3D lastGuide;
    Pt3D lastPicks[2];
    // The running tool's prompt, shown again when Shift is let go.
    std::string prompt;
    // The arc or line the edit bar holds and the command that made it: a typed
    // value makes that corner again only while this command is on top of the
    // history (a later command, or a pass without a new corner, ends that).
    EntData* attached = nullptr;
    uint32_t attachedSequence = 0;
    // The radius or distance the attached corner was made with.
    double attachedSize = 0.0;
};

CornerState& corner_State();
// Everything back to the start.
void corner_ResetState();

// ---- the two-curve pick ----
// Two curves picked near their corner on the sides that stay. 1 with the
// curves, the pick points and their midpoint (the guide point) written; 0
// when the tool was left, a curve is missing or the pair is refused (not
// planar 2094, not in one plane 5321, a group member 3430, with a message
// titled after the calling palette's item). Either prompt may be null.
int16_t corner_PickTwoCurves(int16_t kind, EntData* curves[2], Pt3D* guide, Pt3D picks[2],
                             const char* trimPrompt, const char* keepPrompt, const PopUpClass* palette);
// The Shift key's handler during a pick: a press arms the drag across two
// curves (hint and cursor by the calling tool), the release shows the
// tool's prompt again. Always 1.
int16_t corner_OnShiftKey(int16_t flag);
// The pair's checks with their messages: 1 when both may be cornered.
int16_t corner_CheckPair(EntData* first, EntData* second, const PopUpClass* palette);
// 1 when either curve is missing or a group member.
int16_t corner_AnyInGroup(EntData* first, EntData* second);
// The message title of a palette's item (0: none).
uint32_t corner_MessageTitle(const PopUpClass* palette);
void corner_SetPickCursor(int16_t kind);
// Inverting feedback in the current view: drawing the same shape twice erases it.
void corner_XorLine(const Pt3D& a, const Pt3D& b);
void corner_XorMarker(const Pt3D& p);

// ---- the fillet ----
// The arc of the radius touching both curves (drawn, in no list) or null; in
// the trim mode the curves are cut at the arc's ends, in the sharp mode (and
// for radius 0) they are cut or extended to their corner and null is the
// answer. Nothing changes when no arc is made.
EntData* corner_MakeFillet(EntData* first, EntData* second, double radius, const Pt3D& guide,
                           const Pt3D picks[2], int16_t mode, bool* changed = nullptr);
// The arc alone: the kernel's fillet, else the offset construction; null with
// message 608 when neither gives one.
EntData* corner_FilletArc(EntData* first, EntData* second, const Pt3D& guide, double radius,
                          const Pt3D picks[2]);
// Where the curves meet nearest the guide, on the curves or on their
// extensions (lines and arcs that fall short are extended to it, recorded). 1
// on success.
int16_t corner_CornerPoint(EntData* first, EntData* second, const Pt3D& guide, Pt3D* out);
// Moves the nearer end of a line or arc onto a point beyond its ends.
void corner_ExtendToPoint(EntData* curve, const Pt3D& point);
// Copies of two curves projected into the plane of the first when a sample
// lies more than 0.001 off it: 1 with both copies made.
int16_t corner_FlattenPair(EntData* first, EntData* second, std::unique_ptr<CurveClass>* firstCopy,
                           std::unique_ptr<CurveClass>* secondCopy);
int16_t corner_TrimToFillet(EntData* arc, EntData* first, EntData* second, const Pt3D& guide, bool flattened);
int16_t corner_TrimToCorner(EntData* first, EntData* second, const Pt3D& guide, const Pt3D picks[2]);
// When the piece feeds a curve-onto-surface projection, a copy of that
// projection (same target, direction, face and method) made for the arc,
// appended and recorded: 1 when made.
int16_t corner_CopyProjectionSurface(EntData* piece, EntData* arc);
// The trimmed curves' links handed to the pieces that stay; the arc gets a
// projection of its own where the first kept piece feeds one.
int16_t corner_HandOverLinks(EntData* first, EntData* second, EntData* arc, EntData* kept1, EntData* kept2);

// ---- the chamfer ----
// The three-point arc tangent to three curves near their picks (in no list)
// or null, its tangent points in pick order written.
EntData* corner_MakeFillet3(EntData* const curves[3], const Pt3D picks[3], Pt3D tangents[3]);
// Cuts the outer two curves back to the tangent points, keeping the pieces
// that run away from the middle one, and deletes the middle curve (the arc
// takes its place), all recorded. 0 with nothing changed when no curve lies
// under the middle tangent point.
int16_t corner_TrimToFillet3(const Pt3D tangents[3], EntData* const curves[3]);
// The three-curve pick: two curves as for a corner, then a third.
int16_t corner_PickThreeCurves(int16_t kind, EntData* curves[3], Pt3D picks[3]);

// The chamfer line (drawn, in no list) or null: both points at the distance
// from the corner along the curves, or with an angle the second where the
// line at that angle from the first meets the second curve.
EntData* corner_MakeChamfer(EntData* first, EntData* second, double distance, double angle, const Pt3D& guide,
                            int16_t mode);
// Moves *second to where the line from `first` at the angle meets the curve;
// the number of intersections (0 leaves *second).
int16_t corner_ChamferPointByAngle(EntData* curve, double angle, const Pt3D& corner, const Pt3D& first,
                                   Pt3D* second);

// ---- the tools ----
bool corner_BuildPalette();
// The radius and distance defaults by the document unit.
void corner_InitDefaults();
void corner_Run();
void corner_Fillet2();
void corner_Fillet3();
void corner_Chamfer();
void corner_ChamferAngle();
void corner_TrimTool(int16_t paletteId);
void corner_RegisterPalette();
void corner_UnregisterPalette();
int16_t corner_OnFillet2Typed(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t corner_OnChamferTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t corner_OnChamferAngleTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                   int16_t live);
int16_t corner_OnFillet2ControlKey(int16_t flag);
int16_t corner_OnFillet3ControlKey(int16_t flag);
int16_t corner_OnChamferControlKey(int16_t flag);
int16_t corner_OnChamferAngleControlKey(int16_t flag);
// One corner of a tool in its own command: the fillet (radius) or chamfer
// (distance, angle) of the two curves, the sketch told, the new entity
// appended and attached to the edit bar. True when the corner was made
// (*made: the new arc or line, null for a sharp corner); false with the
// history as it was.
bool corner_FilletCommand(uint32_t nameId, EntData* first, EntData* second, double radius, const Pt3D& guide,
                          const Pt3D* picks, int16_t mode, EntData** made);
// The arc tangent to three curves in its own command ("Fillet 3 Curves"); in the trim mode the
// outer curves are cut back to it and the middle one replaced.
bool corner_Fillet3Command(EntData* const curves[3], const Pt3D picks[3], int16_t mode, EntData** made);
bool corner_ChamferCommand(uint32_t nameId, EntData* first, EntData* second, double distance, double angle,
                           const Pt3D& guide, const Pt3D* picks, int16_t mode, EntData** made);
// Reads a typed length or angle in the C locale; false for text that is no number.
bool corner_ReadNumber(const std::string& text, double* value);
