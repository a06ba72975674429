// Wires the preferences: the manager and its groups made at start-up and
// deleted at shut-down, the preferences port answered from them, and the
// General group's live world-axes state for the redraw, the View menu and
// sketch mode.
#pragma once

#include <cstdint>

void program_InstallPrefs();
void program_RemovePrefs();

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
