// The context menus' part of the program's wiring: a press of the secondary
// button in the current drawing window opens the entity and background menus
// (the input layer's context-menu port answers with entmenu_Open), the
// menus find the edge curves of solids and kernel surfaces among the curves
// they keep for their display, and a solid or kernel surface is copied with
// its feature history by the link code's copy of an entity with its inputs.
//
// The popups are shown through the event getter by the services' own
// default. The menus' symbols (program_drafting.cpp), sketches and sketch
// dimensions (sketch mode), texts edited in place (program_texttools.cpp),
// render materials and the render properties a copy takes over (the
// photorender kit), the drawing views' popup (program_drawingviews.cpp) and
// linked instances are answered here; the Design Explorer's layer page, Edit
// Object and Change Type are reached through their ports
// (program_modelingdialogs.cpp, program_editobject.cpp).
#pragma once

void program_InstallEntMenu();
void program_RemoveEntMenu();
