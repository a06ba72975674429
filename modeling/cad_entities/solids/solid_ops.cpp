// The kernel operations of the solid builders (see solid_ops.h): the slots the kernel
// interface fills today, one per line; the others stay empty until their operation is
// built.
#include "modeling/cad_entities/solids/solid_ops.h"

#include <string>
#include <vector>

#include "modeling/acis/blends/builders.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/booleans/split.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/features/arrays.h"
#include "modeling/acis/features/cutouts.h"
#include "modeling/acis/features/deformable_faces.h"
#include "modeling/acis/features/drafts.h"
#include "modeling/acis/features/face_features.h"
#include "modeling/acis/features/feature_arrays.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/features/lip.h"
#include "modeling/acis/features/move.h"
#include "modeling/acis/features/primitive_bodies.h"
#include "modeling/acis/features/rib.h"
#include "modeling/acis/features/shave.h"
#include "modeling/acis/features/shell.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/acis/features/warp.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/surfaces/imprint.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/acis/sweeps/sweep_feature.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"

namespace {

// Turns the kernel's list into a vector for the wrappers below. A null list gives the same empty
// vector as an empty one, so callers need no null check of their own. Order, duplicates and null
// entries are kept, and only the pointers are copied: the entities stay with their owner.
std::vector<EntData*> EntitiesOf(kelList* list) {
    std::vector<EntData*> out;
    // The null test is part of the loop condition, so GetCount is never called on a null list. The
    // cast below is not checked at run time; the list must hold EntData entries.
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list->GetAt(i)));
    return out;
}

// An adapter for the slot's list argument. A null or empty chain is not refused here: it reaches
// GEI_ThinSweepCurves as an empty vector, and that call's answer is returned as it is.
int16_t ThinFromWire(kelList* chain, EntData* solid) {
    return GEI_ThinSweepCurves(EntitiesOf(chain), solid);
}

int16_t PartingLine(EntData* base, kelList* curves, EntData* plane, EntData* solid) {
    return GEI_PartingLineSolid(base, EntitiesOf(curves), plane, solid);
}

// The base's body with the curves projected along the solid's direction (every other
// tool imprinted by its kind).
int16_t Imprint(EntData* base, EntData* solid, Pt3D direction, kelList* entities) {
    // The slot has no argument for the imprint mode, so projection is fixed here for everything
    // that goes through the table.
    return GEI_ImprintEntities(base, solid, direction, GEI_IMPRINT_PROJECT, -1, entities);
}

int16_t Skin(kelList* sections, kelList* guides, EntData* solid) {
    // Kept in a named local because its address is passed on; it must live until GEI_BuildSkin
    // returns.
    const std::vector<EntData*> along = EntitiesOf(guides);
    // No guides is told by a null pointer, not by an empty vector: a null or empty guide list
    // gives nullptr, a list of two gives a pointer to two entries. Sections have no such form and
    // may arrive empty.
    return GEI_BuildSkin(EntitiesOf(sections), along.empty() ? nullptr : &along, solid);
}

// A plane that misses the solid splits nothing: it is no failure, and the solid is one piece.
int16_t SplitByPlane(EntData* solid, const Pt3D& point, const Pt3D& normal, SolidPieceList* pieces) {
    // A function pointer carries no default arguments, so the two trailing values the slot lacks
    // are given here.
    return GEI_SplitByPlane(solid, point, normal, pieces, 0, 0);
}

int16_t CoverCurves(kelList* curves, EntData* surface) {
    // The result is used only as a truth value and brought to the table's 1 or 0.
    return GEI_CoverPlanarEdges(curves, surface) ? 1 : 0;
}

// The glyph bodies of thickened text are kept apart in one body, as the kernel's
// combination leaves them.
int16_t CombineBody(EntData* from, EntData* to) {
    // The slot's order is (from, to), while the kernel call takes the target both first and last.
    return GEI_BuildCombine(to, from, to);
}

}  // namespace

// Many slots share one function type, so exchanging two of them still compiles. Names are no guide
// either: ACIS_FeatureArrayGrid takes GEI_BuildAxialArray, while GEI_BuildGridArray serves
// ACIS_FeatureArrayOnFace. SURF_TwoRailSweepSolid is not assigned and keeps its nullptr, so
// SOLID_OP answers for it through solid_NoOperation.
SolidOps solid_DefaultOps() {
    SolidOps ops;
    ops.ACIS_MakeSphere = &ACIS_MakeSphere;
    ops.ACIS_MakeBlock = &ACIS_MakeBlock;
    ops.ACIS_MakeCylinderCone = &ACIS_MakeCylinderCone;
    ops.ACIS_MakePrism = &ACIS_MakePrism;
    ops.ACIS_MakePyramid = &ACIS_MakePyramid;
    ops.ACIS_MakeTorus = &ACIS_MakeTorus;
    ops.ACIS_MakeEllipsoid = &ACIS_MakeEllipsoid;
    ops.ACIS_MakeSlab = &ACIS_MakeSlab;
    ops.ACIS_Extrude = &ACIS_Extrude;
    ops.ACIS_ExtrudeByOptions = &ACIS_ExtrudeByOptions;
    ops.ACIS_CoverCurves = &CoverCurves;
    ops.ACIS_Revolve = &ACIS_Revolve;
    ops.ACIS_SweepAlongPath = &ACIS_SweepAlongPath;
    ops.ACIS_ThinFromWire = &ThinFromWire;
    ops.ACIS_BlendEdges = &GEI_BuildChamfer;
    ops.ACIS_BlendEdgeChains = &GEI_BuildSingleEdgeRound;
    ops.ACIS_BlendByFaces = &GEI_RoundFaceEdges;
    ops.ACIS_BlendNetwork = &GEI_BuildCornerRound;
    ops.ACIS_BlendAlongCurves = &GEI_BuildEdgeBlend;
    ops.ACIS_ChamferTypeBlend = &GEI_BuildFaceBlend;
    ops.ACIS_Unite = &ACIS_Unite;
    ops.ACIS_Subtract = &ACIS_Subtract;
    ops.ACIS_Intersect = &ACIS_Intersect;
    ops.ACIS_Cutout = &ACIS_Cutout;
    ops.ACIS_AddOn = &ACIS_AddOn;
    ops.ACIS_Rib = &ACIS_Rib;
    ops.ACIS_Lip = &ACIS_Lip;
    ops.ACIS_PolarArray = &GEI_BuildPolarArray;
    ops.ACIS_RectArray = &GEI_BuildRectArray;
    ops.ACIS_FeatureArrayAtPoints = &GEI_BuildInstanceArray;
    ops.ACIS_FeatureArrayGrid = &GEI_BuildAxialArray;
    ops.ACIS_FeatureArrayPolar = &GEI_BuildTwoAxisArray;
    ops.ACIS_FeatureArrayOnFace = &GEI_BuildGridArray;
    ops.ACIS_FeatureArrayCircular = &GEI_BuildRingArray;
    ops.GEI_MakeHoles = &GEI_CutHoles;
    ops.GEI_MakeBosses = &GEI_AddBosses;
    ops.ACIS_Pipe = &ACIS_Pipe;
    ops.ACIS_SplitByPlane = &SplitByPlane;
    ops.ACIS_SplitBySheet = &GEI_SplitBySurface;
    ops.ACIS_SplitBySolid = &GEI_SplitBySolid;
    ops.ACIS_SolidFromSurfaces = &ACIS_SolidFromSurfaces;
    ops.ACIS_Skin = &Skin;
    ops.ACIS_LoftFaces = &GEI_BuildFaceLoft;
    ops.ACIS_Shave = &GEI_BuildShave;
    ops.ACIS_Taper = &GEI_DraftSolid;
    ops.ACIS_Thicken = &GEI_ThickenSolid;
    ops.ACIS_CombineBody = &CombineBody;
    ops.ACIS_Shell = &GEI_ShellSolid;
    ops.ACIS_OffsetFaces = &GEI_OffsetFacesSolid;
    ops.ACIS_MoveFaces = &GEI_MoveFeatureSolid;
    ops.ACIS_Warp = &GEI_WarpSolid;
    ops.ACIS_RemoveFaces = &GEI_RemoveFacesSolid;
    ops.ACIS_Twist = &GEI_BuildTwist;
    ops.ACIS_Stretch = &GEI_BuildStretch;
    ops.ACIS_ReplaceFaces = &GEI_ReplaceFaceSolid;
    ops.ACIS_ReplaceFace = &GEI_MatchFaceSolid;
    ops.ACIS_PartingLine = &PartingLine;
    ops.GEI_Imprint = &Imprint;
    ops.ACIS_Bend = &GEI_BuildBend;
    ops.ACIS_BendToCurve = &GEI_BuildBendToCurve;
    ops.GEI_DeformFace = &GEI_DeformFace;
    return ops;
}

SolidOps& solid_Ops() {
    // Filled once, at the first call. The reference returned is to this one table, so a replaced
    // slot stays replaced for every later caller until it is assigned again.
    static SolidOps ops = solid_DefaultOps();
    return ops;
}

// The name must not be null, since a std::string is built from it; SOLID_OP passes the slot's name
// as a literal.
int16_t solid_NoOperation(const char* name, EntData* solid) {
    // The operation's name is for the log; the user reads what it means for the solid.
    LOGGER_Error((std::string(name) + ": the modelling kernel has no such operation").c_str(), __FILE__,
                 __LINE__);
    GEI_ReportError(
        GEI_TextRefusal(tvk::Code::failed, 6116,
                        "This solid cannot be built: the modelling kernel has no operation for it."),
        solid, nullptr);
    // The same type and failure value as a slot's own answer, so a builder using SOLID_OP handles
    // an empty slot and a failed operation alike.
    return 0;
}
