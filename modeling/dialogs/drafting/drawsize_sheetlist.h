// The sheet drop-down of the print layout: the named sheet of a size chosen
// in the list of the current unit's sheets.
#pragma once

class kelBaseListControl;

// Selects the item whose text is the named sheet of width x height inches
// (DrawSize_FindSheetName); item 0 when no sheet has that size or the list
// has no item of its name. Does nothing without a list.
void DrawSize_SelectSheetInList(kelBaseListControl* list, double width, double height);
