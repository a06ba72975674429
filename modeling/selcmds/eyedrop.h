// The eye dropper: the user picks one source entity, then any number of
// destinations, and the source's pen, colour, render properties and layer
// (each switchable by a filter) go onto every destination, one undoable
// command per pick. It follows the user into another drawing window with the
// same source; a closed window ends it.
//
// The source is held by its entity id and its document, and found again
// before every copy: a source deleted meanwhile, or whose document closed,
// ends the tool. Its layer goes to a destination of another document only
// where that document has a layer of the same name.
#pragma once

#include <cstdint>

class EntData;

// The four filters, all on at start-up, kept until the program ends.
enum EyeDropFilter : int { EYEDROP_PEN = 0, EYEDROP_COLOR = 1, EYEDROP_RENDER = 2, EYEDROP_LAYER = 3 };
int16_t* eyedrop_Filters();

// The tool; returns when the tool is left.
void eyedrop_Run();
// Copies by the filters; nothing when source and destination are the same.
void eyedrop_CopyAttributes(EntData* source, EntData* destination);
// 1 when both are dimensions and the style was copied, else 0.
int16_t eyedrop_CopyDimStyle(EntData* source, EntData* destination);
// 1 when a filter is on; else the user is told (3100, 3101) and 0.
int16_t eyedrop_CheckFilters();
// The Control-key hook: state 0 shows the filter dialog. Always 1.
int16_t eyedrop_OnControlKey(int16_t state);
// A drawing window was closed: a running eye dropper ends.
void eyedrop_NoteWindowClosed();
