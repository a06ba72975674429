// The Select tool as the passes of the "Select:" palette's items: item 0
// runs the Select tool, item 1 the eye dropper, item 2 the Select tool's face
// variant.
#pragma once

// Installs the passes in the "Select:" palette (select_SetPasses) and
// removes them again.
void selecttool_InstallPasses();
void selecttool_RemovePasses();
