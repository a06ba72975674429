// The groups' part of the program's wiring: documents read group records
// (type 22) as GroupClass entities; the Group menu (menu 141) runs
// group_MenuCommand; the facet access (Ent_GetFacetMesh, Ent_CountFacets)
// answers groups through the group's combined member faces. The selection
// model (program_solids.cpp), the Select tool's services (program_selecttool.cpp)
// and the importers' makers (program_entapi_makers.cpp) answer their group
// questions from the group functions, since each of those interfaces has one
// provider. Hot-button (28) and sound (29) records are read as their own
// kinds; a hot button's click acts on the layer table and the views.
#pragma once

void program_InstallGroups();
void program_RemoveGroups();
