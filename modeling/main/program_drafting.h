// The drafting subsystems' part of the program's wiring. The dash-pattern
// table answers the drawing layer's expanded patterns (DrawServices), the
// document's line-pattern section, and the Line Pattern command, whose
// dialog stands in as the "Input String" value prompt for the pattern number
// until the general dialogs bring the Line Pattern dialog (the pattern scale
// is kept as it is). The table is made after the start-up template and freed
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
// DrawServices keeps its other defaults: no depth clip (preferences), drawing
// scale 1 (the print page layout) and no capture writers (EPS, plotter).
#pragma once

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
