// The offset of a chain of program curves as one planar kernel wire: the curves'
// edges joined end to end, offset together in their plane, the corner gaps closed by
// arcs or by natural extension, and the offset wire's edges turned back into new
// program curves.
#pragma once

#include <cstdint>

class kelList;

// Corner modes: gaps closed by arcs about the corners, or by the neighbouring curves
// extended until they meet.
inline constexpr int16_t GEI_OFFSET_ARCS = 1;
inline constexpr int16_t GEI_OFFSET_EXTEND = 2;

// The curves of `curves` (in chain order, open or closed) offset by the distance with
// the corner mode (any other mode closes by arcs); the new curves (the caller's, in
// no list) appended to `out` in order along the offset, each with the attributes of
// the first curve that gave a wire. A curve that gives no wire is left out of the
// chain; none at all answers 0. A kernel failure is reported once with the kernel's
// message; 0 then and nothing appended.
int16_t GEI_OffsetCurveChain(kelList* curves, double distance, int16_t closeMode, kelList* out);
