// The assembly tools of the "Assembly:" palette (palette 201, tool id 201):
// Connection joins a point of one solid to a point of another, Mate lays a
// planar face on a planar face, Align lines up two faces of one kind (planes,
// cones or cylinders, spheres), and Insert puts a cylindrical face into
// another and seats a planar face on a planar face. Each makes an assembly
// solid (see modeling/cad_entities/assembly/assembly.h) holding a placed copy
// of the first solid, which follows both solids from then on; the first solid
// is hidden in the same undo command.
//
// With Control held as the second face is picked, Mate and Align move the
// first solid once instead, through a transform instance of it, and make no
// assembly. Mate, Align and Insert show one edit-bar field, the offset along
// the fixed face's normal; a confirmed value changes the assembly the tool
// made last, as one undo command.
//
// A refused pick shows its message and ends the tool's run (the palette's
// entry starts it again); nothing is made or recorded then. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;
class PopUpClass;
class SolidClass;

// The palette, its slot in the application state and its items.
inline constexpr int16_t ASMTOOL_PALETTE_ID = 201;
inline constexpr int ASMTOOL_PALETTE_SLOT = 9;
enum : int16_t {
    ASMTOOL_ITEM_CONNECTION = 0,
    ASMTOOL_ITEM_MATE = 1,
    ASMTOOL_ITEM_ALIGN = 2,
    ASMTOOL_ITEM_INSERT = 3,
    ASMTOOL_ITEM_COUNT = 4
};

// Texts.
inline constexpr uint32_t ASMTOOL_TEXT_PALETTE = 3156;
inline constexpr uint32_t ASMTOOL_TEXT_OFFSET = 222;
inline constexpr uint32_t ASMTOOL_TEXT_CONNECT_SOLID_1 = 3023;
inline constexpr uint32_t ASMTOOL_TEXT_CONNECT_POINT_1 = 3024;
inline constexpr uint32_t ASMTOOL_TEXT_CONNECT_SOLID_2 = 3025;
inline constexpr uint32_t ASMTOOL_TEXT_CONNECT_POINT_2 = 3026;
inline constexpr uint32_t ASMTOOL_TEXT_MATE_FACE_1 = 3021;
inline constexpr uint32_t ASMTOOL_TEXT_MATE_FACE_2 = 3022;
inline constexpr uint32_t ASMTOOL_TEXT_ALIGN_FACE_1 = 3027;
inline constexpr uint32_t ASMTOOL_TEXT_ALIGN_FACE_2 = 3028;
inline constexpr uint32_t ASMTOOL_TEXT_INSERT_CYLINDER_1 = 3029;
inline constexpr uint32_t ASMTOOL_TEXT_INSERT_CYLINDER_2 = 3030;
inline constexpr uint32_t ASMTOOL_TEXT_INSERT_PLANE_1 = 3031;
inline constexpr uint32_t ASMTOOL_TEXT_INSERT_PLANE_2 = 3032;
inline constexpr uint32_t ASMTOOL_TEXT_UNDO_CONNECTION = 3337;
inline constexpr uint32_t ASMTOOL_TEXT_UNDO_OFFSET = 3338;
inline constexpr uint32_t ASMTOOL_TEXT_UNDO_MATE = 3339;
inline constexpr uint32_t ASMTOOL_TEXT_UNDO_ALIGN = 3343;
inline constexpr const char* ASMTOOL_UNDO_INSERT = "UNDO Insert";
// Messages and their titles.
inline constexpr uint32_t ASMTOOL_MSG_SAME_SOLID = 3331;
inline constexpr uint32_t ASMTOOL_TITLE_SAME_SOLID = 3332;
inline constexpr uint32_t ASMTOOL_MSG_NO_CONNECTION = 3333;
inline constexpr uint32_t ASMTOOL_TITLE_NO_CONNECTION = 3334;
inline constexpr uint32_t ASMTOOL_MSG_NOT_PLANAR = 3335;
inline constexpr uint32_t ASMTOOL_TITLE_NOT_PLANAR = 3336;
inline constexpr uint32_t ASMTOOL_MSG_ALIGN_KIND = 3340;
inline constexpr uint32_t ASMTOOL_TITLE_ALIGN = 3341;
inline constexpr uint32_t ASMTOOL_MSG_ALIGN_OTHER_KIND = 3342;
inline constexpr uint32_t ASMTOOL_MSG_SEAT_OTHER_SOLID = 3344;

// A connection point is at a circle's centre or on an edge within this.
inline constexpr double ASMTOOL_ON_EDGE = 0.0001;
// A snapped point is a spherical face's centre within this.
inline constexpr double ASMTOOL_AT_CENTRE = 0.00001;

// ---- palette and entry ----
// Builds the palette (once): its four pictured items, its name and key.
void assemblytool_BuildPalette();
PopUpClass* assemblytool_Palette();
// Runs the tool of the palette's current item, or waits for a click.
void assemblytool_Run();
// The palette-step builder and the tool-id entry, and their removal.
void assemblytool_Register();
void assemblytool_Unregister();

// ---- the tools ----
void assemblytool_Connection();
void assemblytool_Mate();
void assemblytool_Align();
void assemblytool_Insert();

// ---- the offset field and the Control key ----
// The remembered offset (inches), 0 at start; the direct-move flag.
double assemblytool_Offset();
void assemblytool_SetOffset(double offset);
bool assemblytool_DirectMove();
// Resets the module state (offset 0, direct-move flag 0, no Control press).
void assemblytool_Reset();
// Shows the offset field with its value handler.
void assemblytool_SetupOffsetBar();
// The value handler: texts in inches; live 0 when the user confirmed the
// value. A confirmed value changes the assembly attached to the edit bar as
// one undo command; a value whose rebuild fails leaves the assembly and the
// undo history as they were.
int16_t assemblytool_OnOffsetValue(const std::array<std::string, 10>& texts, int16_t live);
// The Control-key handler: flag 1 when Control goes down, 0 when it goes up.
int16_t assemblytool_OnControlKey(int16_t flag);

// ---- checks: each shows its message and answers false when the pick may not stand ----
bool assemblytool_CheckDistinct(const EntData* first, const EntData* second);
bool assemblytool_CheckPlanarFace(EntData* solid, int32_t face);
// step 1: the kind must be planar, axial or spherical; step 2: it must be `kind`.
// The face's kind on success, 0 otherwise.
int16_t assemblytool_CheckAlignFace(EntData* solid, int32_t face, int16_t kind, int step);
bool assemblytool_CheckSameSolid(const EntData* cylinderSolid, const EntData* planeSolid);

// ---- references ----
struct AsmRef {
    int32_t id = 0;
    double p1 = 0.0, p2 = 0.0;
};
// The connection point of a solid's edge at p: (edge, 0.5, 0.5) at a circle's
// centre, (edge, t, 0) on an edge; false when no edge passes there.
bool assemblytool_FindEdgeRef(SolidClass& solid, const Pt3D& p, AsmRef* out);
// (face, 0, 1) when the face is spherical and p is its centre.
bool assemblytool_FindSphereRef(SolidClass& solid, const Pt3D& p, int32_t face, AsmRef* out);

// ---- creation ----
// The assembly of the kind made from A (moving) and B (fixed) with the
// references, built before it reaches the model: on success it is appended,
// A hidden, both in one undo command of the name, and it is attached to the
// edit bar when `attach`; a build that fails leaves nothing (the new solid
// is unlinked and freed). The assembly, or null.
struct AsmSetup {
    int16_t kind = 0;
    AsmRef first, second;
    int16_t refMode = 0;
    double offset = 0.0;
    double cylinderA = 0.0, cylinderB = 0.0;
};
SolidClass* assemblytool_Create(SolidClass* a, SolidClass* b, const AsmSetup& setup,
                                const std::string& undoName, bool attach);

// ---- direct moves (Control held): one undo command each ----
struct AsmFacePick {
    SolidClass* solid = nullptr;
    int32_t face = -1;
    double u = 0.0, v = 0.0;
    Pt3D point;
};
void assemblytool_MoveMate(const AsmFacePick& a, const AsmFacePick& b, double offset);
void assemblytool_MoveAlign(const AsmFacePick& a, const AsmFacePick& b, double offset);
