// Kernel surfaces made by moving curves or faces: the offset of a surface's faces or of
// one solid face, curves extruded along a vector, the tube of circular section along a
// path, a profile swept along a path, and the revolution of a profile about an axis,
// with the check that refuses a profile crossing its axis.
//
// Each follows the surface-building contract: the caller (the surface's regeneration)
// gathers the parents of one link type and passes them with the surface and its
// construction fields; the operation builds the parents' wires, calls the kernel, and
// on success makes the new sheet single-sided and gives it to the surface (its face and
// edge ids carried over from the old body), answering 1. A kernel failure is reported
// once (the kernel's words, no entity) and answers 0; a parent that yields no wire or
// edge answers 0 silently. Either way the surface keeps its previous body.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/core.h"

class EntData;
class kelList;

// The construction fields of a kernel surface, as the surface keeps them.
struct GEI_SurfaceBuild {
    int32_t IntParam1 = 0;
    int32_t IntParam2 = -1;
    int16_t ShortParam1 = 0;
    int16_t ShortParam2 = 0;
    int16_t IsoU = 0;
    int16_t IsoV = 0;
    Pt3D FirstAxis{1, 0, 0};
    Pt3D SecondAxis{0, 1, 0};
    double Param[7] = {0, 0, 0, 0, 0, 0, 1.0e-6};
    // The surface's definition points (the axis of a revolution: points 0 and 1).
    std::vector<Pt3D> points;
};

// Text ids of the refusal of a profile that crosses its revolution axis: text, title.
inline constexpr uint32_t GEI_TEXT_REVOLVE_CROSSES = 39;
inline constexpr uint32_t GEI_TEXT_REVOLVE_CROSSES_TITLE = 40;
// A swept surface's rail mode that takes its third parent as the rail.
inline constexpr int16_t GEI_SWEEP_RAIL_PARENT = 2;

// The contract's last step: the sheet made single-sided and given to the surface. 1
// when stored.
int16_t GEI_FinishSurface(EntData* surface, tvk::BodyPtr body);

// The offset by Param[0] (0: a copy of the faces) of every face of a surface parent,
// or of the face with id Param[1] of a solid parent. A body is placed in model space.
int16_t GEI_OffsetSurface(EntData* parent, EntData* surface, const GEI_SurfaceBuild& fields);

// The curves' wires swept along the first axis scaled to length Param[0] (the axis as
// it is when shorter than 1e-14): one wire when they join end to end, else each curve
// swept on its own and the sheets gathered into one body.
int16_t GEI_ExtrudeCurves(kelList* curves, EntData* surface, const GEI_SurfaceBuild& fields);

// The tube of radius Param[0] along the path curve. A radius not above 0 answers 0.
int16_t GEI_TubeAlongPath(EntData* path, EntData* surface, const GEI_SurfaceBuild& fields);
// The tube of `radius` along a path of one edge whose tangent turns continuously; 0
// without a message for another path or a radius not above 0 (the caller then builds
// the surface another way), a reported failure when the sweep itself fails.
int16_t GEI_TubeAlongSmoothPath(EntData* path, double radius, EntData* surface);

// The profile placed at the path's start (ShortParam1 the placement mode, as the sweep
// solid places its profile; `reference` the point placed there, or null) and swept
// along the path: with ShortParam1 or ShortParam2 set through the options-driven sweep
// (Param[0] twist, Param[1] draft; ShortParam2 GEI_SWEEP_RAIL_PARENT sweeps up to
// `rail`), otherwise plainly.
int16_t GEI_SweepProfileSurface(EntData* profile, EntData* path, EntData* surface,
                                const GEI_SurfaceBuild& fields, const Pt3D* reference, EntData* rail);

// The profile revolved by Param[0] degrees about the axis from definition point 0 to
// definition point 1, once GEI_CheckRevolveAxis passes.
int16_t GEI_RevolveCurve(EntData* profile, EntData* surface, const GEI_SurfaceBuild& fields);

// 1 when the profile may be revolved about the axis through p0 and p1: a group always;
// a curve that meets the axis line (extended by 2 each way) only at its ends. A curve
// whose interior crosses it is refused with a message box (text 39, title 40); any
// other profile that meets it is refused without one.
int16_t GEI_CheckRevolveAxis(EntData* profile, const Pt3D& p0, const Pt3D& p1);
