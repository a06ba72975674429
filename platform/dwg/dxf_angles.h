// The sweep of arcs and elliptical arcs as drawings hold them: an arc runs
// counter-clockwise from its start angle to its end angle, each taken modulo a
// whole turn, so an end below the start (300 to 30 degrees, or ends such as
// -0.4 degrees) passes through zero. Makers of curves want the start within one
// turn and the end above it; this puts the drawing's pair into that form.
#pragma once

namespace dwg {

struct Sweep {
    double start = 0.0;  // in [0, turn)
    double end = 0.0;    // in (start, start + turn]
};

// The start and end of the arc from `start` to `end` (both in units of which
// `turn` make a whole turn: 360 for degrees, 2 pi for radians). Ends that
// coincide modulo a turn make a whole turn. A value that is not a finite
// number gives both ends as they are, for the caller's own check to refuse.
Sweep ArcSweep(double start, double end, double turn);

}  // namespace dwg
