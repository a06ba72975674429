// The blend and chamfer tools' part of the program's wiring: Blend and
// Chamfer are registered as the Features group's items 0 and 1 ("SolFeat:");
// the tools' state (their values, the edited feature, the Control-key hook)
// starts afresh and never outlives the program's services. The Advanced
// Blend Options dialog keeps its default (Cancel) until the modelling
// dialogs exist; the other items of the group wait for a click until their
// tools are registered.
#pragma once

void program_InstallBlendTools();
void program_RemoveBlendTools();
