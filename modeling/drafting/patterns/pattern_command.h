// The Line Pattern command of the pen menu: the pattern and pattern scale of
// the selection (or of the default pen) are offered in the Line Pattern
// dialog, and the answer is applied to the selected entities in one undoable
// command, or becomes the default pen's when nothing is selected.
//
// The dialog belongs to the general dialogs; the command asks it through one
// prompt function that the program installs (tests install scripted ones).
#pragma once

#include <cstdint>

// The Line Pattern dialog: true when confirmed, with the chosen index and
// scale in the arguments. The title is the command's (strings 3431, 3432).
using LinePatternPrompt = bool (*)(int16_t* index, double* scale, const char* title);
// Null (the default) answers every prompt as cancelled.
void pattern_SetPrompt(LinePatternPrompt prompt);
LinePatternPrompt pattern_Prompt();

// The number of selected entities, with the pattern index and pattern scale
// of the last selected one in model-list order (the default pen's when none
// is selected); the scale is multiplied by the active drawing view's.
int32_t pattern_GetSelectionPattern(int16_t* index, double* scale);

// The command. False when the dialog was cancelled (nothing changed).
// Otherwise *defaultChanged is 0 when the choice went to the selection (the
// default pen is kept as it was) and 1 when the default pen took it.
bool pattern_LinePatternCommand(int16_t* defaultChanged);
