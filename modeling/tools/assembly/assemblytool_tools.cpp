// The four assembly tools' cycles, their checks and the connection
// references (see assemblytools.h).
#include <cmath>

#include "modeling/acis/session/fingerprints.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/assembly/assemblytool_steps.h"
#include "modeling/tools/assembly/assemblytools.h"

using namespace asmtool;

namespace {

// Runs the interactive cycles that build assemblies from two picked solids. Each tool loops until
// gLeaveTool is set: it picks solids, faces or points, passes the picks through the checks, packs
// them into an AsmSetup as references, and hands that to assemblytool_Create. A pick that yields
// nothing goes back to the loop head, which tests the flag before starting over from the first
// pick, while a refused check has already shown its message and ends the tool. Mate and Align can
// branch to a one-time move instead of creating anything.
bool Leaving() {
    return gLeaveTool != 0;
}

// The two parameters of the reference are the pick's u and v, so the assembly remembers where on
// the face the user picked.
AsmRef RefOf(const AsmFacePick& pick) {
    return AsmRef{pick.face, pick.u, pick.v};
}

}  // namespace

// ---- checks ----

bool assemblytool_CheckDistinct(const EntData* first, const EntData* second) {
    if (first != second)
        return true;
    Tell(ASMTOOL_MSG_SAME_SOLID, ASMTOOL_TITLE_SAME_SOLID);
    return false;
}

// A face whose kind cannot be told gives 0 from FaceKind and is refused like a curved one.
bool assemblytool_CheckPlanarFace(EntData* solid, int32_t face) {
    if (FaceKind(solid, face) == ASSEMBLY_FACE_PLANE)
        return true;
    Tell(ASMTOOL_MSG_NOT_PLANAR, ASMTOOL_TITLE_NOT_PLANAR);
    return false;
}

int16_t assemblytool_CheckAlignFace(EntData* solid, int32_t face, int16_t kind, int step) {
    const int16_t found = FaceKind(solid, face);
    if (step == 1) {
        // The range test relies on the plane, axial and sphere constants being consecutive, with 0
        // (no kind) outside them.
        if (found >= ASSEMBLY_FACE_PLANE && found <= ASSEMBLY_FACE_SPHERE)
            return found;
        Tell(ASMTOOL_MSG_ALIGN_KIND, ASMTOOL_TITLE_ALIGN);
        return 0;
    }
    // The test against 0 keeps two unknown kinds from counting as a match.
    if (found == kind && found != 0)
        return found;
    Tell(ASMTOOL_MSG_ALIGN_OTHER_KIND, ASMTOOL_TITLE_ALIGN);
    return 0;
}

bool assemblytool_CheckSameSolid(const EntData* cylinderSolid, const EntData* planeSolid) {
    if (cylinderSolid == planeSolid)
        return true;
    Tell(ASMTOOL_MSG_SEAT_OTHER_SOLID, ASMTOOL_TITLE_SAME_SOLID);
    return false;
}

// ---- connection references ----

bool assemblytool_FindEdgeRef(SolidClass& solid, const Pt3D& p, AsmRef* out) {
    // An empty edge list is taken as not yet built, so the solid is tessellated before the search;
    // if the list is still empty, the loop finds nothing and the answer is false.
    if (solid.EdgeCurves().empty())
        solid.Tessellate(1, 0.0, 0.0);
    for (const auto& curve : solid.EdgeCurves()) {
        if (curve == nullptr)
            continue;
        // The centre is tested before the closest point because it does not lie on the curve: for
        // a circle of radius 2 the foot is 2 away from the centre, far outside the tolerance, and
        // the point would be missed.
        if (const auto* circle = dynamic_cast<const CircleClass*>(curve.get());
            circle != nullptr && Pt3D_Distance(p, circle->GetCenter()) < ASMTOOL_ON_EDGE) {
            *out = AsmRef{curve->EdgeId(), 0.5, 0.5};
            return true;
        }
        Pt3D foot;
        double t = 0.0;
        curve->ClosestPoint(0, p, &foot, nullptr, &t);
        // A foot outside the parameter range 0 to 1 is rejected. The first curve in list order
        // that fits wins, so a point at a corner shared by several edges refers to the first of
        // them.
        if (Pt3D_Distance(p, foot) < ASMTOOL_ON_EDGE && t >= 0.0 && t <= 1.0) {
            *out = AsmRef{curve->EdgeId(), t, 0.0};
            return true;
        }
    }
    return false;
}

bool assemblytool_FindSphereRef(SolidClass& solid, const Pt3D& p, int32_t face, AsmRef* out) {
    Pt3D centre, axis;
    // The face kind is tested first, so the centre is compared only for a sphere; out is left
    // untouched on failure.
    if (GEI_GetFaceCenterAndAxis(&solid, face, &centre, &axis, nullptr, nullptr, nullptr) !=
            ASSEMBLY_FACE_SPHERE ||
        Pt3D_Distance(p, centre) >= ASMTOOL_AT_CENTRE)
        return false;
    *out = AsmRef{face, 0.0, 1.0};
    return true;
}

// ---- the tools ----

void assemblytool_Connection() {
    while (!Leaving()) {
        AsmFacePick a, b;
        Pt3D p, q;
        if (!PickSolid(ASMTOOL_TEXT_CONNECT_SOLID_1, false, &a))
            continue;
        if (!ReadPoint(ASMTOOL_TEXT_CONNECT_POINT_1, &p))
            return;
        if (!PickSolid(ASMTOOL_TEXT_CONNECT_SOLID_2, false, &b))
            continue;
        // Checked before the second point is asked for, so a wrong solid is refused at once.
        if (!assemblytool_CheckDistinct(a.solid, b.solid))
            return;
        if (!ReadPoint(ASMTOOL_TEXT_CONNECT_POINT_2, &q))
            return;
        AsmSetup setup;
        setup.kind = ASSEMBLY_CONNECTION;
        setup.refMode = ASSEMBLY_REF_POINTS;
        // An edge reference takes precedence; the spherical face is tried only when no circle
        // centre or edge lies at the point.
        const bool foundA = assemblytool_FindEdgeRef(*a.solid, p, &setup.first) ||
                            assemblytool_FindSphereRef(*a.solid, p, a.face, &setup.first);
        const bool foundB = assemblytool_FindEdgeRef(*b.solid, q, &setup.second) ||
                            assemblytool_FindSphereRef(*b.solid, q, b.face, &setup.second);
        if (!foundA || !foundB) {
            Tell(ASMTOOL_MSG_NO_CONNECTION, ASMTOOL_TITLE_NO_CONNECTION);
            return;
        }
        // A failed creation ends this tool. The assembly is not attached to the edit bar, as
        // Connection shows no offset field.
        if (assemblytool_Create(a.solid, b.solid, setup, Text(ASMTOOL_TEXT_UNDO_CONNECTION), false) ==
            nullptr)
            return;
    }
}

void assemblytool_Mate() {
    // Lives for the whole run, so each return below also removes the offset field and the Control
    // handler through its destructor.
    ToolRun run(true);
    while (!Leaving()) {
        AsmFacePick a, b;
        if (!PickSolid(ASMTOOL_TEXT_MATE_FACE_1, true, &a))
            continue;
        if (!assemblytool_CheckPlanarFace(a.solid, a.face))
            return;
        if (!PickSolid(ASMTOOL_TEXT_MATE_FACE_2, true, &b))
            continue;
        if (!assemblytool_CheckPlanarFace(b.solid, b.face) || !assemblytool_CheckDistinct(a.solid, b.solid))
            return;
        // Asked only after the second pick, because the Control handler may change the flag while
        // that pick is under way.
        if (assemblytool_DirectMove()) {
            assemblytool_MoveMate(a, b, assemblytool_Offset());
            continue;
        }
        AsmSetup setup;
        setup.kind = ASSEMBLY_MATE;
        setup.first = RefOf(a);
        setup.second = RefOf(b);
        setup.offset = assemblytool_Offset();
        // The result is not looked at: after a failed build the loop simply offers the next pair
        // of faces, unlike in Connection.
        assemblytool_Create(a.solid, b.solid, setup, Text(ASMTOOL_TEXT_UNDO_MATE), true);
    }
}

void assemblytool_Align() {
    ToolRun run(true);
    while (!Leaving()) {
        AsmFacePick a, b;
        if (!PickSolid(ASMTOOL_TEXT_ALIGN_FACE_1, true, &a))
            continue;
        // Step 1 ignores the kind argument; the kind found here becomes the one demanded of the
        // second face.
        const int16_t kind = assemblytool_CheckAlignFace(a.solid, a.face, 0, 1);
        if (kind == 0)
            return;
        if (!PickSolid(ASMTOOL_TEXT_ALIGN_FACE_2, true, &b))
            continue;
        if (assemblytool_CheckAlignFace(b.solid, b.face, kind, 2) == 0 ||
            !assemblytool_CheckDistinct(a.solid, b.solid))
            return;
        if (assemblytool_DirectMove()) {
            assemblytool_MoveAlign(a, b, 0.0);
            continue;
        }
        // Indexed by the face kind, so its order must follow the ASSEMBLY_FACE constants: a kind
        // of 2 selects ASSEMBLY_AXIS_ALIGN. Entry 0 is only a filler, since kind 0 has returned
        // above.
        static constexpr int16_t kKinds[] = {0, ASSEMBLY_PLANE_ALIGN, ASSEMBLY_AXIS_ALIGN,
                                             ASSEMBLY_CENTER_ALIGN};
        AsmSetup setup;
        setup.kind = kKinds[kind];
        setup.first = RefOf(a);
        setup.second = RefOf(b);
        assemblytool_Create(a.solid, b.solid, setup, Text(ASMTOOL_TEXT_UNDO_ALIGN), true);
    }
}

void assemblytool_Insert() {
    // False leaves out the Control handler: Insert has the offset field but no direct move.
    ToolRun run(false);
    while (!Leaving()) {
        AsmFacePick a, b, c, d;
        if (!PickSolid(ASMTOOL_TEXT_INSERT_CYLINDER_1, true, &a))
            continue;
        if (assemblytool_CheckAlignFace(a.solid, a.face, 0, 1) == 0)
            return;
        if (!PickSolid(ASMTOOL_TEXT_INSERT_CYLINDER_2, true, &b))
            continue;
        if (assemblytool_CheckAlignFace(b.solid, b.face, ASSEMBLY_FACE_AXIAL, 2) == 0 ||
            !assemblytool_CheckDistinct(a.solid, b.solid))
            return;
        if (!PickSolid(ASMTOOL_TEXT_INSERT_PLANE_1, true, &c))
            continue;
        if (!assemblytool_CheckPlanarFace(c.solid, c.face))
            return;
        if (!PickSolid(ASMTOOL_TEXT_INSERT_PLANE_2, true, &d))
            continue;
        // The planes must sit on the solids of their own cylinders. As those two solids are
        // already known to differ, the two planes cannot share a solid either.
        if (!assemblytool_CheckPlanarFace(d.solid, d.face) ||
            !assemblytool_CheckSameSolid(a.solid, c.solid) || !assemblytool_CheckSameSolid(b.solid, d.solid))
            return;
        AsmSetup setup;
        setup.kind = ASSEMBLY_INSERT;
        // The planar faces fill the two references, and the cylinders go by face id alone into
        // fields of their own. Those are doubles, which hold any 32-bit id exactly.
        setup.first = RefOf(c);
        setup.second = RefOf(d);
        setup.offset = assemblytool_Offset();
        setup.cylinderA = a.face;
        setup.cylinderB = b.face;
        assemblytool_Create(a.solid, b.solid, setup, ASMTOOL_UNDO_INSERT, true);
    }
}
