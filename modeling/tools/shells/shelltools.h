// The Boss, Shell, Bend and Twist tools of the Solids palette's Features
// group, and the metric defaults of the feature tools.
//
// Boss puts a cylinder (with an optional draft and base blend) on a face of
// a solid at a clicked point, anchored at a point entity; Shell hollows a
// solid to a wall, opening the picked faces, and can keep the removed core
// as a solid of its own; Bend bends a solid about a drawn axis (one side or
// about the middle) or lays it onto a curve; Twist twists a solid about an
// axis between two angles. Each makes a feature solid that rebuilds from
// its parent and keeps it as one undo command, or throws it away.
//
// Every change these tools make to entities they did not make (the anchor
// points found under a boss, the axis line of a flipped bend) is recorded
// in the command that makes it, so Undo always gives the user's entities
// back as they were.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// ---- remembered values (inches and degrees while the program runs) ----
struct ShellToolValues {
    double bossHeight = 0.5;
    double bossBlend = 0.0;  // 0 or less: no blend at the boss's foot
    double bossAngle = 0.0;
    double shellThickness = 0.25;
    double bendRadius = 1.0;
    double bendAngle = 90.0;
    double twistStart = 0.0;
    double twistEnd = 90.0;
};
ShellToolValues& soltool_ShellToolValues();
// The values back to their inch defaults (the boss radius is the hole
// tools' gHoleRadius and stays).
void soltool_ResetShellTools();

// ---- subtypes ----
inline constexpr uint8_t SHELLTOOL_SUB_BOSS = 215;
inline constexpr uint8_t SHELLTOOL_SUB_SHELL = 230;
inline constexpr uint8_t SHELLTOOL_SUB_CORE = 246;
inline constexpr uint8_t SHELLTOOL_SUB_BEND = 50;
inline constexpr uint8_t SHELLTOOL_SUB_TWIST = 51;
inline constexpr uint8_t SHELLTOOL_SUB_CURVE_BEND = 54;

// ---- string ids ----
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_HEIGHT = 1139;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_DIAMETER = 378;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_BLEND = 1233;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_ANGLE = 1030;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_MODE = 3064;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_FACE = 1234;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_FACE_AGAIN = 5924;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_SOLID = 5923;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_POINT = 5794;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_UNDO = 1165;
inline constexpr uint32_t SHELLTOOL_TEXT_BOSS_CHANGE = 1182;
inline constexpr uint8_t SHELLTOOL_BOSS_MODE_LIST = 25;
inline constexpr uint32_t SHELLTOOL_TEXT_KEEP_CORE = 5721;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_TITLE = 5722;
inline constexpr uint32_t SHELLTOOL_TEXT_THICKNESS = 222;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_SOLID = 5774;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_FACES = 4741;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_TWO_SOLIDS = 5775;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_UNDO = 1168;
inline constexpr uint32_t SHELLTOOL_TEXT_SHELL_CHANGE = 1183;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_SIDE = 4716;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_MIDDLE = 4717;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_CURVE = 4718;
inline constexpr int16_t SHELLTOOL_BEND_PICTURE = 288;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_RADIUS = 3085;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_ANGLE = 3086;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_PICK = 3087;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_PICK_AGAIN = 3088;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_UNDO = 3089;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_CHANGE = 3089;
inline constexpr uint32_t SHELLTOOL_TEXT_BEND_AXIS = 4610;
inline constexpr uint32_t SHELLTOOL_TEXT_MIDDLE_PICK = 4711;
inline constexpr uint32_t SHELLTOOL_TEXT_MIDDLE_PICK_AGAIN = 4712;
inline constexpr uint32_t SHELLTOOL_TEXT_MIDDLE_AXIS = 5235;
inline constexpr uint32_t SHELLTOOL_TEXT_CURVE_PICK = 4713;
inline constexpr uint32_t SHELLTOOL_TEXT_CURVE_CURVE = 4714;
inline constexpr uint32_t SHELLTOOL_TEXT_CURVE_LINE = 5236;
inline constexpr uint32_t SHELLTOOL_TEXT_CURVE_UP = 5237;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_START = 3090;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_END = 3091;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_PICK = 3092;
// Shown when the twist is offered a surface: only solids twist.
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_NO_SURFACE = 6356;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_AXIS = 3093;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_UNDO = 3094;
inline constexpr uint32_t SHELLTOOL_TEXT_TWIST_CONTINUITY = 5340;
inline constexpr uint8_t SHELLTOOL_TWIST_LIST = 71;

// Bend methods.
inline constexpr int16_t SHELLTOOL_BEND_ONE_SIDE = 0;
inline constexpr int16_t SHELLTOOL_BEND_MIDDLE = 1;
inline constexpr int16_t SHELLTOOL_BEND_TO_CURVE = 2;

// Two points this close are one point; an axis point this close to the
// parent's faces lies on them.
inline constexpr double SHELLTOOL_SAME_POINT = 0.0001;
// A typed shell thickness at or below this is ignored.
inline constexpr double SHELLTOOL_TINY = 1e-6;

// ---- Boss ----
// The boss tool; loops until the user leaves it.
void soltool_RunBoss();
// Height, diameter, base blend radius (absolute values) and angle (its
// sign kept) become the remembered values; while not only filling, the
// attached boss is changed as one command (1182).
int16_t soltool_BossBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// What the boss tool publishes while it runs: the boss made last (null
// before the first; it also becomes the hole tools' placed feature, which
// Control adds locations to), the solid and face picked last (-1 in
// placement mode 4) and whether the tool runs. All cleared (null, -1, null, false) when it returns.
struct BossToolState {
    SolidClass* lastBoss = nullptr;
    EntData* solid = nullptr;
    int32_t faceId = -1;
    bool running = false;
};
const BossToolState& soltool_BossState();

// ---- Shell ----
void soltool_RunShell();
// The thickness (absolute value; 1e-6 or less ignored) becomes the
// remembered thickness and, while not only filling, the attached shell's
// (one command, 1183).
int16_t soltool_ShellBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The core the shell removed from the solid, as a solid of its own (subtype
// 246, linked from both) recorded in the open command; null when it cannot
// be built (nothing of it stays).
SolidClass* soltool_MakeShellCore(EntData* solid, SolidClass* shell);

// ---- Bend ----
// The bend tool: the method chosen on the data-entry bar ("LastBendSelect").
void soltool_RunBend();
// The axis methods (one side, about the middle); loop until left.
void soltool_BendByAxis(int16_t method);
void soltool_BendToCurve();
// A bend of the parent about the axis p0 p1, with its axis line (the
// visible line the two points lie on, or a new one) as one command (3089);
// the kept bend attached to the edit bar, or null when none was made. A
// solid parent gives a bend solid, a kernel surface a bent surface
// (SURF_BEND_AXIS) keeping the values in its own fields.
EntData* soltool_MakeAxisBend(EntData* parent, const Pt3D& p0, const Pt3D& p1, const Pt3D& click,
                              int16_t method);
// The first visible line of the model that both points lie on; else a new
// line p0 p1 appended (*made set), not yet recorded.
EntData* soltool_FindOrMakeAxisLine(const Pt3D& p0, const Pt3D& p1, bool* made);
// The parent laid onto the curve: points 0 and 1 the straight line laid
// onto it, 2 to 3 the up direction; one command (3089); null when failed.
// A kernel surface parent gives a surface bent onto the curve
// (SURF_BEND_CURVE).
EntData* soltool_MakeCurveBend(EntData* parent, EntData* curve, const Pt3D pair1[2], const Pt3D pair2[2]);
// Radius and angle (signs kept) are remembered; while not only filling and
// the attached bend is selected, it takes them as one command that is rolled
// back when the bend cannot be built.
int16_t soltool_BendBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// On the Control key's release: the selected attached bend reverses, its
// axis line's points swapped (and, about the middle, its angle negated), as
// one command; 1 when it did.
int16_t soltool_BendControlKey(int16_t keyState);

// ---- Twist ----
void soltool_RunTwist();
// The angles are only remembered; a twist already made keeps its own.
int16_t soltool_TwistBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// ---- metric defaults ----
// Once, as the palettes are built: in a millimetre (centimetre) document the
// feature tools' default lengths become round values k x s (s 1, or 0.1)
// in that unit, then the profile tools' do the same; other units keep the
// inch defaults. Later documents change nothing.
void soltool_SetMetricFeatureDefaults();
