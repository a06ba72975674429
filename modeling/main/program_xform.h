// The transform tools' part of the program's wiring: the "XForm:" palette's
// builder, the Tools palette's item 12 running the palette's tool loop, and
// the objects/faces mode taken from and given back to the remembered tool
// option gCopyType (kept between runs by the drawing tools' wiring). Instance
// solids take their names from their transforms' kinds, and an instance in a
// solid's chain places the body shown on the solids before it.
//
// The face-transform features behind faces mode, the copies' bill-of-materials
// attributes and the mirror's symmetry in sketch mode are installed by
// program_xformfaces.
#pragma once

void program_InstallXForm();
void program_RemoveXForm();
