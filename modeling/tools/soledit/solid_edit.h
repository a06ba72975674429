// The edit bar set up for the one solid the user selected: the solid's own
// values (a block, a profile solid), or those of the feature that made the
// face the user picked, with the bar editors of the tool that makes that
// kind of solid. Kinds without a bar editor leave the bar as it is.
#pragma once

class SolidClass;

// Called when exactly one entity is selected and it is a solid.
void soltool_EditSelectedSolid(SolidClass* solid);
