// The hidden-line driver of drawing views: the curves of a list of model entities as one
// camera sees them, with the edges other material hides left out or drawn as hidden lines.
//
// One call is one computation. The driver gathers the kernel bodies of the entities (the
// precise hidden line's scene, modeling/acis/hidden/precise.h), asks the kernel layer's exact
// hidden line (platform/kernel/hlr/hlr_exact.h) for the visible and hidden intervals of every
// edge and outline, turns each interval that is wanted into a curve entity on the model
// edge's own curve, sorts it into one of five edge classes and gives it a pen from the
// caller's five edge pens:
//
//   class  what                                                    pen byte
//   1      a visible piece of an edge                              0
//   2      a piece hidden by other material                        1
//   3      a visible piece of an outline of a curved face          4
//   5      a visible piece of an edge between tangent faces        3
//   6      a hidden piece of a full circle (or of an outline on    2
//          a cone or cylinder bounded by one)
//
// For each class the byte means: 0, the class is not made at all; 255, the curve keeps
// the model's colour (a visible edge the whole pen of its entity); any other k, pen style
// k of the pen-style list.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class KernelView;
class kelList;

// The camera of a computation: the view it looks through and its hidden-line flag (0
// computes nothing).
struct D3ehlCamera {
    const KernelView* view = nullptr;
    int16_t hiddenLine = 1;
};

// Edge classes of the curves made.
inline constexpr int D3EHL_VISIBLE = 1;
inline constexpr int D3EHL_HIDDEN = 2;
inline constexpr int D3EHL_OUTLINE = 3;
inline constexpr int D3EHL_SMOOTH = 5;
inline constexpr int D3EHL_HIDDEN_CIRCLE = 6;

// Computes the curves of the entities (a pointer list) and appends them to `out` (a
// pointer list; the caller owns the curves, which are in no model list). The hidden
// pattern scale goes to hidden circles in the model's colour; with `perspective` set the
// camera's perspective eye is used, shifted so that the target lies at the centre of the
// view window. Answers 1 when the computation ran and the edges were read; 0 when it
// failed, was interrupted or the hidden-line flag is 0 (no curve added: curves read
// before an interruption are deleted again); -1 when the entities yield no kernel body.
int16_t d3ehl_ComputeHiddenLines(const D3ehlCamera& camera, double hiddenPatternScale, int16_t perspective,
                                 kelList* entities, kelList* out, const uint8_t edgePens[5]);

// The eye and target the computation looks from: the camera's, and in perspective both
// moved by the vector that brings the target's place in the view onto the centre of the
// view window.
void d3ehl_ViewEyeAndTarget(const KernelView& view, int16_t perspective, Pt3D* eye, Pt3D* target);

// 1 when the user has interrupted the computation (the last-error code is 333, or the
// kernel's interrupt is set); else 0. Polled between the hiding steps.
int16_t d3ehl_AbortCallback();

// The edge classes of the curves the last call appended, in their order (empty after a
// call that added none): pens alone cannot tell a visible edge from an outline when both
// keep the model's colour.
const std::vector<int>& d3ehl_LastClasses();
