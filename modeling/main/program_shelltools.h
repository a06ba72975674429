// The boss, shell, bend and twist tools' part of the program's wiring: they
// are registered as the Features group's items 3 to 6 ("SolFeat:"), their
// remembered values start at their inch defaults, and the feature tools'
// metric defaults run as the last step of building the Solids palettes. The
// boss tool's Control-key handler (locations added to the last boss) is the
// hole tools' (soltool_FeatureControlKey).
#pragma once

void program_InstallShellTools();
void program_RemoveShellTools();
