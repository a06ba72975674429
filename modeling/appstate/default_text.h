// The height a new text starts at when the user has chosen none: it follows
// the document's unit, so that a text in an inch part and one in a metric
// part both start at a readable drafting size, whatever the view shows.
// A height the user chose (the Text menu's sizes with nothing selected) is
// kept in the preferences and always wins.
#pragma once

#include <cstdint>

class AppSettings;

// Inches of the starting height in the unit's documents: 0.25 in for the
// inch, foot and yard units, 5 mm for the metric ones.
double app_UnitDefaultTextHeight(int16_t unit);
// Whether the preferences hold a default text height the user chose.
bool app_DefaultTextHeightChosen(const AppSettings& settings);
// Without a chosen height, the default text font takes the document unit's
// starting height (not written to the preferences); true when it changed.
bool app_FollowDocumentTextHeight(AppSettings& settings);
