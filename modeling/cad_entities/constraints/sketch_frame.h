// The frame and layers a sketch solid keeps.
//
// A sketch solid (subtype 237) keeps its origin as its first definition
// point, its X direction in the solid's X-axis vector and its plane normal in
// its second vector (SolidData::YAxis); Y is normal x X. Its four layer ids
// (geometry, constraints, dimensions, construction) are the solid's four
// short fields S1 to S4, each kept one above the id so that a new solid
// (all zero) names no layer.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

struct SketchFrame {
    Pt3D origin;
    Pt3D x{1, 0, 0};
    Pt3D y{0, 1, 0};
    Pt3D normal{0, 0, 1};
};

// The sketch's frame; false for an entity that is no sketch solid.
bool sketch_GetFrame(const EntData* sketch, SketchFrame* frame);
// Stores origin, normal and X direction (both as given) in the sketch solid.
void sketch_SetFrame(EntData* sketch, const Pt3D& origin, const Pt3D& normal, const Pt3D& x);

enum class SketchLayer { geometry = 0, constraints = 1, dimensions = 2, construction = 3 };
// The layer id the sketch keeps for the role; -1 for an entity that is no sketch.
int16_t sketch_LayerId(const EntData* sketch, SketchLayer role);
void sketch_SetLayerId(EntData* sketch, SketchLayer role, int16_t id);
