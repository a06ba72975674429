// The conversion commands of Change Type and the per-entity routines they run.
//
// Every command is one user command for undo: it opens an undo command,
// converts the entities one by one, disposes of each converted source when
// asked to, and closes the undo command. A source whose conversion failed is
// left in place and named on the status line; the run goes on with the next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/dialogs/modeling/changetype/changetype.h"

class EntData;
class EntListClass;
class LineClass;
class kelList;

// What one command did: the sources converted and the first that was not.
struct ChangeTypeOutcome {
    bool ran = false;  // false: nothing to do, or the link question was answered no
    int32_t converted = 0;
    int32_t failed = 0;
};

// Runs the command of a target on the entities (all of the target's kind).
ChangeTypeOutcome ChangeType_RunCommand(ChangeTypeCommand command, int16_t mode,
                                        const std::vector<EntData*>& list, int16_t deleteSources);

// ---- the frame ----
// True when the command may go on: always with the flag off or when no
// entity has links; else the user's answer to the question (no while the
// program runs quietly).
bool ChangeType_ConfirmLinks(const std::vector<EntData*>& list, int16_t deleteSources);
// With the flag on: the source's links removed (recorded), the source erased
// and recorded deleted. With the flag off nothing changes.
void ChangeType_DisposeSource(EntData* entity, int16_t deleteSources);
// The attributes of a new entity: its source's look, the current layer when
// the option asks for it (else the source's), selected, drawn, appended to
// the model list and recorded as added.
void ChangeType_AdoptResult(const EntData* source, EntData* made);

// ---- curves to lines and polylines ----
// Mode 1: segments along what is drawn (a text through its outlines); mode 2
// one polyline through a curve. Nonzero when converted.
int16_t ChangeType_EntityToLines(EntData* entity, int16_t mode);
// A line's segments: pairs of def points of a subtype-2 line, consecutive
// pairs otherwise; a line of at most two points is left as it is (0).
int16_t ChangeType_LineToSegments(EntData* line);
// One two-point line per pair of consecutive display points; 0 (nothing
// made) for an entity with fewer than two.
int16_t ChangeType_DisplayToSegments(EntData* entity);
// A polyline through the curve: its exact end points and its display points
// in between moved onto the curve; a polygon's display points as they are; a
// line without display points its def points. Null when no point came.
std::unique_ptr<LineClass> ChangeType_CurveToPolyline(EntData* entity);
// The document writer's form: the segments given the source's attributes and
// layer, appended to the list, neither selected, drawn nor recorded. 1 when
// any was made.
int16_t ChangeType_ExplodeToLineList(EntData* entity, EntListClass* list);

// ---- text outlines ----
// Every closed contour of every character becomes a polygon (lines 0) or a
// run of lines (lines != 0; into the list when given, else the model list).
// A text outside the TrueType fonts goes through the stroke font; both that
// change and the subtype's round trip are recorded for undo. 0 when a
// character gave no outline.
int16_t ChangeType_TextOutline(EntData* text, int16_t lines, kelList* list);
// The lines of one contour: a two-point line per stroke of the stroke font,
// else one line through all the points.
int16_t ChangeType_TextContourToLines(EntData* text, const std::vector<struct Pt3D>& points, kelList* list);
int16_t ChangeType_TextToPolygons(EntData* entity);

// ---- curves to B-splines and modeller curves ----
// The new curve takes the source's place in the link graph when the sources
// are deleted. 1 when a curve was made.
int16_t ChangeType_ReplaceCurve(EntData* entity, int16_t deleteSources, int16_t mode);
// Mode 1 the B-spline approximation, mode 2 a modeller curve of the kernel
// edge's spline data. Not in the model; null when none.
EntData* ChangeType_MakeSplineCurve(EntData* entity, int16_t mode);
// A B-spline of n points and their tangent handles (2n def points); null
// when the curve gives no points.
EntData* ChangeType_CurveToHandleSpline(EntData* entity);

// ---- dimensions and symbols ----
int16_t ChangeType_DimensionToPieces(EntData* entity);
int16_t ChangeType_SymbolToPieces(EntData* entity);
