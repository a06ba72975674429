// The snapping's part of the program's wiring: what the snap point caches
// read of the entity kinds built above the snap layer (whether a solid is a
// primitive, the first face of an area light), and the selection handles of
// solids and kernel surfaces, which are their caches' key points (the
// pictures' corner question stays with the pictures' wiring). The cursor tracking itself is
// reached through the input layer's services (program_input.cpp), which hand
// every cursor move of a point input to SCData::Track.
//
// The caches also read the laid-out box of a text (program_text.cpp), the
// points of a center mark (program_dimensions.cpp), the circle behind a
// drawing view's edge line (program_drawingviews.cpp), a polygon's outline as
// drawn, and as a solid's or kernel surface's child list the edge curves its
// display made.
#pragma once

void program_InstallSnap();
void program_RemoveSnap();
