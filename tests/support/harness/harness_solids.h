// The harness's solid commands: a real block made in one undo command, and
// the whole-solid transforms (a move by (10, 0, 0), a quarter turn about the
// Z axis through the origin, a mirror in the plane x = 0) applied to every
// live solid of the model through SolidClass::Transform, each in one undo
// command. Each transform reports how many rebuilds it caused; the model
// report lists every live solid with its subtype, its body's box and volume.
//
// The dependent solids: a plate with a hole feature of three placements and a
// circle extruded into a cylinder, made in one undo command; then the plate
// scaled to twice its size about the middle of its top face and the circle moved
// by (10, 0, 0), each in one undo command, as the Scale and Move tools change
// them. Neither edit rebuilds the hole feature or the cylinder by itself: the
// edits mark them, and Edit > Regenerate (or an undo) rebuilds them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class kelMenu;

inline constexpr int16_t HARNESS_MENU_SOLID_BLOCK = 20;
inline constexpr int16_t HARNESS_MENU_SOLID_MOVE = 21;
inline constexpr int16_t HARNESS_MENU_SOLID_TURN = 22;
inline constexpr int16_t HARNESS_MENU_SOLID_MIRROR = 23;
inline constexpr int16_t HARNESS_MENU_SOLID_DEPENDENTS = 24;
inline constexpr int16_t HARNESS_MENU_SOLID_SCALE_BASE = 25;
inline constexpr int16_t HARNESS_MENU_SOLID_MOVE_PROFILE = 26;
// Report keywords: "solid subtype minx miny minz maxx maxy maxz volume", and
// "solid-builds n" after each transform and edit.
inline constexpr const char* HARNESS_REPORT_SOLID = "solid";
inline constexpr const char* HARNESS_REPORT_SOLID_BUILDS = "solid-builds";
// The block: corner at the origin side, sizes 4 x 2 x 1 (its point at (2, 1, 0)).
inline constexpr const char* HARNESS_SOLID_UNDO_NAME = "Test Block";
// The plate: 10 x 10 x 2 below z = 0 (its point at (0, 0, -2)); the hole feature
// through it, 1 across, at (-3, -3), (0, 2) and (3, -1) on its top face; the circle
// of radius 1 about the origin, extruded 3 up.
inline constexpr const char* HARNESS_DEPENDENTS_UNDO_NAME = "Test Dependents";
inline constexpr const char* HARNESS_SCALE_BASE_UNDO_NAME = "Test Scale Base";
inline constexpr const char* HARNESS_MOVE_PROFILE_UNDO_NAME = "Test Move Profile";

using HarnessReport = std::function<void(const std::string& keyword, const std::string& rest)>;

// The rows on the harness's menu, and their command; false for another row.
void harness_AddSolidRows(kelMenu* menu, int16_t menuId);
bool harness_SolidCommand(int16_t item, const HarnessReport& report);
// One report line per live solid of the model.
void harness_ReportSolids(const HarnessReport& report);
