// The Feature Tree's commands in the program's wiring: the history commands
// (regenerate, suppress, delete, move a feature) and the input commands
// (profiles, sections, curves, hole points, moving a hole) are installed as
// the context menu's entries, so that the menu offers them.
#pragma once

void program_InstallFeatureCmds();
void program_RemoveFeatureCmds();
