// Driving and reference dimensions of sketches.
//
// A driving dimension (its typed-value flag set, drawn blue) holds its
// geometry at its value; a reference dimension (flag clear, drawn black,
// text "(#)") only shows what it measures. Both changes record the
// dimension for undo in the command their caller has open, and keep the
// not-driving flag of the dimension's equation in step.
#pragma once

class EntData;

// Whether the entity is a dimension that drives.
bool sketch_IsDrivingDimension(const EntData* dimension);
// Turns the dimension driving at the value it measures now (shown as its
// text, so that the sketch does not move).
void sketch_MakeDimensionDriving(EntData* dimension);
// Turns the dimension into a reference dimension.
void sketch_MakeDimensionReference(EntData* dimension);
