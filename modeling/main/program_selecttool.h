// The Select tool's part of the program's wiring: the "Select:" palette's
// items 0 and 2 run the Select tool (clicks, boxes, drags, copy-drags and
// nudges of the selection) and its face variant.
//
// A line selected alone takes over the data-entry bar through the drawing
// tools' line bar, a dimension through the dimensions' bar, an offset
// constraint through sketch mode's and a solid through the editors of the
// solid tools. A press on the view marker would drag the first selected solid
// by its handle (the solid tools' handle drag), but the window's view marker
// is still a stand-in (the stand-in table lists it), so no press reaches the
// handle drag yet. Selected groups pass their selection to their members, and
// an entity inside a selected group follows its drag (the group functions).
// Texts are edited in place by the text tools, a press on the sheet goes to
// its drawing views, pictures and dimensions answer their screen hits,
// constrained geometry is dragged by the constraint driver, and copies take
// the source's bill-of-materials attributes and render properties over.
#pragma once

void program_InstallSelectTool();
void program_RemoveSelectTool();
