// Stage 3 of the rebuild: the profile solids (see solid_builders.h). Lathes, sweeps
// and extrusions from a profile and its axis, path or direction; thin extrusions from
// an open chain; two-rail sweeps from two rails and their profiles. Text profiles are
// covered first.
#include <string>

#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_build_services.h"
#include "modeling/cad_entities/solids/solid_builders.h"
#include "modeling/cad_entities/solids/solid_inputs.h"

namespace {

// A subtype added here also needs a case in Solid_BuildProfileSolid; without one it is answered as
// not belonging to this stage and goes on to the feature stage.
constexpr uint8_t kLathe = 1;
constexpr uint8_t kSweep = 3;
constexpr uint8_t kExtrude = 4;
constexpr uint8_t kThin = 241;
constexpr uint8_t kTwoRail = 245;

// A first input the tools always link but the solid has lost: logged, and the
// builder answers 0 without calling anything.
int16_t MissingFirstInput(const char* linkName) {
    const std::string text = std::string("(!LINK_GetPLink (solid->Links, ") + linkName + ", 1, &pTemp))";
    // The file and line logged are those of this helper whichever builder called it, so the link
    // name in the text is what tells a lathe from a sweep.
    LOGGER_Error(text.c_str(), __FILE__, __LINE__);
    return 0;
}

// Null, an entity of another category and a failed cast all give null. Callers treat that as "no
// curve here" and not as an error: the lathe turns to its own points, the sweep leaves its points
// alone.
CurveClass* CurveOf(EntData* entity) {
    return entity != nullptr && entity->Category() == 1 ? dynamic_cast<CurveClass*>(entity) : nullptr;
}

}  // namespace

int16_t Solid_BuildProfileSolid(SolidClass& solid) {
    switch (solid.IsSubType()) {
        case kLathe:
            return Solid_BuildLathe(solid);
        case kSweep:
            return Solid_BuildSweep(solid);
        case kExtrude:
            return Solid_BuildExtrude(solid);
        case kThin:
            return Solid_BuildThin(solid);
        case kTwoRail:
            return Solid_BuildTwoRailSweep(solid);
        default:
            // This must not be 0: a 0 ends the stage loop in SolidClass::Update as a failure,
            // while this answer lets the later stages be asked.
            return SOLID_STAGE_NOT_MINE;
    }
}

// ---- lathe --------------------------------------------------------------------------------

int16_t Solid_BuildLathe(SolidClass& solid) {
    EntData* profile = Solid_Parent(&solid, LINK_SOLID_LATHE_AXIS, 1);
    if (profile == nullptr)
        return MissingFirstInput("LINK_SOLID_LATHE_AXIS");
    Pt3D point, direction;
    // Both inputs hang on one link type, the profile as parent 1 and the axis as parent 2. A
    // missing axis, or one that is not a curve, leads to the solid's own points below.
    CurveClass* axis = CurveOf(Solid_Parent(&solid, LINK_SOLID_LATHE_AXIS, 2));
    if (axis != nullptr) {
        // The axis is the curve's point and tangent at parameter 0, so on a curve that bends only
        // its start counts.
        if (axis->Evaluate(2, 0.0, &point, &direction) == 0)
            return 0;
    } else {
        if (solid.NumDefPts() < 2)
            return 0;
        point = solid.RefPts(0);
        // The first point lies on the axis and the second gives its direction: (0,0,0) and (0,0,5)
        // give (0,0,5), which becomes (0,0,1).
        direction = solid.RefPts(1) - point;
        direction.Normalize();
    }
    if (solid_IsText(profile)) {
        // Written only on the text route and before the revolve starts; it stays in the solid's
        // record afterwards.
        solid.data.S1 = 1;
        return Solid_LatheText(solid, *profile, point, direction);
    }
    return SOLID_OP(ACIS_Revolve, &solid, profile, point, direction, &solid);
}

int16_t Solid_LatheText(SolidClass& solid, EntData& text, const Pt3D& axisPoint, const Pt3D& axisDirection) {
    // The surface pointer is obtained from this local object, so the kernel call has to stay
    // within its scope. Without a surface the kernel is not called and the build fails.
    SolidTextProfile covered(text, &solid);
    if (covered.Surface() == nullptr)
        return 0;
    return SOLID_OP(ACIS_Revolve, &solid, covered.Surface(), axisPoint, axisDirection, &solid);
}

// ---- sweep --------------------------------------------------------------------------------

int16_t Solid_BuildSweep(SolidClass& solid) {
    EntData* profile = Solid_Parent(&solid, LINK_SOLID_SWEEP_PATH, 1);
    if (profile == nullptr)
        return MissingFirstInput("LINK_SOLID_SWEEP_PATH");
    kelList curves;
    EntData* guide = nullptr;
    // The parents after the profile are sorted by kind, not by position. Curves, groups and
    // sketches feed the path, and anything else becomes the guide, the last one winning. A line,
    // an arc and a surface give a path input of two curves with the surface as guide.
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_SWEEP_PATH, 2)) {
        if (p->Category() == 1 || solid_IsGroup(p) || solid_IsSketch(p))
            Solid_AddCurveInput(p, &curves);
        else
            guide = p;
    }
    kelList path;
    Solid_SortChain(&curves, &path, true, true);
    // A solid with exactly two points has them placed on the first curve of the sorted path, at
    // the parameters D6 and D7, so they follow the path when it changes. Both evaluations must
    // succeed before either point is written, so the pair is not left half moved.
    if (solid.NumDefPts() == 2 && path.GetCount() > 0) {
        if (CurveClass* first = CurveOf(static_cast<EntData*>(path.GetAt(0)))) {
            Pt3D a, b;
            if (first->Evaluate(1, solid.data.D6, &a, nullptr) != 0 &&
                first->Evaluate(1, solid.data.D7, &b, nullptr) != 0) {
                solid.SetPts(0, a.x, a.y, a.z);
                solid.SetPts(1, b.x, b.y, b.z);
            }
        }
    }
    Pt3D origin;
    // Stays null unless a marker with at least one point is linked, so the kernel call can tell
    // "no origin" from an origin at (0,0,0). When set, it points at the local above, which lives
    // until the sweep returns.
    const Pt3D* originPtr = nullptr;
    EntData* marker = Solid_Parent(&solid, LINK_ORIGIN_MARKER, 1);
    if (marker != nullptr && marker->NumDefPts() > 0) {
        origin = marker->RefPts(0);
        originPtr = &origin;
    }
    if (solid_IsText(profile))
        return Solid_SweepText(solid, *profile, &path, originPtr, guide);
    return SOLID_OP(ACIS_SweepAlongPath, &solid, profile, &path, &solid, originPtr, guide);
}

int16_t Solid_SweepText(SolidClass& solid, EntData& text, kelList* path, const Pt3D* origin, EntData* guide) {
    SolidTextProfile covered(text, &solid);
    if (covered.Surface() == nullptr)
        return 0;
    return SOLID_OP(ACIS_SweepAlongPath, &solid, covered.Surface(), path, &solid, origin, guide);
}

// ---- extrude ------------------------------------------------------------------------------

int16_t Solid_BuildExtrude(SolidClass& solid) {
    EntData* profile = Solid_Parent(&solid, LINK_SOLID_EXTRUDE_VEC, 1);
    // A missing profile fails here without the log line that the lathe and the sweep write.
    if (profile == nullptr)
        return 0;
    // The second parent is looked up only for a positive D3; with 0 or less it is passed as null
    // even if one is linked. Text profiles do not use it.
    EntData* second = solid.data.D3 > 0 ? Solid_Parent(&solid, LINK_SOLID_EXTRUDE_VEC, 2) : nullptr;
    if (solid_IsText(profile))
        return Solid_ExtrudeText(solid, *profile);
    return SOLID_OP(ACIS_Extrude, &solid, profile, second, &solid);
}

int16_t Solid_ExtrudeText(SolidClass& solid, EntData& text) {
    SolidTextProfile covered(text, &solid);
    if (covered.Surface() == nullptr)
        return 0;
    // The text route calls a different operation from the plain one: it gets the solid itself and
    // the cover surface, and no second profile.
    return SOLID_OP(ACIS_ExtrudeByOptions, &solid, &solid, covered.Surface());
}

// ---- thin extrusion -------------------------------------------------------------------------

int16_t Solid_BuildThin(SolidClass& solid) {
    const std::vector<EntData*> parents = Solid_Parents(&solid, LINK_SOLID_THIN);
    if (parents.empty())
        return 0;
    kelList chain;
    // The first parent alone decides where the chain comes from. A sketch supplies its profile
    // curves and the other parents are not read; an ENT_ASURF is replaced by its own LINK_SKETCH
    // parents; with anything else, all the parents together form the chain.
    EntData* first = parents.front();
    if (solid_IsSketch(first)) {
        solid_BuildServices().SketchProfileCurves(*first, &chain);
    } else {
        kelList in;
        if (first->Type() == ENT_ASURF) {
            for (EntData* e : Solid_Parents(first, LINK_SKETCH))
                in.Add(e);
        } else {
            for (EntData* e : parents)
                in.Add(e);
        }
        // The linked curves go through the sorter before the kernel sees them; the curves a sketch
        // supplies skip this step.
        Solid_SortChain(&in, &chain, false, false);
    }
    return SOLID_OP(ACIS_ThinFromWire, &solid, &chain, &solid);
}

// ---- two-rail sweep --------------------------------------------------------------------------

int16_t Solid_BuildTwoRailSweep(SolidClass& solid) {
    EntData* rail1 = Solid_Parent(&solid, LINK_SOLID_2RAIL_SWEEP, 1);
    EntData* rail2 = Solid_Parent(&solid, LINK_SOLID_2RAIL_SWEEP, 2);
    kelList profiles;
    // A group stands for its members, so the kernel's list gets the single profiles and not the
    // group entity.
    for (EntData* p : Solid_Parents(&solid, LINK_SOLID_2RAIL_SWEEP, 3)) {
        if (solid_IsGroup(p))
            Solid_CollectGroupMembers(p, &profiles);
        else
            profiles.Add(p);
    }
    return SOLID_OP(SURF_TwoRailSweepSolid, &solid, &solid, rail1, rail2, &profiles, solid.data.S2);
}
