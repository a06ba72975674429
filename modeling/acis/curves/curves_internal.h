// Helpers shared by the curve sources of the kernel interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/geometry/geom.h"

class EntData;

// The prepared kernel edge of a curve (built on demand): the one the curve keeps
// when it still belongs to the curve's kernel object, else a new one, which a curve
// entity then keeps. Null when the curve has no edge.
std::shared_ptr<tvk::geom::CurveEdge> acis_PreparedEdge(EntData* curve);
// The prepared edges a curve runs along, in its order: its one edge, or each edge
// of its wire for a curve of several (a polyline); empty when it has none.
std::vector<std::shared_ptr<tvk::geom::CurveEdge>> acis_PreparedEdges(EntData* curve);

// The entities ordered end to end as curves chain: from the chain's start (the first
// curve with an end touching exactly one other curve, else the first curve), each
// next one is the first curve not yet taken with an end within the tolerance of an
// end of the curve taken last. With connectedOnly only that run is answered;
// otherwise the curves left over follow in their order, and entities that are not
// curves after them.
std::vector<EntData*> acis_ChainOrder(const std::vector<EntData*>& in, double tolerance, bool connectedOnly);

// Adds p to the points unless one of them lies within the segment tolerance of it
// (the vertex two edges of a wire share is met by both).
void acis_AddDistinct(std::vector<tvk::Point3>& points, const tvk::Point3& p);

// Keeps the busy indicator and the Escape interrupt off for the life of a scope
// (kernel work that must neither show the indicator nor stop at Escape) and
// restores both.
class acis_QuietKernel {
  public:
    acis_QuietKernel();
    ~acis_QuietKernel();
    acis_QuietKernel(const acis_QuietKernel&) = delete;
    acis_QuietKernel& operator=(const acis_QuietKernel&) = delete;

  private:
    uint8_t busy_ = 1;
    uint8_t interruptible_ = 1;
};

// The builders' outputs (curve_edges.h): both cleared on entry; a made wire handed out
// as its first edge and, with makeWire, as the wire. Hand answers 1 when the wire
// was made (0 leaves the outputs empty).
void acis_ClearBuilt(KernelObject* edge, tvk::BodyPtr* body);
int16_t acis_HandBuilt(const tvk::OpResult& made, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// What GEI_FacetFreeformCurve asks of a curve's faceting: the chord, the curve's display
// segments within the point buffer as the budget, its facet option.
tvk::geom::FacetRequest acis_FacetRequest(EntData* curve, double tolerance);
// Stores the points as the curve's display points; 1 when it has some.
int16_t acis_StoreDisplayPoints(EntData* curve, const std::vector<tvk::Point3>& points);
