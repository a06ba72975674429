// Helpers shared by the curve sources of the kernel interface.
#pragma once

#include <memory>

#include "platform/kernel/geom.h"

class EntData;

// The prepared kernel edge of a curve (built on demand): the one the curve keeps
// when it still belongs to the curve's kernel object, else a new one, which a curve
// entity then keeps. Null when the curve has no edge.
std::shared_ptr<tvk::geom::CurveEdge> acis_PreparedEdge(EntData* curve);
