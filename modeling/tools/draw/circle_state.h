// What the circle and arc tools share: their text ids, the default radius
// and the diameter shown last, the circle committed last, the candidates of
// Tangent Point, the curves marked tangent during a three-point input, the
// Control stamps seen, and the commit every placed circle goes through.
//
// Entity references here are not owned. The tools hand them out only while
// the model list still holds them live (an undo may have taken them away).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class CircleClass;
class CurveClass;
class EntData;
class InputEvent;

// ---- text ids ----
inline constexpr uint32_t CIRCLE_TEXT_X = 134;
inline constexpr uint32_t CIRCLE_TEXT_Y = 135;
inline constexpr uint32_t CIRCLE_TEXT_Z = 136;
inline constexpr uint32_t CIRCLE_TEXT_DIAMETER = 137;
inline constexpr uint32_t CIRCLE_TEXT_FIRST_X = 138;  // 138 to 146: the three points' X, Y, Z
inline constexpr uint32_t CIRCLE_TEXT_UNDO = 147;
inline constexpr uint32_t CIRCLE_TEXT_NO_TANGENT_CAPTION = 148;
inline constexpr uint32_t CIRCLE_TEXT_NO_TANGENT = 149;
inline constexpr uint32_t CIRCLE_TEXT_DX = 150;
inline constexpr uint32_t CIRCLE_TEXT_DY = 151;
inline constexpr uint32_t CIRCLE_TEXT_DZ = 152;
inline constexpr uint32_t CIRCLE_TEXT_RADIUS = 153;
inline constexpr uint32_t CIRCLE_TEXT_START_ANGLE = 154;
inline constexpr uint32_t CIRCLE_TEXT_SWEEP = 155;
inline constexpr uint32_t CIRCLE_TEXT_MARK_CIRCLE = 157;  // 157 to 159: points 1 to 3
inline constexpr uint32_t CIRCLE_TEXT_MARK_ARC = 160;     // 160 to 162
inline constexpr uint32_t CIRCLE_TEXT_OPPOSITE_SECOND = 163;
inline constexpr uint32_t CIRCLE_TEXT_CENTER_SECOND = 164;
inline constexpr uint32_t CIRCLE_TEXT_OPPOSITE_FIRST = 165;
inline constexpr uint32_t CIRCLE_TEXT_NONE_CAPTION = 166;
inline constexpr uint32_t CIRCLE_TEXT_OPPOSITE_NONE = 167;
inline constexpr uint32_t CIRCLE_TEXT_CENTER_FIRST = 168;
inline constexpr uint32_t CIRCLE_TEXT_CENTER_NONE = 169;
inline constexpr uint32_t CIRCLE_TEXT_THREE_PROMPTS = 170;  // 170 to 179, see circle_PointPrompt
inline constexpr uint32_t CIRCLE_TEXT_THREE_FIRST = 180;
inline constexpr uint32_t ARC_TEXT_THREE_FIRST = 181;
inline constexpr uint32_t CIRCLE_TEXT_THREE_CAPTION = 182;
inline constexpr uint32_t ARC_TEXT_THREE_CAPTION = 183;
inline constexpr uint32_t CIRCLE_TEXT_THREE_NONE = 184;
inline constexpr uint32_t ARC_TEXT_THREE_NONE = 185;
inline constexpr uint32_t CIRCLE_TEXT_PICK_FIRST = 186;
inline constexpr uint32_t CIRCLE_TEXT_PICK_SECOND = 187;
inline constexpr uint32_t CIRCLE_TEXT_NO_CANDIDATE_CAPTION = 188;
inline constexpr uint32_t CIRCLE_TEXT_NO_CANDIDATE = 189;
inline constexpr uint32_t ARC_TEXT_CENTER_START = 190;
inline constexpr uint32_t ARC_TEXT_CENTER_END = 191;
inline constexpr uint32_t ARC_TEXT_CENTER_FIRST = 192;
inline constexpr uint32_t ARC_TEXT_NONE_CAPTION = 193;
inline constexpr uint32_t ARC_TEXT_CENTER_NONE = 194;
inline constexpr uint32_t ARC_TEXT_TANGENT_FIRST = 195;
inline constexpr uint32_t ARC_TEXT_TANGENT_NONE = 196;
inline constexpr uint32_t CIRCLE_TEXT_PALETTE_NAME = 197;
inline constexpr uint32_t ARC_TEXT_PALETTE_NAME = 206;
inline constexpr uint32_t CIRCLE_TEXT_CYCLE = 5300;
inline constexpr uint32_t CIRCLE_TEXT_STAMP_MODE = 5719;

// Cursors.
inline constexpr int16_t CIRCLE_CURSOR_ARROW = 38;
inline constexpr int16_t CIRCLE_CURSOR_PICK_FIRST = 22;
inline constexpr int16_t CIRCLE_CURSOR_PICK_SECOND = 23;

// The variants of the circle point inputs.
inline constexpr int32_t CIRCLE_VARIANT_CENTER = 1;
inline constexpr int32_t CIRCLE_VARIANT_OPPOSITE = 2;
inline constexpr int32_t CIRCLE_VARIANT_THREE = 1;
inline constexpr int32_t ARC_VARIANT_THREE = 2;
inline constexpr int32_t ARC_VARIANT_CENTER = 3;
inline constexpr int32_t ARC_VARIANT_TANGENT = 4;

struct CircleToolState {
    // The radius of a circle typed without a diameter, of the Tangent Point
    // candidates and of the typed tangent arc, inches.
    double defaultRadius = 1.0;
    // The diameter the centre bar showed last.
    double shownDiameter = 1.0;
    // The circle or arc committed last (the stamp's source).
    EntData* lastCircle = nullptr;
    // 2 while Center Point runs, 1 while Opposite Point runs.
    int16_t twoPointKind = 0;
    // The running Center Point input (a typed circle restarts it).
    InputEvent* activeInput = nullptr;
    // Tangent Point's candidates (owned until committed) and the shown one,
    // 1-based (0: none).
    std::vector<CircleClass*> solutions;
    int32_t shown = 0;
    // The curves marked tangent in a three-point input; the first two hold
    // Tangent Point's pair.
    std::array<EntData*, 3> tangentCurves{};
    // 1 while Control is held in a three-point tool.
    int16_t tangentMark = 0;
    // 1 for the 3-Point circle, 0 for the 3-Point arc.
    int16_t threePointVariant = 0;
    // Points accepted so far in the current three-point input.
    int32_t pointIndex = 0;
    // The Control stamps the stamp and tangent-mark hooks saw last.
    int32_t stampSeen = -2;
    int32_t markSeen = -2;
};

CircleToolState& circle_State();
// Everything back to its start values (a new session, tests); candidates
// not committed are deleted.
void circle_ResetState();
// The last circle while the model list holds it live; null otherwise.
EntData* circle_LastCircle();
// A tangent curve slot (0 to 2) while its curve is live; null otherwise.
CurveClass* circle_TangentCurve(int slot);
// A finished temporary circle or arc into the model as one command (147),
// attached to the bar; it becomes the last circle. False (the caller still
// owns it) when it is missing, has no def points or the model refuses it.
bool circle_Commit(EntData* entity);
// The active work plane's origin, normal and X axis (the XY plane without one).
void circle_WorkPlane(Pt3D* origin, Pt3D* normal, Pt3D* xAxis);
// Gives a new circle the plane of the face the cursor snaps to, else the
// active work plane's.
void circle_TakeSnapPlane(CircleClass* circle);
