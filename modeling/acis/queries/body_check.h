// Body checks: whether a kernel object is sound, a problem code and message for one
// curve's edge or one surface's first face, and program curves that show the
// edges whose uses within their faces fail.
//
// The verdict is always the checker's own (the kernel layer's validity check);
// the check log only carries the findings in text for the user and the
// part-verification dialog. The program's own log is a file of this process in
// the per-user temp folder, written afresh by each check that gets no log from
// its caller; a line holding "Error" or "error" is an error line, one holding
// "Warning" or "warning" a warning line. Findings are written as error lines;
// edges whose tolerance exceeds the model's are written as warning lines before
// them (the object still passes).
//
// Problem codes of the edge and face checks, from the checker's statuses (the
// last status in the list that the table names decides; statuses it does not
// name leave the code as it is; 1 when none is named), each with the text id of
// its message:
//
//   code  text  statuses (tvk::CheckStatus)
//   1     -     no named status
//   2     16    no3DCurve, noCurveOnSurface, noSurface: geometry missing
//   3     17    invalid3DCurve, multiple3DCurve, invalidPolygonOnTriangulation:
//                 the geometry itself is faulty
//   4     18    invalidPointOnCurve, invalidPointOnCurveOnSurface,
//                 invalidPointOnSurface: an end or vertex lies off its geometry
//   5     19    invalidDegeneratedFlag: a collapsed edge is not marked so, or
//                 a marked one is not collapsed
//   6     20    invalidCurveOnSurface, invalidCurveOnClosedSurface,
//                 invalidSameParameterFlag: an edge leaves its face's surface
//   7     21    selfIntersectingWire, intersectingWires,
//                 invalidImbricationOfWires: boundaries cross
//   8     22    invalidRange, invalidSameRangeFlag: a parameter range is wrong
//   9     23    invalidToleranceValue: a tolerance is wrong
//   10    24    emptyWire, redundantEdge, invalidWire, redundantWire, notClosed,
//                 notConnected, freeEdge, invalidMultiConnexity, badOrientation,
//                 badOrientationOfSubshape: a boundary is open, broken or
//                 turned the wrong way
//
// The shell and solid statuses (emptyShell, redundantFace,
// invalidImbricationOfShells, unorientableShape, subshapeNotInShape,
// enclosedRegion) and checkFail are not about one edge or face and are not named.
// The message line is "<text 25>: <the problem's text>\n".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/shape_check.h"

class EntData;
class kelList;

// The problem code the statuses give, and the text id of its message (0 for none).
int16_t GEI_ProblemCode(const std::vector<tvk::CheckStatus>& statuses, uint32_t* messageId);

// Checks a kernel object: 1 when the checker finds it sound, 0 when it is faulty,
// cannot be checked, or is empty. The findings go into `log` when given, else into
// the program's own log, which is then scanned for a warning line before the
// first error line (*warnings; 0 with a caller's log).
int16_t GEI_CheckEntity(const KernelObject& object, int16_t* warnings, FILE* log);
// The program's own log: 1 when it holds an error line; *warnings is 1 when a
// warning line comes before or on the first error line. 0 (no error) when the
// log cannot be read. `path` names another log to scan.
int16_t GEI_ScanCheckLog(int16_t* warnings, const char* path = nullptr);
// The path of the program's own log (one per process).
const std::string& GEI_CheckLogPath();

// GEI_CheckEntity with the program's log, warnings discarded; an empty object is
// invalid.
int16_t GEI_IsEntityValid(const KernelObject& object);
// Of the entity's kernel object; 0 when it has none.
int16_t GEI_IsBodyValid(const EntData* entity);
int16_t GEI_CheckBody(const EntData* entity, int16_t* warnings, FILE* log);

// The problem code of a curve's kernel edge (0 when it has none); with a message,
// the message is emptied first and receives the message line when a named
// problem was found.
int16_t GEI_CheckEdge(EntData* curve, std::string* message);
// The same for the first face of the entity's body (0 without a body or a face).
int16_t GEI_CheckFace(const EntData* entity, std::string* message);

// Appends to the list a new program curve (owned by the list's user) for the edge
// of every edge use of the entity's body that fails within its face, placed by the
// body's own transform.
void GEI_GetBadEdgeCurves(const EntData* entity, kelList* list);
