// The text tools' part of the program's wiring: the Tools palette's item 7
// ("Text") runs the text palette's loop, whose palette is built at start-up;
// the Text menu (135) and its Font (144), Style (146) and Size (156)
// sub-menus reach the text menus; the text palette's picture item places a
// picture from a file (pict_PlacePicture).
//
// The interfaces with one provider each answer their text questions through
// the functions below: the Select tool's in-place editing of a text box
// (program_selecttool.cpp) and the Edit commands' refresh of the text menus
// (program_clipboard.cpp).
//
// The text menus' dialogs come from the general dialogs: Text > Size > Other
// Size... asks through the text-size dialog (prompt_TextSizeStr), Text >
// Font's dialog item opens the modeless text font strip (fontdlg_Show),
// which shows the menus' marks and sends its choices through text_MenuCommand.
#pragma once

#include <cstdint>

#include "modeling/dialogs/SelectFont.h"

class EntData;

void program_InstallTextTools();
void program_RemoveTextTools();

namespace program_texttools {

// A font strip's lists: the fonts of a font menu and the sizes of its Size
// menu, as the menus show them now (the text's and the dimensions' menus
// share their layout).
FontStripChoices FontStripChoicesOf(int16_t fontMenu, int16_t sizeMenu);
// A font strip's choices sent as the commands of its menus.
FontStripSend FontStripSender(int16_t fontMenu, int16_t sizeMenu, int16_t styleMenu,
                              void (*command)(int16_t menu, int16_t item));

// The in-place editing of a selected text box; whether it ran.
bool EditTextInPlace(EntData& text);
// The text shown at the drawing window's point opens for editing; false when there is none.
bool EditTextAt(int16_t x, int16_t y);
// The text menus' check marks and enabled items from the selection (mode 1)
// or the default text font.
void RefreshTextMenus(int16_t mode);

}  // namespace program_texttools
