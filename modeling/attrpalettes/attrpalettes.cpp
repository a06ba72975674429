// The colour and fill-pattern palettes: building, drawing, picks, editing
// and renaming named colours, and the grid cycle.
#include "modeling/attrpalettes/attrpalettes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/colorpick.h"
#include "modeling/ui/templates/templates.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Shared by both colour palettes: a press arriving while one is handled is ignored.
int16_t g_colorPressBusy = 0;
// The 25 pixels hold what penui_DrawColorInfo measures up from the bottom edge: a dividing line at
// height - 24 and two boxes from height - 22 to height - 2. Change these numbers together, along
// with the hit test in penui_ColorInfoClick.
constexpr int kStripHeight = 25;

// Without a colour table the result is the default black of Color8, so drawing code can call this
// before a table exists.
Color8 Named(int index) {
    Color8 c;
    int16_t valid = 0;
    if (gColorTable != nullptr)
        gColorTable->GetRGB(&c, index, &valid);
    return c;
}

// Sets the drawing colour first, because the pen takes its colour from win2d_GetColorRef. Fills,
// frames and lines drawn afterwards then share one colour.
void SetColor(const Color8& c) {
    win2d_SetColor(c);
    win2d_SetPen(PS_SOLID, 0, win2d_GetColorRef());
}

void Port(PopUpClass* palette) {
    win_ActivateWindow(palette->GetWindowId(), 0);
}

void ActivateDrawingWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The named colour a cell shows.
int CellColorIndex(const PopUpClass* palette, int16_t cell) {
    // Square grids take the transposed branch, and every grid set up for the colour palettes here
    // is square. A cell number is therefore not a table entry: convert it before calling Named or
    // changing the table.
    return palette->GetNumCols() <= palette->GetNumRows() ? palette->TransposeIndex(cell) : cell;
}

void FrameCell(PopUpClass* palette, int16_t cell, const Color8& color) {
    // Callers pass GetSelection() unchecked, and that is -1 when nothing is chosen; the range test
    // turns such a call into no drawing.
    if (cell < 0 || cell >= palette->GetNumItems())
        return;
    int16_t x = 0;
    int16_t y = 0;
    palette->GetItemPos(cell, &x, &y);
    SetColor(color);
    win2d_FrameRect(x, y, static_cast<int16_t>(x + palette->GetButtonWidth()),
                    static_cast<int16_t>(y + palette->GetButtonHeight()));
}

void Title(PopUpClass* palette, const std::string& title) {
    palette->SetName(title);
    palette->SetKey("");
}

bool IsPenPalette(const PopUpClass* palette) {
    return palette->GetMenuId() == PENUI_PALETTE_PEN_COLOR;
}

// The colour the palette shows now: the current pen or fill colour.
Color8 CurrentColor(const PopUpClass* palette, int16_t* isDefault) {
    // A palette that is neither pen nor fill, or a missing current pen, yields black with the
    // default flag still 1. isDefault may be null when the caller wants only the colour.
    int16_t def = 1;
    Color8 color;
    if (IsPenPalette(palette)) {
        if (const LineFont* pen = penui_GetCurrentPen(&def))
            color = pen->GetColor();
    } else if (palette->GetMenuId() == PENUI_PALETTE_FILL_COLOR) {
        penui_GetCurrentFill(&color, nullptr, &def, nullptr);
    }
    if (isDefault != nullptr)
        *isDefault = def;
    return color;
}

// Builds the text of a message about a clash with an existing entry: the application text, the
// entry's name and its components, as in "text: name(255,128,0)".
std::string Duplicate(uint32_t textId, int entry) {
    char text[512];
    std::snprintf(text, sizeof text, "%s: %s(", app_Text(textId).c_str(),
                  gColorTable != nullptr ? gColorTable->EntryName(entry) : "");
    const Color8 c = Named(entry);
    char numbers[64];
    // The numbers have their own buffer, so a very long name that fills the first one cannot cut
    // them off. The components are widened to short to match %hd.
    std::snprintf(numbers, sizeof numbers, "%hd,%hd,%hd)", static_cast<short>(c.red),
                  static_cast<short>(c.green), static_cast<short>(c.blue));
    return std::string(text) + numbers;
}

void Message(const std::string& text, uint32_t titleId) {
    msgbox_Show(1, text.c_str(), app_Text(titleId).c_str());
}

// The close callbacks: a pick made while the palette was tracked as a flyout
// is applied when it closes. A palette whose selection already shows the
// current value (every palette the user simply closes) changes nothing, so
// that closing it never re-applies that value to the selection.
int16_t ColorPickedOnClose(PopUpClass* palette) {
    // The comparison is by colour, not by entry, so a cell holding a second copy of the current
    // colour also counts as no change. It must come before penui_ColorPicked, which applies
    // whatever is selected.
    const int16_t cell = palette->GetSelection();
    if (cell < 0 || Named(CellColorIndex(palette, cell)) == CurrentColor(palette, nullptr))
        return 0;
    return penui_ColorPicked(palette);
}

int16_t FillPatternPickedOnClose(PopUpClass* palette) {
    uint8_t code = 0;
    penui_GetCurrentFill(nullptr, &code, nullptr, nullptr);
    // In this palette the cell number is the pattern code itself, so the two are compared without
    // conversion.
    if (palette->GetSelection() < 0 || palette->GetSelection() == code)
        return 0;
    return penui_FillPatternPicked(palette);
}

}  // namespace

// ---- building ----

void penui_BuildColorPalette(int16_t id, const char* title) {
    // The palette stays alive once Open succeeds; a result of 0 means it did not open, and it is
    // deleted at the end of this function.
    auto* palette = new PopUpClass(POPUP_FREE_GRID, POPUP_CUSTOM, 3, 0, 200, 100);
    palette->SetGrid(16, 16, 9, 9);
    palette->rightMargin = 1;
    palette->bottomMargin = kStripHeight;
    palette->SetMenuId(id);
    palette->afterDrawCallback = penui_DrawColorPalette;
    // The lambda drops the int16_t result of the click handler. The fill-pattern handler returns
    // nothing and is assigned directly.
    palette->highlightCallback = [](PopUpClass* p, int on) { penui_ColorPaletteClick(p, on); };
    palette->closeCallback = ColorPickedOnClose;
    palette->optionCallback = penui_CycleColorGrid;
    // The grid must be set before this loop, which takes its count from it: 16 columns by 16 rows
    // give 256 blank items. penui_CycleColorGrid later recognises the grid by this item count.
    for (int i = 0; i < palette->GetNumCols() * palette->GetNumRows(); ++i)
        palette->AddBlankItem();
    Title(palette, title);
    if (palette->Open(3) == 0)
        delete palette;
}

void penui_BuildColorPalettes() {
    penui_BuildColorPalette(PENUI_PALETTE_PEN_COLOR, "Pen Color");
    penui_BuildColorPalette(PENUI_PALETTE_FILL_COLOR, "Fill Color");
}

void penui_BuildFillPatternPalette() {
    auto* palette = new PopUpClass(POPUP_VERTICAL, POPUP_CUSTOM, 3, 0, 200, 200);
    palette->SetGrid(5, 8, 20, 17);
    palette->SetMenuId(PENUI_PALETTE_FILL_PATTERN);
    palette->afterDrawCallback = penui_DrawFillPatternPalette;
    palette->highlightCallback = penui_FillPatternHover;
    palette->closeCallback = FillPatternPickedOnClose;
    // The 40 items fill the 5 by 8 grid, and each item's position is the pattern code it stands
    // for.
    for (int i = 0; i < 40; ++i)
        palette->AddCustomItem(PopupCustomItem{i, "", "", ""});
    if (palette->Open(0) == 0) {
        // Returns at once, since the selection and title set below would otherwise touch a deleted
        // palette.
        delete palette;
        return;
    }
    palette->SetSelection(0);
    Title(palette, "Patterns");
}

void penui_RegisterPalettes() {
    // Nothing is built here: the function is only handed over, and the palettes are made when the
    // pen attributes call it.
    penui_SetPaletteBuilder([] {
        penui_BuildFillPatternPalette();
        penui_BuildColorPalettes();
    });
}

void penui_UnregisterPalettes() {
    penui_SetPaletteBuilder(nullptr);
}

// ---- the colour palettes ----

void penui_DrawColorPalette(PopUpClass* palette) {
    // The win2d calls take no window argument, so the palette's window is activated before
    // anything is drawn.
    Port(palette);
    SetColor(palette->background);
    win2d_FillRect(2, 0, 0, palette->GetWidth(), palette->GetHeight(), 0);
    const int16_t w = palette->GetButtonWidth();
    const int16_t h = palette->GetButtonHeight();
    for (int16_t i = 0; i < palette->GetNumItems(); ++i) {
        int16_t x = 0;
        int16_t y = 0;
        palette->GetItemPos(i, &x, &y);
        SetColor(Named(CellColorIndex(palette, i)));
        // The fill starts one pixel inside the cell's left and top edges, leaving those lines to
        // FrameCell. A 9-pixel cell at 0,0 is filled from 1,1 to 9,9 and framed from 0,0 to 9,9.
        win2d_FillRect(2, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                       static_cast<int16_t>(x + w), static_cast<int16_t>(y + h), 0);
    }
    int16_t isDefault = 1;
    Color8 shown;
    std::string title = "??????";
    if (IsPenPalette(palette)) {
        // CurrentColor also fills isDefault, so it has to run before the title is chosen from that
        // flag.
        shown = CurrentColor(palette, &isDefault);
        title = app_Text(isDefault != 0 ? 3539 : 3540);
    } else if (palette->GetMenuId() == PENUI_PALETTE_FILL_COLOR) {
        shown = CurrentColor(palette, &isDefault);
        title = app_Text(isDefault != 0 ? 3541 : 3542);
    }
    const int entry = gColorTable != nullptr ? gColorTable->FindRGB(shown, -1, 0) : -1;
    if (entry >= 0 && entry < palette->GetNumItems()) {
        if (palette->GetSelection() != entry)
            palette->SetSelection(static_cast<int16_t>(entry));
    } else {
        palette->SetSelection(-1);
    }
    if (palette->GetSelection() >= 0)
        FrameCell(palette, palette->GetSelection(), Named(0));
    // The strip is drawn from the colour itself and not from the selected cell, so a current
    // colour that has no cell in the grid is still shown.
    penui_DrawColorInfo(palette, shown);
    Title(palette, title);
}

// Repaints only the strip, so a pick can update it without redrawing the grid. The swatch spans x
// 2 to 20 and the text box x 22 to width - 2, the same bounds that penui_ColorInfoClick tests.
void penui_DrawColorInfo(PopUpClass* palette, const Color8& color) {
    const int16_t h = palette->GetHeight();
    const int16_t w = palette->GetWidth();
    const std::string text = penui_ColorInfoText(color);
    SetColor(color);
    win2d_FillRect(2, 2, static_cast<int16_t>(h - 22), 20, static_cast<int16_t>(h - 2), 0);
    SetColor(Named(0));
    win2d_FrameRect(2, static_cast<int16_t>(h - 22), 20, static_cast<int16_t>(h - 2));
    win2d_DrawLine(0, static_cast<int16_t>(h - 24), static_cast<int16_t>(w - 1),
                   static_cast<int16_t>(h - 24));
    SetColor(palette->background);
    win2d_FillRect(2, 22, static_cast<int16_t>(h - 22), static_cast<int16_t>(w - 2),
                   static_cast<int16_t>(h - 2), 0);
    SetColor(Named(0));
    win2d_FrameRect(22, static_cast<int16_t>(h - 22), static_cast<int16_t>(w - 2),
                    static_cast<int16_t>(h - 2));
    win2d_SetFont(font_DefaultIndex(), 9, 0);
    win2d_DrawText(24, static_cast<int16_t>(h - 6), text.c_str());
    // The font setting outlasts this call, so size 10 is set again to keep later text from being
    // drawn at 9.
    win2d_SetFont(font_DefaultIndex(), 10, 0);
}

std::string penui_ColorInfoText(const Color8& color) {
    const int entry = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    if (entry >= 0)
        return gColorTable->EntryName(entry);
    char text[16];
    // Each component is a byte and gives exactly two digits, so the text takes seven characters
    // and fits the buffer: 255,128,0 becomes "#FF8000".
    std::snprintf(text, sizeof text, "#%2.2X%2.2X%2.2X", color.red, color.green, color.blue);
    return text;
}

int16_t penui_ColorPaletteClick(PopUpClass* palette, int on) {
    // Handling a press can open a dialog or a message box, during which another press may arrive.
    // The second one only has its selection value reset.
    if (g_colorPressBusy != 0) {
        palette->SetSelectionValue(0);
        return 0;
    }
    g_colorPressBusy = 1;
    Port(palette);
    const int16_t cell = palette->GetSelection();
    if (on == 0) {
        // The highlight is leaving the cell: its frame is drawn over in named colour 1, where a
        // chosen cell is framed in colour 0.
        FrameCell(palette, cell, Named(1));
    } else if (palette->GetSelectionValue() == 0) {
        // The strip is asked first, even with no cell chosen, because a press there may be a
        // request to edit or rename. Only an unclaimed press goes on to pick the cell.
        if (!penui_ColorInfoClick(palette) && cell >= 0) {
            FrameCell(palette, cell, Named(0));
            penui_DrawColorInfo(palette, Named(CellColorIndex(palette, cell)));
            // While the palette is tracked as a flyout the pick waits for ColorPickedOnClose, so
            // moving across cells does not apply each colour on the way.
            if (gFlyoutTracking == 0)
                penui_ColorPicked(palette);
        }
    } else {
        penui_EditPaletteColor(palette);
    }
    // Every path after the flag was set must reach this line; an early return above would leave
    // both colour palettes ignoring presses.
    g_colorPressBusy = 0;
    palette->SetSelectionValue(0);
    return 1;
}

bool penui_ColorInfoClick(PopUpClass* palette) {
    const int16_t x = palette->GetPressX();
    const int16_t y = palette->GetPressY();
    const int16_t h = palette->GetHeight();
    const int16_t w = palette->GetWidth();
    int16_t lastX = 0;
    int16_t lastTop = 0;
    if (palette->GetNumItems() > 0)
        palette->GetItemPos(static_cast<int16_t>(palette->GetNumItems() - 1), &lastX, &lastTop);
    bool claimed = false;
    // The bounds are exclusive: with a height of 170, y must lie from 149 to 167. The test against
    // the last cell's top keeps presses in the upper rows out of the strip.
    if (y > lastTop && y > h - 22 && y < h - 2) {
        // A stored colour has been picked already: the press is not picked twice.
        if (x > 2 && x < 20)
            claimed = penui_EditPaletteColor(palette);
        else if (x > 22 && x < w - 2)
            claimed = penui_RenamePaletteColor(palette) == -1;
    }
    // An edit that stored a colour may have activated the drawing window through
    // penui_ColorPicked, so the palette's window is made active again before the caller draws.
    Port(palette);
    return claimed;
}

// The drawing window is activated before the checks, so this happens even when no cell is chosen
// and 0 is returned.
int16_t penui_ColorPicked(PopUpClass* palette) {
    ActivateDrawingWindow();
    const int16_t cell = palette->GetSelection();
    if (cell < 0 || cell >= palette->GetNumItems() || globals == nullptr)
        return 0;
    const Color8 color = Named(CellColorIndex(palette, cell));
    if (IsPenPalette(palette)) {
        // A false result means the colour was not applied to a selection, so it becomes the
        // default instead. The new value is set before penui_WritePenKey, which is given only the
        // key's name.
        if (!penui_ApplyPenColor(color, 893)) {
            globals->SetPenColor(color);
            penui_WritePenKey("PenColor");
        }
    } else if (palette->GetMenuId() == PENUI_PALETTE_FILL_COLOR) {
        if (!penui_ApplyFillColor(color, 896)) {
            globals->SetFillColor(color);
            penui_WriteFillKey("FillColor");
        }
    }
    penui_Refresh(false);
    return 1;
}

bool penui_EditPaletteColor(PopUpClass* palette) {
    if (gColorTable == nullptr)
        return false;
    const int16_t cell = palette->GetSelection();
    // With no cell chosen entry is -1: the chooser then starts from the current colour, and
    // nothing can be stored.
    const int entry = cell >= 0 ? CellColorIndex(palette, cell) : -1;
    if (entry >= 0 && entry < PENUI_FIRST_EDITABLE_COLOR) {
        Message(app_Text(943), 944);
        Port(palette);
        return false;
    }
    bool stored = false;
    Color8 color = entry >= 0 ? Named(entry) : CurrentColor(palette, nullptr);
    if (win2d_ChooseColor(static_cast<int16_t>(entry >= 0 && entry < 256 ? entry : -1), &color,
                          palette->GetWindowId()) != 0) {
        // The search covers the whole table, so a colour is stored only if no entry has it yet.
        // Choosing the entry's own colour again finds that entry and does nothing; finding another
        // entry brings up the message.
        const int existing = gColorTable->FindRGB(color, -1, 0);
        if (entry >= 0 && existing == -1) {
            // The name is copied before the entry is rewritten, because EntryName may point into
            // the very entry being changed.
            const std::string name = gColorTable->EntryName(entry);
            gColorTable->SetEntryRGB(entry, color, name.c_str());
            gColorTable->WriteFile();
            stored = true;
            // The pick follows the store because penui_ColorPicked reads the colour back from the
            // table by cell.
            if (gFlyoutTracking == 0)
                penui_ColorPicked(palette);
        } else if (existing >= 0 && existing != entry) {
            Message(Duplicate(4998, existing), 944);
        }
        // With no cell chosen a new colour has no entry to go to: it is left alone.
    }
    Port(palette);
    // Waits for the mouse button to come up, after a cancelled choice as well. The limit of 10000
    // polls keeps a button that stays reported as down from hanging the program.
    for (int guard = 0; guard < 10000 && win_PollMouseButton() != 0; ++guard) {
    }
    return stored;
}

int penui_RenamePaletteColor(PopUpClass* palette) {
    const int16_t cell = palette->GetSelection();
    if (cell < 0) {
        Message(app_Text(5341), 946);
        return -1;
    }
    const int entry = CellColorIndex(palette, cell);
    if (entry < PENUI_FIRST_EDITABLE_COLOR || gColorTable == nullptr) {
        Message(app_Text(945), 946);
        return 0;
    }
    char name[256];
    // The prompt starts with the present name, cut to 255 characters if longer. Cancelling it or
    // leaving the name empty changes nothing.
    std::snprintf(name, sizeof name, "%s", gColorTable->EntryName(entry));
    const std::string prompt = app_Text(947);
    if (prompt_String(prompt.c_str(), name, sizeof name) == 0 || name[0] == '\0')
        return 0;
    // Names must stay unique: finding this same entry means there is nothing to rename, and
    // finding another one refuses the name with a message.
    const int existing = gColorTable->FindName(name, -1);
    if (existing == entry)
        return 0;
    if (existing >= 0) {
        Message(Duplicate(4997, existing), 946);
        return 0;
    }
    // The entry is written whole, so its present colour is passed back along with the new name.
    gColorTable->SetEntryRGB(entry, Named(entry), name);
    gColorTable->WriteFile();
    return 1;
}

void penui_CycleColorGrid(PopUpClass* palette) {
    int16_t cells = 0;
    int16_t size = 0;
    // The present item count selects the next grid: 16 by 16 goes to 4 by 4, then 8 by 8, 12 by 12
    // and back. Cells shrink as their number grows, from 4 of 19 pixels (76 across) to 16 of 9
    // (144 across). Any other count leaves the palette alone.
    switch (palette->GetNumItems()) {
        case 16:
            cells = 8;
            size = 14;
            break;
        case 64:
            cells = 12;
            size = 12;
            break;
        case 144:
            cells = 16;
            size = 9;
            break;
        case 256:
            cells = 4;
            size = 19;
            break;
        default:
            return;
    }
    palette->SetGrid(cells, cells, size, size);
    for (int i = 0; i < cells * cells; ++i)
        palette->AddBlankItem();
    // The window is sized only after the new grid is set, since the palette's width and height
    // follow from it.
    win_SizeWindow(palette->GetWindowId(), palette->GetWidth(), palette->GetHeight());
    palette->Draw(2, -1, -1);
}

// ---- the fill-pattern palette ----

void penui_DrawFillPatternPalette(PopUpClass* palette) {
    SetColor(palette->background);
    win2d_FillRect(2, 0, 0, palette->GetWidth(), palette->GetHeight(), 0);
    const int16_t w = palette->GetButtonWidth();
    const int16_t h = palette->GetButtonHeight();
    SetColor(Named(0));
    // Cell 0 (no fill) and the last cell stay empty.
    for (int16_t i = 1; i < palette->GetNumItems() - 1; ++i) {
        int16_t x = 0;
        int16_t y = 0;
        palette->GetItemPos(i, &x, &y);
        // The item number is passed as the pattern to fill with, so cell 5 shows pattern 5. The
        // swatch is inset by a pixel on each side to stay clear of the selection frame.
        win2d_FillRect(4, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1),
                       static_cast<int16_t>(x + w - 1), static_cast<int16_t>(y + h - 1), i);
    }
    uint8_t code = 0;
    int16_t isDefault = 1;
    penui_GetCurrentFill(nullptr, &code, &isDefault, nullptr);
    // A code with no cell, 40 or above in this grid, leaves the selection as it was.
    if (code < palette->GetNumItems())
        palette->SetSelection(code);
    Title(palette, app_Text(isDefault != 0 ? 3981 : 3982));
    FrameCell(palette, palette->GetSelection(), Named(2));
}

void penui_FillPatternHover(PopUpClass* palette, int on) {
    Port(palette);
    // Entering a cell frames it in named colour 2 and leaving it draws the frame over in colour 1.
    FrameCell(palette, palette->GetSelection(), Named(on != 0 ? 2 : 1));
    // Outside flyout tracking the pattern is applied at once; during tracking
    // FillPatternPickedOnClose does it when the palette closes.
    if (on != 0 && gFlyoutTracking == 0)
        penui_FillPatternPicked(palette);
}

int16_t penui_FillPatternPicked(PopUpClass* palette) {
    ActivateDrawingWindow();
    const int16_t cell = palette->GetSelection();
    if (cell < 0 || cell >= palette->GetNumItems())
        return 0;
    // The range check above comes first: with 40 cells the number is 0 to 39 and fits the byte.
    const uint8_t code = static_cast<uint8_t>(cell);
    // As with the colours, a pattern that was not applied to a selection becomes the default and
    // is then written to the preferences. The refresh below follows in both cases.
    if (!penui_ApplyFillPattern(code, 894)) {
        penui_Services().SetDefaultFillPattern(code);
        penui_WriteFillKey("FillPattern");
    }
    penui_Refresh(false);
    return 1;
}
