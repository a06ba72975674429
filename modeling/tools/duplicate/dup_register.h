// The duplicate tools on the "XForm:" palette: Path, Linear, Polar,
// Spherical and Cylindrical take their items at start-up and leave them at
// shut-down.
#pragma once

void xform_RegisterDuplicateTools();
void xform_UnregisterDuplicateTools();
