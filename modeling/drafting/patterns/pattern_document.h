// The dash patterns that travel with a native document: the writer puts in
// every pattern the written entities use, with the index it has in this run's
// table; the reader adds the patterns the table lacks and renumbers the pens
// of the document's entities to the receiving table. Names are matched whole.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class EntData;
class EntListClass;

// Writes the section for the entities written: the number of patterns used
// (short), then per pattern its count and 9 values (doubles), its name and
// description (20 chars each) and its index (char). A pen naming an empty
// slot of the table has no record; the model is not changed. False when the
// stream failed.
bool pattern_WriteDocument(FILE* stream, signed char mode, const std::vector<EntData*>& entities);

// Reads the section and renumbers the pens of `entities` (the document's own):
// a stored pattern found by its whole name takes that index, one not found is
// added (and takes index 0 when the table is full); a pen whose index has no
// record (it named an empty slot when written) becomes solid. 100 for mode 4
// (nothing read), 1 when read, 0 for a damaged section, with the reason in
// *error. Nothing is renumbered unless the whole section was read, nor
// before the table exists.
int pattern_ReadDocument(FILE* stream, signed char mode, EntListClass* entities, std::string* error);
