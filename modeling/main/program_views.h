// The views' part of the program's wiring: the entity model, the work plane,
// the geometry routines and the undo history ask the current views;
// documents keep views, texture materials and lights; the rows of the
// work-plane and named-view lists.
#pragma once

void program_InstallViews();
void program_RemoveViews();
