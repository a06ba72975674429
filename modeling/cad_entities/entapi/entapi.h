// The importer functions: one flat set of plain functions through which the
// readers and writers of the exchange formats build entities and read them
// back without knowing the entity classes.
//
// Calling convention: the first argument points at a 32-bit status, which the
// function fills (when it is given) and returns: 0 success, -1 failure (a
// required argument was null, nothing could be made, a name was not found);
// only the four list functions also answer 1 (nothing to do: no list or holder
// was given). Creators take their inputs first and the new entity's out
// argument last; the header, name, colour and pen functions take the entity
// first; the point, text, circle, arc, ellipse, line and symbol getters and
// setters take it last.
//
// No function throws or shows a message: allocation failures and the lower
// layers' errors are caught here and answer -1 with nothing half-made. A new
// entity's out argument receives null when nothing was made; the caller owns
// the new entity until it is in an owning list (entapi_AddEntitiesToModel).
// Getters given a null entity clear their outputs ((0, 0, 0), 0, black) and
// answer -1. Angles are degrees unless said.
//
// Texts, groups, symbols, polygons, dimension anchors and line patterns are
// reached through EntApiMakers (entapi_makers.h); without a maker for a kind
// its functions answer -1, as entapi_Unsupported does.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// The importers' list: its grow step.
inline constexpr int32_t ENTAPI_LIST_GROW_STEP = 25;
// Text of the progress display of entapi_AddEntitiesToModel.
inline constexpr uint32_t ENTAPI_TEXT_PROGRESS = 822;
// A point is refused when |x| + |y| + |z| reaches this.
inline constexpr double ENTAPI_FAR_POINT = 1e9;
// Circles are made only for radii strictly between these.
inline constexpr double ENTAPI_MIN_RADIUS = 1e-14;
inline constexpr double ENTAPI_MAX_RADIUS = 1e16;
// Names of groups and symbols keep at most this many characters; views 254.
inline constexpr int ENTAPI_NAME_CHARS = 79;
inline constexpr int ENTAPI_VIEW_NAME_CHARS = 254;
// The buffer entapi_GetPatternName fills holds this many bytes, zero included.
inline constexpr int ENTAPI_PATTERN_NAME_SIZE = 32;
// The layer-item flag of entapi_SetLayerFlag and entapi_CreateLayer.
inline constexpr uint32_t ENTAPI_LAYER_FLAG = 0x40000000u;
// The points per row of a mesh made by entapi_CreateExtrusionMesh.
inline constexpr double ENTAPI_EXTRUSION_POINTS = 20.0;

// ---- lists ----
// A new empty pointer list (grow step 25) into *holder. 1 without a holder.
int32_t entapi_NewEntityList(int32_t* status, kelList** holder);
// Deletes every entity of the list, then the list. 1 without a list.
int32_t entapi_DeleteEntityList(int32_t* status, kelList* list);
// Adds the entity unless its type code is 0 (nothing added, status 0). 1 when
// the list or the entity is missing.
int32_t entapi_AddToEntityList(int32_t* status, kelList* list, EntData* entity);
// Moves every entity of *holder's list into the document: views into ViewList
// (sized to the drawing window, at the preferences' scale; the named-view menu
// rebuilt), others into ModelList (hidden when hideFlag is set and the
// entity's import word has both halves non-zero and is not 1; the word is
// cleared). Progress text 822 when showProgress is set. The list is left empty
// and kept. -1 without a model list, 1 without a holder.
int32_t entapi_AddEntitiesToModel(int32_t* status, kelList** holder, int16_t showProgress, int16_t hideFlag);

// ---- the entity header ----
int32_t entapi_SetColor(int32_t* status, EntData* entity, Color8 color);
int32_t entapi_GetColor(int32_t* status, EntData* entity, Color8* color);
int32_t entapi_SetName(int32_t* status, EntData* entity, const char* name);
// Copies at most length - 1 characters; -1 without a buffer or a positive length.
int32_t entapi_GetName(int32_t* status, EntData* entity, char* buffer, int32_t length);
// Bit 0 of the display options: the def points are shown.
int32_t entapi_SetShowDefPoints(int32_t* status, EntData* entity, int16_t on);
int32_t entapi_GetShowDefPoints(int32_t* status, EntData* entity, int16_t* on);
// The byte of the header that only the legacy-format reader and writer use.
int32_t entapi_SetLegacyByte(int32_t* status, EntData* entity, uint8_t value);
int32_t entapi_GetLegacyByte(int32_t* status, EntData* entity, uint8_t* value);
// The pen's pattern by name; an unknown name gives pattern 0 (solid) and -1.
int32_t entapi_SetPattern(int32_t* status, EntData* entity, const char* name);
// With flag non-zero: the pen pattern's name into a buffer of
// ENTAPI_PATTERN_NAME_SIZE bytes. -1 when there is no name or the flag is 0.
int32_t entapi_GetPatternName(int32_t* status, EntData* entity, char* buffer, int16_t flag);
int32_t entapi_SetWeight(int32_t* status, EntData* entity, float weight);
int32_t entapi_SetWeightD(int32_t* status, EntData* entity, double weight);
int32_t entapi_GetWeight(int32_t* status, EntData* entity, float* weight);
int32_t entapi_SetPatScale(int32_t* status, EntData* entity, float scale);
int32_t entapi_SetPatScaleD(int32_t* status, EntData* entity, double scale);
int32_t entapi_GetPatScale(int32_t* status, EntData* entity, float* scale);

// ---- layers (of the current layer table) ----
// The id of the named layer; -1 for a null name or none. No status.
int16_t entapi_FindLayer(const char* name);
// The named layer becomes the entity's (created first when create is set);
// without one the entity keeps its layer. A symbol definition goes to the
// symbol-construction layer. -1 only for a missing entity.
int32_t entapi_SetLayerByName(int32_t* status, EntData* entity, const char* name, int16_t create);
int32_t entapi_SetLayerId(int32_t* status, EntData* entity, int16_t id);
int32_t entapi_GetLayerName(int32_t* status, EntData* entity, char* buffer, int32_t length);
// *id = the named layer's id (-1 for none); 0 when it exists, else -1.
int32_t entapi_GetLayerId(int32_t* status, const char* name, int16_t* id);
int32_t entapi_GetLayerIdByName(int32_t* status, const char* name, int16_t* id);
// One setting of the named layer; -1 when it does not exist. The value byte is
// the layer's named-colour index (255 clears the layer colour).
int32_t entapi_SetLayerVisible(int32_t* status, const char* name, int16_t visible);
int32_t entapi_SetLayerFlag(int32_t* status, const char* name, int16_t on);
int32_t entapi_SetLayerValue(int32_t* status, const char* name, uint8_t value);
int32_t entapi_SetCurrentLayer(int32_t* status, const char* name);
// A layer of that name (also its description) with the settings, unless one
// exists (left unchanged). -1 only when none exists afterwards.
int32_t entapi_CreateLayer(int32_t* status, const char* name, int16_t visible, int16_t flag, uint8_t value);
int32_t entapi_CreateLayerC(int32_t* status, const char* name, int16_t visible, int16_t flag, Color8 color);
// The layer item's pen in and out; -1 for no such layer.
int32_t entapi_SetLayerPen(int32_t* status, int16_t id, const LineFont* pen);
int32_t entapi_GetLayerPen(int32_t* status, int16_t id, LineFont* pen);
int32_t entapi_SetLayerPenByName(int32_t* status, const char* name, const LineFont* pen);
int32_t entapi_GetLayerPenByName(int32_t* status, const char* name, LineFont* pen);

// ---- points and lines ----
// Refused when |x| + |y| + |z| >= 1e9.
int32_t entapi_CreatePoint(int32_t* status, const Pt3D* position, EntData** out);
int32_t entapi_SetPointPos(int32_t* status, const Pt3D* position, EntData* point);
int32_t entapi_GetPointPos(int32_t* status, Pt3D* position, EntData* point);
int32_t entapi_CreateLine(int32_t* status, const Pt3D* start, const Pt3D* end, EntData** out);
// The points as def points, not updated.
int32_t entapi_CreateLinePts(int32_t* status, const Pt3D* points, int32_t count, EntData** out);
// A line constructed from the points, updated.
int32_t entapi_CreateLineArray(int32_t* status, const Pt3D* points, int32_t count, EntData** out);
// The two def points; each point is used or written only when given.
int32_t entapi_SetLineEnds(int32_t* status, const Pt3D* start, const Pt3D* end, EntData* line);
int32_t entapi_SetLineEnds2(int32_t* status, const Pt3D* start, const Pt3D* end, EntData* line);
int32_t entapi_GetLineEnds(int32_t* status, Pt3D* start, Pt3D* end, EntData* line);
int32_t entapi_GetLineEnds2(int32_t* status, Pt3D* start, Pt3D* end, EntData* line);
// A construction line through p1 and p2 reaching twice the current view's
// window width beyond both.
int32_t entapi_CreateXLine(int32_t* status, const Pt3D* p1, const Pt3D* p2, EntData** out);
int32_t entapi_SetPoints(int32_t* status, const Pt3D* points, int32_t count, EntData* entity);
// The first def point and the number of def points.
int32_t entapi_GetPoints(int32_t* status, Pt3D* first, int32_t* count, EntData* entity);

// ---- circles and arcs ----
// Refused unless 1e-14 < radius < 1e16.
int32_t entapi_CreateCircle(int32_t* status, const Pt3D* center, double radius, EntData** out);
int32_t entapi_CreateCircleN(int32_t* status, const Pt3D* center, double radius, const Pt3D* normal,
                             EntData** out);
int32_t entapi_SetCircle(int32_t* status, const Pt3D* center, double radius, EntData* circle);
int32_t entapi_GetCircle(int32_t* status, Pt3D* center, double* radius, EntData* circle);
// An arc of the circle subtype about the centre from the start to the end
// point, counterclockwise about the normal; value is the sweep in degrees of
// the centre-and-sweep subtype, unused by the others.
int32_t entapi_CreateArc(int32_t* status, uint8_t subType, const Pt3D* center, const Pt3D* start,
                         const Pt3D* end, const Pt3D* normal, double value, EntData** out);
// An arc in the XY plane; the angles are radians, stored in degrees.
int32_t entapi_CreateArcAngles(int32_t* status, const Pt3D* center, double radius, double startAngle,
                               double endAngle, EntData** out);
// -1 unless the arc and all four outputs are given.
int32_t entapi_GetArc(int32_t* status, Pt3D* center, double* radius, double* startAngle, double* endAngle,
                      EntData* arc);

// ---- ellipses and splines ----
// Subtype 6 (centre p1, corner p2) when subtypeFlag is set, else 1 (opposite
// corners p1, p2), its X axis along the axis vector; equal angles of 0 mean
// the whole ellipse. value is the ellipse's display mode (0 keeps the default).
int32_t entapi_CreateEllipse(int32_t* status, int16_t subtypeFlag, const Pt3D* p1, const Pt3D* p2,
                             double startAngle, double endAngle, double value, const Pt3D* axis,
                             EntData** out);
// X axis from the centre to the axis end (that distance the X radius), normal
// (0, 0, 1); values: the ratio of the radii, the start and the end angle.
int32_t entapi_CreateEllipseAxes(int32_t* status, const Pt3D* center, const Pt3D* axisEnd,
                                 const double* values, EntData** out);
// The ellipse in major-axis form (see entapi_ellipses.cpp); -1 (nothing
// written) unless the ellipse and all five outputs are given.
int32_t entapi_GetEllipse(int32_t* status, Pt3D* center, Pt3D* majorEnd, double* ratio, double* startAngle,
                          double* endAngle, EntData* ellipse);
// A spline of control points (flag non-zero: through them); deleted and -1
// when its update fails.
int32_t entapi_CreateBSpline(int32_t* status, int16_t flag, const Pt3D* points, int32_t count, EntData** out);
// Needs more than 3 points; 0 only when the spline updates.
int32_t entapi_CreateSplineFromPoints(int32_t* status, const Pt3D* points, int32_t count, EntData** out);
// Through the points, with the given end tangents.
int32_t entapi_CreateSplineTangents(int32_t* status, const Pt3D* points, int32_t count,
                                    const Pt3D* startTangent, const Pt3D* endTangent, EntData** out);

// ---- texts ----
int32_t entapi_CreateText(int32_t* status, const Pt3D* position, EntData** out);
// At most 254 characters into the text's 255-byte field, always terminated.
int32_t ENT_SetText255(int32_t* status, const char* string, EntData* text);
// At most length - 1 characters, terminated.
int32_t entapi_GetText(int32_t* status, char* buffer, int32_t length, EntData* text);
int32_t entapi_SetTextPos(int32_t* status, const Pt3D* position, EntData* text);
int32_t entapi_GetTextPos(int32_t* status, Pt3D* position, EntData* text);
int32_t entapi_SetTextJustify(int32_t* status, uint8_t code, EntData* text);
int32_t entapi_GetTextJustify(int32_t* status, uint8_t* code, EntData* text);
int32_t entapi_SetTextHeight(int32_t* status, float height, EntData* text);
int32_t entapi_SetTextHeightD(int32_t* status, double height, EntData* text);
// The font scale.
int32_t entapi_GetTextHeight(int32_t* status, float* height, EntData* text);
// Degrees; subtype 2 when |angle| >= 0.000036, else 1.
int32_t entapi_SetTextAngle(int32_t* status, float angle, EntData* text);
int32_t entapi_SetTextAngleD(int32_t* status, double angle, EntData* text);
int32_t entapi_GetTextAngle(int32_t* status, float* angle, EntData* text);
// The style byte (4 underlined, 0 plain).
int32_t entapi_SetTextStyle(int32_t* status, uint8_t style, EntData* text);

// ---- meshes, lights and views ----
// One facet of 4 corners (3 when p4 lies within 0.0001 of p1); refused when
// the quadrilateral's normal is not longer than 0.0001.
int32_t entapi_CreateFace(int32_t* status, const Pt3D* p1, const Pt3D* p2, const Pt3D* p3, const Pt3D* p4,
                          EntData** out);
// A subtype-4 mesh extruding the entity along the vector, its child over
// LINK_EXTRUDE_MESH, 20 points per row.
int32_t entapi_CreateExtrusionMesh(int32_t* status, EntData* entity, const Pt3D* vector, EntData** out);
// A mesh over an m x n grid of the points (row by row); -1 when m x n does
// not fit the count or the grid has no face.
int32_t entapi_CreatePolygonMesh(int32_t* status, const Pt3D* points, int32_t count, int32_t m, int32_t n,
                                 int16_t closedM, int16_t closedN, EntData** out);
// A mesh over a rows x columns grid of the points with one normal per
// vertex; -1 when the grid does not fit the count.
int32_t entapi_CreateMeshGrid(int32_t* status, const Pt3D* points, int32_t count, int32_t rows,
                              int32_t columns, EntData** out);
// A light of the kind at the position aimed at the target, coloured from the
// components (0..1); value1 its intensity, value2 its cone angle in degrees.
int32_t entapi_CreateLight(int32_t* status, const Pt3D* position, const Pt3D* target, uint8_t kind,
                           double red, double green, double blue, double value1, double value2,
                           EntData** out);
// A named user view (subtype 20), at most 254 characters of the name.
int32_t entapi_CreateView(int32_t* status, const char* name, const Pt3D* eye, const Pt3D* target,
                          const Pt3D* up, EntData** out);

// ---- groups, symbols, polygons ----
int32_t entapi_CreateGroup(int32_t* status, const char* name, EntData** out);
// The entity becomes a member drawn by the group (LINK_GROUP).
int32_t entapi_AddToGroup(int32_t* status, EntData* entity, EntData* group);
int32_t entapi_CreateSymbolDef(int32_t* status, const Pt3D* insertion, const char* name, EntData** out);
int32_t entapi_GetSymbolDef(int32_t* status, Pt3D* point, char* buffer, int32_t length, EntData* symbol);
int32_t entapi_AddToSymbol(int32_t* status, EntData* symbol, EntData* entity);
// The first definition of the list named so (first 80 characters).
int32_t entapi_FindSymbolDef(int32_t* status, const char* name, EntData** out, kelList* list);
// An instance of the named definition of the list: a negative angle
// (radians) brought into [0, 2 pi), zero scales 1, negative ones made
// positive with the mirror code of the last.
int32_t entapi_InsertSymbol(int32_t* status, const char* name, const Pt3D* position, const Pt3D* scale,
                            double angle, EntData** out, kelList* list);
// Definitions of the list without live members are deleted (kept for undo),
// with their instances, also those that are empty once the instances inside
// them went; `dropped` (when given) counts the definitions deleted.
int32_t entapi_ResolveSymbolDefs(int32_t* status, kelList* list, int32_t* dropped = nullptr);
int32_t entapi_CreatePolygon(int32_t* status, const Pt3D* points, int32_t count, EntData** out);
// The four def points of a subtype-5 entity with exactly four; else -1.
int32_t entapi_GetFourPoints(int32_t* status, Pt3D* points, int32_t* count, EntData* entity);
// A text's position, a circle's or ellipse's centre, a dimension's anchor.
int32_t entapi_GetAnchorPoint(int32_t* status, EntData* entity, Pt3D* point);
// Places an entity read in the plane coordinates of an extrusion normal.
int32_t entapi_ApplyExtrusion(int32_t* status, EntData* entity, const Pt3D* normal);

// ---- features that are not built ----
int32_t entapi_Unsupported(int32_t* status);
int32_t entapi_Unsupported2(int32_t* status);
