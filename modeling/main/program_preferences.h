// Wires the preferences: the manager and its groups made at start-up (again
// by the shell once the language is known) and deleted at shut-down, the
// manager's hooks (the preferences dialog, the tools' remembered options, the
// status line), the pages of the groups that have one, the preferences port
// answered from the groups, and the General group's live world-axes state for the redraw,
// the View menu and sketch mode.
#pragma once

#include <cstdint>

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
