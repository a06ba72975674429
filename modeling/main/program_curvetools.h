// The curve-utilities tools' part of the program's wiring: the "CrvUtls:"
// palette built under the Tools palette's CrvUtils button and its loop as that
// button's tool. The solids' and surfaces' curve lists (CurveToolBodies) are
// answered by the surfaces (program_surfaces.cpp); sketch mode's own Explode
// keeps its default, a stand-in listed in the stand-in table.
#pragma once

void program_InstallCurveTools();
void program_RemoveCurveTools();
