// Entities from the items a kernel translator read: the walk over the items and
// the converter of each kind.
//
// Bodies become solids (subtype 16) when closed, kernel surfaces (subtype 225)
// when they have faces that close nothing, kernel curves (subtype 20, with
// NURBS data) when they have edges only; loose faces become kernel surfaces,
// loose edges program curves, loose points point entities. Every entity is
// appended to the model list the moment it is made (so an interrupted import
// keeps what was converted), or to the caller's list `into` when one is given, and takes the colour the file
// gave its item. Solids and surfaces made from a file show no silhouettes.
//
// What could not be converted is counted, not shown one box at a time: the walk
// shows one summary box with the counts when anything was left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/io/io_step.h"

class EntData;
class kelList;

inline constexpr uint32_t XLAT_STR_ADDING = 822;
inline constexpr uint32_t XLAT_STR_REPAIRING = 9113;
inline constexpr uint32_t XLAT_STR_SUMMARY = 9114;
inline constexpr uint32_t XLAT_STR_SKIPPED_BODIES = 9115;
inline constexpr uint32_t XLAT_STR_FAR_POINTS = 9116;
inline constexpr uint32_t XLAT_STR_FAILED_ITEMS = 9117;
inline constexpr uint32_t XLAT_STR_REFUSED = 9123;
inline constexpr uint32_t XLAT_STR_REFUSED_TITLE = 9124;
inline constexpr uint32_t XLAT_STR_NOTHING_IMPORTED = 9125;

inline constexpr uint8_t XLAT_SOLID_SUBTYPE = 16;
inline constexpr uint8_t XLAT_SURFACE_SUBTYPE = 225;

// What one walk made and left out.
struct XlatImportCounts {
    int solids = 0;
    int surfaces = 0;
    int curves = 0;
    int points = 0;
    int skippedBodies = 0;  // bodies that gave no entity
    int farPoints = 0;      // points the entity model refused (too far out)
    int failed = 0;         // faces, edges and points whose conversion failed
    int LeftOut() const { return skippedBodies + farPoints + failed; }
    int Made() const { return solids + surfaces + curves + points; }
};

// Converts the items in order (progress text 822, the total at least 5), then
// shows one summary box under `title` naming `path` when anything was left out:
// the counts of what the conversion left out and the `notes` of what the read
// left out, one a line; when nothing at all was made, the box says so. Answers
// the counts. With `repair`, every body is repaired first (STEP_RepairBody).
XlatImportCounts XLAT_ImportItems(const std::vector<tvk::StepItem>& items, bool repair,
                                  const std::string& title, const std::string& path = std::string(),
                                  const std::vector<std::string>& notes = {});

// The lines that name the items a read left out for geometry that is not
// finite or beyond the model's range: a heading, then one line per item.
std::string XLAT_RefusedText(const std::vector<std::string>& refused);
// One message naming the file and the items left out for such geometry.
void XLAT_ShowRefused(const std::vector<std::string>& refused, const std::string& path,
                      const std::string& title);

// One body: repaired first with `repair`, then made the entity its shape says
// and appended. A body that gives no entity is skipped and logged; 1 when an
// entity was made.
int16_t STEP_ImportBody(const tvk::BodyPtr& body, int16_t repair, XlatImportCounts* counts,
                        kelList* into = nullptr);
// The body to use for an import with repair on: the body itself when it is a
// valid closed solid, else the first healing that closes it (two attempts, the
// second healing failing faces one by one), else the body unrepaired.
tvk::BodyPtr STEP_RepairBody(const tvk::BodyPtr& body);

// A kernel surface of the one face of `sheet` (a face the file gave on its
// own), with the face's colour: 1 when made and appended.
int16_t XLAT_ImportFace(const KernelObject& face, XlatImportCounts* counts, kelList* into = nullptr);
// A program curve of the edge (straight edges lines, elliptic ones circles or
// ellipses, others kernel curves with NURBS data), with the colour of the edge:
// 1 when made and appended.
int16_t XLAT_ImportEdge(const KernelObject& edge, XlatImportCounts* counts, kelList* into = nullptr);
// A point entity at a point body's point or at a vertex; positions the entity
// model refuses (their coordinates adding up to 1e9 or more) make none.
int16_t XLAT_ImportPoint(const tvk::BodyPtr& point, XlatImportCounts* counts, kelList* into = nullptr);
int16_t XLAT_ImportVertex(const KernelObject& vertex, XlatImportCounts* counts, kelList* into = nullptr);

// The kernel object's colour (inherited from its body) onto the entity; an
// object without one leaves the entity's colour.
void XLAT_TakeKernelColour(EntData* entity, const KernelObject& object);
