// Wires the preferences: the manager and its groups made at start-up (again
// by the shell once the language is known) and deleted at shut-down, the
// manager's hooks (the preferences dialog, the tools' remembered options, the
// status line), the pages of the groups that have one, the preferences port
// answered from the groups, and the General group's live world-axes state for the redraw,
// the View menu and sketch mode.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/preferences/prefs_general.h"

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
// The check marks of View > Show Axis and of the triad row set again from
// the live states, once the menus exist.
void program_CheckPreferenceItems();
// The General group's current settings (the built-in ones while no manager
// exists): tool tips, shortcut keys, tool cursors, dialog positions, the
// standard views' convention.
kelGeneralPrefsGroup::Settings program_GeneralSettings();
// The saved window and palette layout put back (the start-up step).
void program_RestoreLayout();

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

// The Filing group's switches the kernel layer reads, with the built-in
// values while no group exists: check bodies on open, append the kernel text
// on save, write solids without display facets.
bool program_AcisCheckOnOpen();
bool program_SaveWithSATFile();
bool program_CompactFile();
// Autosave, driven by the current document's changed mark and its undo list:
// a change counted, the count back to 0 (the document saved), one change
// fewer (the newest command taken off).
void program_AutoSaveChange();
void program_AutoSaveReset();
void program_AutoSaveCommandUndone();
// The File menu's recent files: the full path of the entry at a position
// (empty when there is none), and its removal.
std::string program_RecentFile(int position);
void program_RemoveRecentFile(int position);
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
