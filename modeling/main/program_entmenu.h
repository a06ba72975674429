// The context menus' part of the program's wiring: a press of the secondary
// button in the current drawing window opens the entity and background menus
// (the input layer's context-menu port answers with entmenu_Open), the
// menus find the edge curves of solids among the curves the solids keep for
// their display, and a solid or kernel surface is copied with its feature
// history by the link code's copy of an entity with its inputs.
//
// Defaults that stay, and why: the popups are shown through the event getter
// by the services' own default; their other calls (the Design Explorer's
// layer page, Edit Object and Change Type, symbols, sketches, render
// materials and the render properties a copy takes over, the drawing views'
// popup, the edge curves of kernel surfaces) are stand-ins of subsystems not
// built yet, listed in the stand-in table: until they land, the items they
// would serve are not offered or are greyed.
#pragma once

void program_InstallEntMenu();
void program_RemoveEntMenu();
