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

#include "modeling/acis/mesh/facets.h"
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
// The layer rule alone: the current layer when the option asks for it, else
// the source's.
int16_t ChangeType_ResultLayer(const EntData* source);
// A new entity that already has its look: put on the layer of the rule,
// selected and drawn when asked, appended to the model list and recorded as
// added.
void ChangeType_PlaceResult(const EntData* source, EntData* made, bool select, bool draw);
// A conversion refused for a reason of its own: an information box naming the
// entity (the text's "%s"), not shown while the program runs quietly.
void ChangeType_ReportRefusal(EntData* entity, uint32_t textId, const char* fallback);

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
// edge's spline data. A line gives a modeller curve in either mode; one of
// several segments the curve through every one of its points. Not in the
// model; null when none.
EntData* ChangeType_MakeSplineCurve(EntData* entity, int16_t mode);
// A B-spline of n points and their tangent handles (2n def points): the drawn
// points, or a line's own points when it has several segments; null when the
// curve gives no points.
EntData* ChangeType_CurveToHandleSpline(EntData* entity);

// ---- dimensions and symbols ----
int16_t ChangeType_DimensionToPieces(EntData* entity);
int16_t ChangeType_SymbolToPieces(EntData* entity);

// ---- solids, surfaces and text to curves ----
// Solids and surfaces to their isolines, edges and silhouettes; text to its
// outline curves (converted when at least one group came). 0 for any other kind.
int16_t ChangeType_EntityToCurves(EntData* entity);
// The isolines when either count is nonzero, then the edges and the
// silhouettes from the current view's eye towards its reference point
// (silhouette mode 2 for a locked surface or a solid marked for fine facets).
// 0, isolines kept, when the edges cannot be made.
int16_t ChangeType_BodyToCurves(EntData* entity);
// Each curve of the list (entity pointers, now the model's) given the
// source's look and the layer rule, selected, recorded as added, drawn.
void ChangeType_AddCurves(const EntData* source, kelList* curves);
// The text's outline curves and one group per outline; the number of groups.
int32_t ChangeType_TextToCurves(EntData* entity);

// ---- to surfaces ----
// A mesh to one planar surface per facet, a solid or surface to one surface
// per face. 0 for any other kind.
int16_t ChangeType_EntityToSurfaces(EntData* entity);
// One free surface per face in the face's colour; a torus solid through its
// spline sheets.
int16_t ChangeType_BodyToSurfaces(EntData* entity);
int16_t ChangeType_TorusToSurfaces(EntData* torus);
// A triangle's plane, or one four-sided plane for a quadrilateral whose fourth
// corner lies within CHANGETYPE_QUAD_PLANAR of the plane of the first three,
// else its triangles 0-1-2 and 2-3-0. Degenerate facets make nothing. 1 when
// any surface was made; the surfaces are not selected.
int16_t ChangeType_MeshToSurfaces(EntData* mesh);
inline constexpr double CHANGETYPE_QUAD_PLANAR = 1e-14;

// ---- to meshes ----
// A mesh to one mesh per facet; a solid or surface to a mesh of its facets at
// the parameters the user chose. 0 for any other kind.
int16_t ChangeType_EntityToMesh(EntData* entity, int16_t deleteSources);
// A mesh of two facets or more (or of one facet and no def points) becomes
// one mesh per facet with its normals and reversed flag; the source is erased.
int16_t ChangeType_ExplodeMesh(EntData* entity);
// Faceted again at the chosen parameters (asked unless the run reuses them)
// and a new mesh of the facets; the source's own data go on record first.
int16_t ChangeType_BodyToMesh(EntData* entity, int16_t deleteSources);
// Shows the entity alone, runs the Mesh Parameters dialog on it and puts the
// display back. True on OK, the parameters then in *params.
bool ChangeType_AskMeshParams(EntData* entity, FacetParams* params);
// Mode 0 with an entity: every entity of the model hidden but that one, the
// shown flags kept aside; mode 1: the kept flags given back. The view is
// redrawn either way.
void ChangeType_IsolateForPreview(int16_t mode, EntData* entity);
// The parameters of the last OK of the dialog run from here (all 0 before:
// the dialog then starts from the entity's own).
extern FacetParams ChangeType_MeshParams;
// Set by the answer to the question of a run: mesh the rest without asking.
extern uint8_t ChangeType_ReuseMeshParams;

// ---- to solids ----
// A closed mesh to one solid; a solid of several lumps to one solid per lump
// of nonzero volume. A one-lump solid is reported; an open mesh is refused by
// name. The source is never changed here.
int16_t ChangeType_EntityToSolids(EntData* entity);
