// Transforms of bodies over OpenCASCADE's shape transformers.
#include "platform/kernel/bodies/transforms.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// Moves, scales, mirrors, reverses and copies bodies, leaving the input untouched. Rigid
// transforms, scaling, mirroring and copying run an OpenCASCADE builder and hand it to
// modifierResult together with the input body. Locating and reversing instead wrap the existing
// shape anew, carry the ids and attributes over by position and, where a history is returned,
// report the identity. Matrices hold the linear part in columns 0 to 2 and the translation in
// column 3, and are checked before any gp_Trsf is filled from them.
OpResult applyTrsf(const Body& body, const gp_Trsf& t) {
    // A copy keeps the result apart from the input even when OpenCASCADE could only
    // relocate it; a mirror needs new geometry anyway.
    BRepBuilderAPI_Transform op(shapeOf(body), t, Standard_True);
    return modifierResult(body, op);
}

}  // namespace

Matrix34 translation(const Point3& by) {
    Matrix34 m;
    m.m[0][3] = by.x;
    m.m[1][3] = by.y;
    m.m[2][3] = by.z;
    return m;
}

// Example: 90 degrees about the z direction through (1,0,0) gives the rows (0,-1,0,1), (1,0,0,-1),
// (0,0,1,0), so the origin point stays where it is.
Matrix34 rotation(const Point3& origin, const Point3& axis, double degrees) {
    Matrix34 m;
    const gp_Vec a = toVec(axis);
    // gp_Dir throws on a vector of no length, so an unusable axis or angle returns the default
    // matrix instead. The caller gets no error to tell the two apart.
    if (!finite({axis.x, axis.y, axis.z, degrees}) || a.Magnitude() < 1e-14)
        return m;
    gp_Trsf t;
    t.SetRotation(gp_Ax1(toPnt(origin), gp_Dir(a)), degrees * std::numbers::pi / 180.0);
    for (int i = 0; i < 3; ++i) {
        // gp_Trsf counts rows and columns from 1, the matrix from 0.
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = t.Value(i + 1, j + 1);
    }
    return m;
}

// Accepts rotations and reflections, each with a translation, and refuses scale and shear.
OpResult transformRigid(const Body& body, const Matrix34& motion) {
    return guardedOp("transform", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "transform: the body is empty");
        gp_Mat r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                // This has to come before the rigidity test: comparisons with NaN are false, so a
                // NaN entry would pass that test.
                if (!std::isfinite(motion.m[i][j]))
                    return failedOp(Code::invalidArgument,
                                    "transform: the matrix holds a value that is not a number");
            }
            for (int j = 0; j < 3; ++j)
                r(i + 1, j + 1) = motion.m[i][j];
        }
        // The columns of a rotation or reflection are orthonormal, so this product is the
        // identity. A uniform scale of 1.001 gives 1.002001 on the diagonal and is refused.
        const gp_Mat check = r.Transposed() * r;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                if (std::abs(check(i, j) - (i == j ? 1.0 : 0.0)) > 1e-6)
                    return failedOp(Code::invalidArgument, "transform: the matrix is not a rigid motion");
            }
        }
        gp_Trsf t;
        // After the test above the determinant is close to 1 or -1, so its sign alone separates
        // rotation from reflection.
        const double det = r.Determinant();
        if (det > 0) {
            t.SetValues(motion.m[0][0], motion.m[0][1], motion.m[0][2], motion.m[0][3], motion.m[1][0],
                        motion.m[1][1], motion.m[1][2], motion.m[1][3], motion.m[2][0], motion.m[2][1],
                        motion.m[2][2], motion.m[2][3]);
        } else {
            // gp_Trsf holds a reflection as a negative scale times a rotation: -R is a rotation.
            t.SetValues(-motion.m[0][0], -motion.m[0][1], -motion.m[0][2], 0, -motion.m[1][0],
                        -motion.m[1][1], -motion.m[1][2], 0, -motion.m[2][0], -motion.m[2][1],
                        -motion.m[2][2], 0);
            gp_Trsf flip;
            flip.SetScale(gp_Pnt(0, 0, 0), -1.0);
            gp_Trsf move;
            move.SetTranslation(gp_Vec(motion.m[0][3], motion.m[1][3], motion.m[2][3]));
            // Applied right to left: rotate by -R, negate through the origin to get R, then
            // translate. The translation stays out of the first step because the flip would negate
            // it. For R = diag(-1,1,1), -R is diag(1,-1,-1), a half turn about x.
            t = move * flip * t;
        }
        return applyTrsf(body, t);
    });
}

namespace {

// The placement of a proper rigid motion; false with the reason for any other map.
bool rigidLocation(const Body& body, const Matrix34& motion, gp_Trsf* out, std::string* why) {
    if (shapeOf(body).IsNull()) {
        *why = "locate: the body is empty";
        return false;
    }
    gp_Mat r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!std::isfinite(motion.m[i][j])) {
                *why = "locate: the matrix holds a value that is not a number";
                return false;
            }
        }
        for (int j = 0; j < 3; ++j)
            r(i + 1, j + 1) = motion.m[i][j];
    }
    const gp_Mat check = r.Transposed() * r;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (std::abs(check(i, j) - (i == j ? 1.0 : 0.0)) > 1e-6) {
                *why = "locate: the matrix is not a rigid motion";
                return false;
            }
        }
    }
    // A location cannot hold a reflection without turning the faces inside out.
    if (r.Determinant() < 0) {
        *why = "locate: the motion mirrors";
        return false;
    }
    // Written only once every test has passed; on failure the caller's transform is untouched and
    // only the reason is set.
    out->SetValues(motion.m[0][0], motion.m[0][1], motion.m[0][2], motion.m[0][3], motion.m[1][0],
                   motion.m[1][1], motion.m[1][2], motion.m[1][3], motion.m[2][0], motion.m[2][1],
                   motion.m[2][2], motion.m[2][3]);
    return true;
}

// The ids are handed over unchanged, so the located topology must list faces and edges in the same
// order as the body.
BodyPtr placed(const Body& body, const gp_Trsf& t) {
    auto topology = locatedTopology(body.topologyRef().lock(), TopLoc_Location(t));
    return std::make_shared<const Body>(std::move(topology), body.faceIds(), body.edgeIds(), body.bodyId(),
                                        body.attributes());
}

}  // namespace

// Sets a location rather than running a builder, and so refuses the mirroring motions that
// transformRigid accepts.
OpResult locateBody(const Body& body, const Matrix34& motion) {
    return guardedOp("locate", Fault::transform, [&]() -> OpResult {
        gp_Trsf t;
        std::string why;
        if (!rigidLocation(body, motion, &t, &why))
            return failedOp(Code::invalidArgument, why);
        OpResult out;
        out.body = placed(body, t);
        out.history = History::identity(body.faceCount(), body.edgeCount());
        return out;
    });
}

// The same placement as locateBody without a history. Null means failure, and the reason is
// available only to a caller that passes an outcome.
BodyPtr locatedBody(const Body& body, const Matrix34& motion, Outcome* outcome) {
    BodyPtr result;
    const Outcome done = guarded("locate", [&]() -> Outcome {
        gp_Trsf t;
        std::string why;
        if (!rigidLocation(body, motion, &t, &why))
            return Outcome::failure(Code::invalidArgument, why);
        result = placed(body, t);
        return Outcome{};
    });
    if (outcome != nullptr)
        *outcome = done;
    return done.ok() ? result : nullptr;
}

OpResult scaleBody(const Body& body, const Point3& origin, double fx, double fy, double fz) {
    return guardedOp("scale", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "scale: the body is empty");
        // A factor near zero would flatten the body. Negative factors pass, since only the
        // magnitude is tested.
        if (!finite({origin.x, origin.y, origin.z, fx, fy, fz}) || std::abs(fx) < 1e-12 ||
            std::abs(fy) < 1e-12 || std::abs(fz) < 1e-12)
            return failedOp(Code::invalidArgument, "scale: every factor must be a non-zero number");
        // All three pairs are compared because closeness does not carry over from two pairs to the
        // third. Factors 2, 2 and 2.0000005 count as uniform, and fx is then used for every axis.
        if (std::abs(fx - fy) < 1e-6 && std::abs(fy - fz) < 1e-6 && std::abs(fz - fx) < 1e-6) {
            gp_Trsf t;
            t.SetScale(toPnt(origin), fx);
            return applyTrsf(body, t);
        }
        // gp_Trsf cannot hold unequal factors, so this case needs the general transform, which
        // converts the geometry to B-spline form.
        gp_GTrsf g;
        g.SetVectorialPart(gp_Mat(fx, 0, 0, 0, fy, 0, 0, 0, fz));
        const gp_XYZ c(origin.x, origin.y, origin.z);
        // Keeps the origin fixed: with origin x = 10 and fx = 2 the shift is -10, so 10 maps to 10
        // and 11 maps to 12.
        g.SetTranslationPart(c - gp_XYZ(fx * c.X(), fy * c.Y(), fz * c.Z()));
        BRepBuilderAPI_GTransform op(shapeOf(body), g, Standard_True);
        return modifierResult(body, op);
    });
}

OpResult mirrorBody(const Body& body, const Point3& point, const Point3& normal) {
    return guardedOp("mirror", Fault::transform, [&]() -> OpResult {
        if (shapeOf(body).IsNull())
            return failedOp(Code::invalidArgument, "mirror: the body is empty");
        const gp_Vec n = toVec(normal);
        if (!finite({point.x, point.y, point.z, normal.x, normal.y, normal.z}) || n.Magnitude() < 1e-12)
            return failedOp(Code::invalidArgument, "mirror: the plane's normal is zero");
        gp_Trsf t;
        // The gp_Ax2 overload reflects in the plane through the point; a gp_Ax1 here would give a
        // half turn about the normal.
        t.SetMirror(gp_Ax2(toPnt(point), gp_Dir(n)));
        return applyTrsf(body, t);
    });
}

OpResult reverseBody(const Body& body) {
    return guardedOp("reverse", Fault::transform, [&]() -> OpResult {
        OpResult r;
        // Only the orientation flag changes; the surfaces and curves are the same ones, so ids
        // keep their positions.
        r.body = std::make_shared<const Body>(makeTopology(shapeOf(body).Reversed()), body.faceIds(),
                                              body.edgeIds(), body.bodyId(), body.attributes());
        r.history = History::identity(body.faceCount(), body.edgeCount());
        return r;
    });
}

OpResult copyBody(const Body& body) {
    return guardedOp("copy", Fault::transform, [&]() -> OpResult {
        // An empty body copies to an empty body that keeps its body id, whereas the transforms
        // above refuse one.
        if (shapeOf(body).IsNull()) {
            OpResult empty;
            empty.body = body.withIds({}, {}, body.bodyId());
            empty.history = History::identity(0, 0);
            return empty;
        }
        // The flags copy the geometry but leave out any triangulation.
        BRepBuilderAPI_Copy op(shapeOf(body), Standard_True, Standard_False);
        return modifierResult(body, op);
    });
}

}  // namespace tvk
