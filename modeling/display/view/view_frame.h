// ViewFrame: a small camera frame built from a viewing direction and an up
// vector, and the two tables of standard view directions (the standard and the
// aerospace convention) from which the standard views take their cameras.
//
// A frame's axes are columns: X is the screen's right, Y its up, Z points back
// towards the viewer, so the camera looks along -Z. Its 4x4 transform (row
// vectors) carries a point to its coordinates along those axes.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

// Number of entries of each standard table.
inline constexpr int VIEW_FRAME_TABLE_SIZE = 15;

struct ViewFrame {
    // axes[row][column]; column 0 is X, 1 is Y, 2 is Z.
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Pt3D position;
    float distance = 1.0f;  // from the position to the last LookAt target

    // Aims the frame from its position at a target with an up vector: the
    // direction d := (target - position) / |target - position| (zero when they
    // coincide), distance := |target - position|. An up vector within 0.99 of
    // parallel to d (either sense) is replaced by world X, or by world Y when d
    // itself lies along X; the up is then made orthogonal to d.
    void LookAt(const Pt3D& target, const Pt3D& up);
    // Rows 0..2: the axes with 0 appended; row 3: the position with 1.
    Matrix3D ToMatrix() const;
    // LookAt on the entry of the standard or aerospace table (index 0..14);
    // false (nothing done) for an index out of range.
    bool SetStandard(int index);
    bool SetStandardAerospace(int index);

    Pt3D Column(int c) const { return Pt3D(axes[0][c], axes[1][c], axes[2][c]); }
    void SetColumn(int c, const Pt3D& v);
    Pt3D XAxis() const { return Column(0); }
    Pt3D YAxis() const { return Column(1); }
    Pt3D ZAxis() const { return Column(2); }
};

// One entry of a standard table: the eye offset (the eye stands there and
// looks at the origin) and the up vector.
struct StandardDirection {
    Pt3D offset;
    Pt3D up;
};
const StandardDirection& view_StandardEntry(int index, bool aerospace);

// The table index of a standard-view code (1..8, 30..37, 39); -1 for any other code.
int view_StandardCodeIndex(int code);
