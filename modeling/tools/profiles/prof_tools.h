// The profile-solid tools: extrude (four methods and the thin extrusion),
// lathe, add-on and cutout, with the values they keep between uses and the
// re-edit of an existing extrusion, add-on or cutout from the edit bar.
//
// Each tool runs its own input loop until the user leaves it. Every solid a
// tool makes is kept in one undo command with the region or face copy made
// for its profile; a solid the kernel cannot build leaves nothing behind (it
// is unlinked and destroyed, the profile made for it released, no command
// recorded). A typed change is recorded first and, when the solid cannot be
// rebuilt, the tool's own command is taken back, so the undo and redo lists
// are as they were. Every way out of a tool removes the value handler and
// the Control-key hook it installed.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class SolidClass;

// Subtypes the tools make.
inline constexpr uint8_t PROFTOOL_LATHE_SUBTYPE = 1;
inline constexpr uint8_t PROFTOOL_EXTRUDE_SUBTYPE = 4;
inline constexpr uint8_t PROFTOOL_CUTOUT_SUBTYPE = 218;
inline constexpr uint8_t PROFTOOL_ADDON_SUBTYPE = 219;
inline constexpr uint8_t PROFTOOL_THIN_SUBTYPE = 241;

// Undo command names.
inline constexpr uint32_t EXTRUDE_TEXT_UNDO = 1031;
inline constexpr uint32_t EXTRUDE_TEXT_CHANGE = 1034;
inline constexpr uint32_t ADDON_TEXT_UNDO = 1049;
inline constexpr uint32_t CUTOUT_TEXT_UNDO = 1050;
inline constexpr uint32_t ADDON_TEXT_CHANGE = 1033;
inline constexpr uint32_t CUTOUT_TEXT_CHANGE = 1032;
inline constexpr uint32_t LATHE_TEXT_UNDO = 1043;
inline constexpr uint32_t LATHE_TEXT_CHANGE = 1039;
inline constexpr uint32_t THIN_TEXT_UNDO = 1060;
inline constexpr uint32_t THIN_TEXT_CHANGE = 1057;
inline constexpr uint32_t THIN_TEXT_SIDE = 4606;
// Messages.
inline constexpr uint32_t PROFTOOL_TEXT_TITLE = 1038;
inline constexpr uint32_t PROFTOOL_TEXT_BAD_DIRECTION = 4125;
inline constexpr uint32_t PROFTOOL_TEXT_DRAFT_FACE = 2046;
inline constexpr uint32_t LATHE_TEXT_FULL_TURN = 1037;
inline constexpr uint32_t EXTRUDE_TEXT_NO_LENGTH = 1027;
inline constexpr uint32_t EXTRUDE_TEXT_TURNED = 1028;
// The pop-up lists of the data-entry bar.
inline constexpr uint8_t EXTRUDE_METHOD_LIST = 56;
inline constexpr uint8_t ADDON_EXTENT_LIST = 21;

// The values the tools keep for the program run (lengths in inches, angles
// in degrees).
struct ProfToolValues {
    Pt3D vector{0, 0, 1};       // the remembered direction vector
    double length = 1.0;        // the remembered length
    double draftAngle = 0.0;    // the extrusion's draft
    int16_t pending = 0;        // a method run of the extrude or thin tool is active
    double addOnDraft = 0.0;    // the add-on's draft
    double cutoutDraft = 0.0;   // the cutout's draft
    double latheAngle = 360.0;  // the lathe's turn
    double latheDraft = 0.0;    // the lathe's draft
    double pipeRadius = 0.5;
    double thickness1 = 0.1;
    double thickness2 = 0.1;
    double ribDraft = 0.0;
    double thinThickness = 0.1;  // the thin extrusion's wall
    bool thinFirstUse = true;    // the metric thickness is set at the first thin run
    double loftValue = 1.0;
};
ProfToolValues& proftool_Values();
// Back to the values of a program start (tests).
void proftool_ResetValues();

// The length values become 10 mm in a millimetre or centimetre document; other
// units keep every value.
void proftool_SetMetricDefaults();
// An extrusion (4), add-on (219) or cutout (218) put back into the edit bar
// with its values, so that typed values change it; other solids are ignored.
void proftool_EditSolid(SolidClass* solid);
// The values in force of an extrusion, add-on or cutout taken back into the
// remembered length and draft and shown in the bar (after a typed change the
// kernel refused); false, changing nothing, for other solids.
bool proftool_ShowSolidValues(const SolidClass& solid);

// ---- extrude ----
void extrudetool_Run();
void extrudetool_RunMethod(int16_t method);
void extrudetool_ShowValues(const Pt3D& vector, double angle);
int16_t extrudetool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
void extrudetool_ApplyValues(const EditBarTexts& texts, int16_t field, int16_t live, uint32_t undoText);
void extrudetool_MakeFromValues(double angle);
int16_t extrudetool_CheckDraftFace(EntData* picked, int32_t faceId);
int16_t extrudetool_CheckDirection(EntData* profile, const Pt3D& vector, int16_t method);
// A new extrusion (not appended, linked or updated): subtype 4, D1 the
// vector's length, D2 the remembered draft, D5..D7 its direction, L1 0.
SolidClass* Solid_MakeExtrusion(int32_t faceId, Pt3D vector);
// A method of the extrude pop-up outside 1..5 (an edited settings file)
// becomes the default.
uint8_t extrudetool_ClampMethod(uint8_t method);

// ---- thin extrusion ----
void thintool_RunMethod();
void thintool_ShowValues(const Pt3D& vector, double thickness);
int16_t thintool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
void thintool_MakeFromValues();
int16_t thintool_OnControlKey(int16_t callKind);
SolidClass* Solid_MakeThinExtrusion(const Pt3D& vector, double thickness, int16_t side);
void thintool_Run();

// ---- add-on and cutout ----
void addtool_Run();
void cutouttool_Run();
int16_t addtool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t cutouttool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
uint8_t addtool_ClampExtent(uint8_t extent);

// ---- lathe ----
void lathetool_Run();
int16_t lathetool_CheckFullTurn();
int16_t lathetool_OnValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The tools' entries registered with profiletool_Dispatch.
void proftool_RegisterTools();
void proftool_UnregisterTools();
