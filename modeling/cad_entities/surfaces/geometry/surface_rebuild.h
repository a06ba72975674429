// The surface rebuild: a kernel surface of one boundary loop replaced by a fresh
// surface of the same shape made from simpler data: a net through its four
// boundary curves, a cover of three sides, a skin between two sides of a
// three-sided patch whose middle side is straight, or a net through its own
// isolines when it is untrimmed. After a net or an isoline rebuild the user is
// told how far the new surface strays from the old one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ASurfClass;
class CurveClass;
class EntData;

// The rebuild cases.
inline constexpr int16_t SURF_REBUILD_NONE = 0;
inline constexpr int16_t SURF_REBUILD_NET = 1;
inline constexpr int16_t SURF_REBUILD_COVER = 2;
inline constexpr int16_t SURF_REBUILD_ISOLINES = 3;
inline constexpr int16_t SURF_REBUILD_SKIN = 10;

// Texts: the title, the failure, the deviation label after a net, the title and
// label after an isoline rebuild.
inline constexpr uint32_t SURF_TEXT_REBUILD_TITLE = 3377;
inline constexpr uint32_t SURF_TEXT_REBUILD_FAILED = 5028;
inline constexpr uint32_t SURF_TEXT_NET_DEVIATION = 3376;
inline constexpr uint32_t SURF_TEXT_ISO_TITLE = 5026;
inline constexpr uint32_t SURF_TEXT_ISO_DEVIATION = 5027;

// Deviation limits: a net within this needs no refinement; isoline nets stop
// once within the second.
inline constexpr double SURF_REBUILD_NET_GOOD = 0.01;
inline constexpr double SURF_REBUILD_ISO_GOOD = 0.001;
// Sides of this length or less are not counted.
inline constexpr double SURF_REBUILD_SHORT_SIDE = 1e-4;

// A family of curves the rebuild owns.
using SurfFamily = std::vector<std::unique_ptr<EntData>>;

// Rebuilds the surface. *result is set to null first; on success it receives the
// new surface (not updated, in no list, the caller's). On failure the user has seen
// message 5028 and the surface is as it was.
void SURF_Rebuild(EntData* surface, EntData** result);

// Sorts the surface's edge curves (sides of 1e-4 or less dropped) into the case
// and two families of copies: four sides give case 1 (family A the first side and
// the side opposite to it, family B the other two); three give case 2, or 10 when
// the middle one is straight (all in family A). Any other count: case 0, false.
bool SURF_RebuildSortEdges(ASurfClass* surface, int16_t* rebuildCase, SurfFamily* a, SurfFamily* b);

// Whether the other curve's ends both lie at least 0.001 from the first curve.
bool SURF_CurveClearOf(CurveClass* first, CurveClass* other);
// Whether the curve's ends lie more than 1e-4 apart and its points at 0.1 .. 0.9
// are collinear with them.
bool SURF_CurveIsStraight(CurveClass* curve);

// The largest distance of up to 27 points of the candidate's isolines (u at 1/4,
// 1/2 and 3/4) from the source, never below *deviation (its starting value). False
// when an isoline came out empty.
bool SURF_MaxDeviation(EntData* source, EntData* candidate, double* deviation);

// Nets the families and refines a net that strays more than 0.01: *candidate may be
// replaced by a better surface. Shows the deviation; true when the net is within
// 0.01 after the refinement.
bool SURF_RebuildRefine(EntData* source, SurfFamily* a, SurfFamily* b,
                        std::unique_ptr<ASurfClass>* candidate);

// Nets of 2 to 7 isolines of the source in each direction until one lies within
// 0.001; the new surface keeps the body of the closest net, whose deviation is
// shown. True when a net was built.
bool SURF_RebuildFromIsolines(EntData* source, SurfFamily* a, SurfFamily* b, ASurfClass* target);
