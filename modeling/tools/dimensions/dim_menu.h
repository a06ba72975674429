// The Dimension menu: arrowheads, text placement, colour, precision and
// tolerances, font, text size and style, extension lines, standard, pen
// weight and layer of dimensions. A command with anything selected changes
// the selected dimensions as one undo command (nothing else: a selection
// without dimensions changes nothing); with nothing selected it changes the
// defaults of new dimensions and writes their key to the preferences at
// once. After each command the menus' marks follow the first selected
// dimension or the defaults.
#pragma once

#include <cstdint>

class DimenClass;
class LineFont;
struct Color8;
struct DimStyleRecord;

inline constexpr int16_t DIM_MENU = 136;
inline constexpr int16_t DIM_ARROW_MENU = 163;
inline constexpr int16_t DIM_PLACEMENT_MENU = 174;
inline constexpr int16_t DIM_COLOR_MENU = 175;
inline constexpr int16_t DIM_PRECISION_MENU = 176;
inline constexpr int16_t DIM_TOLPRECISION_MENU = 177;
inline constexpr int16_t DIM_FONT_MENU = 178;
inline constexpr int16_t DIM_SIZE_MENU = 179;
inline constexpr int16_t DIM_STYLE_MENU = 180;
inline constexpr int16_t DIM_WITNESS_MENU = 181;
inline constexpr int16_t DIM_STANDARD_MENU = 184;
inline constexpr int16_t DIM_WEIGHT_MENU = 185;
inline constexpr int16_t DIM_LAYER_MENU = 186;
inline constexpr int16_t DIM_ANGULAR_MENU = 195;
inline constexpr int16_t DIM_ANGULAR_TOL_MENU = 196;
// Every menu the handler serves.
inline constexpr int16_t DIM_MENUS[] = {DIM_MENU,         DIM_ARROW_MENU,     DIM_PLACEMENT_MENU,
                                        DIM_COLOR_MENU,   DIM_PRECISION_MENU, DIM_TOLPRECISION_MENU,
                                        DIM_FONT_MENU,    DIM_SIZE_MENU,      DIM_STYLE_MENU,
                                        DIM_WITNESS_MENU, DIM_STANDARD_MENU,  DIM_WEIGHT_MENU,
                                        DIM_LAYER_MENU,   DIM_ANGULAR_MENU,   DIM_ANGULAR_TOL_MENU};
// Items of the Dimension menu itself and of its sub-menus.
inline constexpr int16_t DIM_ITEM_STANDARD_DIALOG = 1;
inline constexpr int16_t DIM_ITEM_ARROW_SIZE = 17;
inline constexpr int16_t DIM_ITEM_OTHER_COLOR = 10;
inline constexpr int16_t DIM_ITEM_OTHER_WEIGHT = 15;
inline constexpr int16_t DIM_ITEM_OTHER_SIZE = 17;
inline constexpr int16_t DIM_ITEM_CHOOSE_LAYER = 3;
inline constexpr int16_t DIM_ITEM_NO_STANDARD = 9999;
// Undo command names and dialog titles.
inline constexpr uint32_t DIM_TEXT_STYLE_CHANGE = 6230;
inline constexpr uint32_t DIM_TEXT_SIZE_CHANGE = 6231;
inline constexpr uint32_t DIM_TEXT_WEIGHT_PROMPT = 6232;
inline constexpr uint32_t DIM_TEXT_ARROW_CHANGE = 6233;
inline constexpr uint32_t DIM_TEXT_ARROW_DIALOG = 6234;
inline constexpr uint32_t DIM_TEXT_LAYER_DIALOG = 6235;
inline constexpr uint32_t DIM_TEXT_NO_STANDARD = 6236;

// The dialogs and choosers the commands open, which come with the dialog
// subsystems; every default cancels.
class DimMenuDialogs {
  public:
    virtual ~DimMenuDialogs() = default;
    // The colour chooser, preset with *color; false when cancelled.
    virtual bool ChooseColor(Color8* /*color*/) { return false; }
    // The weight prompt: *weight comes in as the preset; false when cancelled.
    virtual bool AskWeight(float* /*weight*/, const char* /*title*/, const char* /*unitName*/) {
        return false;
    }
    // The arrowhead-size dialog on a copy of the pen (its arrowhead length and width).
    virtual bool ArrowSize(LineFont* /*pen*/, const char* /*title*/) { return false; }
    // The dimension standard dialog on a working style.
    virtual bool StandardDialog(DimStyleRecord* /*style*/) { return false; }
    // The layer chooser, preset with *layer.
    virtual bool ChooseLayer(int16_t* /*layer*/, const char* /*title*/) { return false; }
    // The modeless dimension-font dialog (Font > the dialog item).
    virtual void OpenFontDialog() {}
};
DimMenuDialogs& dimtool_MenuDialogs();
void dimtool_SetMenuDialogs(DimMenuDialogs* dialogs);

// The handler of every menu of DIM_MENUS; any other menu beeps four times.
void dimtool_DoMenuCommand(int16_t menu, int16_t item);
void dimtool_DoDimensionMenu(int16_t item);
void dimtool_DoStyleCommand(int16_t menu, int16_t item);
// The command on every shown, selected dimension: one undo command (none
// when no dimension is selected). Whether one was recorded.
bool dimtool_ApplyToSelected(int16_t menu, int16_t item);
void dimtool_SetFontHeight(int16_t item);
bool dimtool_ApplyFontHeight(double height);
void dimtool_ArrowSize();
bool dimtool_ApplyArrowSize(const LineFont& pen);
void dimtool_StandardDialog();
void dimtool_ChooseDimLayer();
// The marks and enabled states from the first selected dimension or the defaults.
void dimtool_UpdateDimMenu();
// The first shown, selected dimension that is not angular, else the first
// angular one; *angular (when given) the first angular one. "First" is in
// the order of selection when the selection set's records hold a selected
// dimension, else in model-list order.
DimenClass* dimtool_FirstSelectedDim(DimenClass** angular = nullptr);
// The handler of the rows the menu builds itself (standards, layer).
int16_t dimtool_MenuItemCallback(int32_t menu, int32_t item);

// The tolerance re-sign of a change of mode from `from` to `to`.
void dimtool_ResignTolerances(int16_t from, int16_t to, double* upper, double* lower);
