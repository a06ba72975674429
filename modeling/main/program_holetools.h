// The hole tool's part of the program's wiring: Hole is registered as item 2
// of the Features group ("SolFeat:"); the hole values and the tool's run state
// start afresh and never outlive the program's services. The Select tool's
// hand-off of one selected solid to the edit bar is wired with the Select
// tool (program_selecttool.cpp).
#pragma once

void program_InstallHoleTools();
void program_RemoveHoleTools();
