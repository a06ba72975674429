// The snapping's part of the program's wiring: what the snap point caches
// read of the entity kinds built above the snap layer (whether a solid is a
// primitive, the first face of an area light), and the selection handles of
// solids and kernel surfaces, which are their caches' key points (the
// pictures' corner question stays with the pictures' wiring). The cursor tracking itself is
// reached through the input layer's services (program_input.cpp), which hand
// every cursor move of a point input to SCData::Track.
//
// Defaults that stay, each until its subsystem lands (the stand-in table
// names them): the laid-out box of a text, the points of a center mark, the
// circle behind a drawing view's edge line. A solid's child list keeps its
// default (no members), which is the answer while solids keep no curves of
// their own.
#pragma once

void program_InstallSnap();
void program_RemoveSnap();
