// The one provider of the importers' makers (EntApiMakers): texts through
// the text entity (program_text.h), groups through group_CreateFromList, and
// the line patterns by name and index from the dash-pattern table, free
// polygons through the polygon entity, symbols through the symbol functions
// (program_drafting.cpp) and dimension anchors through the dimensions
// (program_dimensions.cpp).
#pragma once

void program_InstallEntApiMakers();
void program_RemoveEntApiMakers();
