// What the hole tool and its bar handlers share while the program runs: the
// hole values (lengths in inches, angles in degrees; radii are half the
// diameters the bar shows), the subtypes, the feature fields the tool
// writes, and the string ids.
//
// The kind and the four option fields are remembered tool options
// (LastHoleSelect, gHoleThruType, gHoleOptType, gHoleDirType, gHoleLocType of
// toolopt.h), kept from one run of the program to the next.
#pragma once

#include <cstdint>

class SolidClass;

// ---- the hole values ----
extern double gHoleRadius;  // shared with the boss tool
extern double gHoleDepth;
extern double gHoleAngle;
extern double gHoleDepth2;
extern double gHoleOffset;
extern double gCounterboreRadius;
extern double gCounterboreDepth;
extern double gCountersinkRadius;
extern double gCountersinkAngle;
// Set when the user changes the location-mode field; cleared when the option bar is drawn.
extern bool gHoleLocChanged;

// The values as the program starts.
void soltool_SetHoleDefaults();
// Forgets the tool's run state (the placed feature, the hooks).
void soltool_ResetHoleTools();

// ---- subtypes and kinds ----
inline constexpr uint8_t HOLE_SUB_PLAIN = 212;
inline constexpr uint8_t HOLE_SUB_COUNTERBORE = 213;
inline constexpr uint8_t HOLE_SUB_COUNTERSINK = 214;
inline constexpr uint8_t HOLE_KIND_PLAIN = 0;
inline constexpr uint8_t HOLE_KIND_COUNTERBORE = 1;
inline constexpr uint8_t HOLE_KIND_COUNTERSINK = 2;
// The end type that asks for a face at placement.
inline constexpr int16_t HOLE_END_UP_TO_FACE = 3;
// Location modes.
inline constexpr int16_t HOLE_AT_CLICK = 0;
inline constexpr int16_t HOLE_AT_POINTS = 1;
// The most locations one round takes.
inline constexpr int32_t HOLE_MAX_LOCATIONS = 1000;
// The subtype of a kind (0 for none) and the kind of a subtype (-1 for none).
uint8_t soltool_HoleSubType(int kind);
int soltool_HoleKindOf(uint8_t subType);

// Writes the hole values of the feature's kind into its fields (radius,
// depths, angle, counterbore or countersink values, and with withOffset the
// offset of the point-entity location mode).
void soltool_WriteHoleValues(SolidClass& hole, bool withOffset);

// ---- string ids ----
inline constexpr uint32_t HOLE_TEXT_UNDO = 1165;
inline constexpr uint32_t HOLE_TEXT_CHANGE_PLAIN = 1179;
inline constexpr uint32_t HOLE_TEXT_CHANGE_COUNTERSINK = 1180;
inline constexpr uint32_t HOLE_TEXT_CHANGE_COUNTERBORE = 1181;
inline constexpr uint32_t HOLE_TEXT_OFF_FACE = 1216;
inline constexpr uint32_t HOLE_TEXT_OFF_FACE_TITLE = 1217;
inline constexpr uint32_t HOLE_TEXT_ADD_LOCATION = 5917;
