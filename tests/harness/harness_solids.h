// The harness's solid commands: a real block made in one undo command, and
// the whole-solid transforms (a move by (10, 0, 0), a quarter turn about the
// Z axis through the origin, a mirror in the plane x = 0) applied to every
// live solid of the model through SolidClass::Transform, each in one undo
// command. Each transform reports how many rebuilds it caused; the model
// report lists every live solid with its subtype and its body's box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class kelMenu;

inline constexpr int16_t HARNESS_MENU_SOLID_BLOCK = 20;
inline constexpr int16_t HARNESS_MENU_SOLID_MOVE = 21;
inline constexpr int16_t HARNESS_MENU_SOLID_TURN = 22;
inline constexpr int16_t HARNESS_MENU_SOLID_MIRROR = 23;
// Report keywords: "solid subtype minx miny minz maxx maxy maxz", and
// "solid-builds n" after each transform.
inline constexpr const char* HARNESS_REPORT_SOLID = "solid";
inline constexpr const char* HARNESS_REPORT_SOLID_BUILDS = "solid-builds";
// The block: corner at the origin side, sizes 4 x 2 x 1 (its point at (2, 1, 0)).
inline constexpr const char* HARNESS_SOLID_UNDO_NAME = "Test Block";

using HarnessReport = std::function<void(const std::string& keyword, const std::string& rest)>;

// The rows on the harness's menu, and their command; false for another row.
void harness_AddSolidRows(kelMenu* menu, int16_t menuId);
bool harness_SolidCommand(int16_t item, const HarnessReport& report);
// One report line per live solid of the model.
void harness_ReportSolids(const HarnessReport& report);
