// The mesh tools: the "Mesh:" palette (tool 110) and its four tools, which
// make MeshClass entities as the user picks them:
//   3 Nodes and 4 Nodes  one facet of three or four picked points (Enter after
//                        the third point of 4 Nodes makes a triangle);
//   From Curves          a mesh skinned over two or more picked curves, linked
//                        to them (LINK_CMESH, in pick order) and rebuilt when
//                        they change;
//   Extrude              each picked curve or polygon swept along a vector of
//                        two picked points, linked to its curve
//                        (LINK_EXTRUDE_MESH).
// Each tool runs its own input loop until the user leaves it; each command is
// one undo command. Extrude and From Curves show their settings in the tool
// edit bar, where a committed change applies at once to the meshes just made
// (From Curves also offers its curve spacing on the data-entry bar).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/editbar/editbar.h"

class EntData;
class MeshClass;
class PopUpClass;

inline constexpr int16_t MESH_PALETTE_ID = 110;
// The application state's palette slot, and so the Window menu's row (item
// 2), that shows and hides the palette.
inline constexpr int MESH_PALETTE_SLOT = 2;
inline constexpr int16_t MESH_ITEM_COUNT = 4;
enum MeshToolItem : int16_t {
    MESH_ITEM_THREE_NODES = 0,
    MESH_ITEM_FOUR_NODES = 1,
    MESH_ITEM_FROM_CURVES = 2,
    MESH_ITEM_EXTRUDE = 3,
};

// Texts of the tools.
inline constexpr uint32_t MESHTOOL_TEXT_X = 150;
inline constexpr uint32_t MESHTOOL_TEXT_Y = 151;
inline constexpr uint32_t MESHTOOL_TEXT_Z = 152;
inline constexpr uint32_t MESHTOOL_PROMPT_THREE_NODES = 1380;
inline constexpr uint32_t MESHTOOL_PROMPT_FOUR_NODES = 1381;
inline constexpr uint32_t MESHTOOL_UNDO_NODES = 1382;
inline constexpr uint32_t MESHTOOL_UNDO_EXTRUDE_CHANGE = 1383;
inline constexpr uint32_t MESHTOOL_TEXT_POINTS = 1384;
inline constexpr uint32_t MESHTOOL_PROMPT_EXTRUDE_CURVES = 1385;
inline constexpr uint32_t MESHTOOL_PROMPT_EXTRUDE_VECTOR = 1386;
inline constexpr uint32_t MESHTOOL_UNDO_EXTRUDE = 1387;
inline constexpr uint32_t MESHTOOL_UNDO_CURVES_CHANGE = 1388;
inline constexpr uint32_t MESHTOOL_TEXT_SPACING = 1389;
inline constexpr uint32_t MESHTOOL_PROMPT_CURVES = 1390;
inline constexpr uint32_t MESHTOOL_UNDO_CURVES = 1391;
inline constexpr uint32_t MESHTOOL_TEXT_TITLE = 1399;
// The data-entry bar's option list of curve spacings.
inline constexpr uint8_t MESHTOOL_SPACING_LIST = 19;

// The settings the tools share while the program runs (not saved).
struct MeshToolSettings {
    double extrusion[3] = {1.0, 0.0, 0.0};  // inches; X set once per run by the document unit
    int32_t pointCount = 25;                // points along each curve
    double samplingKind = 0.0;              // From Curves: MESH_SAMPLE_* for new meshes (0: even)
    bool firstRun = true;
};
MeshToolSettings& meshtool_Settings();

// ---- the palette and the tool ----
// Builds and opens the palette (once); null when it could not be made. The
// caller stores its window in the mesh palette's slot.
PopUpClass* meshtool_BuildPalette();
PopUpClass* meshtool_Palette();
// Tool 110: the tool of the palette's current item; any other waits for a click.
void meshtool_Run();
// Registers tool 110; and removes it.
void meshtool_Register();
void meshtool_Unregister();

// ---- the tools ----
void meshtool_Nodes(int16_t nodes);
void meshtool_Extrude();
void meshtool_FromCurves();

// ---- the edit bar's callbacks (EditBarCallback) ----
// Texts are read in the C locale; an unreadable text counts 0. A count whose
// whole part is 0 or 1 is not taken and the bar shows the previous one again.
int16_t meshtool_ExtrudeBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                                   int16_t deferred);
int16_t meshtool_FromCurvesBarChanged(const EditBarTexts& texts, const uint8_t* kinds, int16_t changedField,
                                      int16_t deferred);

// link_Add (curve, mesh, LINK_CMESH, 0, 1) for every curve in order; the count.
int32_t meshtool_LinkCurves(const std::vector<EntData*>& curves, MeshClass* mesh);

// The meshes the latest Extrude command made, which its bar edits; empty
// outside the Extrude tool and after a change from the bar applied.
const std::vector<MeshClass*>& meshtool_LastExtrusions();

// Makes the tools' mesh allocation fail (tests of the clean exits); false restores.
void meshtool_FailAllocationsForTest(bool fail);
