// The kernel operations the solid builders call, as one table of slots.
//
// Every builder of a profile solid, a feature or a derived solid gathers its inputs
// from the link graph and hands them to one of these operations, which builds the
// body, gives it to the solid (GEI_ReplaceBody), reports its own kernel errors and
// answers 1 or 0. The slots are filled by the kernel interface as its operations are
// built; a slot still empty fails its solid's update with a kernel-style report, and
// the solid keeps the body it has. Tests put spies into the slots.
//
// The table is kept one slot per line, here and where it is filled (solid_ops.cpp), so
// that adding an operation is a one-line change in each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/body.h"

class EntData;
class kelList;

// The separate bodies a split hands back (the solid itself is not changed).
using SolidPieceList = std::vector<tvk::BodyPtr>;

// The shapes of the slots.
using SolidOpSphere = int16_t (*)(EntData* solid, const Pt3D& centre, double radius);
using SolidOpBox = int16_t (*)(EntData* solid, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                               double a, double b, double c);
using SolidOpCylinderCone = int16_t (*)(EntData* solid, const Pt3D& base, const Pt3D& top, double radiusX,
                                        double radiusY, double topRadius, const Pt3D& majorPoint);
using SolidOpPrism = int16_t (*)(EntData* solid, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                                 double height, double radiusX, double radiusY, int sides);
using SolidOpPyramid = int16_t (*)(EntData* solid, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                                   double height, double radiusX, double radiusY, double topRadius,
                                   int sides);
using SolidOpTorus = int16_t (*)(EntData* solid, const Pt3D& centre, const Pt3D& xAxis, const Pt3D& yAxis,
                                 double major, double minor);
using SolidOpSlab = int16_t (*)(EntData* solid, const std::vector<Pt3D>& outline, const Pt3D& sweep,
                                double draftDegrees);
using SolidOpOfSolid = int16_t (*)(EntData* solid);
using SolidOpTwo = int16_t (*)(EntData* input, EntData* solid);  // also (feature, array), (from, to)
using SolidOpThree = int16_t (*)(EntData* first, EntData* second, EntData* solid);
using SolidOpListSolid = int16_t (*)(kelList* list, EntData* solid);  // also (curves, surface)
using SolidOpBlankTools = int16_t (*)(EntData* blank, kelList* tools, EntData* solid);
using SolidOpIntersect = int16_t (*)(EntData* first, EntData* second, EntData* solid, int16_t report);
using SolidOpRevolve = int16_t (*)(EntData* profile, Pt3D axisPoint, Pt3D axisDirection, EntData* solid);
using SolidOpSweep = int16_t (*)(EntData* profile, kelList* path, EntData* solid, const Pt3D* origin,
                                 EntData* guide);
using SolidOpTwoRail = int16_t (*)(EntData* solid, EntData* rail1, EntData* rail2, kelList* profiles,
                                   int16_t option);
using SolidOpBaseCurves = int16_t (*)(EntData* base, EntData* feature, kelList* curves, Pt3D point);
using SolidOpPlacements = int16_t (*)(EntData* base, EntData* feature, kelList* placements);
using SolidOpSplitByPlane = int16_t (*)(EntData* solid, const Pt3D& point, const Pt3D& normal,
                                        SolidPieceList* pieces);
using SolidOpSplitBySheet = int16_t (*)(EntData* solid, EntData* sheet, SolidPieceList* pieces);
using SolidOpSplitBySolid = int16_t (*)(EntData* solid, EntData* splitter, int16_t mode,
                                        SolidPieceList* pieces);
using SolidOpSkin = int16_t (*)(kelList* sections, kelList* guides, EntData* solid);
using SolidOpPartingLine = int16_t (*)(EntData* base, kelList* curves, EntData* plane, EntData* solid);
using SolidOpImprint = int16_t (*)(EntData* base, EntData* solid, Pt3D direction, kelList* entities);
using SolidOpDeform = int16_t (*)(EntData* base, EntData* solid, kelList* inputs, int16_t option);

// The slots, with their arguments where the shape does not name them: ACIS_Extrude
// (profile, second input or none, solid); ACIS_ExtrudeByOptions (solid, surface or none);
// ACIS_CoverCurves (curves, surface entity); ACIS_ThinFromWire (chain, solid); ACIS_Cutout
// and ACIS_AddOn (base, profile, solid); ACIS_Rib (base, rib, curves, the rib's X axis);
// ACIS_Lip (base, lip, edges, the lip's first point); the feature arrays (feature, array);
// GEI_MakeHoles and GEI_MakeBosses (base, feature, placements); ACIS_Pipe (path, solid);
// ACIS_Thicken (sheet entity, solid); ACIS_CombineBody (from, to); ACIS_Shell (parent, shell
// solid); ACIS_BendToCurve (input, curve, solid).
struct SolidOps {
    // ---- primitives ----
    SolidOpSphere ACIS_MakeSphere = nullptr;
    SolidOpBox ACIS_MakeBlock = nullptr;
    SolidOpCylinderCone ACIS_MakeCylinderCone = nullptr;
    SolidOpPrism ACIS_MakePrism = nullptr;
    SolidOpPyramid ACIS_MakePyramid = nullptr;
    SolidOpTorus ACIS_MakeTorus = nullptr;
    SolidOpBox ACIS_MakeEllipsoid = nullptr;
    SolidOpSlab ACIS_MakeSlab = nullptr;

    // ---- profile solids ----
    SolidOpThree ACIS_Extrude = nullptr;
    SolidOpTwo ACIS_ExtrudeByOptions = nullptr;
    SolidOpListSolid ACIS_CoverCurves = nullptr;
    SolidOpRevolve ACIS_Revolve = nullptr;
    SolidOpSweep ACIS_SweepAlongPath = nullptr;
    SolidOpListSolid ACIS_ThinFromWire = nullptr;
    SolidOpTwoRail SURF_TwoRailSweepSolid = nullptr;

    // ---- blends (each reads its LINK_SOLID_FILLET input and the blend records itself) ----
    SolidOpOfSolid ACIS_BlendEdges = nullptr;
    SolidOpOfSolid ACIS_BlendEdgeChains = nullptr;
    SolidOpOfSolid ACIS_BlendByFaces = nullptr;
    SolidOpOfSolid ACIS_BlendNetwork = nullptr;
    SolidOpOfSolid ACIS_BlendAlongCurves = nullptr;
    SolidOpOfSolid ACIS_ChamferTypeBlend = nullptr;

    // ---- Booleans and features ----
    SolidOpBlankTools ACIS_Unite = nullptr;
    SolidOpBlankTools ACIS_Subtract = nullptr;
    SolidOpIntersect ACIS_Intersect = nullptr;
    SolidOpThree ACIS_Cutout = nullptr;
    SolidOpThree ACIS_AddOn = nullptr;
    SolidOpBaseCurves ACIS_Rib = nullptr;
    SolidOpBaseCurves ACIS_Lip = nullptr;
    SolidOpOfSolid ACIS_PolarArray = nullptr;
    SolidOpOfSolid ACIS_RectArray = nullptr;
    SolidOpTwo ACIS_FeatureArrayAtPoints = nullptr;
    SolidOpTwo ACIS_FeatureArrayGrid = nullptr;
    SolidOpTwo ACIS_FeatureArrayPolar = nullptr;
    SolidOpTwo ACIS_FeatureArrayOnFace = nullptr;
    SolidOpTwo ACIS_FeatureArrayCircular = nullptr;
    SolidOpPlacements GEI_MakeHoles = nullptr;
    SolidOpPlacements GEI_MakeBosses = nullptr;

    // ---- derived solids ----
    SolidOpListSolid ACIS_Pipe = nullptr;
    SolidOpSplitByPlane ACIS_SplitByPlane = nullptr;
    SolidOpSplitBySheet ACIS_SplitBySheet = nullptr;
    SolidOpSplitBySolid ACIS_SplitBySolid = nullptr;
    SolidOpOfSolid ACIS_SolidFromSurfaces = nullptr;
    SolidOpSkin ACIS_Skin = nullptr;
    SolidOpThree ACIS_LoftFaces = nullptr;
    SolidOpThree ACIS_Shave = nullptr;
    SolidOpTwo ACIS_Taper = nullptr;
    SolidOpTwo ACIS_Thicken = nullptr;
    SolidOpTwo ACIS_CombineBody = nullptr;
    SolidOpTwo ACIS_Shell = nullptr;
    SolidOpTwo ACIS_OffsetFaces = nullptr;
    SolidOpTwo ACIS_MoveFaces = nullptr;
    SolidOpTwo ACIS_Warp = nullptr;
    SolidOpTwo ACIS_RemoveFaces = nullptr;
    SolidOpTwo ACIS_Twist = nullptr;
    SolidOpTwo ACIS_Stretch = nullptr;
    SolidOpTwo ACIS_ReplaceFaces = nullptr;
    SolidOpTwo ACIS_ReplaceFace = nullptr;
    SolidOpPartingLine ACIS_PartingLine = nullptr;
    SolidOpTwo ACIS_Bend = nullptr;
    SolidOpThree ACIS_BendToCurve = nullptr;
    SolidOpImprint GEI_Imprint = nullptr;
    SolidOpDeform GEI_DeformFace = nullptr;
};

// The table in use; tests replace entries (and put solid_DefaultOps() back).
SolidOps& solid_Ops();
// The table as the kernel interface fills it.
SolidOps solid_DefaultOps();

// Reports an operation whose slot is empty the way a kernel failure is reported
// (GEI_ReportError with the solid) and answers 0.
int16_t solid_NoOperation(const char* name, EntData* solid);

// Calls a slot, or reports it missing (solid_NoOperation) when it is empty.
#define SOLID_OP(name, solid, ...) \
    (solid_Ops().name != nullptr ? solid_Ops().name(__VA_ARGS__) : solid_NoOperation(#name, solid))
