// Law curves and law surfaces: a formula vec(fx, fy, fz) of one parameter (a
// curve) or of two (a surface), evaluated with the program's expression
// evaluator, sampled and fitted into an edge (within 1e-7) or a sheet (within 0.001).
//
// The formula is kernel law text: its trigonometric functions take radians, a
// number may stand right before a name or a bracket ("2x", "3sin(t)"), and the
// parameter is called x or t for a curve, u and v (or x and y) for a surface.
// It is rewritten into the evaluator's own form once, then evaluated at every
// sample with the parameters put in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;

// A parsed law: the evaluator text of each of the three components, with the
// parameters as the placeholders {0} and {1}.
struct LawFormula {
    std::string component[3];
};
// Parses vec(fx, fy, fz) with `names` as the parameter names of each parameter
// (names[0] for the first, names[1] for the second); false for text that is not
// three components of a vec.
bool acis_ParseLaw(const std::string& formula, const std::vector<std::vector<std::string>>& names,
                   LawFormula* out);
// The law's point at the parameters; false where the evaluator cannot read or
// evaluate a component.
bool acis_EvaluateLaw(const LawFormula& law, const double* parameters, int count, double out[3]);

// A new program curve of the law over [start, end] (edge-to-curve mode 6); 1 with
// *out set. A formula that cannot be read or followed makes nothing, is reported
// and answers 0.
int16_t GEI_LawCurve(const char* formula, double start, double end, EntData** out);
// A new surface entity (subtype 225, a free surface) holding a single-sided sheet of
// one face of the law over the box; 1 with *out set, else 0 (reported once).
int16_t GEI_LawSurface(const char* formula, double uStart, double uEnd, double vStart, double vEnd,
                       EntData** out);
