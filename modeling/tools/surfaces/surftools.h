// The surface tools: the "Surfaces:" palette (tool 120) with its sub-palettes
// and loops, the Plane tool, and the tools of the Surface palette that make a
// kernel surface linked to picked curves (Net, Ruled, Skin, NSided,
// Revolution and the branched skin).
//
// Every surface tool picks its curves (or edges of kernel surfaces, which
// stand in as hidden edge curves), creates one surface of its kind, links the
// inputs to it in the order its builder reads them and updates it. A surface
// that builds joins the model in one undo command with the edge curves it
// uses; one that does not is taken apart again with those edge curves, and
// nothing of it stays linked anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class ASurfClass;
class EntData;
class PopUpClass;
class SurfClass;
struct PickResult;

// ---- palettes ----
inline constexpr int16_t SURFTOOL_GROUP_ID = 120;
// The sub-palettes: group item i owns SURFTOOL_PRIMS_ID + i.
inline constexpr int16_t SURFTOOL_PRIMS_ID = 16;
inline constexpr int16_t SURFTOOL_SURF_ID = 17;
inline constexpr int16_t SURFTOOL_FEATURE_ID = 18;
inline constexpr int16_t SURFTOOL_UTILS_ID = 19;
inline constexpr int16_t SURFTOOL_LOCAL_ID = 20;
// The Window menu's row (application palette slot) of "Surfaces:".
inline constexpr int SURFTOOL_PALETTE_SLOT = 3;

enum SurfGroupItem : int16_t {
    SURFGROUP_PRIMS,
    SURFGROUP_SURFACE,
    SURFGROUP_FEATURES,
    SURFGROUP_UTILS,
    SURFGROUP_LOCAL,
    SURFGROUP_COUNT
};
enum SurfItem : int16_t {
    SURF_ITEM_NET,
    SURF_ITEM_RULED,
    SURF_ITEM_SKIN,
    SURF_ITEM_NSIDED,
    SURF_ITEM_REVOLUTION,
    SURF_ITEM_SWEPT1,
    SURF_ITEM_SWEPT2,
    SURF_ITEM_SWEPT3,
    SURF_ITEM_TUBE,
    SURF_ITEM_COUNT,
    // Run by the Surface loop, shown by no item.
    SURF_ITEM_BRANCHED = 9
};
inline constexpr int16_t SURFTOOL_UTILS_COUNT = 8;
inline constexpr int16_t SURFTOOL_LOCAL_COUNT = 5;
inline constexpr int16_t SURFTOOL_FEATURE_COUNT = 5;
inline constexpr int16_t SURFTOOL_PRIMS_PLANE = 0;

// Texts.
inline constexpr uint32_t SURFTOOL_TEXT_GROUP = 1815;
inline constexpr uint32_t SURFTOOL_TEXT_NO_ITEM = 1583;
inline constexpr uint32_t SURFTOOL_TEXT_TOO_MANY = 6222;
inline constexpr uint32_t SURFTOOL_TEXT_COPLANAR = 6223;
inline constexpr uint32_t SURFTOOL_TEXT_TITLE = 3611;
inline constexpr uint32_t SURFTOOL_TEXT_PICK = 6225;
inline constexpr uint32_t SURFTOOL_TEXT_PICK_NEXT = 6226;
inline constexpr uint32_t SURFTOOL_TEXT_PLANE_POINT = 6227;
inline constexpr uint32_t SURFTOOL_TEXT_PLANE_POINTS = 6228;
inline constexpr uint32_t SURFTOOL_TEXT_NO_PLANE = 6229;
inline constexpr uint32_t SURFTOOL_TEXT_PLANE = 3864;
inline constexpr uint32_t SURFTOOL_TEXT_OVERLAP = 6343;
inline constexpr uint32_t SURFTOOL_TEXT_OVERLAP_TITLE = 6344;
inline constexpr uint32_t SURFTOOL_TEXT_NO_COVER = 6345;
inline constexpr uint32_t SURFTOOL_TEXT_NO_COVER_TITLE = 6346;
inline constexpr uint32_t SURFTOOL_TEXT_AXIS_POINTS = 1458;
inline constexpr uint32_t SURFTOOL_TEXT_SAME_CURVE = 6190;
inline constexpr uint32_t SURFTOOL_TEXT_PICK_AXIS = 6192;
inline constexpr uint32_t SURFTOOL_TEXT_PLANE_COUNT = 6197;
inline constexpr uint32_t SURFTOOL_TEXT_DRAFT_LINES = 6204;
// A surface that failed with no report of its own.
inline constexpr uint32_t SURFTOOL_TEXT_NOT_BUILT = 6128;

// What runs a palette item: the tool runs its own input loop until the user
// leaves it, then returns.
using SurfTool = void (*)();
// Registers (null removes) the tool of an item of a sub-palette (its group
// item); out of range is ignored. The program registers the tools it has.
void surftool_SetTool(int16_t group, int16_t item, SurfTool tool);
SurfTool surftool_Tool(int16_t group, int16_t item);

// Builds "Surfaces:" 15 pixels below the Tools bar with its sub-palettes in
// order (Surface, Utils, the mesh palette, "SurfPrim:", Local, Features), then
// the metric step. The mesh palette comes from the step the program hands in
// (none: skipped). True when the group is open.
using SurfPaletteStep = void (*)();
void surftool_SetMeshPaletteStep(SurfPaletteStep step);
bool surftool_BuildSurfacesPalette();
// The "SurfPrim:" palette under the group's item 0 and that item's loop come
// from the surface primitive tools, which the program hands in (null: none;
// the item then has no palette and its loop waits for a click).
void surftool_SetPrimsPalette(SurfPaletteStep build, SurfTool run);
bool surftool_BuildSurfPalette();
bool surftool_BuildUtilsPalette();
bool surftool_BuildPrimsPalette();
bool surftool_BuildLocalPalette();
bool surftool_BuildFeaturePalette();
PopUpClass* surftool_Palette(int16_t menuId);
// The metric step: millimetre and centimetre documents get metric tool values.
void surftool_SetMetricDefaults();
// The tube radius from the current view's width (0.05 of it, rounded to a
// whole number above 1; 1.0 without a view).
double surftool_TubeRadiusForViewWidth(double width, bool haveView);

// The tool values the palettes set (inches).
struct SurfToolDefaults {
    double tubeRadius = 1.0;
    double sweepLength = 1.0;
    Pt3D sweepVector{0.0, 0.0, 1.0};
    double filletRadius = 0.5;
    double offsetDistance = 0.25;
    double draftLength = 2.0;
};
SurfToolDefaults& surftool_Defaults();

// The group's loops, for its items 0..4.
void surftool_PrimsLoop();
void surftool_SurfaceLoop();
void surftool_FeatureLoop();
void surftool_UtilsLoop();
void surftool_LocalLoop();
void surftool_RunGroup(int16_t group);

// ---- common steps ----
// The inputs of a surface (and the edge curves a pass made).
using SurfInputs = std::vector<EntData*>;
// A change of a surface's construction fields by a typed value.
using SurfChange = void (*)(ASurfClass& surface, double value);
// Sections of the current pick list: accepted (1) or refused (0). Mode 10 is
// the light check (no minimum, no coplanarity). Refusals show 6222 (more than
// 50), 6223 (two neighbouring sections in one plane, one of them closed) or
// the kernel edge check's message. Edge curves made here are appended to
// *made; the caller discards them when it makes nothing.
inline constexpr int16_t SURFTOOL_LIGHT_CHECK = 10;
inline constexpr int32_t SURFTOOL_MAX_SECTIONS = 50;
int16_t surftool_CollectSections(std::vector<EntData*>* list, int16_t mode, std::vector<EntData*>* made);
// The input of a pick: its edge curve for a kernel surface picked at an edge
// (appended to *made), the entity itself otherwise; null when none.
EntData* surftool_InputOf(const PickResult& pick, std::vector<EntData*>* made);
// Unlinks and deletes edge curves that never joined the model.
void surftool_DiscardEdgeCurves(std::vector<EntData*>* made);
// The commit step: updates the surface; built, it joins the model with the
// edge curves in one undo command named by `undoName` and is drawn (true);
// not built, it is taken apart with the edge curves (false), and when no kernel
// report said why (and the caller left the reports on), a box says that the
// surface could not be built.
bool surftool_Commit(ASurfClass* surface, SurfInputs* made, uint32_t undoName);
// The discard step: the surface and the edge curves unlinked and deleted.
void surftool_Discard(ASurfClass* surface, std::vector<EntData*>* made);
// The end of a pass: nothing selected, a committed surface on the edit bar.
void surftool_EndPass(ASurfClass* made);
// The surfaces of the last pass of the Revolution tool.
std::vector<ASurfClass*>& surftool_LastMade();
// Applies a change to every live surface of the last-made list in one undo
// command; a surface whose update fails rolls the whole command back.
// False when nothing was changed.
bool surftool_ChangeLastMade(uint32_t undoName, SurfChange change, double value);

// ---- Plane tool ----
void surftool_PlaneTool();
// The plane setup every method shares, at `origin` with `normal` (unit).
SurfClass* surftool_NewPlane(const Pt3D& origin, const Pt3D& normal);
// Methods 4 and 5 from their points: false (nothing to make) when the points
// give no direction. Method 4 takes the direction from the second point to
// the first and the third point as the origin; method 5 the normal of the
// three points at the first.
bool surftool_PlaneFromNormalPoints(const Pt3D* points, int32_t count, Pt3D* normal, Pt3D* origin);
bool surftool_PlaneFromThreePoints(const Pt3D* points, Pt3D* normal, Pt3D* origin);
// The edit-bar callback of the axis methods: a typed origin moves the attached
// plane (one undo command) or makes a new one.
int16_t surftool_PlaneBarCallback(const std::vector<double>& xyz, int16_t live);
// Makes n planes along the curve, equally spaced, in one undo command.
int32_t surftool_PlanesAlongCurve(EntData* curve, int32_t n);
extern Pt3D gPlaneAxis;

// ---- the section tools ----
void surftool_Net();
void surftool_Ruled();
void surftool_Skin();
void surftool_SkinLoop(uint8_t option);
void surftool_NSided();
void surftool_Branched();
void surftool_Revolution();
void surftool_RevolveAboutPoints();
void surftool_RevolveAboutCurve();
int16_t surftool_RevolveAngleEdited(double angle, int16_t live);
extern double gRevolveAngle;
// Writes the skin options into a new skin of `sections` sections.
void surftool_WriteSkinFields(ASurfClass& surface, uint8_t option, size_t sections, bool guided);
// 0 when the draft angles are on and the first and last entities are lines.
int16_t surftool_CheckSkinDraft(EntData* first, EntData* last);
// The Control-key handlers of the two skin options: a release opens the
// Advanced Skin Options once. Always 1.
int16_t surftool_SkinControlKey(int16_t event);
int16_t surftool_SkinGuidedControlKey(int16_t event);
// ---- the sweeps and the tube ----
void surftool_Swept1();
void surftool_Swept2();
void surftool_Swept3();
void surftool_Tube();
// Shows the vector and its length in the edit bar and remembers them.
void surftool_ShowSweepVector(const Pt3D& vector);
// The Swept1 bar: x, y, z and the length; a typed length (field 3) keeps the
// direction. A zero vector or length is ignored.
int16_t surftool_SweepVectorEdited(const std::vector<double>& values, int16_t field, int16_t live);
// The sweep of the picked profiles along the second point minus the first.
ASurfClass* surftool_MakeVectorSweep(const Pt3D points[2]);
// One Swept2 pass loop for the bar's style and end values (style 1, 2, 3 are
// stored as 1, 0, 2).
void surftool_PathSweepPass(uint8_t style, uint8_t end);
// The hidden origin marker of a style-0 sweep, linked to it; not yet in the
// model (it joins it with the sweep's command).
EntData* surftool_MakeOriginMarker(ASurfClass* surface, const Pt3D& point);
// Param5 and Param6: the path parameters of the two def points lying on the path.
void surftool_SetSweepPortion(ASurfClass* surface, EntData* path);
// Control held while the rails are picked stretches the profiles. Always 0.
int16_t surftool_Swept3ControlKey(int16_t event);
extern int16_t gRailStretch;
extern int16_t gRailStage;
// A typed tube diameter: half of it is the radius of the attached tube (one
// undo step) and of the next; zero or less is refused with a beep.
int16_t surftool_TubeDiameterEdited(double diameter, int16_t live);

// The cover's boundary from the picked curves (a group's curves, an edge
// pick's edge curve, a polygon as it is): 1 when accepted, in chain order, or
// in pick order when the curves close in separate loops. Two curves sharing
// a stretch are refused (6343, the second shown wider); an open chain gets the
// open-ends question, with point markers at the open ends on yes. Edge curves
// made are appended to *made; the caller discards them when nothing is made.
int16_t surftool_CollectBoundary(std::vector<EntData*>* list, std::vector<EntData*>* made);
// Whether a stretch of curve a lies on curve b (ends that meet are no stretch).
bool surftool_CurveLiesAlong(EntData* a, EntData* b);
// 1 at the first ordered pair of different curves of the list of which the
// first lies along the second; with `show` the second is drawn once wider.
int16_t surftool_FindOverlap(const std::vector<EntData*>& list, bool show);

// ---- the Utils palette's tools ----
// Items of the "SurfUtls:" palette.
enum SurfUtilsItem : int16_t {
    SURF_UTILS_CUT,
    SURF_UTILS_PROJECT,
    SURF_UTILS_SURF_INTERSECT,
    SURF_UTILS_CURVE_INTERSECT,
    SURF_UTILS_BOOLEAN,
    SURF_UTILS_JOIN,
    SURF_UTILS_TRIM,
    SURF_UTILS_SILHOUETTE,
};
// Items of the "SurfFeature:" palette.
enum SurfFeatureItem : int16_t {
    SURF_FEATURE_OFFSET,
    SURF_FEATURE_BLEND,
    SURF_FEATURE_DRAFT,
    SURF_FEATURE_FILLET,
    SURF_FEATURE_TANGENT_COVER,
};

inline constexpr uint32_t SURFTOOL_TEXT_TRIM_UNDO = 1447;
inline constexpr uint32_t SURFTOOL_TEXT_TRIM_SURFACE = 1475;
inline constexpr uint32_t SURFTOOL_TEXT_TRIM_TOOLS = 1476;
inline constexpr uint32_t SURFTOOL_TEXT_PROJECT_UNDO = 1449;
inline constexpr uint32_t SURFTOOL_TEXT_PROJECT_CURVES = 1481;
inline constexpr uint32_t SURFTOOL_TEXT_PROJECT_TARGET = 1482;
inline constexpr uint32_t SURFTOOL_TEXT_PROJECT_POINTS = 1483;
inline constexpr uint32_t SURFTOOL_TEXT_PROJECT_IMPRINT = 5893;
void surftool_Trim();
void surftool_Project();
// A hidden trim holder (kind 55), not yet in the model; null when none can be had.
ASurfClass* surftool_NewTrimHolder();
// The surface split by the tools in one undo command: the surface hidden, a
// trim holder linked from it and the tools (in order), one piece per face
// linked from the holder. With `keep` (the point where the user picked the
// surface), only the piece on that side is made and the holder keeps the
// point, so that its rebuild keeps the same side. The pieces; none (nothing
// changed, nothing recorded) when the split fails or gives no face.
std::vector<ASurfClass*> surftool_TrimSurface(ASurfClass* surface, const std::vector<EntData*>& tools,
                                              const Pt3D* keep = nullptr);
// A hidden projection holder (kind 50), not yet in the model; null when none can be had.
ASurfClass* surftool_NewProjectHolder();
// One holder per curve in one undo command, each with its projected curves
// along second - first (a shorter direction: the closest-point image) by the
// method (1 along, 2 the sweep's trace, 3 onto face faceId). The number of
// curves made; 0 (nothing recorded) when none was made.
int32_t surftool_ProjectCurves(EntData* target, int method, const std::vector<EntData*>& curves,
                               int32_t faceId, const Pt3D& first, const Pt3D& second);
// The imprint feature in the target's place (a solid: kind 46, a kernel
// surface: kind 60) in one undo command, the target hidden. False, nothing
// left behind, when the feature does not build.
bool surftool_ImprintCurves(EntData* target, int method, const std::vector<EntData*>& curves, int32_t faceId,
                            const Pt3D& first, const Pt3D& second);

// ---- the Local palette's tools ----
// Items of the "SurfLocal:" palette.
enum SurfLocalItem : int16_t {
    SURF_LOCAL_MATCH,
    SURF_LOCAL_REBUILD,
    SURF_LOCAL_UNTRIM,
    SURF_LOCAL_ELEVATE,
    SURF_LOCAL_ADD_KNOT,
};
void surftool_Match();
void surftool_Rebuild();
void surftool_Untrim();
void surftool_Elevate();
void surftool_AddKnot();
// The uniform option's knot count (6 at start, kept until the program ends) and
// the largest count it takes.
inline constexpr int16_t SURFTOOL_KNOT_COUNT_START = 6;
inline constexpr int16_t SURFTOOL_MAX_KNOT_COUNT = 100;
inline constexpr uint32_t SURFTOOL_TEXT_KNOT_LIMIT = 6421;
extern int16_t gKnotCount;
// The replacement of the old surface by the new one (whose body is set; it is
// given kind 225 and updated) in one undo command, named by `undoName` unless a
// command is open already: the new surface joins the model with the old one's
// attributes and render properties, the old one is marked deleted. False (the
// new surface deleted, nothing recorded) when it cannot be made part of the model.
bool surftool_ReplaceSurface(ASurfClass* old, ASurfClass* made, uint32_t undoName);
// The steps of the tools on one surface; true when the surface was replaced.
bool surftool_RebuildSurface(ASurfClass* surface);
bool surftool_UntrimSurface(ASurfClass* surface);
// 1 replaced; -1 a degree above 22 (explained); 0 otherwise.
int16_t surftool_ElevateSurface(ASurfClass* surface);
// Knot lines at count - 1 evenly spaced parameters both ways into a copy that
// replaces the surface (count 1: the copy alone; 0 or less: one line through the
// middle each way). Refused for a trimmed surface and counts above 100.
bool surftool_AddKnotsTo(ASurfClass* surface, int16_t count);
// Knot lines through the surface point nearest to `point`: both ways inside, the
// one line across a point on a boundary.
bool surftool_InsertKnotAt(ASurfClass* surface, const Pt3D& point);
void surftool_AddKnotsUniform();
void surftool_AddKnotAtPoint();
// The edit bar's count field: the first number of the text becomes the count
// (refused with a status message above 100; below 0 counts as 0). 1 when taken.
int16_t surftool_KnotCountEdited(const std::string& text);
// The matched surface of `changed` along its edge, meeting `target` (mode 0 G1, 1
// G2); `changed` is hidden in the same undo command, which offers no redo.
bool surftool_MatchSurfaces(ASurfClass* target, ASurfClass* changed, int32_t edgeId, int16_t mode);
void surftool_MatchPick(int16_t mode);
