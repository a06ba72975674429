// The Dimension menu (see dim_menu.h).
#include "modeling/tools/dimensions/dim_menu.h"

#include <cmath>
#include <functional>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/text/font_menu.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/window/window_table.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/text/text_menus.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// Carries out the commands of the Dimension menu and its submenus, and keeps the menu's check
// marks in line with the style in force. A picked row reaches dimtool_DoMenuCommand, which chooses
// the handler by menu number. With something selected, the change runs over the selected
// dimensions as one undo command; with nothing selected, it goes to the default style or the
// dimension pen and, for many rows, to a key of the preferences file. dimtool_UpdateDimMenu then
// reads the first selected dimension, or the defaults, and sets the marks again. A colour or
// weight from a dialog waits in a global until it is applied.
constexpr const char* kSection = DIM_DEFAULTS_SECTION;
// The named-colour entry of colour items 1..8.
constexpr int kColorEntries[8] = {0, 1, 2, 8, 4, 5, 3, 7};
// The row that stands for "no standard": a menu item number is one byte, so
// the standards' rows keep their codes and this row takes the last number.
constexpr int16_t kNoStandardRow = 255;
// Font commands are held to the same one-byte item numbers as the standards' rows.
constexpr int16_t kLastFontCommand = 255;

DimMenuDialogs g_defaultDialogs;
// Not owned. dimtool_SetMenuDialogs turns null into the default object, so the pointer is never
// null, and a replacement must outlive its use.
DimMenuDialogs* g_dialogs = &g_defaultDialogs;
// The colour and weight the chooser and the prompt offered last.
Color8 g_otherColor;
// dimtool_DoStyleCommand stores an accepted weight here before WeightOfItem reads it. The starting
// 0 is a value that the prompt itself would refuse.
float g_otherWeight = 0.0f;

bool Angular(const DimenClass& d) {
    return d.Kind() == DIM_KIND_ANGULAR;
}

bool SectionMarker(const DimenClass& d) {
    const uint8_t k = d.Kind();
    // The aligned section kind is tested separately from the first-to-last range, so both parts of
    // the condition are needed.
    return (k >= DIM_KIND_SECTION_FIRST && k <= DIM_KIND_SECTION_LAST) || k == DIM_KIND_ALIGNED_SECTION;
}

// The shown, selected dimension of a list element, else null. The selected
// byte is asked first: most of a large model is not selected.
DimenClass* SelectedDim(EntData& entity) {
    if (entity.Flags().IsSelected() == 0 || entity.Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    DimenClass* d = dim_Of(&entity);
    // Hidden dimensions count as not selected, so a style command leaves them unchanged.
    return d != nullptr && d->IsVisible() ? d : nullptr;
}

DimenClass* SelectedDim(EntListElement* e) {
    EntData* entity = e->GetEntity();
    return entity != nullptr ? SelectedDim(*entity) : nullptr;
}

void ForEachSelectedDim(const std::function<void(DimenClass&)>& visit) {
    if (ModelList == nullptr)
        return;
    // The list is walked while the visitor changes dimensions, and the next element is read after
    // the visit. A visitor may alter a dimension but must not remove it from the list.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (DimenClass* d = SelectedDim(e))
            visit(*d);
}

// Whether anything is selected: the count stops at the first selected entity.
bool AnythingSelected() {
    return selection_Port().CountSelected(false) > 0;
}

void Beep(int times) {
    for (int i = 0; i < times; ++i)
        beep_Port().win_Beep();
}

Color8 ColorOfItem(int16_t item) {
    Color8 color;
    if (item == DIM_ITEM_OTHER_COLOR)
        return g_otherColor;
    // Menu order differs from table order: item 4 takes entry 8 and item 7 takes entry 3. An item
    // outside 1..8 falls back to entry 0.
    const int entry = item >= 1 && item <= 8 ? kColorEntries[item - 1] : 0;
    // Without a colour table the result is a default-constructed colour.
    if (gColorTable != nullptr) {
        int16_t valid = 0;
        gColorTable->GetRGB(&color, entry, &valid);
    }
    return color;
}

float WeightOfItem(int16_t item) {
    // Table weights are returned negated, and the sign is how CheckWeight later tells them from
    // the plain weights. Items 11, 12 and 13 give 2, 3 and 4, and item 10 reaches the final return
    // of 1.
    if (item >= 1 && item <= 8)
        return -penui_GetTableWeight(item);
    if (item >= 11 && item <= 13)
        return static_cast<float>(item - 9);
    if (item == DIM_ITEM_OTHER_WEIGHT)
        return g_otherWeight;
    return 1.0f;
}

// Whether the item is one the menu defines (commands for other items of a
// value menu change nothing).
bool ItemDefined(int16_t menu, int16_t item) {
    switch (menu) {
        case DIM_ARROW_MENU:
            return item >= 1 && item <= 11;
        case DIM_PLACEMENT_MENU:
            return item >= 1 && item <= 4;
        case DIM_PRECISION_MENU:
            // Items 1..7 are precisions 0..6 and items 9..16 are tolerance modes 1..8. Item 8 is
            // left out because it would come out as mode 0.
            return (item >= 1 && item <= 7) || (item >= 9 && item <= 16);
        case DIM_TOLPRECISION_MENU:
        case DIM_ANGULAR_MENU:
        case DIM_ANGULAR_TOL_MENU:
            return item >= 1 && item <= 6;
        case DIM_FONT_MENU:
            // The dialog row opens a window and names no font, so it is refused here;
            // dimtool_DoMenuCommand deals with it before a style command is reached.
            return item >= 1 && item < font_Table().GetCount() + 1 && item != FONT_MENU_DIALOG_ITEM;
        case DIM_STYLE_MENU:
            return item >= 1 && item <= 6;
        case DIM_STANDARD_MENU:
            // Row 255 stands for no standard and has no code to apply.
            return item >= 1 && item < kNoStandardRow;
        case DIM_COLOR_MENU:
        case DIM_WEIGHT_MENU:
        case DIM_WITNESS_MENU:
            return item >= 1;
        default:
            return false;
    }
}

// One row of the command table on one dimension.
void ApplyRow(DimenClass& d, int16_t menu, int16_t item) {
    DimStyleRecord& s = d.Style;
    switch (menu) {
        case DIM_ARROW_MENU:
            d.SetArrowType(static_cast<uint16_t>(item));
            break;
        case DIM_PLACEMENT_MENU:
            d.SetTextPlacement(static_cast<uint8_t>(item));
            break;
        case DIM_COLOR_MENU:
            d.Pen().SetColor(ColorOfItem(item));
            break;
        case DIM_PRECISION_MENU:
            // Angular dimensions take their precision from the angular menus, so in a mixed
            // selection this row passes them over.
            if (Angular(d))
                break;
            if (item < 8) {
                d.SetPrecision(static_cast<int16_t>(item - 1));
            } else {
                const auto mode = static_cast<int16_t>(item - 8);
                // The signs are adjusted first because the step needs the old mode as well as the
                // new one, and the setter below replaces the old one. Item 12, for example, is
                // mode 4.
                dimtool_ResignTolerances(s.ToleranceMode, mode, &s.UpperTolerance, &s.LowerTolerance);
                if (!SectionMarker(d))
                    d.SetToleranceMode(mode);
            }
            break;
        case DIM_TOLPRECISION_MENU:
            if (!Angular(d))
                d.SetTolPrecision(static_cast<int16_t>(item - 1));
            break;
        case DIM_FONT_MENU:
            d.SetFontIndex(font_IdOfIndex(item));
            break;
        case DIM_STYLE_MENU:
            d.SetFontStyle(text_ToggleStyle(item, d.GetFontStyle()));
            break;
        case DIM_WITNESS_MENU:
            // Item 1 toggles the start line and any other item the end line. Each dimension flips
            // its own state, so a mixed selection stays mixed.
            if (item == 1)
                d.SetWitnessStart(d.GetWitnessStart() != 0 ? 0 : 1);
            else
                d.SetWitnessEnd(d.GetWitnessEnd() != 0 ? 0 : 1);
            break;
        case DIM_STANDARD_MENU: {
            // The offset and the tolerance mode are saved around dim_ApplyStandard, so a new
            // standard does not move the dimension line or change the kind of tolerance shown.
            const double offset = d.GetFirstOffset(1);
            const int16_t mode = s.ToleranceMode;
            dim_ApplyStandard(&s, static_cast<uint16_t>(item), false);
            d.StoreFirstOffset(offset, 1);
            s.ToleranceMode = mode;
            // The standard was written straight into the record, so the flag it left there is
            // passed through the setter as well.
            d.SetScaleWithText((s.DimFlags & DIMFLAG_SCALE_WITH_TEXT) != 0);
            break;
        }
        case DIM_WEIGHT_MENU:
            d.Pen().SetWeight(WeightOfItem(item));
            break;
        case DIM_ANGULAR_MENU:
            if (Angular(d))
                d.SetPrecision(static_cast<int16_t>(item - 1));
            break;
        case DIM_ANGULAR_TOL_MENU:
            if (Angular(d))
                d.SetTolPrecision(static_cast<int16_t>(item - 1));
            break;
        default:
            break;
    }
}

// One row of the command table on the defaults, its key written.
void ApplyDefaultRow(int16_t menu, int16_t item) {
    DimStyleRecord& s = DefaultDimStyle;
    // Without the application settings a local pen takes the value, so the colour or weight can
    // still be written to the preferences file.
    LineFont scratch;
    LineFont& pen = globals != nullptr ? globals->DimensionPen : scratch;
    IniFile prefs(dimtool_PreferencesPath(), true);
    switch (menu) {
        case DIM_ARROW_MENU:
            s.ArrowType = static_cast<uint16_t>(item);
            prefs.WriteUShort(kSection, "DimArrowType", s.ArrowType);
            break;
        case DIM_PLACEMENT_MENU:
            s.TextPlacement = static_cast<uint8_t>(item);
            prefs.WriteUShort(kSection, "DimTextPlacement", s.TextPlacement);
            break;
        case DIM_COLOR_MENU: {
            const Color8 c = ColorOfItem(item);
            pen.SetColor(c);
            prefs.WriteRGB(kSection, "DimColor", c.red, c.green, c.blue);
            break;
        }
        case DIM_PRECISION_MENU:
            if (item < 8) {
                s.Precision = static_cast<int16_t>(item - 1);
                prefs.WriteUShort(kSection, "DimLinearNumDec", static_cast<uint16_t>(s.Precision));
            } else {
                s.ToleranceMode = static_cast<int16_t>(item - 8);
                prefs.WriteUShort(kSection, "DimLinearTextTol", static_cast<uint16_t>(s.ToleranceMode));
                // Mode 4 holds its lower tolerance as a positive number and the other modes as a
                // negative one, the same convention that dimtool_ResignTolerances keeps for
                // existing dimensions.
                s.LowerTolerance = s.ToleranceMode == 4 ? 0.001 : -0.001;
            }
            break;
        case DIM_TOLPRECISION_MENU:
            s.TolPrecision = static_cast<int16_t>(item - 1);
            prefs.WriteUShort(kSection, "DimLinearTol", static_cast<uint16_t>(s.TolPrecision));
            break;
        case DIM_FONT_MENU:
            s.FontIndex = font_IdOfIndex(item);
            prefs.WriteString(kSection, "DimFontType", font_GetName(s.FontIndex).c_str());
            break;
        case DIM_STYLE_MENU:
            // The style is a set of bits, so the row is combined with the present value instead of
            // replacing it. The combined value is what gets stored.
            s.FontStyle = text_ToggleStyle(item, s.FontStyle);
            prefs.WriteShort(kSection, "DimFontStyle", s.FontStyle);
            break;
        case DIM_WITNESS_MENU:
            if (item == 1) {
                s.WitnessStart = s.WitnessStart != 0 ? 0 : 1;
                prefs.WriteBool(kSection, "DimWitnessStart", s.WitnessStart != 0);
            } else {
                s.WitnessEnd = s.WitnessEnd != 0 ? 0 : 1;
                prefs.WriteBool(kSection, "DimWitnessEnd", s.WitnessEnd != 0);
            }
            break;
        case DIM_STANDARD_MENU: {
            // The row's item number is the standard's code, so it is passed on as it is.
            dim_ApplyStandard(&s, static_cast<uint16_t>(item), false);
            const DimStdDefs* list = dim_Standards();
            if (const DimStdEntry* entry =
                    list != nullptr ? list->FindByCode(static_cast<uint16_t>(item), nullptr) : nullptr) {
                // The single keys are removed before the standard's name is written.
                // dimtool_LoadDefaults reads them after the standard, so old ones left in the
                // section would override the newly chosen standard at the next start.
                prefs.DeleteSection(kSection);
                prefs.WriteString(kSection, "DimStandard", entry->Record.Name);
            }
            break;
        }
        case DIM_WEIGHT_MENU:
            pen.SetWeight(WeightOfItem(item));
            prefs.WriteFloat(kSection, "DimWeight", pen.GetWeight());
            break;
        case DIM_ANGULAR_MENU:
            DefaultAngularPrecision = static_cast<int16_t>(item - 1);
            prefs.WriteUShort(kSection, "DimAngularNumDec", static_cast<uint16_t>(DefaultAngularPrecision));
            break;
        case DIM_ANGULAR_TOL_MENU:
            DefaultAngularTolPrecision = static_cast<int16_t>(item - 1);
            break;
        default:
            break;
    }
}

// One undo command over the selected dimensions: each recorded, erased,
// changed, regenerated and drawn. Whether it was kept.
bool RunOnSelectedDims(const std::string& name, bool penToo, const std::function<void(DimenClass&)>& change) {
    // The number of undo steps is taken before the command opens and compared after it has closed.
    // It grows only if the command was kept, which gives the answer returned.
    UndoList* history = undo_GetCurrent();
    const int32_t before = history != nullptr ? history->CountUndo() : 0;
    selection_Port().BeginEndUpdate(1);
    {
        // The inner block closes the undo command before the selection update ends and before the
        // steps are counted again.
        UndoCommandScope command(name.c_str());
        ForEachSelectedDim([&](DimenClass& d) {
            // The old data is recorded before anything is touched, since a record made after the
            // change would restore the new state. Colour and weight changes also record the flags.
            d.Undo(UNDO_MISC_DATA, 0);
            if (penToo)
                d.Undo(UNDO_FLAGS, 0);
            // Erasing must come before the change, while the dimension still has the shape that is
            // on the screen. Update then rebuilds it, and the second DrawAs shows the result.
            d.DrawAs(0);
            change(d);
            d.Update();
            d.DrawAs(1);
        });
    }
    selection_Port().BeginEndUpdate(2);
    history = undo_GetCurrent();
    return history != nullptr && history->CountUndo() > before;
}

void CheckRange(int16_t menu, int16_t first, int16_t last, int16_t checked) {
    // Sets or clears each item in the range, so the old mark goes without a separate step. A
    // checked value outside the range leaves all of them clear. The menu bar must exist.
    for (int16_t i = first; i <= last; ++i)
        gMainMenuBar->CheckItem(menu, i, i == checked);
}

kelMenu* SubMenu(int16_t menu) {
    return gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindSubMenu(menu) : nullptr;
}

void ClearMenu(kelMenu* menu) {
    // Entries are numbered from 1, so the count is also the number of the last entry. Removing
    // from the end leaves the other positions unchanged.
    while (menu->GetEntryCount() > 0)
        menu->RemoveAt(menu->GetEntryCount());
}

void RebuildStandardsMenu() {
    kelMenu* menu = SubMenu(DIM_STANDARD_MENU);
    if (menu == nullptr)
        return;
    ClearMenu(menu);
    if (const DimStdDefs* list = dim_Standards())
        for (int i = 0; i < list->GetCount(); ++i) {
            const DimStdEntry* entry = list->GetAt(i);
            const uint16_t code = entry->Record.StandardCode;
            // A code becomes the row's item number, so 0 and anything from 255 up cannot have a
            // row. Such a standard does not show in the menu.
            if (code == 0 || code >= kNoStandardRow)
                continue;
            menu->AppendItem(new kelMenuItem(entry->Record.Name, kel_CommandId(DIM_STANDARD_MENU, code), 0, 0,
                                             dimtool_MenuItemCallback, DIM_STANDARD_MENU, code));
        }
    menu->AppendSeparator();
    auto* none = new kelMenuItem(IString_Text(DIM_TEXT_NO_STANDARD).c_str(),
                                 kel_CommandId(DIM_STANDARD_MENU, kNoStandardRow), 0, 0,
                                 dimtool_MenuItemCallback, DIM_STANDARD_MENU, kNoStandardRow);
    menu->AppendItem(none);
    // The row can carry the check mark but cannot be picked, which agrees with ItemDefined
    // refusing its number.
    none->Enable(false);
}

void CheckFontItem(int16_t fontId) {
    // The font id is turned into a table position, and the loop looks for the commands mapped to
    // that position. The vector is indexed by command number and slot 0 is not used. This adds
    // marks without clearing old ones, so the caller unchecks the menu first.
    const int position = font_IndexOfId(fontId);
    const std::vector<int>& positions = font_MenuPositions(DIM_FONT_MENU);
    for (int command = 1; command < static_cast<int>(positions.size()) && command <= kLastFontCommand;
         ++command)
        if (positions[static_cast<std::size_t>(command)] == position && position != FONT_MENU_DIALOG_ITEM)
            gMainMenuBar->CheckItem(DIM_FONT_MENU, command, true);
}

void CheckWeight(float w) {
    int16_t checked = DIM_ITEM_OTHER_WEIGHT;
    // Zero and negative weights are looked up in the pen table with the sign removed, which undoes
    // what WeightOfItem did.
    if (w <= 0.0f)
        for (int16_t i = 1; i <= 8 && checked == DIM_ITEM_OTHER_WEIGHT; ++i)
            if (penui_IsTableWeight(i, -w))
                checked = i;
    // Items 10..13 stand for the weights 1..4: 2.0 matches at i = 11. The small tolerance absorbs
    // float rounding, and a weight that matches neither group checks the "other" row.
    for (int16_t i = 10; i <= 13 && checked == DIM_ITEM_OTHER_WEIGHT; ++i)
        if (std::fabs(w - static_cast<float>(i - 9)) < 0.0001f)
            checked = i;
    CheckRange(DIM_WEIGHT_MENU, 1, DIM_ITEM_OTHER_WEIGHT, checked);
}

void CheckColor(const Color8& color) {
    // The reverse of ColorOfItem: table entry 8 is found at index 3 and checks item 4. A colour
    // that is not in the table, or has no row, checks the "other" row.
    const int entry = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    int16_t checked = DIM_ITEM_OTHER_COLOR;
    for (int16_t i = 0; i < 8; ++i)
        if (entry >= 0 && kColorEntries[i] == entry)
            checked = static_cast<int16_t>(i + 1);
    CheckRange(DIM_COLOR_MENU, 1, DIM_ITEM_OTHER_COLOR, checked);
}

}  // namespace

DimMenuDialogs& dimtool_MenuDialogs() {
    return *g_dialogs;
}

void dimtool_SetMenuDialogs(DimMenuDialogs* dialogs) {
    g_dialogs = dialogs != nullptr ? dialogs : &g_defaultDialogs;
}

// Changes signs when the tolerance mode changes, so that the same amounts stay valid. Mode 4
// expects a positive lower value and the others a negative one: +0.002 and -0.001 in mode 3 become
// +0.002 and +0.001 in mode 4, and going back restores the minus. Moving from 4 to 4, or between
// two modes other than 4, changes nothing. The order of the tests matters, because the last two
// are general cases that would also catch the pairs handled above them.
void dimtool_ResignTolerances(int16_t from, int16_t to, double* upper, double* lower) {
    double& u = *upper;
    double& l = *lower;
    // The lower value is turned only when the signs are as expected; one that is already positive
    // stays as it is.
    if ((from == 5 || from == 6) && to == 4) {
        if (u >= 0 && l <= 0)
            l = -l;
    } else if (from == 3 && to == 4) {
        if (u > 0 && l < 0) {
            l = -l;
        } else {
            // Signs that do not fit mode 3 are not simply flipped: both amounts are made positive,
            // as mode 4 wants them.
            u = std::fabs(u);
            l = std::fabs(l);
        }
    } else if (from == 4 && to == 3) {
        if (u > 0 && l > 0) {
            l = -l;
        } else {
            u = std::fabs(u);
            l = -std::fabs(l);
        }
    } else if (from != 4 && to == 4) {
        l = -l;
    } else if (from == 4 && to != 4) {
        // A lower value that is already negative is left alone, so it does not turn positive by
        // mistake.
        if (u >= 0 && l >= 0)
            l = -l;
    }
}

DimenClass* dimtool_FirstSelectedDim(DimenClass** angular) {
    DimenClass* linear = nullptr;
    DimenClass* firstAngular = nullptr;
    // Keeps the first linear and the first angular dimension met, and ignores null and later ones.
    // The two loops below share it, so they use the same rule.
    auto consider = [&](DimenClass* d) {
        if (d == nullptr)
            return;
        if (Angular(*d)) {
            if (firstAngular == nullptr)
                firstAngular = d;
        } else if (linear == nullptr) {
            linear = d;
        }
    };
    // The selection set's records first: they hold only what is selected, so
    // a large model is not walked for the one dimension the user picked. A
    // record must still be a live, selected, shown dimension of the current
    // model (a tool may have cleared the byte, or the model list may be a
    // drawing view's).
    if (ModelList != nullptr) {
        kelList records;
        selection_Port().CollectSelected(true, &records);
        // Stops as soon as one dimension of each kind is known.
        for (int32_t i = 0; i < records.GetCount() && (linear == nullptr || firstAngular == nullptr); ++i) {
            auto* entity = static_cast<EntData*>(records.GetAt(i));
            if (entity != nullptr && entity->OwningList() == ModelList)
                consider(SelectedDim(*entity));
        }
    }
    // Entities selected by their byte alone (a tool that hands the selection
    // from an entity to the one it made) have no record: with no selected
    // dimension among the records the model list decides.
    if (ModelList != nullptr && linear == nullptr && firstAngular == nullptr)
        for (EntListElement* e = EntListClass::GetHead(ModelList);
             e != nullptr && (linear == nullptr || firstAngular == nullptr); e = e->Next())
            consider(SelectedDim(e));
    if (angular != nullptr)
        *angular = firstAngular;
    // A linear dimension is preferred even if an angular one was met first. With only angular ones
    // selected, the result and the angular output are the same dimension; with none selected, both
    // are null.
    return linear != nullptr ? linear : firstAngular;
}

bool dimtool_ApplyToSelected(int16_t menu, int16_t item) {
    // Colour and weight live in the dimension's pen, so these two menus ask for the additional
    // undo record.
    const bool pen = menu == DIM_COLOR_MENU || menu == DIM_WEIGHT_MENU;
    return RunOnSelectedDims(IString_Text(DIM_TEXT_STYLE_CHANGE), pen,
                             [menu, item](DimenClass& d) { ApplyRow(d, menu, item); });
}

void dimtool_DoStyleCommand(int16_t menu, int16_t item) {
    // The first dimension and the selection test are separate questions: with only other entities
    // selected, first is null while selected is true, and the defaults must then stay untouched.
    DimenClass* first = dimtool_FirstSelectedDim();
    const bool selected = AnythingSelected();
    if (menu == DIM_LAYER_MENU) {
        // The layer rows concern the defaults alone: with a selection they do nothing.
        if (!selected && item == DIM_ITEM_CHOOSE_LAYER)
            dimtool_ChooseDimLayer();
        return;
    }
    if (!ItemDefined(menu, item))
        return;
    if (menu == DIM_COLOR_MENU && item == DIM_ITEM_OTHER_COLOR) {
        // With a selection that holds no dimension there is nothing to change, so the chooser is
        // not opened at all.
        if (selected && first == nullptr)
            return;
        // The chooser starts from the first selected dimension's colour, else from the default
        // pen's.
        Color8 color = first != nullptr     ? first->Pen().GetColor()
                       : globals != nullptr ? globals->DimensionPen.GetColor()
                                            : Color8();
        if (!dimtool_MenuDialogs().ChooseColor(&color))
            return;
        // Stored before the rows are applied, because ColorOfItem fetches the colour from here for
        // each dimension.
        g_otherColor = color;
    }
    if (menu == DIM_WEIGHT_MENU && item == DIM_ITEM_OTHER_WEIGHT) {
        if (selected && first == nullptr)
            return;
        float weight = first != nullptr     ? first->Pen().GetWeight()
                       : globals != nullptr ? globals->DimensionPen.GetWeight()
                                            : 1.0f;
        const std::string unit = UNIT_GetName(UNIT_GetDocumentUnit(), 2);
        if (!dimtool_MenuDialogs().AskWeight(&weight, IString_Text(DIM_TEXT_WEIGHT_PROMPT).c_str(),
                                             unit.c_str()))
            return;
        // Zero and values that are not finite are refused with a beep and the last accepted weight
        // is kept. Negative weights pass, as they are table weights.
        if (!std::isfinite(weight) || weight == 0.0f) {
            Beep(1);
            return;
        }
        g_otherWeight = weight;
    }
    if (selected)
        dimtool_ApplyToSelected(menu, item);
    else
        ApplyDefaultRow(menu, item);
    // Done after the font has been applied, so the rebuilt menus can take account of it.
    if (menu == DIM_FONT_MENU)
        font_RebuildMenus();
}

void dimtool_SetFontHeight(int16_t item) {
    DimenClass* first = dimtool_FirstSelectedDim();
    const bool selected = AnythingSelected();
    if (selected && first == nullptr)
        return;
    double height = first != nullptr ? first->GetFontHeight() : DefaultDimStyle.FontHeight;
    if (item == DIM_ITEM_OTHER_SIZE) {
        // The sign tells the dialog's two kinds of size apart. A positive answer is in points, 72
        // to the inch, so 36 gives 0.5; a negative one is the height itself, so -0.25 gives 0.25.
        // The present height is offered in the second form.
        double value = -height;
        const std::string unit = UNIT_GetName(UNIT_GetDocumentUnit(), 2);
        if (!text_MenuDialogs().AskTextSize(&value, unit.c_str()))
            return;
        const double asked = value > 0.0 ? value / 72.0 : -value;
        // An answer of 0 ends up here as well, since neither form makes it a usable height.
        if (!std::isfinite(asked) || asked <= 0.0) {
            Beep(1);
            return;
        }
        height = asked;
    } else if ((item >= 1 && item <= 9) || (item >= 11 && item <= 15)) {
        textsize_HeightOfItem(item, nullptr, &height);
    } else {
        return;
    }
    // Nothing is written to the preferences file when dimensions were changed; the default height
    // belongs to the branch without a selection.
    if (selected) {
        dimtool_ApplyFontHeight(height);
    } else {
        DefaultDimStyle.FontHeight = height;
        IniFile prefs(dimtool_PreferencesPath(), true);
        prefs.WriteDFLOAT(kSection, "DimFontHeight", height);
    }
}

bool dimtool_ApplyFontHeight(double height) {
    return RunOnSelectedDims(IString_Text(DIM_TEXT_SIZE_CHANGE), false,
                             [height](DimenClass& d) { d.SetFontHeight(height); });
}

void dimtool_ArrowSize() {
    LineFont pen = globals != nullptr ? globals->DimensionPen : LineFont();
    bool anyDim = false;
    // Each selected dimension overwrites the sizes in the local pen, so the dialog shows those of
    // the last one in the list. The scale turns the stored size into the size as drawn.
    ForEachSelectedDim([&](DimenClass& d) {
        const double scale = ent_GetLineWidthScale(&d, nullptr);
        pen.SetArrowLength(static_cast<float>(d.Style.ArrowLength * scale));
        pen.SetArrowWidth(static_cast<float>(d.Style.ArrowHeight * scale));
        anyDim = true;
    });
    const bool selected = AnythingSelected();
    // Other entities are selected but no dimension, so neither they nor the defaults are to
    // change.
    if (selected && !anyDim)
        return;
    if (!dimtool_MenuDialogs().ArrowSize(&pen, IString_Text(DIM_TEXT_ARROW_DIALOG).c_str()))
        return;
    // Written as "not above 0" so that NaN, which fails every comparison, is caught along with
    // zero and negative sizes.
    if (!(pen.GetArrowLength() > 0.0f) || !(pen.GetArrowWidth() > 0.0f) ||
        !std::isfinite(pen.GetArrowLength()) || !std::isfinite(pen.GetArrowWidth())) {
        Beep(1);
        return;
    }
    if (anyDim) {
        dimtool_ApplyArrowSize(pen);
        return;
    }
    // The whole pen is stored, so any other setting the dialog changed in it becomes the default
    // too.
    if (globals != nullptr)
        globals->DimensionPen = pen;
    DefaultDimStyle.ArrowLength = pen.GetArrowLength();
    DefaultDimStyle.ArrowHeight = pen.GetArrowWidth();
    IniFile prefs(dimtool_PreferencesPath(), true);
    prefs.WriteDFLOAT(kSection, "DimArrowLength", DefaultDimStyle.ArrowLength);
    prefs.WriteDFLOAT(kSection, "DimArrowHeight", DefaultDimStyle.ArrowHeight);
}

bool dimtool_ApplyArrowSize(const LineFont& pen) {
    return RunOnSelectedDims(IString_Text(DIM_TEXT_ARROW_CHANGE), false, [&pen](DimenClass& d) {
        // Divides by each dimension's own scale, the reverse of dimtool_ArrowSize: a drawn length
        // of 0.5 at scale 2 is stored as 0.25. Dimensions of different scales thus end up with
        // arrows of the same drawn size.
        double scale = ent_GetLineWidthScale(&d, nullptr);
        // A scale that is zero, negative or not finite is replaced by 1, which keeps the division
        // below from spoiling the stored sizes.
        if (!(scale > 0.0) || !std::isfinite(scale))
            scale = 1.0;
        d.Style.ArrowLength = pen.GetArrowLength() / scale;
        d.Style.ArrowHeight = pen.GetArrowWidth() / scale;
    });
}

void dimtool_StandardDialog() {
    DimenClass* first = dimtool_FirstSelectedDim();
    // The dialog works on a copy, so cancelling it leaves both the dimension and the defaults as
    // they were.
    DimStyleRecord style = first != nullptr ? first->Style : DefaultDimStyle;
    if (!dimtool_MenuDialogs().StandardDialog(&style))
        return;
    if (first == nullptr) {
        // The edited style becomes the default only when nothing at all is selected.
        if (!AnythingSelected())
            DefaultDimStyle = style;
        return;
    }
    RunOnSelectedDims(IString_Text(DIM_TEXT_STYLE_CHANGE), false, [&style](DimenClass& d) {
        DimStyleRecord changed = style;
        // The style, not the place: each dimension keeps its plane and offset.
        changed.PlaneX = d.Style.PlaneX;
        changed.PlaneY = d.Style.PlaneY;
        changed.PlaneNormal = d.Style.PlaneNormal;
        changed.FirstOffset = d.Style.FirstOffset;
        changed.DimFlags = d.Style.DimFlags;
        // The whole record is replaced here, so any field that must stay with the dimension has to
        // be copied into it first.
        d.SetStyleRecord(changed);
        // The flags kept from the dimension are passed through the setter again before the pieces
        // are matched to the new style.
        d.SetScaleWithText((d.Style.DimFlags & DIMFLAG_SCALE_WITH_TEXT) != 0);
        d.SyncPieces();
    });
}

void dimtool_ChooseDimLayer() {
    LayerClass* table = CurrentLayerTable;
    if (table == nullptr)
        return;
    int16_t layer = table->GetDimensionLayer();
    if (!dimtool_MenuDialogs().ChooseLayer(&layer, IString_Text(DIM_TEXT_LAYER_DIALOG).c_str()))
        return;
    // Layer 0 and numbers without an entry in the table are refused before anything is changed.
    if (table->GetItem(layer) == nullptr || layer == 0)
        return;
    // The Layer Manager's list shows the new dimension layer in its style.
    DesignExplorerPort& explorer = designexplorer_Port();
    explorer.ShowLayerManager(false);
    table->SetDimensionLayer(layer);
    explorer.RefreshLayers(0);
    kelMenu* menu = SubMenu(DIM_LAYER_MENU);
    if (menu == nullptr)
        return;
    // The submenu is built anew: the chosen layer's name as a checked row 1, a separator, then the
    // row that opens the chooser. Of these, dimtool_DoStyleCommand acts on the chooser row.
    ClearMenu(menu);
    auto* name = new kelMenuItem(table->GetName(layer).c_str(), kel_CommandId(DIM_LAYER_MENU, 1), 0, 0,
                                 dimtool_MenuItemCallback, DIM_LAYER_MENU, 1);
    menu->AppendItem(name);
    name->Check(true);
    menu->AppendSeparator();
    menu->AppendItem(new kelMenuItem(IString_Text(5694).c_str(),
                                     kel_CommandId(DIM_LAYER_MENU, DIM_ITEM_CHOOSE_LAYER), 0, 0,
                                     dimtool_MenuItemCallback, DIM_LAYER_MENU, DIM_ITEM_CHOOSE_LAYER));
}

void dimtool_DoDimensionMenu(int16_t item) {
    if (item == DIM_ITEM_STANDARD_DIALOG)
        dimtool_StandardDialog();
    else if (item == DIM_ITEM_ARROW_SIZE)
        dimtool_ArrowSize();
}

void dimtool_DoMenuCommand(int16_t menu, int16_t item) {
    // The drawing window is made active first, so the command and any dialog it opens work on that
    // window.
    if (app_State() != nullptr && app_State()->CurDrawWindow >= 0)
        win_ActivateWindow(app_State()->CurDrawWindow, 0);
    // Taken out before the switch because ItemDefined refuses this row and it would otherwise do
    // nothing.
    if (menu == DIM_FONT_MENU && item == FONT_MENU_DIALOG_ITEM) {
        dimtool_MenuDialogs().OpenFontDialog();
        dimtool_UpdateDimMenu();
        return;
    }
    switch (menu) {
        case DIM_MENU:
            dimtool_DoDimensionMenu(item);
            return;
        case DIM_SIZE_MENU:
            // The marks are refreshed after the command even when it was cancelled or refused, so
            // they show the style really in force.
            dimtool_SetFontHeight(item);
            dimtool_UpdateDimMenu();
            return;
        case DIM_ARROW_MENU:
        case DIM_PLACEMENT_MENU:
        case DIM_COLOR_MENU:
        case DIM_PRECISION_MENU:
        case DIM_TOLPRECISION_MENU:
        case DIM_FONT_MENU:
        case DIM_STYLE_MENU:
        case DIM_WITNESS_MENU:
        case DIM_STANDARD_MENU:
        case DIM_WEIGHT_MENU:
        case DIM_LAYER_MENU:
        case DIM_ANGULAR_MENU:
        case DIM_ANGULAR_TOL_MENU:
            dimtool_DoStyleCommand(menu, item);
            dimtool_UpdateDimMenu();
            return;
        default:
            // Four beeps mark a menu number that is not handled here, as against the single beep
            // for an invalid entry.
            Beep(4);
            return;
    }
}

int16_t dimtool_MenuItemCallback(int32_t menu, int32_t item) {
    // The numbers come back as 32-bit values and go through the program's general command entry,
    // not straight to dimtool_DoMenuCommand.
    app_DoMenuCommand(static_cast<int16_t>(menu), static_cast<int16_t>(item));
    return 1;
}

void dimtool_UpdateDimMenu() {
    if (gMainMenuBar == nullptr)
        return;
    // Rebuilt before any marks are set, because new rows start without them; the standard's mark
    // is placed further down.
    RebuildStandardsMenu();
    DimenClass* angularDim = nullptr;
    DimenClass* first = dimtool_FirstSelectedDim(&angularDim);
    // A reference, not a copy: it points into the selected dimension or the defaults, and neither
    // is changed while the menu is refreshed.
    const DimStyleRecord& style = first != nullptr ? first->Style : DefaultDimStyle;
    const LineFont* pen = first != nullptr     ? &first->Pen()
                          : globals != nullptr ? &globals->DimensionPen
                                               : nullptr;
    int16_t angularPrecision = DefaultAngularPrecision;
    int16_t angularTolPrecision = DefaultAngularTolPrecision;
    // The angular menus follow the first selected angular dimension even when a linear one
    // supplies the rest of the marks.
    if (angularDim != nullptr) {
        angularPrecision = angularDim->GetPrecision();
        angularTolPrecision = angularDim->GetTolPrecision();
    }
    // With no dimension selected both flags are true, since the menu then stands for the defaults.
    // With a linear and an angular dimension selected both are true as well.
    const bool linearConcerned = first == nullptr || !Angular(*first);
    const bool angularConcerned = first == nullptr || angularDim != nullptr;

    // These three menus can show several marks or none, so they are cleared as a whole and marks
    // are only added below.
    gMainMenuBar->UncheckAll(DIM_FONT_MENU);
    gMainMenuBar->UncheckAll(DIM_STYLE_MENU);
    gMainMenuBar->UncheckAll(DIM_SIZE_MENU);
    CheckFontItem(style.FontIndex);

    const double height = first != nullptr ? first->GetFontHeight() : DefaultDimStyle.FontHeight;
    int16_t point = 0;
    const int16_t fixed = textsize_ItemOfHeight(height, &point);
    // A height can match a point size and a fixed size at once, and then both rows are checked.
    // The "other" row is checked only when neither matches.
    if (point != 0) {
        gMainMenuBar->CheckItem(DIM_SIZE_MENU, point, true);
        if (fixed != DIM_ITEM_OTHER_SIZE)
            gMainMenuBar->CheckItem(DIM_SIZE_MENU, fixed, true);
    } else {
        gMainMenuBar->CheckItem(DIM_SIZE_MENU, fixed, true);
    }

    if (style.FontStyle == 0)
        gMainMenuBar->CheckItem(DIM_STYLE_MENU, 1, true);
    // Bits 0, 1 and 2 belong to items 2, 3 and 4: a style of 5 checks items 2 and 4. Item 1 stands
    // for no bits set.
    for (int bit = 0; bit < 3; ++bit)
        if ((style.FontStyle & (1u << bit)) != 0)
            gMainMenuBar->CheckItem(DIM_STYLE_MENU, static_cast<int16_t>(2 + bit), true);

    CheckRange(DIM_PLACEMENT_MENU, 1, 4, style.TextPlacement);
    gMainMenuBar->EnableItem(DIM_MENU, 5, angularConcerned);
    // Rows count from 1 and precisions from 0, so precision 3 checks item 4.
    CheckRange(DIM_ANGULAR_MENU, 1, 6, static_cast<int16_t>(angularPrecision + 1));
    CheckRange(DIM_ANGULAR_TOL_MENU, 1, 6, static_cast<int16_t>(angularTolPrecision + 1));

    gMainMenuBar->EnableItem(DIM_MENU, 3, linearConcerned);
    gMainMenuBar->EnableItem(DIM_MENU, 4, linearConcerned);
    if (linearConcerned) {
        // The rows differ between fractions and decimals, so the submenu is emptied and filled
        // again before its marks are set.
        if (kelMenu* precision = SubMenu(DIM_PRECISION_MENU)) {
            ClearMenu(precision);
            const bool fractional = style.IsStackedFraction() || style.IsFraction() ||
                                    style.ToleranceMode == 9 || style.ToleranceMode == 10;
            menu_FillPrecisionMenu(precision, fractional ? 1 : 0);
        }
        // One menu carries two independent marks, a precision in 1..7 and a tolerance mode in
        // 9..16. Precision 2 with mode 4 checks items 3 and 12. Modes 9 and 10 have no item in
        // this range and show through the fractional rows instead.
        for (int16_t i = 1; i <= 16; ++i)
            gMainMenuBar->CheckItem(
                DIM_PRECISION_MENU, i,
                (i <= 7 && style.Precision == i - 1) || (i >= 9 && style.ToleranceMode == i - 8));
        CheckRange(DIM_TOLPRECISION_MENU, 1, 6, static_cast<int16_t>(style.TolPrecision + 1));
    }

    // The standard the style matches is checked by its code, the item number
    // its row carries; none matching checks the "no standard" row.
    int16_t standard = kNoStandardRow;
    // The first matching standard wins. Codes without a row are skipped, since there would be
    // nothing to check.
    if (const DimStdDefs* list = dim_Standards())
        for (int i = 0; i < list->GetCount() && standard == kNoStandardRow; ++i) {
            const DimStdEntry* entry = list->GetAt(i);
            const uint16_t code = entry->Record.StandardCode;
            if (code != 0 && code < kNoStandardRow && dim_StyleMatchesStandard(style, entry->Record) != 0)
                standard = static_cast<int16_t>(code);
        }
    if (kelMenu* menu = SubMenu(DIM_STANDARD_MENU))
        for (int32_t p = 1; p <= menu->GetEntryCount(); ++p)
            if (kelMenuItem* row = menu->ItemAt(p))
                row->Check(kel_CommandItem(row->GetId()) == standard);

    // The pen is null only when no dimension is selected and the application settings do not
    // exist; the colour and weight marks then stay as they are.
    if (pen != nullptr) {
        CheckColor(pen->GetColor());
        CheckWeight(pen->GetWeight());
    }
    CheckRange(DIM_ARROW_MENU, 1, 11, static_cast<int16_t>(style.ArrowType));
    gMainMenuBar->CheckItem(DIM_WITNESS_MENU, 1, style.WitnessStart != 0);
    gMainMenuBar->CheckItem(DIM_WITNESS_MENU, 2, style.WitnessEnd != 0);
}
