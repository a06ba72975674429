// The face tools of the Face Opts group ("SolLocal:"): Draft, Match, Move,
// Offset, Remove, Replace, Parting line, Deform and Stretch. Each makes a
// feature solid on top of the solid the user picks, linked to it (and to
// further inputs: a reference or replacing face's entity, parting curves, a
// deform handle), and lets the feature build its own body through the
// solid's rebuild. A built feature hides its parent in one undo command; a
// feature that fails is thrown away and nothing is recorded.
//
// Every tool repeats its cycles until the user leaves it. Draft, Offset,
// Move, Parting line and Deform attach the feature they made to the edit
// bar, so that a value typed afterwards changes it in one undo command (and
// is rolled back when the feature cannot build with it).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class LineClass;
class SolidClass;

// Subtypes of the features.
inline constexpr uint8_t FACETOOL_SUBTYPE_MATCH = 225;
inline constexpr uint8_t FACETOOL_SUBTYPE_DRAFT = 231;
inline constexpr uint8_t FACETOOL_SUBTYPE_PARTING = 232;
inline constexpr uint8_t FACETOOL_SUBTYPE_REMOVE = 233;
inline constexpr uint8_t FACETOOL_SUBTYPE_MOVE = 234;
inline constexpr uint8_t FACETOOL_SUBTYPE_OFFSET = 239;
inline constexpr uint8_t FACETOOL_SUBTYPE_REPLACE = 243;
inline constexpr uint8_t FACETOOL_SUBTYPE_DEFORM = 244;
inline constexpr uint8_t FACETOOL_SUBTYPE_STRETCH = 52;

// Move kinds (the Move tool's popup choice, "LastMoveSelect").
inline constexpr int16_t FACETOOL_MOVE_VERTEX = 1;
inline constexpr int16_t FACETOOL_MOVE_EDGE = 2;
inline constexpr int16_t FACETOOL_MOVE_FACES = 3;
// Deform methods ("LastDeformSelect").
inline constexpr int16_t FACETOOL_DEFORM_MIDDLE = 0;
inline constexpr int16_t FACETOOL_DEFORM_HANDLE = 1;
inline constexpr int16_t FACETOOL_DEFORM_CURVES = 2;

// String ids: prompts, bar labels and undo names.
inline constexpr uint32_t FACETOOL_TEXT_REMOVE_UNDO = 1169;
inline constexpr uint32_t FACETOOL_TEXT_REPLACE_UNDO = 1170;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_UNDO = 1172;
inline constexpr uint32_t FACETOOL_TEXT_OFFSET_UNDO = 1173;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_UNDO = 1174;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_UNDO = 1175;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_CHANGE = 1184;
inline constexpr uint32_t FACETOOL_TEXT_OFFSET_CHANGE = 1185;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_CHANGE = 1186;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_CHANGE = 1187;
inline constexpr uint32_t FACETOOL_TEXT_REMOVE_PICK = 1240;
inline constexpr uint32_t FACETOOL_TEXT_REPLACING_FACE = 1241;
inline constexpr uint32_t FACETOOL_TEXT_REPLACE_PICK = 1242;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_ANGLE = 1247;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_FACES = 1248;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_ROOT = 1249;
inline constexpr uint32_t FACETOOL_TEXT_OFFSET_FACES = 1250;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_FACES = 1251;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_FACES_POINTS = 1252;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_ANGLE1 = 1255;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_ANGLE2 = 1256;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_SOLID = 1257;
inline constexpr uint32_t FACETOOL_TEXT_PARTING_CURVES = 1258;
inline constexpr uint32_t FACETOOL_TEXT_MATCH_PICK = 2044;
inline constexpr uint32_t FACETOOL_TEXT_MATCH_REFERENCE = 2045;
inline constexpr uint32_t FACETOOL_TEXT_MATCH_UNDO = 3065;
inline constexpr uint32_t FACETOOL_TEXT_DRAFT_DIRECTION = 3066;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_CHANGE = 3069;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_UNDO = 3070;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_VALUE = 3071;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_CURVE_FACE = 3072;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_CURVES = 3073;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_HANDLE_UNDO = 3074;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_DRAG = 3075;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_TRACK = 3076;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_POINT_FACE = 3077;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_POINTS = 3078;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_FACE = 3079;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_BUTTON_MIDDLE = 3081;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_BUTTON_HANDLE = 3082;
inline constexpr uint32_t FACETOOL_TEXT_DEFORM_BUTTON_CURVES = 3083;
inline constexpr uint32_t FACETOOL_TEXT_STRETCH_SOLID = 4035;
inline constexpr uint32_t FACETOOL_TEXT_STRETCH_POINTS = 4036;
inline constexpr uint32_t FACETOOL_TEXT_STRETCH_DISTANCE = 4322;
inline constexpr uint32_t FACETOOL_TEXT_STRETCH_CONTINUITY = 5340;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_VERTEX = 5470;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_EDGE = 5471;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_VERTEX_POINTS = 5472;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_EDGE_POINTS = 5473;
inline constexpr uint32_t FACETOOL_TEXT_MOVE_KIND = 1044;
inline constexpr uint32_t FACETOOL_TEXT_STRETCH_UNDO = 5738;
inline constexpr uint32_t FACETOOL_TEXT_OFFSET_DISTANCE = 222;
inline constexpr uint32_t FACETOOL_TEXT_DX = 150;
// The popup lists of the move kind and the stretch continuity; the deform
// method's pictures.
inline constexpr uint8_t FACETOOL_MOVE_KIND_LIST = 66;
inline constexpr uint8_t FACETOOL_STRETCH_LIST = 72;
inline constexpr int16_t FACETOOL_DEFORM_PICTURE = 750;
// The cursor shown over the deform handle.
inline constexpr int16_t FACETOOL_HANDLE_CURSOR = 20;

// ---- the tools ----
void soltool_RunRemoveFaces();
void soltool_RunReplaceFace();
void soltool_RunMatchFace();
void soltool_RunDraft();
void soltool_RunOffsetFaces();
void soltool_RunMoveFaces();
void soltool_RunPartingLine();
void soltool_RunDeform();
void soltool_RunStretch();

// The second face pick of Replace (kind 2) and Match (kind 1): a face of a
// kernel surface or a solid, added to what is selected, so the solid of the
// first pick may give the face too. True with the entity and face id.
bool soltool_PickTargetFace(EntData** entity, int32_t* faceId, int16_t kind);

// The Draft tool's pull direction: the work plane's normal, or the start
// tangent of a picked edge, or the normal of a picked face at the click.
// Draws the direction marker (made when *marker is null, else moved), a
// tenth of the view wide, and answers the unit direction.
Pt3D soltool_PickDraftDirection(LineClass** marker);

// The bar handlers (the edit bar's callback shape: the field texts and
// whether the bar is only being filled).
int16_t soltool_DraftBarHandler(const EditBarTexts& texts, int16_t live);
int16_t soltool_OffsetBarHandler(const EditBarTexts& texts, int16_t live);
int16_t soltool_MoveBarHandler(const EditBarTexts& texts, int16_t live);
int16_t soltool_PartingLineBarHandler(const EditBarTexts& texts, int16_t live);
int16_t soltool_DeformBarHandler(const EditBarTexts& texts, int16_t live);
int16_t soltool_StretchBarHandler(const EditBarTexts& texts, int16_t live);

// A deform feature of the parent (a deform solid of a solid, a deform surface
// of a kernel surface) by the method, made, linked, built and kept or thrown
// away; method 1 brings its handle point at the second of the points, method 2
// links the curves. The kept feature, or null.
EntData* soltool_MakeDeform(int16_t method, EntData* parent, const std::vector<EntData*>* curves,
                            int32_t faceId, const Pt3D* points);
// The handle of a deform feature, followed until a click away from it: a
// press on the handle drags it, and the deform is rebuilt from where it is
// dropped (one undo command per drag).
void soltool_DragDeformHandle(EntData* feature);

// ---- the remembered values (inches and degrees) ----
struct FaceToolValues {
    double draftAngle = -2.0;  // also the parting line's first angle
    double partingAngle2 = -2.0;
    double offsetDistance = 0.25;
    Pt3D moveVector;
    double deformValue = 500.0;
    double stretchDistance = 1.0;
};
FaceToolValues& soltool_FaceToolValues();
// The values back to their inch defaults, the offset distance made a round
// metric one (3 mm, 0.3 cm) for metric documents.
void soltool_ResetFaceTools();
