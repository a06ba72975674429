// Equations and the dimensions they are named after: default names for new
// dimensions, renaming, removing and restoring a deleted dimension's
// equation, a dimension's typed text handed to its equations, constant texts
// rewritten after the document's unit changed, and the sketches of the model.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class DCMEquation;
class EntData;

// The dimension's name becomes "D" and one more than the highest number
// that follows the first character of any dimension's name (D1 first).
void dcm_DefaultDimensionName(EntData* dimension);

// Renames a dimension and the first equation of its current name (ignoring
// case). A dimension that no equation names is renamed alone. A name that
// another equation already carries is refused (0), the user told. 1 when
// renamed.
int16_t dcm_RenameDimension(EntData* dimension, const char* newName);

// A removed equation and its place in the list, kept by the deletion's undo.
struct RemovedEquation {
    std::unique_ptr<DCMEquation> record;
    size_t position = 0;
};
// Takes the first equation named after the dimension out of the current list;
// an empty result when there is none (or no list, or not a dimension).
RemovedEquation dcm_RemoveDimensionEquation(EntData* dimension);
// Puts a removed equation back at its place; false when there is no list.
bool dcm_RestoreDimensionEquation(RemovedEquation removed);

// A dimension's text changed (the editors): every constant equation of its
// name takes the text and its value. 0 without a current list, else 1.
int16_t equation_UpdateFromDimension(EntData* dimension);

// After the document's unit changed: every constant length equation made in
// another unit gets its value printed in the current display unit.
void dcm_RewriteEquationUnits();

// Appends every live sketch solid of the model list.
void dcm_CollectSketches(std::vector<EntData*>* out);
