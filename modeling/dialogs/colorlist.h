// The colour-choice list: the colours a colour drop-down offers, each shown
// by its name in the named-colour table (or its components when it has
// none), followed by a last item that opens the system colour chooser.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/appstate/pen.h"

class kelDropDownControl;

struct ColorListEntry {
    Color8 color;
    int32_t tableIndex = -1;  // the named-colour table's entry of that colour, -1 when none
};
using ColorList = std::vector<ColorListEntry>;

// Appends the colour unless the list holds it already.
void colorlist_Add(ColorList& list, const Color8& color);
// Appends the named-colour table's colour at the index, when it has one there.
void colorlist_AddTableColor(ColorList& list, int index);
// True when an entry holds the colour; the last such entry's position goes out.
bool colorlist_Find(const ColorList& list, const Color8& color, int32_t* position);
// Fills the drop-down with the list's names and the chooser item (string
// 2355) last, selecting the entry of the colour (nothing when none); that
// position (-1 when none) goes out when asked for.
void colorlist_Fill(const ColorList& list, kelDropDownControl* dropDown, const Color8& color,
                    int32_t* position);
