#include "platform/dwg/dxf_angles.h"

#include <cmath>

namespace dwg {

namespace {

// x modulo the turn, in [0, turn).
double Wrap(double x, double turn) {
    double r = std::fmod(x, turn);
    if (r < 0.0)
        r += turn;
    // fmod of a value just below a whole turn may round up to it.
    return r >= turn ? 0.0 : r;
}

}  // namespace

Sweep ArcSweep(double start, double end, double turn) {
    if (!std::isfinite(start) || !std::isfinite(end) || !(turn > 0.0))
        return Sweep{start, end};
    Sweep s;
    s.start = Wrap(start, turn);
    double sweep = Wrap(end - start, turn);
    // Ends a rounding error apart are the same angle: a whole turn.
    if (sweep <= turn * 1e-12 || sweep >= turn * (1.0 - 1e-12))
        sweep = turn;
    s.end = s.start + sweep;
    return s;
}

}  // namespace dwg
