// The work-plane commands: the items of the Work-plane menu (menu 133). The
// menu-command dispatcher hands each item to cp_DoCommand; the input layer's
// plane key, the background menu and the view tools call it too.
//
// A command either chooses the world plane, or computes a new frame (from a
// standard orientation, the view, three picked points, a picked origin, a
// typed offset, a quarter turn or a picked entity) and writes it into the
// document's current plane, which is then made active; or it switches a
// display setting (the corner triad, the grid, the axes icon, the dimming of
// entities off the plane), leaving every plane as it was. The naming command
// stores the active frame under a name through the work-plane dialog.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

// Items of the Work-plane menu.
inline constexpr int16_t CP_CMD_WORLD = 1;
inline constexpr int16_t CP_CMD_FRONT = 2;
inline constexpr int16_t CP_CMD_RIGHT = 3;
inline constexpr int16_t CP_CMD_TOP = 4;
inline constexpr int16_t CP_CMD_VIEW = 5;
inline constexpr int16_t CP_CMD_THREE_POINTS = 6;
inline constexpr int16_t CP_CMD_ENTITY = 7;
inline constexpr int16_t CP_CMD_ORIGIN = 8;
inline constexpr int16_t CP_CMD_OFFSET = 9;
inline constexpr int16_t CP_CMD_NAME = 11;
inline constexpr int16_t CP_CMD_ENTITY_VIEW = 13;  // as 7, asked for by the view tools
inline constexpr int16_t CP_CMD_TRIAD = 16;
inline constexpr int16_t CP_CMD_GRID = 17;
inline constexpr int16_t CP_CMD_AXES = 18;
inline constexpr int16_t CP_CMD_DIM = 19;
inline constexpr int16_t CP_CMD_TURN_X = 30;
inline constexpr int16_t CP_CMD_TURN_Y = 31;
inline constexpr int16_t CP_CMD_TURN_NORMAL = 32;

// Runs one work-plane command. 1 when it ran to its end (also when the tool
// was left meanwhile); 0 when it defined nothing: three points or a pick that
// give no plane, axes that do not span one (message 859), and the naming and
// the two view switches, which always answer 0.
int16_t cp_DoCommand(int16_t item);

// The axes of the front and right orientations (the aerospace convention when
// the general preference asks for it).
void cp_FrontAxes(Pt3D* x, Pt3D* y);
void cp_RightAxes(Pt3D* x, Pt3D* y);
// Three picked points: X towards the second, the normal from the third, the
// origin at the first. False (nothing written) when they are collinear or
// coincide, or the input was left.
bool cp_PlaneBy3Points(Pt3D* x, Pt3D* y, Pt3D* n, Pt3D* o);
// One picked point becomes the origin (unchanged when the input was left).
void cp_PickOrigin(Pt3D* o);
// A typed distance in the document's unit moves the origin along the normal
// (against it for a negative value); unchanged when the prompt is cancelled.
void cp_OffsetAlongNormal(const Pt3D& n, Pt3D* o);
// Quarter turns of the frame about the axis through O along X, Y or N.
void cp_RotateAboutX(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n);
void cp_RotateAboutY(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n);
void cp_RotateAboutNormal(const Pt3D& o, Pt3D* x, Pt3D* y, Pt3D* n);

// The display switches of commands 16 and 17: the corner triad (the General
// preferences' live state: off while no preferences exist) and the work
// plane's grid (on at start). The redraw reads them.
bool cp_TriadShown();
bool cp_GridShown();
void cp_SetTriadShown(bool shown);
void cp_SetGridShown(bool shown);
// The check marks of the four switch rows (16 to 19) as the switches stand.
void cp_UpdateSwitchChecks();
