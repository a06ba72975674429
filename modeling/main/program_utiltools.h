// The utility tools' part of the program's wiring: the rib, lip, thicken and
// face loft tools behind the Utils group's items Rib, Lip, Thicken and Loft,
// each run through profiletool_Dispatch by its tool code.
#pragma once

void program_InstallUtilTools();
void program_RemoveUtilTools();
