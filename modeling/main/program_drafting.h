// The drafting subsystems' part of the program's wiring. The dash-pattern
// table answers the drawing layer's expanded patterns (DrawServices), the
// document's line-pattern section, and the Line Pattern command, whose
// dialog stands in as the "Input String" value prompt for the pattern number
// until the general dialogs bring the Line Pattern dialog (the pattern scale
// is kept as it is). The table is made after the start-up template and freed
// at exit through the shell's steps (program_shell.cpp). The pen and fill
// menu's questions on patterns are answered by its one provider
// (program_solids.cpp), the importers' by the one EntApiMakers provider
// (program_entapi_makers.cpp).
//
// DrawServices keeps its other defaults: no depth clip (preferences), drawing
// scale 1 (the print page layout) and no capture writers (EPS, plotter).
#pragma once

void program_InstallDrafting();
void program_RemoveDrafting();
