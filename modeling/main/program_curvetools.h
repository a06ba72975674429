// The curve-utilities tools' part of the program's wiring: the "CrvUtls:"
// palette built under the Tools palette's CrvUtils button and its loop as that
// button's tool. The solids' and surfaces' curve lists and sketch mode's
// Explode (CurveToolBodies) keep their defaults until those subsystems exist.
#pragma once

void program_InstallCurveTools();
void program_RemoveCurveTools();
