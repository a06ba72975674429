// A translation matrix as the Move tools hand one to the transform
// machinery: the offset, the same offset as its origin point, and the
// translation kind.
#pragma once

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

namespace torvex::test {

inline Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetOriginPoint(Pt3D(x, y, z));
    m.SetType(MATRIX3D_TRANSLATION);
    return m;
}

}  // namespace torvex::test
