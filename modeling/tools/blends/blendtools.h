// The Blend and Chamfer tools of the Solids palette's Features group.
//
// Blend rounds edges, faces and corners of a solid in two families chosen on
// the tool's option bar: constant (edge blend, two-value blend, corner blend)
// and variable (two ends, radius points, radius curve, fixed width,
// holdline). Chamfer bevels them in four constant kinds (equal distance, two
// distances, distance and angle, corner) and five variable ones (two ends,
// four distances, distance-angle ends, distances at points, fixed width).
// Each kind is an input loop: the user picks, the tool makes a feature solid
// that records the pick and the values, and the kernel builds it. The family
// and kind are remembered from one run of the program to the next.
//
// While a kind runs, the edit bar shows its values; typed values become the
// values of the next feature and are applied at once to the feature attached
// to the bar (which stays attached after Enter while the tool runs), as one
// undo command that leaves nothing behind when the kernel refuses them. A
// refused value is not kept for the next feature either: after Enter the bar
// shows the values in force.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"
#include "modeling/selection/pick_request.h"

class EntData;
class SolidClass;

// ---- the tools ----
void soltool_RunBlend();
void soltool_RunChamfer();
// The option bars: the two family buttons and the kind list; they rewrite
// gFilletType (gChamferType).
void soltool_ShowBlendOptionBar();
void soltool_ShowChamferOptionBar();
// One run of the selected kind of a family (a kind outside the family waits for a click).
void soltool_RunConstantBlend();
void soltool_RunVariableBlend();
// The family and kind chosen on the bar after a kind returned; a remembered
// value outside its range is taken as 0.
void soltool_ReadBlendOptionBar();
void soltool_ReadChamferOptionBar();

// ---- the blend kinds ----
void soltool_RunEdgeBlend();
void soltool_RunTwoValueBlend();
void soltool_RunCornerBlend();
void soltool_RunTwoEndsBlend();
void soltool_RunPointRadiusBlend();
void soltool_RunCurveRadiusBlend();
void soltool_RunFixedWidthBlend();
void soltool_RunHoldlineBlend();

// Pick kinds of the edge-blend kind.
inline constexpr int16_t BLEND_PICK_EDGES = 1;
inline constexpr int16_t BLEND_PICK_TWO_FACES = 2;
inline constexpr int16_t BLEND_PICK_EDGE_FACE = 3;
inline constexpr int16_t BLEND_PICK_ONE_FACE = 4;
inline constexpr int16_t BLEND_PICK_SOLID = 6;
// 1 with the pick kind when the selection is a usable edge-blend pick; 0
// after the message when it is refused.
int16_t soltool_ClassifyBlendPick(int16_t* pickKind);
// The feature makers of the selection: 1 when a feature was made, 0 when
// refused, failed or out of memory.
int16_t soltool_MakeEdgeBlend(int16_t wholeSolid);
int16_t soltool_MakeFacePairBlend(const Pt3D& helpPoint);
int16_t soltool_MakeEdgeFaceBlend(const Pt3D& helpPoint);
int16_t soltool_MakeOneFaceBlend();
int16_t soltool_MakeTwoValueBlend();
int16_t soltool_MakeCornerBlend(const Pt3D& corner, EntData* source);
int16_t soltool_MakeTwoEndsBlend();
// The point-radius feature of the placed points (subtype 236 for the blend,
// 211 for the chamfer kind), each with its own radius.
int16_t soltool_MakePointRadiusBlend(const std::vector<Pt3D>& points, const std::vector<double>& radii,
                                     uint8_t subType);
int16_t soltool_MakeCurveRadiusBlend();

// The two-value records of the selection's edges, oriented round their face loops.
int16_t soltool_AddOrientedRecords(EntData* source, SolidClass* feature);
// 1 when the pick point lies nearer the edge's end: *start and *end take the
// two values exchanged.
int16_t soltool_NearEndValues(EntData* source, const Pt3D& pick, int32_t edgeId, double* start, double* end);
// Whether the point lies within 0.01 of the tangent chains of the picked edges.
bool soltool_PointOnChain(const Pt3D& point);
// The chain edge nearest each point and the parameter there; false when a point finds none.
bool soltool_LocateRadiusPoints(EntData* source, const std::vector<Pt3D>& points, std::vector<int32_t>* edges,
                                std::vector<double>* parameters);
// The radii placed with the points of the running point kind; entries follow
// the points, so a table never runs short of its input.
std::vector<double>& soltool_RadiusTable();
// Keeps (or forgets) a copy of the picked edges for the point kinds, which
// the point input's clicks may take out of the selection.
void soltool_KeepPickedEdges(bool keep);
// Tracks up to BLEND_MAX_POINTS points on the chain, labelling each with its
// radius on the view's overlay; the placed points.
std::vector<Pt3D> soltool_TrackRadiusPoints();
// The label text of a radius in the document's unit and precision.
std::string soltool_RadiusLabel(double radius);

// ---- the bars ----
void soltool_LoadBlendBar(SolidClass* feature);
void soltool_LoadTwoValueBar();
void soltool_LoadCornerBar();
void soltool_LoadSingleValueBar();
void soltool_LoadChamferBar(SolidClass* feature);
void soltool_LoadTwoEndsChamferBar();

int16_t soltool_BlendBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t soltool_TwoValueBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                   int16_t live);
int16_t soltool_CornerBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                 int16_t live);
int16_t soltool_TwoEndsBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                  int16_t live);
int16_t soltool_PointRadiusBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                      int16_t live);
int16_t soltool_SingleValueBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                      int16_t live);
int16_t soltool_EqualChamferBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                       int16_t live);
int16_t soltool_TwoDistanceBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                      int16_t live);
int16_t soltool_DistanceAngleBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                        int16_t live);
int16_t soltool_CornerChamferBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                        int16_t live);
int16_t soltool_TwoEndsChamferBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                         int16_t live);
int16_t soltool_FourDistanceBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                       int16_t live);
int16_t soltool_DistanceAngleEndsBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                            int16_t live);

// ---- what both tools share ----
// One family of a tool's option bar: its button (picture and text), the
// label of its kind list, the list, how many kinds it has and the remembered
// kind.
struct BlendFamily {
    int16_t picture;
    uint32_t buttonText;
    uint32_t kindLabel;
    uint8_t kindList;
    int16_t kinds;
    int16_t* kind;
};
// A tool's option bar: its two families (constant, then variable) and the
// remembered choices the bar shows and sets: the family (0 constant, 1
// variable) and the chosen family x 256 + kind.
struct BlendFamilyBar {
    const BlendFamily* families;
    uint8_t* family;
    uint16_t* chosen;
};
// Shows the bar (a remembered family or kind outside its range is taken as
// 0) and sets the chosen kind; reads the family and kind the user chose on it
// and shows it again.
void soltool_ShowFamilyBar(const BlendFamilyBar& bar);
void soltool_ReadFamilyBar(const BlendFamilyBar& bar);
// A tool's run: the bar shown and the options reset, then the chosen kind
// (`runKind`) once after another, the bar read after each, until the tool
// is left; the bar closed at the end.
void soltool_RunFamilyTool(const BlendFamilyBar& bar, void (*runKind)());
// The numbers typed into the edit bar's fields (0 where a field reads as none).
std::array<double, EDITBAR_FIELDS> soltool_BarNumbers(const EditBarTexts& texts);
// The start of the fixed-width kinds: the options dialog on the Control key
// and the width on the edit bar.
void soltool_StartWidthKind();
// The end of a picking kind: the edit bar without a handler, nothing
// selected, no Control-key hook.
void soltool_EndBlendKind();

// ---- shared pick steps ----
// A copy of the selection mask for solids only (kernel surfaces too when
// asked) with the sub-element kinds, counts and finish flag.
PickRequest soltool_BlendRequest(uint32_t subElements, int16_t maximum, bool finish, bool surfaces);
// Shows the prompt and picks; true when something is selected and the tool was not left.
bool soltool_BlendPick(PickRequest& request, uint32_t prompt);
void soltool_BlendClearSelection();
// The edge curve of a solid that shows the edge, or null.
EntData* soltool_FindEdgeCurve(EntData* solid, int32_t edgeId);

// ---- the chamfer kinds ----
void soltool_ChamferEqual();
void soltool_ChamferTwoDistances();
void soltool_ChamferDistanceAngle();
void soltool_ChamferCorner();
void soltool_ChamferTwoEnds();
void soltool_ChamferFourDistances();
void soltool_ChamferDistanceAngleEnds();
void soltool_ChamferByPoints();
void soltool_ChamferFixedWidth();
// The chamfer record writers (source, feature): 1.
int16_t soltool_AddEqualChamferRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddTwoDistanceRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddDistanceAngleRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddTwoEndsRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddFourDistanceRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddDistanceAngleEndRecords(EntData* source, SolidClass* feature);
int16_t soltool_AddCornerRecords(EntData* source, SolidClass* feature, const Pt3D& corner, double distance);

// Forgets the tools' state between program runs (hooks, the edited feature).
void soltool_ResetBlendTools();
