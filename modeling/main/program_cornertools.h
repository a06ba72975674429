// Wires the corner tools: the "Corner:" palette under the Tools palette's
// Fillet button and the trim palette's Corner Trim.
#pragma once

void program_InstallCornerTools();
void program_RemoveCornerTools();
