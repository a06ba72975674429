// The program's one body-healing service.
//
// Bodies from imports, stitched faces, Booleans and replaced faces often do not close
// within the modelling tolerance. GEI_HealBodies joins a list of bodies into one, sews
// its faces within the stitch tolerance, rebuilds faulty geometry within the geometry
// tolerance, optionally simplifies it and makes it tolerant, checks the result and
// answers a verdict. Each caller fills its own HealOptions.
//
// Each full healing writes its log to "healing.log" in the per-user temporary folder
// (made private to the user; the log is opened without following links), which thus
// always holds the log of the last full healing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;

struct HealOptions {
    int16_t simplify = 0;            // merge faces on one surface (and the simplify-only case)
    int16_t secondFlag = 0;          // kept for the callers; not consulted
    double stitchTolerance = 0.1;    // 0 switches the stitch step off
    double geometryTolerance = 0.0;  // the geometry step runs only above 0
    int16_t makeTolerant = 1;
    int16_t splitFailing = 0;  // heal the faces of bodies that fail the check one by one
    int16_t check = 1;
};

// Verdicts of GEI_HealBodies.
inline constexpr int16_t GEI_HEAL_CLOSED = 1;
inline constexpr int16_t GEI_HEAL_OPEN = -1;
inline constexpr int16_t GEI_HEAL_CHECK_FAILED = -2;
inline constexpr int16_t GEI_HEAL_NOTHING = 0;

// The simplify step's tolerance.
inline constexpr double GEI_SIMPLIFY_TOLERANCE = 0.001;

// Heals the bodies into one: 1 closed (and passing the check when asked), -1 not closed,
// -2 the check failed (before -1), 0 nothing healed (empty input, no body made, or a step
// failed: reported once, not when the user stopped the kernel). On every non-zero verdict
// the healed body is appended to `out`. The inputs never change.
int16_t GEI_HealBodies(const std::vector<tvk::BodyPtr>& in, std::vector<tvk::BodyPtr>* out,
                       const HealOptions& options);

// The bodies grouped by the edges their faces share within `tolerance` (sewing
// would join them): each group lists positions in `in`, ascending, groups in the
// order of their first body; `closed` receives for each group whether its faces
// close. Nothing is healed or changed.
std::vector<std::vector<size_t>> GEI_GroupByEdges(const std::vector<tvk::BodyPtr>& in, double tolerance,
                                                  std::vector<bool>* closed);

// Makes the body tolerant in place: 1, or 0 (nothing reported) when the kernel fails.
int16_t GEI_MakeTolerant(tvk::BodyPtr* body);
// Heals one body (stitch and geometry tolerance 0.01, no make-tolerant step, checked):
// 1 with *out the healed body only when it came out closed and sound.
int16_t GEI_HealSolidBody(const tvk::BodyPtr& body, tvk::BodyPtr* out);
// Counts the faces of a body: analytic (plane, cylinder and cone, sphere, torus) and others.
void GEI_CountFaceKinds(const tvk::Body& body, int32_t* other, int32_t* analytic);
// Simplifies the entity's body (faces on one surface merged); counts receives the other
// and analytic face counts before, then after. 1 when the entity has the simplified body.
int16_t GEI_SimplifyBody(EntData* entity, int32_t counts[4]);
// Heals the entity's body for the verify-and-repair dialog: 1 when the entity has the
// repaired body; 0 leaves it as it was.
int16_t GEI_RepairBody(EntData* entity);
// Counts the tolerant edges and vertices of the entity's body: 1 when it has any, 0
// otherwise or without a body. The draw flag (draw what was counted as well) is not
// acted on: no caller sets it.
int16_t GEI_CountTolerantTopology(EntData* entity, int32_t draw, int32_t* edges, int32_t* vertices);

// The path of the healing log.
std::string GEI_HealingLogPath();
