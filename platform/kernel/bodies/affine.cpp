// Classifying affine maps and applying them to bodies.
#include "platform/kernel/bodies/affine.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopLoc_Location.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

gp_Mat linearPart(const Matrix34& m) {
    return gp_Mat(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                  m.m[2][2]);
}

bool allFinite(const Matrix34& m) {
    for (const auto& row : m.m) {
        for (double v : row) {
            if (!std::isfinite(v))
                return false;
        }
    }
    return true;
}

}  // namespace

MatrixClass classifyMatrix(const Matrix34& m, double tolerance) {
    MatrixClass c;
    if (!allFinite(m)) {
        c.kind = MatrixKind::singular;
        c.scale = 0.0;
        return c;
    }
    const gp_Mat r = linearPart(m);
    const double det = r.Determinant();
    // The smallest determinant a map of this size may have before it counts as flat:
    // relative to the largest column length cubed.
    double big = 0.0;
    for (int j = 1; j <= 3; ++j)
        big = std::max(big, gp_XYZ(r(1, j), r(2, j), r(3, j)).Modulus());
    if (big == 0.0 || std::abs(det) <= 1e-12 * big * big * big) {
        c.kind = MatrixKind::singular;
        c.scale = 0.0;
        return c;
    }
    c.reflection = det < 0.0;
    const double s = std::cbrt(std::abs(det));
    const gp_Mat g = r.Transposed() * r;
    const double s2 = s * s;
    bool similar = true;
    for (int i = 1; i <= 3 && similar; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (std::abs(g(i, j) - (i == j ? s2 : 0.0)) > tolerance * s2) {
                similar = false;
                break;
            }
        }
    }
    if (!similar) {
        c.kind = MatrixKind::other;
        c.scale = 0.0;
    } else if (std::abs(s - 1.0) <= tolerance) {
        c.kind = MatrixKind::rigid;
        c.scale = 1.0;
    } else {
        c.kind = MatrixKind::uniformScale;
        c.scale = s;
    }
    return c;
}

OpResult transformAffine(const Body& body, const Matrix34& m) {
    const MatrixClass c = classifyMatrix(m);
    if (c.kind == MatrixKind::singular)
        return failedOp(Code::invalidArgument, "transform: the matrix is not invertible");
    if (c.kind == MatrixKind::rigid) {
        // The rigid path takes only exactly orthonormal matrices: remove the scale that
        // the tolerance let through so that a nearly rigid matrix is not refused.
        Matrix34 unit = m;
        const double s = std::cbrt(std::abs(linearPart(m).Determinant()));
        for (auto& row : unit.m) {
            for (int j = 0; j < 3; ++j)
                row[j] /= s;
        }
        return transformRigid(body, unit);
    }
    return guardedOp("transform", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "transform: the body is empty");
        if (c.kind == MatrixKind::uniformScale) {
            // gp_Trsf keeps a similarity as a scale factor (negative for a reflection)
            // times a rotation, so the surfaces keep their kind.
            gp_Trsf t;
            t.SetValues(m.m[0][0], m.m[0][1], m.m[0][2], m.m[0][3], m.m[1][0], m.m[1][1], m.m[1][2],
                        m.m[1][3], m.m[2][0], m.m[2][1], m.m[2][2], m.m[2][3]);
            BRepBuilderAPI_Transform op(shapeOf(body), t, Standard_True);
            return modifierResult(body, op);
        }
        gp_GTrsf g;
        g.SetVectorialPart(linearPart(m));
        g.SetTranslationPart(gp_XYZ(m.m[0][3], m.m[1][3], m.m[2][3]));
        BRepBuilderAPI_GTransform op(shapeOf(body), g, Standard_True);
        return modifierResult(body, op);
    });
}

bool bodyPlacement(const Body& body, Matrix34& out) {
    out = Matrix34{};
    const TopLoc_Location& location = shapeOf(body).Location();
    if (location.IsIdentity())
        return false;
    const gp_Trsf t = location.Transformation();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = t.Value(i + 1, j + 1);
    }
    return true;
}

}  // namespace tvk
