// Option menus of the data-entry bar.
//
// Some fields of the data-entry bar take one choice out of a short fixed list
// (a construction method, a mode of the running tool) rather than a number.
// A press on such a field opens a popup menu of the list's choices at the
// pointer; the chosen item's number becomes the field's value and its text
// the field's display. The lists are fixed sequences of language texts by
// string id, numbered 10 to 76; item numbers start at 1 and a separator
// takes a number too. A negative list id only turns a choice into its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry of an option list: a string id, or 0 for a separator.
using OptionListEntry = uint32_t;

// The entries of list `list` (empty for an id the table does not hold).
std::vector<OptionListEntry> entrybar_OptionList(int16_t list);

// list > 0: shows the list's menu at screen point (x, y) for the data-entry
// bar's window and stores the chosen item number in *choice (0 when the menu
// is dismissed; a played journal gives the recorded choice). In every case
// the text of the item at position *choice goes into text (at most size - 1
// characters and a terminator; empty for a position outside the menu).
// list < 0 shows nothing and only fills the text for *choice. Nothing is
// chosen or filled without a choice output.
void entrybar_OptionMenu(int16_t list, int16_t x, int16_t y, int32_t* choice, char* text, std::size_t size);
