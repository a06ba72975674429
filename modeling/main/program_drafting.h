// The drafting subsystems' part of the program's wiring. The dash-pattern
// table answers the drawing layer's expanded patterns (DrawServices), the
// document's line-pattern section, and the Line Pattern command, which asks
// for the pattern and its scale in the Line Pattern dialog
// (prompt_LinePattern). The table is made after the start-up template and freed
// at exit through the shell's steps (program_shell.cpp), as is the user
// pen-style list, whose section documents carry while it exists and whose
// styles the pens look up (the entity services, program_views.cpp); a
// change of the document unit gives the built-in styles the new unit's
// weights after the pen menus' weight table is reloaded.
// Documents read hatch records (type 37) as hatches, and the pen and fill
// menu's hatch item runs the hatch command. Documents read polygon records
// (type 7) as polygons; the Tools palette's Polygon item runs the "Polygon:"
// palette, built at start-up under it. The polygons' fill (the pen and fill
// menus), display bytes (the redraw), snap vertices, outline points (the
// curve utilities) and the importers' free polygon are answered by those
// interfaces' single providers (program_solids.cpp, program_redraw.cpp,
// program_snap.cpp, program_kernel.cpp, program_entapi_makers.cpp). The pen and fill
// menu's questions on patterns and pen styles are answered by its one provider
// (program_solids.cpp), the importers' by the one EntApiMakers provider
// (program_entapi_makers.cpp).
// Documents read attribute records (type 40) as attributes, and a table
// record's Update rebuilds its bill-of-materials table. Copies and drags take
// the source's attributes over (program_xformfaces.cpp and
// program_selecttool.cpp answer through CopyBomAttributes).
//
// DrawServices also answers the drawing scale from the print page layout and
// hands the polylines to the EPS and plotter writers while they capture; its
// depth clip keeps the default (off: no preference sets it).
//
// Symbols: documents read symbol records (type 21) as symbols; tool 140 runs
// the "Symbols:" palette, built at start-up, and the Symbol Manager's New,
// Edit and Delete. Definitions draw their members through the current view
// with the instance's matrix multiplied in (the 2D path through the view's
// own matrix, OpenGL through the model-view matrix). The questions of the
// entity services, the importers' makers, the entity menus, the redraw's
// corner markers, the event getter's corner clicks and the window table's
// leaving steps reach the symbols through program_symbols below.
#pragma once

#include <cstdint>

class EntData;
class UndoList;
struct Pt3D;

void program_InstallDrafting();
void program_RemoveDrafting();

class AttributeClass;
class EntData;
namespace program_drafting {
// A copy of an entity takes clones of the source's attributes.
void CopyBomAttributes(EntData& source, EntData& copy);
// The bill-of-materials table for the template placed at a point the user
// picks (the settings through the BOM services); null on cancel or when
// nothing is attributed.
AttributeClass* PlaceBomTable(const AttributeClass& templ);
}  // namespace program_drafting
namespace program_symbols {

bool Editing();
int16_t ConstructionLayer();
int16_t DisplayLayer();
// A new symbol of the subtype (1 definition, 2 instance); null for another subtype.
EntData* Make(uint8_t subType);
// An instance's rotation (degrees), scale and mirror code (0 none, 1 x, 2 y, 3 z).
bool SetPlacement(EntData& symbol, const Pt3D& rotation, const Pt3D& scale, int16_t mirror);
// Whether a definition has instances, or is under editing.
bool InUse(const EntData& definition);
// A new definition at the origin with its default name, in the model list.
EntData* CreateDefinition();
int32_t CountDefinitions();
void SetCurrent(int32_t index);
// The Symbol Manager (after Make Symbol, and the entity menus' item).
void RunManager();
// The exit button after a redraw, and a click on it.
void DrawExitButton();
bool ExitButtonClick(int16_t h, int16_t v);
// Ends definition editing before its window closes or its document goes.
void LeaveEditing();

}  // namespace program_symbols
