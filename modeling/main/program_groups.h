// The groups' part of the program's wiring: documents read group records
// (type 22) as GroupClass entities; the Group menu (menu 141) runs
// group_MenuCommand. The selection model (program_solids.cpp) and
// the Select tool's services (program_selecttool.cpp) and the importers'
// makers (program_entapi_makers.cpp) answer their group
// questions from the group functions, since each of those interfaces has one
// provider. Hot-button (28) and sound (29) records stay generic entities
// until their kinds are built.
#pragma once

void program_InstallGroups();
void program_RemoveGroups();
