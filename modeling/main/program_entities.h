// The entity model's part of the program's wiring: the entity base's link
// port (the link graph), the application state's clipboard list (an owning
// entity list) and the pens' style look-up (the entity services' pen-style
// list). Installed first, before the state object is made, so that it holds
// its clipboard list; no stand-in stays.
#pragma once

void program_InstallEntities();
void program_RemoveEntities();
