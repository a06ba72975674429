// The split, trim, stitch and skinned solid tools' part of the program's
// wiring: Trim Solid, Split and Stitch are registered as the Utils group's
// items 3 to 5 ("SolMisc:") and Skinned Solid as item 6 of "SolProf:". Their
// state (the stitch options, the trim's cutting object) starts clear, and their
// Control-key handlers never outlive the program's services.
//
// The Advanced Skin Options dialog is the modeling dialogs'
// (program_modelingdialogs.cpp), the Stitching Options dialog the general
// dialogs' (program_dialogs.cpp).
#pragma once

void program_InstallSplitTools();
void program_RemoveSplitTools();
