// The placements of assembly copies (see assembly.h): plain vector work on
// points and directions the kernel measured, so that the builder and the
// direct moves compute one matrix and move a body once.
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/math/lines.h"

namespace {

Matrix3D Translation(const Pt3D& v) {
    Matrix3D t;
    t.Translate(v.x, v.y, v.z);
    t.SetType(MATRIX3D_TRANSLATION);
    return t;
}

Pt3D Moved(const Pt3D& p, const Matrix3D& m) {
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, m);
    return out;
}

}  // namespace

Matrix3D Assembly_TurnAbout(const Pt3D& centre, const Pt3D& from, const Pt3D& to) {
    Matrix3D rotation;
    rotation.RotationBetween(from, to);
    // Matrix3D_Multiply applies its left factor first, so the centre goes to the origin, the
    // rotation acts there, and the centre returns to where it was.
    Matrix3D turn =
        Matrix3D_Multiply(Matrix3D_Multiply(Translation(centre * -1.0), rotation), Translation(centre));
    return turn;
}

bool Assembly_PlaneMove(const Pt3D& pa, Pt3D na, const Pt3D& pb, Pt3D nb, const Pt3D& centre, double offset,
                        bool facing, Matrix3D* out) {
    if (!na.Normalize() || !nb.Normalize())
        return false;
    Matrix3D move;
    const double dot = na * nb;
    // Turning -na onto nb leaves na along -nb. With both normals (0,0,1), dot is 1 and na ends as
    // (0,0,-1); at dot -1 no turn is made.
    if (facing && dot > ASSEMBLY_FACING)
        move = Assembly_TurnAbout(centre, na * -1.0, nb);
    else if (!facing && dot < ASSEMBLY_SAME_WAY)
        move = Assembly_TurnAbout(centre, na, nb);
    const Pt3D turned = Moved(pa, move);
    Pt3D onPlane;
    // Measured after the turn, which may have moved pa. With nb along +z, pa at z 5, pb at z 2 and
    // offset 1, the shift is -3 + 1 = -2.
    Pt3D_ProjectOnPlane(&onPlane, turned, nb, pb);
    *out = Matrix3D_Multiply(move, Translation(onPlane - turned + nb * offset));
    return true;
}

bool Assembly_AxisMove(const Pt3D& ca, Pt3D a, const Pt3D& cb, Pt3D b, const Pt3D& centre, Matrix3D* out) {
    if (!a.Normalize() || !b.Normalize())
        return false;
    // An axis has no sense of direction, so the flip keeps the turn within 90 degrees.
    if (a * b < 0)
        a = a * -1.0;
    Matrix3D move;
    if (a * b < ASSEMBLY_SAME_WAY)
        move = Assembly_TurnAbout(centre, a, b);
    const Pt3D turned = Moved(ca, move);
    Pt3D foot;
    Pt3D_ProjectOnSegment(turned, cb, cb + b, &foot);
    *out = Matrix3D_Multiply(move, Translation(foot - turned));
    return true;
}
