// The Coons (tangent) cover of subtype 63: a net over four sides, linked to the
// surface by LINK_COONS_SURF in order. A curve parent is a side itself; a surface
// parent gives its edge curve whose id the cover keeps for that position (Param1 ..
// Param5 for positions 0 to 4). Cross curves between opposite sides leave a side
// that lies on a parent surface along that surface's cross derivative, so that the
// cover meets the surface smoothly; Param6 is the number of curves per direction.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class ASurfClass;
class CurveClass;
class EntData;
class kelList;

// The net density's bounds: at least the two sides, at most this many curves.
inline constexpr int COONS_MinDensity = 2;
inline constexpr int COONS_MaxDensity = 110;
// How near a side's points must lie to a surface for it to support the side.
inline constexpr double COONS_SupportGap = 0.005;

// The builder of subtype 63: COONS_Build over the LINK_COONS_SURF parents.
int16_t SURF_BuildTangentCover(ASurfClass& surface);
// 1 when the surface got its new body, 0 otherwise (its body unchanged).
int16_t COONS_Build(ASurfClass& surface, kelList* parents);

// The density read from Param6, clamped to 2 .. 110 (the clamped value kept).
int COONS_Density(ASurfClass& surface);
// Copies of the sides (the caller owns them): curves as they are, surfaces' edge
// curves by the stored ids. Parents that give no curve give nothing.
std::vector<CurveClass*> COONS_CollectSides(ASurfClass& surface, kelList* parents);
// The first surface parent near which the curve lies at its length fractions 0,
// 1/3, 2/3 and 1; null when none.
EntData* COONS_FindSupport(CurveClass& curve, kelList* parents);
// The derivative across the rail (the one less along the tangent), at its own
// length, pointing away from the support S.
Pt3D COONS_CrossDirection(const Pt3D& point, const Pt3D& du, const Pt3D& dv, const Pt3D& tangent,
                          EntData* support);
// The nearest point of the support's facets to P (P itself without facets).
Pt3D COONS_ClosestOnFacets(EntData* support, const Pt3D& point);
// A handle longer than the chord between the two points is cut to half the chord.
void COONS_ClampHandles(const Pt3D& a, const Pt3D& b, Pt3D* handleA, Pt3D* handleB);
// The cross curve between the rails A and B at fraction t (a new spline with its
// handles), the side curves C and D giving its ends' directions where a rail has no
// support; null when neither rail lies on a parent surface.
CurveClass* COONS_CrossCurve(CurveClass& a, CurveClass& b, CurveClass& c, CurveClass& d, double t,
                             kelList* parents);
// V's cross curves made to pass through U's cross curves.
void COONS_ThreadFamily(std::vector<CurveClass*>& u, std::vector<CurveClass*>& v);
// The point and unit tangent at fraction t of the curve's length.
bool curve_PointAtLengthFraction(CurveClass& curve, double t, Pt3D* point, Pt3D* tangent);
