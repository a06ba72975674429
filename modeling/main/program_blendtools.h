// The blend and chamfer tools' part of the program's wiring: Blend and
// Chamfer are registered as the Features group's items 0 and 1 ("SolFeat:");
// the tools' state (their values, the edited feature, the Control-key hook)
// starts afresh and never outlives the program's services. The Advanced
// Blend Options dialog is the modeling dialogs' (program_modelingdialogs.cpp);
// the group's other items are registered by the hole and shell tools
// (program_holetools.cpp, program_shelltools.cpp).
#pragma once

void program_InstallBlendTools();
void program_RemoveBlendTools();
