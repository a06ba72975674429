// Splitting solids: by a plane, by a surface, by a second solid into the regions they
// share and do not, and into a solid's separate lumps.
//
// Every routine works on copies and appends the pieces to the caller's list as new
// bodies; the caller decides which entities receive them (GEI_ReplaceBody gives them
// ids) and drops the rest. Inputs never change. A plane that misses a solid is told from
// a cut that failed: a miss is decided from the plane's section with the solid, a kernel
// failure is reported and never taken for a miss.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;

using GEI_PieceList = std::vector<tvk::BodyPtr>;

inline constexpr uint8_t GEI_SPLIT_SOLID = 205;
inline constexpr uint8_t GEI_SHELL_CORE_SOLID = 246;

// The entity's body cut by the plane (the front is where the normal points): the pieces
// behind, then those in front (only those behind with behindOnly), each piece without
// ids. A plane that misses the body appends nothing and answers 0 with cutRequired;
// without it the whole body is appended as one piece and the answer is 1. A kernel
// failure is reported (without an entity) and answers 0 with nothing appended.
int16_t GEI_SplitByPlane(EntData* entity, const Pt3D& point, const Pt3D& normal, GEI_PieceList* pieces,
                         int16_t behindOnly, int16_t cutRequired);

// Removes the part of *body in front of the plane (side 1) or behind it (side 2): 1 when
// something was removed and something is left (*body replaced), 0 when the plane misses
// the body or nothing would be left (*body unchanged), -1 when the kernel failed
// (reported without an entity; *body unchanged).
int16_t GEI_CutAwayHalfSpace(tvk::BodyPtr* body, const Pt3D& point, const Pt3D& normal, int side);

// 1 when the plane meets the body (also when the section cannot be made, so that a
// caller tries the cut); 0 when it misses.
int16_t GEI_PlaneCutsBody(const tvk::Body& body, const Pt3D& point, const Pt3D& normal);
// 1 when the mean of the body's face middle points lies on or behind the plane.
int16_t GEI_IsBehindPlane(const tvk::Body& body, const Pt3D& point, const Pt3D& normal);
// The total length of the body's edges plus its surface area.
double GEI_BodyMeasure(const tvk::Body& body);
// The point of the face's surface at the middle of its parameter box.
Pt3D GEI_FaceBoxMidPoint(const tvk::Body& body, int face);

// Removes from *body the material behind the surface entity's sheet (side 1) or in front
// of it (side 2). 1 when *body was cut; 0 when the surface has no sheet, or (reported
// without an entity) the cut failed.
int16_t GEI_CutBySheet(tvk::BodyPtr* body, EntData* surface, int side);
// The solid's pieces in front of the surface, then those behind it. 1, or 0 when either
// cut fails (nothing appended).
int16_t GEI_SplitBySurface(EntData* solid, EntData* surface, GEI_PieceList* pieces);

// A region of two solids: its body and whether it lies in each solid.
struct GEI_CellPiece {
    tvk::BodyPtr body;
    bool inFirst = false;
    bool inSecond = false;
};

// The solids divided into their regions: the cells (those the filter keeps) appended; 1
// for this cellular route. When it fails the three Booleans first - second, their common
// part and second - first are tried, their valid lumps appended in that order, and the
// answer is the list's count. 0 on failure (reported without an entity) and, silently,
// when the user stopped the kernel.
int16_t GEI_SplitBySolid(EntData* first, EntData* second, int16_t cellFilter, GEI_PieceList* pieces);
// The cellular route alone: 1 with the kept cells appended; 0 with *outcome the failure.
int16_t GEI_SplitIntoCells(EntData* first, EntData* second, int16_t cellFilter, GEI_PieceList* pieces,
                           tvk::Outcome* outcome);
// 1 when the cell is kept: always with the filter clear; with it set, only cells that
// lie inside the first solid.
int16_t GEI_KeepCell(const GEI_CellPiece& cell, int16_t cellFilter);
// Appends the body's lumps that pass the check; a lump that fails is healed and appended
// when healing closes it. Answers 1.
int16_t GEI_AddValidLumps(const tvk::BodyPtr& body, GEI_PieceList* pieces);

// The entity's body in its lumps: a body of one lump appends nothing; otherwise every
// lump whose volume can be measured and is not 0. 1, or 0 when the body cannot be copied
// or separated (not reported).
int16_t GEI_SeparateLumps(EntData* entity, GEI_PieceList* pieces);

// The rebuild of subtype 246, the core a shell leaves: its LINK_SOLID_SHELL_CORE parent 1
// divided by parent 2 (cells inside parent 1); the first piece whose volume is the
// difference of the two parents' volumes within 1% of the first's is kept, else the
// last piece. 0 (the solid keeps its body) without both parents or any piece.
int16_t GEI_BuildShellCore(EntData* feature);
