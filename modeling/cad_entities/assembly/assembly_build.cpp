// The assembly builder (see assembly.h). Each kind works out one matrix from
// the parents' current bodies and then places a copy of the moving solid's
// body by it (GEI_PlaceBodyFrom, which shares the geometry through a location
// and keeps the source's ids). Nothing touches the assembly's body before the
// whole placement is known, so a build that fails part way leaves the last
// good body in place, as the rebuild expects of every builder.
#include <cmath>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"

namespace {

struct Parents {
    SolidClass* moving = nullptr;
    SolidClass* fixed = nullptr;
};

bool FindParents(SolidClass& assembly, Parents* out) {
    EntData* moving = nullptr;
    EntData* fixed = nullptr;
    link_FindParent(assembly.LinkHead(), LINK_ASSEMBLY, 1, &moving);
    link_FindParent(assembly.LinkHead(), LINK_ASSEMBLY, 2, &fixed);
    out->moving = solid_Of(moving);
    out->fixed = solid_Of(fixed);
    return out->moving != nullptr && out->fixed != nullptr && out->moving->Body() && out->fixed->Body();
}

Pt3D Moved(const Pt3D& p, const Matrix3D& m) {
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, m);
    return out;
}

Pt3D Turned(Pt3D v, const Matrix3D& m) {
    Pt3D_TransformDirections(1, &v, m);
    return v;
}

// The move of a Mate (facing) or plane Align of the moving solid's body as
// `placed` has already placed it (the identity: where it is).
bool PlaneMove(SolidClass& assembly, const Parents& p, const Matrix3D& placed, bool facing, Matrix3D* out) {
    int32_t idA = 0, idB = 0;
    double uA = 0, vA = 0, uB = 0, vB = 0;
    AssemblyClass::GetFirstRef(assembly, &idA, &uA, &vA);
    AssemblyClass::GetSecondRef(assembly, &idB, &uB, &vB);
    Pt3D pa, na, pb, nb;
    if (GEI_EvalFaceByIdAt(p.moving, idA, uA, vA, &pa, &na) == 0 ||
        GEI_EvalFaceByIdAt(p.fixed, idB, uB, vB, &pb, &nb) == 0)
        return false;
    na = Turned(na, placed);
    // The centroid (a mass-property pass over the whole body) only when the copy turns.
    Pt3D a = na, b = nb;
    a.Normalize();
    b.Normalize();
    const bool turns = facing ? a * b > ASSEMBLY_FACING : a * b < ASSEMBLY_SAME_WAY;
    const Pt3D centre = turns ? Moved(Solid_GetCentroid(p.moving), placed) : Pt3D(0, 0, 0);
    Matrix3D move;
    if (!Assembly_PlaneMove(Moved(pa, placed), na, pb, nb, centre, AssemblyClass::GetOffset(assembly), facing,
                            &move))
        return false;
    *out = Matrix3D_Multiply(placed, move);
    return true;
}

bool AxisMove(const Parents& p, int32_t idA, int32_t idB, Matrix3D* out) {
    Pt3D ca, a, cb, b;
    if (GEI_GetFaceCenterAndAxis(p.moving, idA, &ca, &a, nullptr, nullptr, nullptr) != ASSEMBLY_FACE_AXIAL ||
        GEI_GetFaceCenterAndAxis(p.fixed, idB, &cb, &b, nullptr, nullptr, nullptr) != ASSEMBLY_FACE_AXIAL)
        return false;
    Pt3D ua = a, ub = b;
    ua.Normalize();
    ub.Normalize();
    const bool turns = std::fabs(ua * ub) < ASSEMBLY_SAME_WAY;
    return Assembly_AxisMove(ca, a, cb, b, turns ? Solid_GetCentroid(p.moving) : Pt3D(0, 0, 0), out);
}

bool CenterMove(const Parents& p, int32_t idA, int32_t idB, Matrix3D* out) {
    Pt3D ca, cb, axis;
    if (GEI_GetFaceCenterAndAxis(p.moving, idA, &ca, &axis, nullptr, nullptr, nullptr) !=
            ASSEMBLY_FACE_SPHERE ||
        GEI_GetFaceCenterAndAxis(p.fixed, idB, &cb, &axis, nullptr, nullptr, nullptr) != ASSEMBLY_FACE_SPHERE)
        return false;
    const Pt3D shift = cb - ca;
    *out = Matrix3D();
    out->Translate(shift.x, shift.y, shift.z);
    out->SetType(MATRIX3D_TRANSLATION);
    return true;
}

// The display curves carry the edge ids that connection points name.
void MakeEdgeCurves(SolidClass& solid, bool always) {
    if (always || solid.EdgeCurves().empty())
        solid.Tessellate(1, 0.0, 0.0);
}

bool ConnectionMove(SolidClass& assembly, const Parents& p, Matrix3D* out) {
    MakeEdgeCurves(*p.moving, false);
    MakeEdgeCurves(*p.fixed, true);
    if (AssemblyClass::GetRefMode(assembly) != ASSEMBLY_REF_POINTS)
        return false;
    int32_t idA = 0, idB = 0;
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    AssemblyClass::GetFirstRef(assembly, &idA, &a1, &a2);
    AssemblyClass::GetSecondRef(assembly, &idB, &b1, &b2);
    Pt3D pa, pb;
    if (!Assembly_EvalReferencePoint(*p.moving, idA, a1, a2, &pa) ||
        !Assembly_EvalReferencePoint(*p.fixed, idB, b1, b2, &pb))
        return false;
    const Pt3D shift = pb - pa;
    *out = Matrix3D();
    out->Translate(shift.x, shift.y, shift.z);
    out->SetType(MATRIX3D_TRANSLATION);
    return true;
}

// The cylindrical faces lined up, then the planar faces seated. The stored
// references are only read, so an early way out leaves them as they were; a
// moving body that the kernel's check finds faulty fails the step.
bool InsertMove(SolidClass& assembly, const Parents& p, Matrix3D* out) {
    const int32_t cylA = static_cast<int32_t>(assembly.data.D6);
    const int32_t cylB = static_cast<int32_t>(assembly.data.D7);
    Matrix3D aligned;
    if (!AxisMove(p, cylA, cylB, &aligned) || GEI_IsBodyValid(p.moving) != 1)
        return false;
    return PlaneMove(assembly, p, aligned, true, out);
}

}  // namespace

Pt3D Solid_GetCentroid(EntData* solid) {
    MassProperties props{};
    if (solid == nullptr || GEI_MassProperties(solid, &props) == 0)
        return Pt3D(0, 0, 0);
    return Pt3D(props.centroid[0], props.centroid[1], props.centroid[2]);
}

bool Assembly_EvalReferencePoint(SolidClass& solid, int32_t id, double p1, double p2, Pt3D* out) {
    if (p1 == 0.0 && p2 == 1.0) {
        Pt3D centre, axis;
        if (GEI_GetFaceCenterAndAxis(&solid, id, &centre, &axis, nullptr, nullptr, nullptr) !=
            ASSEMBLY_FACE_SPHERE)
            return false;
        *out = centre;
        return true;
    }
    MakeEdgeCurves(solid, false);
    for (const auto& curve : solid.EdgeCurves()) {
        if (curve == nullptr || curve->EdgeId() != id)
            continue;
        if (p2 == 0.5) {
            const auto* circle = dynamic_cast<const CircleClass*>(curve.get());
            if (circle == nullptr)
                return false;
            *out = circle->GetCenter();
            return true;
        }
        return curve->Evaluate(1, p1, out, nullptr) != 0;
    }
    return false;
}

int16_t Solid_BuildAssembly(SolidClass& solid) {
    const int16_t kind = AssemblyClass::GetKind(solid);
    if (kind < ASSEMBLY_MATE || kind > ASSEMBLY_INSERT)
        return 1;
    Parents p;
    if (!FindParents(solid, &p))
        return 0;
    int32_t idA = 0, idB = 0;
    double unused = 0;
    AssemblyClass::GetFirstRef(solid, &idA, &unused, &unused);
    AssemblyClass::GetSecondRef(solid, &idB, &unused, &unused);
    Matrix3D move;
    bool found = false;
    switch (kind) {
        case ASSEMBLY_MATE:
            found = PlaneMove(solid, p, Matrix3D(), true, &move);
            break;
        case ASSEMBLY_PLANE_ALIGN:
            found = PlaneMove(solid, p, Matrix3D(), false, &move);
            break;
        case ASSEMBLY_AXIS_ALIGN:
            found = AxisMove(p, idA, idB, &move);
            break;
        case ASSEMBLY_CENTER_ALIGN:
            found = CenterMove(p, idA, idB, &move);
            break;
        case ASSEMBLY_CONNECTION:
            found = ConnectionMove(solid, p, &move);
            break;
        default:
            found = InsertMove(solid, p, &move);
            break;
    }
    if (!found)
        return 0;
    return GEI_PlaceBodyFrom(p.moving, &solid, move) != 0 ? 1 : 0;
}
