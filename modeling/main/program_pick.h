// The pick loop's part of the program's wiring: the loop reads the input
// layer (the tool event wait, the rubber band from the press, the key table's
// Shift and Control so that journals replay them, the status line's prompt and
// the snap state around the pick); the click and box picks see the current
// view (eye, normal, the snap aperture); the point tools and the Show palette
// pick through the loop. The pick-object chooser is installed with the general
// dialogs (program_dialogs.cpp).
//
// The click and box picks read the model list's pick index, kept current
// with the entities' extents generation; the drag pick is the selection
// port's, which the Select tool answers (program_selection.cpp).
#pragma once

#include <vector>

class EntData;
struct ShowPickRequest;

void program_InstallPick();
void program_RemovePick();
// The Show palette's pick through the loop: the entities picked, in selection
// order; false when nothing was picked or the tool was left.
bool program_PickForShow(const ShowPickRequest& request, std::vector<EntData*>* picked);
