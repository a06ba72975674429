// The builders of profile solids, features and derived solids: stages 3, 4 and 6 of
// the rebuild (solid_regen.h). Each builder gathers its subtype's inputs from the
// solid's links (solid_inputs.h), applies its guards and calls one kernel operation
// (solid_ops.h), which gives the solid its body and reports kernel errors itself.
//
// Every builder answers 0 or 1: 0 without a required input (nothing is called), when a
// guard refuses, or when the operation fails; the update then fails and the solid keeps
// its old body. The stages answer -1 for subtypes that are not theirs.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/solids/solid_ops.h"

class EntData;
class SolidClass;
class kelList;

// A cutout's draft angle strictly inside this band (degrees) is refused, and a rib's.
inline constexpr double SOLID_CUTOUT_DRAFT_LOW = 89.9999;
inline constexpr double SOLID_CUTOUT_DRAFT_HIGH = 90.0001;
inline constexpr double SOLID_RIB_DRAFT_LOW = 89.9;
inline constexpr double SOLID_RIB_DRAFT_HIGH = 90.1;

// A shell core piece is the core when |Va - Vb - V| is below this share of Va.
inline constexpr double SOLID_SHELL_CORE_SHARE = 0.01;

// ---- the stages ----
// Stage 3: subtypes 1, 3, 4, 241, 245.
int16_t Solid_BuildProfileSolid(SolidClass& solid);
// Stage 4: subtypes 175-177, 200-202, 206, 208-215, 218, 219, 221, 222, 227, 235, 236,
// 247, 251-254.
int16_t Solid_BuildFeature(SolidClass& solid);
// The builder stage 6 runs for a derived subtype; -1 for a subtype without one.
int16_t Solid_BuildDerived(SolidClass& solid);

// ---- profile solids ----
int16_t Solid_BuildLathe(SolidClass& solid);
int16_t Solid_BuildSweep(SolidClass& solid);
int16_t Solid_BuildExtrude(SolidClass& solid);
int16_t Solid_BuildThin(SolidClass& solid);
int16_t Solid_BuildTwoRailSweep(SolidClass& solid);
// The text routes: the text covered by a temporary surface, which is the profile.
int16_t Solid_ExtrudeText(SolidClass& solid, EntData& text);
int16_t Solid_LatheText(SolidClass& solid, EntData& text, const Pt3D& axisPoint, const Pt3D& axisDirection);
int16_t Solid_SweepText(SolidClass& solid, EntData& text, kelList* path, const Pt3D* origin, EntData* guide);
int16_t Solid_CutoutText(SolidClass& solid, EntData& text, EntData* base);
int16_t Solid_AddOnText(SolidClass& solid, EntData& text, EntData* base);

// ---- features ----
int16_t Solid_BuildUnion(SolidClass& solid);
int16_t Solid_BuildSubtract(SolidClass& solid);
int16_t Solid_BuildIntersect(SolidClass& solid);
int16_t Solid_BuildLip(SolidClass& solid);
int16_t Solid_BuildRectArray(SolidClass& solid);
int16_t Solid_BuildPolarArray(SolidClass& solid);
int16_t Solid_BuildHole(SolidClass& solid);
int16_t Solid_BuildBoss(SolidClass& solid);
int16_t Solid_BuildCutout(SolidClass& solid);
int16_t Solid_BuildAddOn(SolidClass& solid);
int16_t Solid_BuildRib(SolidClass& solid);
int16_t Solid_BuildFeatureArray(SolidClass& solid);

// ---- derived solids ----
int16_t Solid_BuildImprint(SolidClass& solid);
int16_t Solid_BuildBend(SolidClass& solid);
int16_t Solid_BuildTwist(SolidClass& solid);
int16_t Solid_BuildStretch(SolidClass& solid);
int16_t Solid_BuildBendToCurve(SolidClass& solid);
int16_t Solid_BuildSplit(SolidClass& solid);
int16_t Solid_BuildPipe(SolidClass& solid);
int16_t Solid_BuildInstance(SolidClass& solid);
int16_t Solid_BuildStitch(SolidClass& solid);
int16_t Solid_BuildSkin(SolidClass& solid);
int16_t Solid_BuildReplaceFace(SolidClass& solid);
int16_t Solid_BuildLoft(SolidClass& solid);
int16_t Solid_BuildShave(SolidClass& solid);
int16_t Solid_BuildShell(SolidClass& solid);
int16_t Solid_BuildTaper(SolidClass& solid);
int16_t Solid_BuildPartingLine(SolidClass& solid);
int16_t Solid_BuildRemoveFaces(SolidClass& solid);
int16_t Solid_BuildMoveFaces(SolidClass& solid);
int16_t Solid_BuildSketch(SolidClass& solid);
int16_t Solid_BuildWarp(SolidClass& solid);
int16_t Solid_BuildOffsetFaces(SolidClass& solid);
int16_t Solid_BuildThicken(SolidClass& solid);
int16_t Solid_BuildReplaceFaces(SolidClass& solid);
int16_t Solid_BuildDeform(SolidClass& solid);
int16_t Solid_BuildShellCore(SolidClass& solid);

// ---- thickening ----
// A new solid of subtype 242 with the solid's thickness (data.D1): a scratch body
// holder, in no list; the caller deletes it.
SolidClass* Solid_NewThickenCopy(const SolidClass& solid);
// Thickens a text entity glyph by glyph into the solid: each glyph's outline becomes a
// temporary planar surface, each of its faces is thickened into a temporary thicken
// solid and combined into the solid. 0 when a glyph fails (the solid keeps its body).
int16_t Solid_ThickenText(EntData& text, SolidClass& solid);
