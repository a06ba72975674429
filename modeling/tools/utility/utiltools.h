// The utility tools of the Solids palettes' Utils group that grow a solid
// from another: the rib (a wall grown from curves along a dragged
// direction), the lip (a lip along curves on edges or a face of a solid),
// the thickened sheet, text, solid or face, and the loft between a face of
// each of two solids.
//
// Each tool runs its own input loop until the user leaves it. Every solid a
// tool makes is one feature: linked to its inputs, built, then kept in one
// undo command that hides the solid it replaces, or discarded (unlinked and
// destroyed, nothing recorded). Typed values change the solid the tool made
// last, as one command taken back when the solid cannot be rebuilt. Every
// way out of a tool removes the value handler and the Control-key hook it
// installed.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Subtypes the tools make.
inline constexpr uint8_t UTILTOOL_LIP_SUBTYPE = 206;
inline constexpr uint8_t UTILTOOL_LOFT_SUBTYPE = 226;
inline constexpr uint8_t UTILTOOL_RIB_SUBTYPE = 227;
inline constexpr uint8_t UTILTOOL_THICKEN_SUBTYPE = 242;

// Rib kinds (the items of pop-up 65) and their remembered default.
inline constexpr uint8_t RIB_ONE_SIDED = 1;
inline constexpr uint8_t RIB_TWO_SIDED = 2;
inline constexpr uint8_t RIB_SYMMETRIC = 3;
inline constexpr uint8_t RIB_KIND_LIST = 65;

// Texts: prompts, labels, undo names and messages.
inline constexpr uint32_t RIB_TEXT_PICK_SOLID = 4748;
inline constexpr uint32_t RIB_TEXT_PICK_CURVES = 4749;
inline constexpr uint32_t RIB_TEXT_DIRECTION = 4750;
inline constexpr uint32_t RIB_TEXT_PICK_NEXT_SOLID = 5338;
inline constexpr uint32_t RIB_TEXT_EXTEND = 5339;
inline constexpr uint32_t RIB_TEXT_KIND = 5340;
inline constexpr uint32_t RIB_TEXT_THICKNESS_1 = 5336;
inline constexpr uint32_t RIB_TEXT_THICKNESS_2 = 5337;
inline constexpr uint32_t RIB_TEXT_CHANGE = 5178;
inline constexpr const char* RIB_UNDO_NAME = "Undo Rib";
inline constexpr const char* RIB_NOT_A_RIB = "Solid must have RIB subtype";
inline constexpr const char* RIB_NOT_SIDED = "It must be one or two -sided RIB solid";

inline constexpr uint32_t LIP_TEXT_POINT = 4753;
inline constexpr uint32_t LIP_TEXT_UNDO = 4756;
inline constexpr int16_t LIP_FIRST_PICTURE = 325;

inline constexpr uint32_t THICKEN_TEXT_THICKNESS = 1054;
inline constexpr uint32_t THICKEN_TEXT_UNDO = 1055;
inline constexpr uint32_t THICKEN_TEXT_PICK = 1056;
inline constexpr uint32_t THICKEN_TEXT_FAILED = 5179;
inline constexpr uint32_t THICKEN_TEXT_FAILED_TITLE = 5180;
inline constexpr uint32_t THICKEN_TEXT_SIDE = 4606;

inline constexpr uint32_t LOFT_TEXT_VALUE = 1503;
inline constexpr uint32_t LOFT_TEXT_PICK = 2061;
inline constexpr uint32_t LOFT_TEXT_UNDO = 2062;
inline constexpr uint32_t LOFT_TEXT_CHANGE = 1430;

// ---- rib ----
void ribtool_Run();
// A rib of the kind on the base along the curves and the dragged direction,
// with the remembered thicknesses and draft: kept (one command "Undo Rib"
// hiding the base, attached to the edit bar) or null when it cannot be built
// (then nothing of it remains).
SolidClass* ribtool_MakeRib(EntData* base, const std::vector<EntData*>& curves, const Pt3D& direction,
                            uint8_t kind, uint8_t extend);
void ribtool_ShowOneSidedValues(double t1, double angle);
void ribtool_ShowTwoSidedValues(double t1, double t2, double angle);
// The value handlers: the fields read into the remembered values (a first
// thickness of 0 beeps and changes nothing), then the attached rib changed,
// its layout chosen by its own kind.
int16_t ribtool_OnOneSidedValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                 int16_t live);
int16_t ribtool_OnTwoSidedValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                 int16_t live);
// On the release of Control: the attached, selected one- or two-sided rib
// turned to its other side and rebuilt (not recorded for undo); when it
// cannot be rebuilt it keeps its side and body.
int16_t ribtool_OnControlKey(int16_t callKind);
// A remembered kind outside 1..3 (an edited settings file) becomes the default.
uint8_t ribtool_ClampKind(uint8_t kind);

// ---- lip ----
void liptool_Run();
void liptool_RunMethod(int16_t method);
// A lip on the solid picked now (the current selection's items give its
// edge records and face flag) along the curves, from the point.
SolidClass* liptool_MakeLip(int16_t method, EntData* solid, const std::vector<EntData*>& curves,
                            const Pt3D& point);
// The unit tangent of the picked edge nearest the curves; (1, 0, 0) when no
// picked id is an edge of the solid. Pairs without closest points are skipped.
Pt3D liptool_EdgeDirection(EntData* solid, const std::vector<EntData*>& curves);
uint8_t liptool_ClampMethod(uint8_t method);

// ---- thicken ----
void thickentool_Run();
void thickentool_ShowValues(double thickness);
int16_t thickentool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// ---- face loft ----
void lofttool_Run();
int16_t lofttool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The tools' entries registered with profiletool_Dispatch (and removed).
void utiltool_RegisterTools();
void utiltool_UnregisterTools();
