// Stage 6 of the rebuild: the derived solids (see solid_builders.h). Solids that an
// operation changes (bends, face operations, shells, tapers, thickened sheets), solids
// swept from other entities that are no profile solids (pipes, skins, lofts), and
// solids whose body comes from another subsystem (instances, sketches). Splits and the
// shell core are in solid_split.cpp, thickening in solid_thicken.cpp.
#include <vector>

#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/display/light/light.h"
#include "modeling/xform/instances/instances.h"

namespace {

// The operations that take the first parent of their link and the solid, and read
// every further input from the solid itself.
int16_t FirstAndSolid(SolidClass& solid, uint8_t link, SolidOpTwo op, const char* name) {
    // Link positions count from 1. A null op means the operation table has no such entry;
    // solid_NoOperation then gets the name, and its answer becomes the builder's result.
    EntData* input = Solid_Parent(&solid, link, 1);
    return op != nullptr ? op(input, &solid) : solid_NoOperation(name, &solid);
}

// The normal of a plane-like entity as the surface gives it, else from its first three
// defining points.
bool PlaneNormal(const EntData& plane, Pt3D* normal) {
    Pt3D point;
    // The surface's normal counts only when it can be normalized; a surface that gives no plane or
    // a zero normal falls through to the defining points.
    if (const KernelPlaneSurface* surface = GEI_PlaneSurfaceOf(&plane))
        if (surface->SurfacePlane(&point, normal) && normal->Normalize())
            return true;
    if (plane.NumDefPts() < 3)
        return false;
    // Both edges start at point 0, and their order sets the side the normal points to. Points
    // (0,0,0), (2,0,0), (0,3,0) give (2,0,0) ^ (0,3,0) = (0,0,6), normalized to (0,0,1). Points on
    // one line give a zero vector, which is refused below.
    Pt3D n = (plane.RefPts(1) - plane.RefPts(0)) ^ (plane.RefPts(2) - plane.RefPts(0));
    if (!n.Normalize())
        return false;
    *normal = n;
    return true;
}

}  // namespace

// Picks the builder by subtype alone and passes its answer through. The default answer differs
// from a builder's 0: it says the subtype belongs to another stage, not that a build failed.
int16_t Solid_BuildDerived(SolidClass& solid) {
    switch (solid.IsSubType()) {
        case 46:
            return Solid_BuildImprint(solid);
        case 50:
            return Solid_BuildBend(solid);
        case 51:
            return Solid_BuildTwist(solid);
        case 52:
            return Solid_BuildStretch(solid);
        case 54:
            return Solid_BuildBendToCurve(solid);
        case solidsub::split:
            return Solid_BuildSplit(solid);
        case 217:
            return Solid_BuildPipe(solid);
        case 220:
        case 248:
            return Solid_BuildInstance(solid);
        case 223:
            return Solid_BuildStitch(solid);
        case 224:
            return Solid_BuildSkin(solid);
        case 225:
            return Solid_BuildReplaceFace(solid);
        case 226:
            return Solid_BuildLoft(solid);
        case 228:
            return Solid_BuildShave(solid);
        case solidsub::shell:
            return Solid_BuildShell(solid);
        case solidsub::taper:
            return Solid_BuildTaper(solid);
        case 232:
            return Solid_BuildPartingLine(solid);
        case 233:
            return Solid_BuildRemoveFaces(solid);
        case solidsub::moveFace:
            return Solid_BuildMoveFaces(solid);
        case solidsub::sketch:
            return Solid_BuildSketch(solid);
        case 238:
            return Solid_BuildWarp(solid);
        case solidsub::offsetFace:
            return Solid_BuildOffsetFaces(solid);
        case 242:
            return Solid_BuildThicken(solid);
        case 243:
            return Solid_BuildReplaceFaces(solid);
        case 244:
            return Solid_BuildDeform(solid);
        case 246:
            return Solid_BuildShellCore(solid);
        default:
            return SOLID_STAGE_NOT_MINE;
    }
}

// ---- operations on one solid ---------------------------------------------------------------

int16_t Solid_BuildImprint(SolidClass& solid) {
    // The direction keeps its length: points (1,1,0) and (1,1,5) give (0,0,5). With fewer than two
    // points a default Pt3D goes to the operation instead.
    const Pt3D direction = solid.NumDefPts() >= 2 ? solid.RefPts(1) - solid.RefPts(0) : Pt3D();
    EntData* base = Solid_Parent(&solid, LINK_BODY_IMPRINT, 1);
    kelList entities;
    // Collecting starts at the second parent, because the first is the base and is passed
    // separately.
    for (EntData* p : Solid_Parents(&solid, LINK_BODY_IMPRINT, 2))
        entities.Add(p);
    return SOLID_OP(GEI_Imprint, &solid, base, &solid, direction, &entities);
}

int16_t Solid_BuildBend(SolidClass& solid) {
    // The operation sees only the first parent and the solid, so the axis entity has to be copied
    // into the solid before the call. An axis from (1,0,0) to (1,0,4) stores XAxis (0,0,4) and
    // point 0 as (1,0,0). Without a usable axis entity, the axis and point already stored in the
    // solid stay in force.
    if (EntData* axis = Solid_Parent(&solid, LINK_SOLID_BEND, 2); axis != nullptr && axis->NumDefPts() >= 2) {
        const Pt3D p0 = axis->RefPts(0);
        solid.data.XAxis = axis->RefPts(1) - p0;
        // A solid without points has no point 0 to overwrite, so its first one is created through
        // AssignPts.
        if (solid.NumDefPts() < 1)
            solid.AssignPts(&p0, 1);
        else
            solid.SetPts(0, p0.x, p0.y, p0.z);
    }
    return FirstAndSolid(solid, LINK_SOLID_BEND, solid_Ops().ACIS_Bend, "ACIS_Bend");
}

int16_t Solid_BuildTwist(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_TWIST, solid_Ops().ACIS_Twist, "ACIS_Twist");
}

int16_t Solid_BuildStretch(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_STRETCH, solid_Ops().ACIS_Stretch, "ACIS_Stretch");
}

int16_t Solid_BuildBendToCurve(SolidClass& solid) {
    EntData* input = Solid_Parent(&solid, LINK_SOLID_BEND, 1);
    // Uses the same link type as the plain bend, but here the second parent goes to the operation
    // itself and nothing is copied into the solid.
    EntData* curve = Solid_Parent(&solid, LINK_SOLID_BEND, 2);
    return SOLID_OP(ACIS_BendToCurve, &solid, input, curve, &solid);
}

int16_t Solid_BuildReplaceFace(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_REPLACE_FACE, solid_Ops().ACIS_ReplaceFace, "ACIS_ReplaceFace");
}

// Shares its link type with Solid_BuildReplaceFace; only the operation differs, so the subtype
// decides which one runs.
int16_t Solid_BuildReplaceFaces(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_REPLACE_FACE, solid_Ops().ACIS_ReplaceFaces, "ACIS_ReplaceFaces");
}

int16_t Solid_BuildShell(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_SHELL, solid_Ops().ACIS_Shell, "ACIS_Shell");
}

int16_t Solid_BuildTaper(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_TAPER, solid_Ops().ACIS_Taper, "ACIS_Taper");
}

int16_t Solid_BuildRemoveFaces(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_REMOVE_FACE, solid_Ops().ACIS_RemoveFaces, "ACIS_RemoveFaces");
}

int16_t Solid_BuildMoveFaces(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_MOVE_FACE, solid_Ops().ACIS_MoveFaces, "ACIS_MoveFaces");
}

int16_t Solid_BuildWarp(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_WARP, solid_Ops().ACIS_Warp, "ACIS_Warp");
}

int16_t Solid_BuildOffsetFaces(SolidClass& solid) {
    return FirstAndSolid(solid, LINK_SOLID_OFFSET_FACE, solid_Ops().ACIS_OffsetFaces, "ACIS_OffsetFaces");
}

int16_t Solid_BuildPartingLine(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_PARTINGLINE, 1);
    // The second parent's kind decides how the solid is parted: by a list of curves, by a plane
    // stored in the solid, or by a kernel surface.
    EntData* second = Solid_Parent(&solid, LINK_SOLID_PARTINGLINE, 2);
    if (second == nullptr)
        return 0;
    kelList curves;
    EntData* plane = nullptr;
    if (second->Category() == 1) {
        // Starts at the second parent again, so the entity just tested is the first curve in the
        // list.
        for (EntData* p : Solid_Parents(&solid, LINK_SOLID_PARTINGLINE, 2))
            curves.Add(p);
    } else if (second->Category() == ENT_SURF) {
        Pt3D normal;
        // XAxis is replaced only when a normal was found; otherwise the direction stored earlier
        // remains, while the point below is still renewed.
        if (PlaneNormal(*second, &normal))
            solid.data.XAxis = normal;
        const Pt3D p0 = second->RefPts(0);
        solid.AssignPts(&p0, 1);
        plane = second;
    } else if (second->Type() == ENT_ASURF) {
        // A kernel surface parts the solid where its sheet meets it.
        plane = second;
    }
    return SOLID_OP(ACIS_PartingLine, &solid, base, &curves, plane, &solid);
}

int16_t Solid_BuildDeform(SolidClass& solid) {
    EntData* base = Solid_Parent(&solid, LINK_SOLID_DEFORM, 1);
    kelList inputs;
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_DEFORM, 2))
        inputs.Add(p);
    // An empty list is passed as null, so the operation can tell that no further inputs are
    // linked.
    return SOLID_OP(GEI_DeformFace, &solid, base, &solid, inputs.GetCount() > 0 ? &inputs : nullptr, 1);
}

// ---- solids swept from other entities ---------------------------------------------------------

int16_t Solid_BuildPipe(SolidClass& solid) {
    kelList curves;
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_PIPE)) {
        if (p->Type() == ENT_LIGHT && p->IsSubType() == LIGHT_LINE) {
            // Set before the path is looked up, so the light is marked for regeneration even when
            // the loop returns early.
            p->Flags().SetNeedsRegen(1);
            EntData* path = Solid_Parent(p, LINK_LIGHT_CURVE, 1);
            if (path == nullptr)
                return 1;  // the light has no path yet: the pipe keeps what it has
            curves.Add(path);
        } else if (solid_IsGroup(p)) {
            // A group stands for its members, which join the same list as directly linked curves.
            Solid_CollectGroupMembers(p, &curves);
        } else {
            curves.Add(p);
        }
    }
    kelList path;
    // Curves arrive in link order, not in path order; the sorted chain goes into a second list,
    // and only that list reaches the operation.
    Solid_SortChain(&curves, &path, true, true);
    if (path.GetCount() == 0)
        return 0;
    return SOLID_OP(ACIS_Pipe, &solid, &path, &solid);
}

int16_t Solid_BuildStitch(SolidClass& solid) {
    return SOLID_OP(ACIS_SolidFromSurfaces, &solid, &solid);
}

int16_t Solid_BuildSkin(SolidClass& solid) {
    kelList sections;
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_SECTION))
        sections.Add(p);
    // This guard also makes the GetAt(1) below valid.
    if (sections.GetCount() < 2)
        return 0;
    auto* first = static_cast<EntData*>(sections.GetAt(0));
    // The first section's type alone chooses this route. It lofts between the first two sections
    // only; further sections and guide curves play no part.
    if (first->Type() == ENT_SOLID && !solid_IsSketch(first))
        return SOLID_OP(ACIS_LoftFaces, &solid, first, static_cast<EntData*>(sections.GetAt(1)), &solid);
    kelList guides;
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_GUIDECURVE))
        guides.Add(p);
    // A nonzero D2 means the switch is already on, so there is nothing else to try and errors are
    // reported normally.
    if (solid.data.D2 != 0)
        return SOLID_OP(ACIS_Skin, &solid, &sections, &guides, &solid);
    // With the no-twist switch off a failure is tried once more with it on; the first
    // attempt's failure is not shown, only the retry's.
    const int16_t reporting = GEI_GetErrorReporting();
    GEI_SetErrorReporting(0);
    const int16_t built = SOLID_OP(ACIS_Skin, &solid, &sections, &guides, &solid);
    // Restored before the result is tested, so both the early return and the retry run with the
    // caller's setting.
    GEI_SetErrorReporting(reporting);
    if (built != 0)
        return built;
    // The switch stays on in the solid's data, so later builds take the single attempt above.
    solid.data.D2 = 1;
    return SOLID_OP(ACIS_Skin, &solid, &sections, &guides, &solid);
}

int16_t Solid_BuildLoft(SolidClass& solid) {
    EntData* a = Solid_Parent(&solid, LINK_SOLID_LOFT, 1);
    EntData* b = Solid_Parent(&solid, LINK_SOLID_LOFT, 2);
    // Both ends are required. The operation is the one a skin uses when its first section is a
    // solid other than a sketch.
    if (a == nullptr || b == nullptr)
        return 0;
    return SOLID_OP(ACIS_LoftFaces, &solid, a, b, &solid);
}

int16_t Solid_BuildShave(SolidClass& solid) {
    EntData* a = Solid_Parent(&solid, LINK_SOLID_SHAVE, 1);
    EntData* b = Solid_Parent(&solid, LINK_SOLID_SHAVE, 2);
    if (a == nullptr || b == nullptr)
        return 0;
    return SOLID_OP(ACIS_Shave, &solid, a, b, &solid);
}

// ---- solids whose body comes from another subsystem ---------------------------------------------

// A linked instance is its source's body placed by its transform.
int16_t Solid_BuildInstance(SolidClass& solid) {
    // A positive answer is not enough: the solid must also hold a body afterwards. An answer of 0
    // or below counts as failure without looking at the body.
    return inst_Regenerate(&solid) > 0 && solid.Body() ? 1 : 0;
}

int16_t Solid_BuildSketch(SolidClass& solid) {
    // Folds the service's answer to 0 or 1. The default service answers 0, so without an installed
    // interface this build fails.
    return solid_BuildServices().BuildSketch(solid) > 0 ? 1 : 0;
}
