// What the drawing-tool palettes share: their button tables, the flyout of a
// Tools palette item that each of them is, and opening it.
//
// The line, circle, arc, ellipse, trim, curve-utility and spline palettes, and
// the Solids palette's groups, are rows of 30 x 24 buttons, each button a
// picture, a name, a tooltip and a key. A palette hangs under its item of the
// Tools palette when the Tools palette has that item, and stands alone under
// its own menu id otherwise (tests that build one palette without the rest).
#pragma once

#include <cstdint>

class PopUpClass;

// One button of a tool palette: the picture, the name and tooltip string ids
// (a name of 0 shows the key), and the key.
struct DrawPaletteItem {
    int16_t picture;
    uint32_t name;
    uint32_t tip;
    const char* key;
};

// A new horizontal skinned palette of `columns` columns of 30 x 24 buttons,
// hung as the flyout of the Tools palette's item `id` (or given the menu id
// `id` when the Tools palette has no such item); not yet open.
PopUpClass* drawtool_NewToolsFlyout(int16_t id, int16_t columns = 3);
// Adds the buttons to the palette in order, their texts from the string table.
void drawtool_AddPaletteItems(PopUpClass* palette, const DrawPaletteItem* items, int count);
// Opens a built palette; one that does not open is deleted. True when it is open.
bool drawtool_OpenPalette(PopUpClass* palette);
