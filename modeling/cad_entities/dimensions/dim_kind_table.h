// The kind routines: what each kind of dimension does for the operations
// that every dimension shares (dim_ops.cpp). One row per kind; an operation
// a row leaves empty does nothing for that kind (an empty row draws nothing,
// regenerates successfully and measures 0). The kinds fill their rows here as
// they are built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

struct DimKindRoutines {
    // Recomputes the layout, texts and piece placement from the parents and
    // def points; full: the parents are followed. 0 when the dimension
    // cannot be built (it then keeps its last points).
    int (*regenerate)(DimenClass& dim, bool full) = nullptr;
    // Fills the display points from the layout.
    int (*tessellate)(DimenClass& dim, int flag) = nullptr;
    // Draws the kind's lines and arrowheads with the pen already set (not the texts).
    void (*draw)(DimenClass& dim, int mode) = nullptr;
    // Applies a transform request (kind as EntData::Transform) and updates.
    void (*transform)(DimenClass& dim, int kind, const Matrix3D& matrix) = nullptr;
    // Appends plain curves that reproduce the kind's geometry.
    void (*displayPieces)(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out) = nullptr;
    // Widens the box by the kind's own geometry.
    void (*extents)(const DimenClass& dim, int flags, Pt3D* min, Pt3D* max) = nullptr;
    // The measured value of the kind's geometry.
    double (*measure)(const DimenClass& dim) = nullptr;
    // Moves the text point after FirstOffset changed.
    void (*placeFirstOffset)(DimenClass& dim) = nullptr;
    // The segments the pick tests after the general tests: pairs of layout
    // point indexes, ended by -1 (null: none).
    const int* pickSegments = nullptr;
    // The fewest def points a record of the kind can be built from; a record
    // with fewer is refused when read.
    int minDefPoints = 0;
};

// The row of the kind (an empty row for a kind without routines).
const DimKindRoutines& dim_KindRoutines(uint8_t kind);
// Whether the kind has any routine at all.
bool dim_KindHasRoutines(uint8_t kind);

// ---- pieces the kinds share ----
// The def point i (a display point of the kind's outline) as a point.
Pt3D dim_DefPoint(const DimenClass& dim, int i);
// The record's point i (the origin when the record holds no point i).
Pt3D dim_Point(const DimenClass& dim, int i);
// Sets the record's point i when the record holds one.
void dim_SetPoint(DimenClass& dim, int i, const Pt3D& p);
// A whole transform (kinds 2 and 3 of Transform) of the record's points, its
// plane's axes (kept unit) and its text pieces; the caller regenerates.
void dim_TransformWhole(DimenClass& dim, int16_t kind, const Matrix3D& matrix);
// The frame of a boxed main text (ToleranceMode 7: the text box's five
// corners, closed) or the underline of an underlined one (8: lower right to
// lower left), the box measured with `exclude` (GetTextBox); the number of
// points, 0 for any other mode or when no piece counted.
int dim_TextFramePoints(const DimenClass& dim, int exclude, Pt3D out[5]);
