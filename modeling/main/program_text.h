// The texts' part of the program's wiring: documents read text records
// (type 5) as TextClass entities; the solid builders take a text's outline
// curves from TextClass::ToCurves; the stroke font is read at start-up; the
// font menus (144 and 178) hand their commands to the menu-command
// dispatcher (menu 144's handler is the text menus', program_texttools.cpp)
// and check the first selected text's font, or the default. The font items
// of a menu without a handler, and a font dialog item whose menu has no font
// dialog, are shown unavailable; menu 178's handler and font dialog are the
// dimensions' (program_dimensions.cpp), menu 144's font dialog the text tools'.
//
// The interfaces with one provider each answer their text questions through
// the functions below: the importers' makers (program_entapi_makers.cpp), the
// entity services' font table and the undo history's font marks
// (program_views.cpp), the drawing windows' and the shell's font menus
// (program_windows.cpp, program_shell.cpp), the redraw's text font
// (program_redraw.cpp), the snap cache's text box (program_snap.cpp) and the
// eye dropper's font copy (program_selcmds.cpp). The solid builders' interface,
// installed here, also answers a sketch's profile curves from the sketch
// queries (sketch_CollectProfile).
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

void program_InstallText();
void program_RemoveText();

namespace program_text {

// ---- the importers' makers ----
EntData* MakeText(const Pt3D& position);
char* TextField(EntData& text);
bool SetJustify(EntData& text, uint8_t code);
bool GetJustify(const EntData& text, uint8_t* code);
bool SetHeight(EntData& text, float height);
bool GetHeight(const EntData& text, float* height);
bool SetAngle(EntData& text, float degrees);
bool SetStyle(EntData& text, uint8_t style);
bool GetAngle(const EntData& text, float* degrees);

// ---- fonts ----
// The font id of a text; false for an entity that is not a text.
bool FontIdOf(const EntData& entity, int16_t* id);
// Marks the fonts in use and rebuilds both font menus.
void RebuildFontMenus();
// The font table for the entity services.
int FontTableCount();
int16_t FontTableId(int index);
void FontTableSetUsed(int index, bool used);

// ---- the text box and the eye dropper ----
// The laid-out box of a text as five points; false for another entity.
bool TextOutline(EntData& entity, Pt3D outline[5]);
// Copies the source text's font record (font, style, height, angle) into the
// destination text, recorded for undo first; false when either is no text.
bool CopyTextFont(const EntData& source, EntData& destination);

}  // namespace program_text
