// The Select tool's part of the program's wiring: the "Select:" palette's
// items 0 and 2 run the Select tool (clicks, boxes, drags, copy-drags and
// nudges of the selection) and its face variant.
//
// A line selected alone takes over the data-entry bar through the drawing
// tools' line bar, a solid through the editors of the solid tools; a press on
// the view marker drags the first selected solid by its handle (the solid
// tools' handle drag). Selected groups pass their selection to their
// members, and an entity inside a selected group follows its drag (the group
// functions). The tool's other services stay at their defaults until their
// subsystems land: texts
// are not edited in place, other kinds set up no bar, drawing views and
// their marker take no press (so no press reaches the handle drag yet),
// pictures and dimensions answer no screen hit, no curve is constrained and
// copies take no attributes or render properties over. The stand-in table
// lists them.
#pragma once

void program_InstallSelectTool();
void program_RemoveSelectTool();
