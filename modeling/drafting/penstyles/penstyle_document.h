// The pen-style section of the native document: the user styles travel with
// the document, and the reader merges them into the running list and points
// the pens of the document's entities at the merged styles.
#pragma once

#include <cstdio>

class EntListClass;
class PenStyleList;

// A block of version 1: the number of user styles (long), then one record
// block of version 1 per user style. False when the stream failed.
bool penstyle_WriteDocument(FILE* stream, signed char mode, const PenStyleList& list);

// Reads the section. A section of another version is stepped over (false)
// and the pens keep their indices. Version 1: each record with a name is
// merged; a pen naming a built-in style keeps it, one naming a stored style
// takes the merged style, any other becomes unstyled. False also for a
// damaged section, stepped over when its length allows and renumbering
// nothing.
bool penstyle_ReadDocument(FILE* stream, signed char mode, EntListClass* entities, PenStyleList* list);
