// The Blend, Draft, Fillet and Tangent Cover tools of the "SurfFeature:"
// palette: each picks edges or faces of kernel surfaces, solids and curves,
// makes one kernel surface of its kind linked to what was picked, and keeps
// the surface only when its kernel body builds. A surface that does not build
// is unlinked and destroyed at once, so nothing of it reaches the model list,
// the undo history or the saved document. A value typed in the edit bar
// rebuilds the surface attached to the bar in one undo command; a value the
// kernel refuses takes that command back, the surface keeping its old value
// and body.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/tools/surfaces/surftools.h"

class ASurfClass;
class EntData;
struct ASurfFields;

// Texts of the feature tools.
inline constexpr uint32_t SURFFEAT_TEXT_BLEND_PROMPT = 1460;
inline constexpr uint32_t SURFFEAT_TEXT_DRAFT_PROMPT = 1498;
inline constexpr uint32_t SURFFEAT_TEXT_DRAFT_CARRIER = 2076;
inline constexpr uint32_t SURFFEAT_TEXT_DRAFT_OPTION = 1497;
inline constexpr uint32_t SURFFEAT_TEXT_FILLET_PROMPT = 4008;
inline constexpr uint32_t SURFFEAT_TEXT_FILLET_CHANGE = 1431;
inline constexpr uint32_t SURFFEAT_TEXT_FILLET_OPTION = 1461;
inline constexpr uint32_t SURFFEAT_TEXT_COVER_PROMPT = 4386;
inline constexpr uint32_t SURFFEAT_TEXT_COVER_FAILED = 1508;
inline constexpr uint32_t SURFFEAT_TEXT_COVER_NO_SURFACE = 6469;
inline constexpr uint32_t SURFFEAT_TEXT_BLEND_ZERO = 6470;
inline constexpr uint32_t SURFFEAT_TEXT_NO_FILLET = 6471;
inline constexpr uint32_t SURFFEAT_TEXT_SOLID_FACE = 1213;
inline constexpr uint32_t SURFFEAT_TEXT_BLEND_VALUE = 1503;
inline constexpr uint32_t SURFFEAT_TEXT_BLEND_CHANGE = 1430;
inline constexpr uint32_t SURFFEAT_TEXT_BLEND_UNDO = 1159;
inline constexpr uint32_t SURFFEAT_TEXT_ANGLE = 623;
inline constexpr uint32_t SURFFEAT_TEXT_LENGTH = 618;
inline constexpr uint32_t SURFFEAT_TEXT_DRAFT_UNDO = 1030;
inline constexpr uint32_t SURFFEAT_TEXT_DRAFT_CHANGE = 1184;
inline constexpr uint32_t SURFFEAT_TEXT_RADIUS = 153;
inline constexpr uint32_t SURFFEAT_TEXT_FILLET_UNDO = 1602;
inline constexpr uint32_t SURFFEAT_TEXT_COVER_UNDO = 6220;

// The remembered tool values (kept until the program ends). The fillet radius
// and the draft length are surftool_Defaults()'s, which the metric step sets.
extern double gBlendValue;
extern double gDraftAngle;
extern int16_t gDraftControlOption;
extern int16_t gFilletControlOption;
inline constexpr double SURFFEAT_BLEND_START = 1.0;
// The draft's fitting tolerance, kept in every draft it makes.
inline constexpr double SURFFEAT_DRAFT_TOLERANCE = 0.005;
// The tangent cover's curves per direction.
inline constexpr double SURFFEAT_COVER_DENSITY = 10.0;

// ---- shared steps ----
// The surface built off the model list and, built, added to it in one undo
// command named by `undoName`, with each entity of `hide` (or none) hidden in that same
// command; true when kept. Not built (or refused by the model), it is unlinked
// and destroyed and nothing is recorded.
using SurfHidden = std::vector<EntData*>;
bool surffeat_Commit(ASurfClass* surface, uint32_t undoName, const SurfHidden* hide);
// Changes the surface's fields and rebuilds it in one undo command; when the
// kernel refuses the change the command is taken back (the old fields and
// body restored, the history as it was), the user hears a beep and the
// answer is false.
using SurfFieldsChange = std::function<void(ASurfFields&)>;
bool surffeat_Change(ASurfClass* surface, uint32_t undoName, const SurfFieldsChange& change);
// The live surface of the kind attached to the edit bar, or null.
ASurfClass* surffeat_AttachedSurface(uint8_t kind);
// Reads the first number of the text; false (value unchanged) when none.
bool surffeat_ReadNumber(const std::string& text, double* value);

// ---- Blend ----
void surftool_Blend();
// Picks two edges (and a face for each edge of a solid): true with the
// picked entities in *list, first and last giving the ids.
bool surftool_BlendPick(std::vector<EntData*>* list, int32_t* edge1, int32_t* face1, int32_t* edge2,
                        int32_t* face2);
// The blend of the picks (ids as surftool_BlendPick gives them), built and
// committed; null when it was not made.
ASurfClass* surftool_MakeBlend(const std::vector<EntData*>& list, int32_t edge1, int32_t face1, int32_t edge2,
                               int32_t face2);
// A typed blend value: remembered, and applied to the attached blend unless
// `live`; a value the kernel refuses leaves the old one.
int16_t surftool_BlendEdited(double value, int16_t live);

// ---- Draft ----
void surftool_Draft();
void surftool_DraftShowBar();
// The draft from the carrier (its edge `edgeId`, or the face `faceId` under
// `curve`), built and committed; null when it was not made.
ASurfClass* surftool_MakeDraft(EntData* carrier, EntData* curve, int32_t edgeId, int32_t faceId);
// Typed angle and length (either may be absent: kept), as above.
int16_t surftool_DraftEdited(const double* angle, const double* length, int16_t live);
int16_t surftool_DraftControlKey(int16_t event);

// ---- Fillet ----
void surftool_Fillet();
// The fillet between the two picks' faces, built and committed; the sources
// hidden in its command with the Control option; null when not made.
ASurfClass* surftool_MakeFillet(EntData* first, int32_t face1, const Pt3D& at1, EntData* second,
                                int32_t face2, const Pt3D& at2);
int16_t surftool_FilletEdited(double radius, int16_t live);
int16_t surftool_FilletControlKey(int16_t event);

// ---- Tangent cover ----
void surftool_TangentCover();
// A new, unbuilt cover linked to every pick of the selection, or null when no
// pick is of a kernel surface.
ASurfClass* surftool_MakeTangentCover();
