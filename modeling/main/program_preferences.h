// Wires the preferences: the manager and its groups made at start-up (again
// by the shell once the language is known) and deleted at shut-down, the
// manager's hooks (the preferences dialog, the tools' remembered options, the
// status line), the pages of the groups that have one, the preferences port
// answered from the groups, and the General group's live world-axes state for the redraw,
// the View menu and sketch mode.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/gl/gl_services.h"

void program_InstallPrefs();
void program_RemovePrefs();
// PREFS_Init with the groups' program hooks set (the shell's start-up step).
void program_CreatePrefs();
// File > Preferences: the dialog's result (0 without a manager).
int16_t program_PrefsDialog();
// "ModelStartScale" of "Misc" (1.0 without a manager).
double program_ModelStartScale();

// The General group's live world-axes state (off while no manager exists).
bool program_AxesShown();
// Sets the live state; with the menu, also View > Show Axis's check mark.
void program_SetAxesShown(int16_t shown, bool withMenu);
// View > Show Axis: the state turned over, its check mark, and a redraw.
void program_ToggleAxes();
// The check mark of View > Show Axis set again from the live state, once the menus exist.
void program_CheckAxesItem();

// The General group's "AutoRegen": whether an edit regenerates the entities
// that depend on what it changed (off while no manager exists).
bool program_AutoRegen();

// The Colors group's foreground colour (black while no manager exists): what
// the drawing views, the pens, the work plane and the dimensions draw over
// the background with.
Color8 program_ForegroundColor();
// The frame begin's colour preferences (false while no manager exists), the
// state of the decoded background picture, and its drawing over the window.
bool program_GLColorPrefs(GLColorPrefs* out);
GLBackgroundPicture program_BackgroundPicture();
void program_DrawBackgroundPicture();

// The Display group's facet resolution for an entity type code (-1 while no
// manager exists), its transparent-by-default flag and the colour an
// object's edges are drawn in (the pen colour while no manager exists).
int program_DisplayResolution(uint8_t typeCode);
bool program_TransparentByDefault(uint8_t typeCode);
Color8 program_EdgeColor(uint8_t typeCode, const Color8& penColor);
// The Grid group's values for the work plane, with the Work-plane menu's
// grid switch (the built-in values while no manager exists).
CPGridPrefs program_GridPrefs();
// The grid as last drawn: its first corner and the plane's origin, about
// which it is symmetric; the box is the one fitting a view takes in while
// the grid is shown (false otherwise).
void program_SetGridCorners(const Pt3D& start, const Pt3D& origin);
bool program_GridBox(Pt3D* min, Pt3D* max);
// The check mark of the Work-plane menu's grid row set again from the grid
// state, once the menus exist.
void program_CheckGridItem();
