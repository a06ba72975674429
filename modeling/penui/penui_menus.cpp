// The pen and fill menu commands, their check marks and the refresh that
// follows every change and every selection update.
#include "modeling/penui/penui_menus.h"

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_services.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/ports/solid_port.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

namespace {

// RGB values of colour items 1 to 8, read as kMenuColors[item - 1] by penui_MenuColor. The rows
// share their item order with kColorItemEntries below, which decides the check marks, so a
// reordering must touch both tables.
constexpr uint8_t kMenuColors[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0}, {255, 255, 0},
                                       {0, 255, 0}, {0, 255, 255},   {0, 0, 255}, {255, 0, 255}};
// Pattern codes of fill pattern items 1 to 9. The table is read both ways: penui_FillPatternOfItem
// turns item 5 into code 27, and penui_UpdateMenus searches for code 27 to check item 5, so the
// codes must stay distinct.
constexpr int kFillPatternCodes[9] = {0, 1, 4, 8, 27, 28, 26, 11, 14};
// The named-colour entry that each colour item shows (items 1-8).
constexpr int kColorItemEntries[8] = {0, 1, 2, 8, 4, 5, 3, 7};
// The menus that are registered and unregistered together. A menu added here also needs a case in
// penui_MenuCommand, whose default branch only beeps.
constexpr int16_t kMenus[] = {PENUI_MENU_ATTRIBUTES, PENUI_MENU_FILL_PATTERN, PENUI_MENU_STYLE,
                              PENUI_MENU_COLOR,      PENUI_MENU_WEIGHT,       PENUI_MENU_PATTERN,
                              PENUI_MENU_ARROWHEAD,  PENUI_MENU_FILL_COLOR,   PENUI_MENU_DELETE_STYLE,
                              PENUI_MENU_EDIT_STYLE};

void Beep4() {
    for (int i = 0; i < 4; ++i)
        win_Beep(0);
}

// Does nothing without a menu bar, so the mark code can run when there is none.
void Check(int16_t menu, int16_t item, bool on) {
    if (gMainMenuBar != nullptr)
        gMainMenuBar->CheckItem(menu, item, on);
}

// Absolute tolerance, so that float rounding does not count as a difference: 2.00005 equals 2,
// while 2.001 does not.
bool Differ(float a, float b) {
    return std::fabs(a - b) >= 0.0001f;
}

// The apply pattern: with a target set, one undo command over every selected
// target in model-list order (recorded, erased, changed, drawn again). False
// when nothing selected is a target (the caller then changes the default).
template <class IsTarget, class Change>
bool ApplyToSelection(uint32_t undoName, IsTarget isTarget, Change change) {
    // The targets are gathered before anything changes, so the walk over the model list is
    // finished when change runs, and an empty result returns before an undo command has been
    // opened.
    std::vector<EntData*> targets;
    penui_ForEachSelected([&](EntData* e) {
        if (isTarget(e))
            targets.push_back(e);
    });
    if (targets.empty())
        return false;
    // Without a history the change is still made; only the opening and closing of the command are
    // skipped.
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(app_Text(undoName).c_str(), 1);
    for (EntData* e : targets) {
        // The header holds the pen: a class that records nothing for it
        // still has it recorded before the change.
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(e);
        // Erasing comes before the change because the entity must be taken off the screen with the
        // pen it was drawn with; after the change it is drawn with the new one.
        e->DrawAs(0);
        change(e);
        e->DrawAs(1);
    }
    if (history != nullptr)
        history->CloseList();
    // The marks and palettes are read from the selection again, now that all targets have their
    // new values. Callers therefore refresh the menus themselves only when they changed the
    // default.
    penui_Refresh(true);
    return true;
}

bool AnySelected(EntData*) {
    return true;
}

// Marks of one colour menu for a colour.
void CheckColorMenu(int16_t menu, const Color8& color, bool mixed) {
    // Entry -1 stands for a colour that is not found or a missing table. It equals none of the
    // listed entries, so item 10, the one that opens the palette, keeps the mark. Entry 8 is at
    // index 3 and checks item 4.
    int entry = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    int16_t checked = 10;
    for (int16_t i = 0; i < 8; ++i) {
        if (kColorItemEntries[i] == entry)
            checked = static_cast<int16_t>(i + 1);
    }
    // Runs over the whole menu so that the previous mark is cleared as well. A mixed selection
    // leaves all items unchecked; item 9 is no colour choice and is left out.
    for (int16_t item = 1; item <= 10; ++item) {
        if (item != 9)
            Check(menu, item, !mixed && item == checked);
    }
}

// Maps a weight to its menu item, the reverse of penui_WeightMenu. Table weights are stored
// negated and plain weights positive, so the sign tells which list to search: 2.0 gives item 11,
// and a negated table weight gives its table number.
int16_t WeightItem(float weight) {
    if (weight <= 0.0f) {
        for (int16_t n = 1; n <= PEN_MAX_WTS; ++n) {
            if (penui_IsTableWeight(n, -weight))
                return n;
        }
    }
    for (int16_t j = 0; j < 4; ++j) {
        if (!Differ(weight, static_cast<float>(j + 1)))
            return static_cast<int16_t>(10 + j);
    }
    // Item 15 asks for a weight, so it takes the mark for values in neither list, including a
    // negative weight that no longer matches the table.
    return 15;
}

// Style k is item 4 + k when built in and item 14 + k when made by the user. With 9 built-in
// styles the first user style is k = 10 at item 24; penui_PenStyleMenu turns 24 into n = 9, which
// penui_ApplyPenStyle turns back into style 10.
void RebuildStyleMenu(const LineFont& pen, bool mixed) {
    PenUiServices& s = penui_Services();
    kelMenu* menu =
        gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindSubMenu(PENUI_MENU_STYLE) : nullptr;
    const int builtIn = s.PenStyleCount();
    const int all = s.PenStyleCountAll();
    if (menu != nullptr) {
        // The user items of the previous run have to go first, or each refresh would append them
        // once more.
        gMainMenuBar->TruncateMenu(PENUI_MENU_STYLE, 15);
        for (int k = 1; k <= all; ++k) {
            if (!s.PenStyleIsUser(k))
                continue;
            const int16_t item = static_cast<int16_t>(14 + k);
            menu->AppendItem(new kelMenuItem(s.PenStyleName(k).c_str(), kel_CommandId(PENUI_MENU_STYLE, item),
                                             0, 0, penui_StyleItemHandler, PENUI_MENU_STYLE, item));
        }
    }
    // A pen with style index 0 matches no k, so no style is checked for it, just as for a mixed
    // selection.
    for (int k = 1; k <= all; ++k) {
        const int16_t item = static_cast<int16_t>(k <= builtIn ? 4 + k : 14 + k);
        Check(PENUI_MENU_STYLE, item, !mixed && k == pen.GetPenStyle());
    }
    if (menu == nullptr)
        return;
    // The delete and edit lists of user styles.
    const int16_t subMenus[2] = {PENUI_MENU_DELETE_STYLE, PENUI_MENU_EDIT_STYLE};
    // In these two lists the item number is the position among the user styles, k - builtIn,
    // counted from 1. penui_DeleteStyleMenu and penui_EditStyleMenu rely on that numbering. The
    // loop below also relies on user styles coming after all built-in ones.
    for (int16_t sub : subMenus) {
        kelMenu* list = menu->FindSubMenu(sub);
        if (list == nullptr)
            continue;
        // Positions count from 1, and the remaining entries move up after a removal, so taking out
        // the first one repeatedly empties the list.
        while (list->GetEntryCount() > 0)
            list->RemoveAt(1);
        const bool any = s.PenStyleCountUser() > 0;
        if (any) {
            for (int k = builtIn + 1; k <= all; ++k) {
                const int16_t item = static_cast<int16_t>(k - builtIn);
                list->AppendItem(new kelMenuItem(s.PenStyleName(k).c_str(), kel_CommandId(sub, item), 0, 0,
                                                 penui_StyleItemHandler, sub, item));
            }
        }
        // With no user styles the list is empty, and its entry in the style menu is disabled.
        menu->EnableItem(menu->IndexOfSubMenu(list), any);
    }
}

}  // namespace

// Items outside 1 to 8 give a default-constructed colour, so callers that must tell the difference
// check the range first, as the two colour menus do.
Color8 penui_MenuColor(int16_t item) {
    if (item < 1 || item > 8)
        return Color8();
    const uint8_t* c = kMenuColors[item - 1];
    return Color8(c[0], c[1], c[2]);
}

// Returns -1 for an item without a pattern, which penui_FillPatternMenu takes as nothing to do.
int penui_FillPatternOfItem(int16_t item) {
    return item >= 1 && item <= 9 ? kFillPatternCodes[item - 1] : -1;
}

// ---- check marks ----

void penui_UpdateMenus(const LineFont* pen, const Color8* fillColor, const uint8_t* fillPattern,
                       uint32_t groups, uint32_t mixed) {
    // A null argument means the default value. Commands that have just changed a default therefore
    // pass nulls, and a refresh after a selection change passes the values it found. groups limits
    // which marks are set, mixed which of them are left clear.
    PenUiServices& s = penui_Services();
    if (!s.HasPenStyles() || globals == nullptr)
        return;
    const LineFont& p = pen != nullptr ? *pen : globals->DefaultPen;
    const Color8 fill = fillColor != nullptr ? *fillColor : globals->FillColor;
    const uint8_t code = fillPattern != nullptr ? *fillPattern : s.DefaultFillPattern();
    const bool table = gColorTable != nullptr;
    // The style group bit covers the two arrow-shown marks here, which is why penui_ArrowMenu
    // passes it. The mixed state of each end has its own bit.
    if (table && (groups & PEN_ATTR_STYLE) != 0) {
        Check(PENUI_MENU_ATTRIBUTES, 6, p.GetArrowStartShow() && (mixed & PEN_ATTR_ARROW_START_SHOW) == 0);
        Check(PENUI_MENU_ATTRIBUTES, 7, p.GetArrowEndShow() && (mixed & PEN_ATTR_ARROW_END_SHOW) == 0);
    }
    if (table && (groups & PEN_ATTR_COLOR) != 0)
        CheckColorMenu(PENUI_MENU_COLOR, p.GetColor(), (mixed & PEN_ATTR_COLOR) != 0);
    if (table && (groups & PEN_ATTR_WEIGHT) != 0) {
        // 0 is no item of the loop, so a mixed weight clears every mark. Items 9 and 14 are
        // skipped, as penui_WeightMenu gives them no weight.
        const int16_t checked = (mixed & PEN_ATTR_WEIGHT) != 0 ? 0 : WeightItem(p.GetWeight());
        for (int16_t item = 1; item <= 15; ++item) {
            if (item != 9 && item != 14)
                Check(PENUI_MENU_WEIGHT, item, item == checked);
        }
    }
    // The mark follows the style of the start arrow alone; penui_ArrowheadMenu sets both ends to
    // the same style.
    if (table && (groups & PEN_ATTR_ARROW_STYLE) != 0) {
        for (int16_t item = 1; item <= 11; ++item)
            Check(PENUI_MENU_ARROWHEAD, item,
                  (mixed & PEN_ATTR_ARROW_STYLE) == 0 && p.GetArrowStartStyle() == item);
    }
    if (table && (groups & PEN_ATTR_PATTERN) != 0) {
        const bool m = (mixed & PEN_ATTR_PATTERN) != 0;
        // Pattern p sits at item p + 1, so pattern 0 is item 1 and pattern 10 is item 11. Higher
        // patterns have no item of their own and put the mark on item 13, which opens the chooser.
        for (int16_t pattern = 0; pattern <= 10; ++pattern)
            Check(PENUI_MENU_PATTERN, static_cast<int16_t>(pattern + 1), !m && p.GetPattern() == pattern);
        Check(PENUI_MENU_PATTERN, 13, !m && p.GetPattern() > 10);
    }
    if (table && (groups & PEN_ATTR_FILL_COLOR) != 0)
        CheckColorMenu(PENUI_MENU_FILL_COLOR, fill, (mixed & PEN_ATTR_FILL_COLOR) != 0);
    // Unlike the groups above, the fill pattern marks need no colour table.
    if ((groups & PEN_ATTR_FILL_PATTERN) != 0) {
        // Item 11, which opens the pattern palette, is checked for a code that is not in the
        // table.
        int16_t checked = 11;
        for (int16_t item = 1; item <= 9; ++item) {
            if (kFillPatternCodes[item - 1] == code)
                checked = item;
        }
        const bool m = (mixed & PEN_ATTR_FILL_PATTERN) != 0;
        for (int16_t item = 1; item <= 11; ++item) {
            if (item != 10)
                Check(PENUI_MENU_FILL_PATTERN, item, !m && item == checked);
        }
    }
    // Runs for any groups value, so even a call for one attribute rebuilds the list of user
    // styles.
    RebuildStyleMenu(p, (mixed & PEN_ATTR_STYLE) != 0);
}

// Null fill arguments make the fill marks show the defaults, not the fill of the selection.
void penui_ShowPenInMenus(LineFont pen) {
    penui_UpdateMenus(&pen, nullptr, nullptr, PEN_ATTR_ALL, 0);
}

// Reads the shown pen and fill, sets all marks, then redraws those of the three palettes that are
// open. reselect also moves the highlighted cell of the colour palettes; without it they are only
// redrawn.
void penui_Refresh(bool reselect) {
    uint32_t mixed = 0;
    const LineFont* pen = penui_ShownPen(&mixed);
    Color8 fill;
    uint8_t pattern = 0;
    penui_GetCurrentFill(&fill, &pattern, nullptr, &mixed);
    penui_UpdateMenus(pen, &fill, &pattern, PEN_ATTR_ALL, mixed);
    PopUpClass* palette = nullptr;
    if (popup_FindById(PENUI_PALETTE_PEN_COLOR, &palette) && palette->IsShown()) {
        if (reselect && pen != nullptr && gColorTable != nullptr) {
            const int entry = gColorTable->FindRGB(pen->GetColor(), -1, 0);
            // Three outcomes: a colour missing from the table leaves the highlight alone, an entry
            // the palette has a cell for is selected, and an entry beyond the last cell passes -1.
            // With 16 cells, entry 15 is selected and entry 16 gives -1.
            if (entry >= 0)
                palette->SetSelection(static_cast<int16_t>(entry < palette->GetNumItems() ? entry : -1));
        }
        palette->Draw(2, -1, -1);
    }
    if (popup_FindById(PENUI_PALETTE_FILL_COLOR, &palette) && palette->IsShown()) {
        if (reselect && gColorTable != nullptr) {
            const int entry = gColorTable->FindRGB(fill, -1, 0);
            // The fill palette is set only when the entry differs from the one already selected.
            if (entry >= 0 && entry != palette->GetSelection())
                palette->SetSelection(static_cast<int16_t>(entry));
        }
        palette->Draw(2, -1, -1);
    }
    if (popup_FindById(PENUI_PALETTE_FILL_PATTERN, &palette) && palette->IsShown())
        palette->Draw(2, -1, -1);
}

// Items appended at run time pass their menu and item numbers to the general command entry instead
// of doing the work here.
int16_t penui_StyleItemHandler(int32_t menu, int32_t item) {
    app_DoMenuCommand(static_cast<int16_t>(menu), static_cast<int16_t>(item));
    return 1;
}

// Both loops share one counter: the first stops at the first pattern without a name, and the
// second takes over there. With patterns 0 to 7 defined, the items at firstItem + 8 to firstItem +
// 10 read "unused" and are disabled.
void penui_SetPatternMenuTexts(int16_t menu, int16_t firstItem) {
    if (gMainMenuBar == nullptr)
        return;
    PenUiServices& s = penui_Services();
    int pattern = 0;
    std::string name;
    std::string preview;
    for (; pattern <= 10 && s.PatternName(pattern, &name, &preview); ++pattern) {
        const std::string text = name + " " + preview;
        gMainMenuBar->SetItemText(menu, static_cast<int16_t>(firstItem + pattern), text.c_str());
        // An item left "unused" by an earlier call comes back.
        gMainMenuBar->EnableItem(menu, static_cast<int16_t>(firstItem + pattern), true);
    }
    for (; pattern <= 10; ++pattern) {
        gMainMenuBar->SetItemText(menu, static_cast<int16_t>(firstItem + pattern), "unused");
        gMainMenuBar->EnableItem(menu, static_cast<int16_t>(firstItem + pattern), false);
    }
}

// ---- the dispatcher's entry ----

void penui_MenuCommand(int16_t menu, int16_t item) {
    // The drawing window is activated before the command runs, so that the command does not start
    // with another window active.
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
    // Opens a bracket that the call with 2 at the end closes. The cases must leave with break: a
    // return would skip both the closing call and the pen update of the current layer.
    selection_Port().BeginEndUpdate(1);
    switch (menu) {
        case PENUI_MENU_ATTRIBUTES:
            penui_ArrowMenu(item);
            break;
        case PENUI_MENU_FILL_PATTERN:
            penui_FillPatternMenu(item);
            break;
        case PENUI_MENU_STYLE:
            penui_PenStyleMenu(item);
            break;
        case PENUI_MENU_COLOR:
            penui_PenColorMenu(item);
            break;
        case PENUI_MENU_WEIGHT:
            penui_WeightMenu(item);
            break;
        case PENUI_MENU_PATTERN:
            penui_PatternMenu(item);
            break;
        case PENUI_MENU_ARROWHEAD:
            penui_ArrowheadMenu(item);
            break;
        case PENUI_MENU_FILL_COLOR:
            penui_FillColorMenu(item);
            break;
        case PENUI_MENU_DELETE_STYLE:
            penui_DeleteStyleMenu(item);
            break;
        case PENUI_MENU_EDIT_STYLE:
            penui_EditStyleMenu(item);
            break;
        default:
            Beep4();
            break;
    }
    // Runs after every command, since any of them may have changed the selection's pen or the
    // default. The query returns null without the application state, and then the layer keeps its
    // pen.
    const LineFont* pen = penui_GetCurrentPen(nullptr);
    if (pen != nullptr && CurrentLayerTable != nullptr)
        CurrentLayerTable->SetCurrentPen(*pen);
    selection_Port().BeginEndUpdate(2);
}

void penui_RegisterMenus() {
    for (int16_t menu : kMenus)
        app_SetMenuHandler(menu, [](int16_t m, int16_t item) { penui_MenuCommand(m, item); });
    // The weight table is loaded again when the units change, through this hook.
    // penui_UnregisterMenus has to clear it together with the handlers, so that no call arrives
    // after the module is taken out.
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, penui_ReloadWeights);
}

void penui_UnregisterMenus() {
    for (int16_t menu : kMenus)
        app_SetMenuHandler(menu, MenuHandler());
    UNIT_SetChangeHook(UnitChangeStep::ReloadPens, nullptr);
}

// ---- 134: arrowheads shown, arrow size, crosshatch ----

void penui_ArrowMenu(int16_t item) {
    if (item == 8) {
        penui_ArrowSizeCommand();
        return;
    }
    if (item == 12 || item == 13) {
        // Items 12 and 13 become the arguments 0 and 1.
        penui_Services().CrosshatchSelection(item - 12);
        return;
    }
    if (item != 6 && item != 7)
        return;
    const bool start = item == 6;
    auto shown = [start](const LineFont& pen) {
        return start ? pen.GetArrowStartShow() : pen.GetArrowEndShow();
    };
    // Only curves count here. If none is selected, even though other entities are, the command
    // flips the default pen.
    EntData* first = penui_FirstSelected(true);
    if (first == nullptr) {
        if (globals == nullptr)
            return;
        LineFont& pen = globals->DefaultPen;
        if (start)
            pen.SetArrowStartShow(!pen.GetArrowStartShow());
        else
            pen.SetArrowEndShow(!pen.GetArrowEndShow());
        penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_STYLE, 0);
        penui_WritePenKey(start ? "PenArrowStartShow" : "PenArrowEndShow");
        return;
    }
    const bool firstShown = shown(first->Pen());
    bool same = true;
    penui_ForEachSelected([&](EntData* e) {
        if (penui_IsCurve(e) && shown(e->Pen()) != firstShown)
            same = false;
    });
    // Hides the arrows only if every selected curve shows them; otherwise all are shown. With one
    // curve shown and one hidden, same is false and both become shown; choosing the item again
    // then hides both.
    const bool state = !(same && firstShown);
    ApplyToSelection(start ? 932 : 933, penui_IsCurve, [&](EntData* e) {
        if (start)
            e->Pen().SetArrowStartShow(state);
        else
            e->Pen().SetArrowEndShow(state);
    });
}

void penui_ArrowSizeCommand() {
    if (globals == nullptr)
        return;
    EntData* first = penui_FirstSelected(true);
    // The dialog edits a copy, so cancelling it leaves the default and the entities as they were.
    LineFont work = globals->DefaultPen;
    if (first != nullptr) {
        work = first->Pen();
        // Stored arrow sizes are multiplied by the entity's line width scale for the dialog and
        // divided by it when written back. A stored length of 0.5 at scale 2 appears as 1.0.
        const double scale = ent_GetLineWidthScale(first, nullptr);
        work.SetArrowLength(static_cast<float>(work.GetArrowLength() * scale));
        work.SetArrowWidth(static_cast<float>(work.GetArrowWidth() * scale));
        uint32_t bits = 0;
        penui_ForEachSelected([&](EntData* e) {
            if (Differ(e->Pen().GetArrowLength(), first->Pen().GetArrowLength()))
                bits |= 1;
            if (Differ(e->Pen().GetArrowWidth(), first->Pen().GetArrowWidth()))
                bits |= 2;
        });
        // The work mask carries the disagreement to the dialog: bit 1 for the length, bit 2 for
        // the width. For the default pen it is cleared, as there is nothing to disagree with.
        work.SetWorkMask(bits);
    } else {
        work.SetWorkMask(0);
    }
    if (!penui_Services().ArrowSizeDialog(&work, app_Text(3543)))
        return;
    if (first == nullptr) {
        globals->DefaultPen.SetArrowLength(work.GetArrowLength());
        globals->DefaultPen.SetArrowWidth(work.GetArrowWidth());
        penui_WritePenKey("PenArrowLength");
        penui_WritePenKey("PenArrowWidth");
        return;
    }
    ApplyToSelection(934, penui_IsCurve, [&](EntData* e) {
        const double scale = ent_GetLineWidthScale(e, nullptr);
        // Each curve uses its own scale, so an entered length of 3 is stored as 1.5 at scale 2 and
        // as 3 at scale 1. A scale of zero or less counts as 1, which avoids a division by zero.
        const double s = scale > 0.0 ? scale : 1.0;
        e->Pen().SetArrowLength(static_cast<float>(work.GetArrowLength() / s));
        e->Pen().SetArrowWidth(static_cast<float>(work.GetArrowWidth() / s));
    });
}

// ---- 187, 207, 208: pen styles ----

void penui_PenStyleMenu(int16_t item) {
    if (item == 1) {
        penui_Services().PenStyleDialog(0);
        penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ALL, 0);
    } else if (item >= 5 && item <= 13) {
        // Both ranges yield an index counted from 0: item 5 and item 15 each give n = 0. Items 2
        // to 4 and 14 fall through and do nothing.
        penui_ApplyPenStyle(static_cast<uint8_t>(item - 5));
    } else if (item >= 15) {
        penui_ApplyPenStyle(static_cast<uint8_t>(item - 15));
    }
}

void penui_ApplyPenStyle(uint8_t n) {
    // Style numbers start at 1 because index 0 in a pen means no style.
    const int style = n + 1;
    PenUiServices& s = penui_Services();
    const bool applied = ApplyToSelection(5168, AnySelected, [&](EntData* e) {
        // A group's members are recorded on their own before the style goes onto the group's pen.
        if (e->Type() == ENT_GROUP)
            s.GroupSaveMembersForUndo(*e);
        penui_ApplyStyleTo(e->Pen(), style);
    });
    if (applied || globals == nullptr)
        return;
    penui_ApplyStyleTo(globals->DefaultPen, style);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ALL, 0);
    // These are the four values that penui_ApplyStyleTo copies from the style; the style index
    // itself gets no key here.
    for (const char* key : {"PenColor", "PenWeight", "PenPattern", "PenPatScale"})
        penui_WritePenKey(key);
}

void penui_DeleteStyleMenu(int16_t item) {
    PenUiServices& s = penui_Services();
    if (!s.HasPenStyles())
        return;
    // Turns a position among the user styles into an index over all styles. With 9 built-in
    // styles, item 2 removes style 11: pens with 11 go to 0, pens with 12 go to 11, and pens with
    // 5 stay.
    const int builtIn = s.PenStyleCount();
    if (!s.PenStyleRemoveUser(item))
        return;
    // The list closes the gap: references to the removed style are cleared and
    // those to later styles move down by one, so that each still names its style.
    const int removed = item + builtIn;
    bool changed = false;
    // Walks the whole model list, not just the selection, because unselected and hidden entities
    // hold style indices too.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        const int index = entity->Pen().GetPenStyle();
        if (index == removed) {
            entity->Pen().SetPenStyleIndex(0);
            changed = true;
        } else if (index > removed) {
            entity->Pen().SetPenStyleIndex(static_cast<uint8_t>(index - 1));
            changed = true;
        }
    }
    // The default pen refers to styles in the same way and needs the same shift. It is not part of
    // the document, so it does not set changed.
    if (globals != nullptr) {
        LineFont& pen = globals->DefaultPen;
        if (pen.GetPenStyle() == removed)
            pen.SetPenStyleIndex(0);
        else if (pen.GetPenStyle() > removed)
            pen.SetPenStyleIndex(static_cast<uint8_t>(pen.GetPenStyle() - 1));
    }
    if (changed)
        win_SetDocumentChanged(1);
    // Rebuilds the style, delete and edit lists, whose item numbers have moved along with the
    // styles.
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ALL, 0);
}

void penui_EditStyleMenu(int16_t item) {
    PenUiServices& s = penui_Services();
    if (!s.HasPenStyles())
        return;
    // Passes the user style's position counted from 1, whereas item 1 of the style menu passes 0.
    // The update afterwards reads the style names again.
    s.PenStyleDialog(item);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ALL, 0);
}

// ---- 188: pen colour ----

namespace {
PenApplyToSelectionFn g_applyToSelection = nullptr;
}  // namespace

// An installed function takes over pen and fill colour changes from the loops in this module; null
// brings the loops back.
void penui_SetApplyToSelection(PenApplyToSelectionFn apply) {
    g_applyToSelection = apply;
}

// Returns true when something selected took the colour. On false the caller changes the default
// instead, so the default stays as it is whenever the selection was changed.
bool penui_ApplyPenColor(const Color8& color, uint32_t undoName) {
    PenUiServices& s = penui_Services();
    bool warned = false;
    if (g_applyToSelection != nullptr) {
        // A layer that overrides its entities' colours hides the change: said once.
        penui_ForEachSelected([&](EntData* e) {
            if (!warned && ent_Services().LayerHasColorOverride(e->GetLayer())) {
                warned = true;
                msgbox_Show(1, app_Text(935).c_str(), app_Text(936).c_str());
            }
        });
        LineFont pen = globals != nullptr ? globals->DefaultPen : LineFont();
        pen.SetColor(color);
        // The result counts as applied when it is above zero. The refresh follows here because
        // this path does not go through ApplyToSelection, which does its own.
        const bool applied = g_applyToSelection(0, pen, color, undoName) > 0;
        if (applied)
            penui_Refresh(true);
        return applied;
    }
    return ApplyToSelection(undoName, AnySelected, [&](EntData* e) {
        if (!warned && ent_Services().LayerHasColorOverride(e->GetLayer())) {
            warned = true;
            msgbox_Show(1, app_Text(935).c_str(), app_Text(936).c_str());
        }
        if (e->Type() == ENT_GROUP)
            s.GroupSaveMembersForUndo(*e);
        // Everything but a solid simply takes the colour. A solid can also have colours on its
        // faces, so it is recorded separately and handled by cases below.
        if (e->Type() != ENT_SOLID) {
            s.SetEntityColor(*e, color);
            return;
        }
        s.SolidSaveForUndo(*e);
        // Outside face picking the colour goes to the whole solid. Face colours are removed only
        // if the user answers 1 to the question; with any other answer they stay.
        if (!selection_Port().PickingFaces()) {
            s.SetEntityColor(*e, color);
            if (solid_Port().HasFaceColors(*e) &&
                msgbox_Run(app_Text(5827).c_str(), app_Text(5782).c_str(), 4) == 1)
                solid_Port().RemoveFaceColors(*e);
            return;
        }
        std::vector<int32_t> faces;
        selection_Port().CollectPickedFaces(*e, &faces);
        // Picking all faces counts as colouring the whole solid. With 6 of 6 picked, the entity
        // colour is set and the face colours are dropped; with 2 picked, only those two faces
        // change; with none picked, the solid keeps its colours.
        if (static_cast<int>(faces.size()) == s.SolidFaceCount(*e)) {
            s.SetEntityColor(*e, color);
            solid_Port().RemoveFaceColors(*e);
        } else {
            for (int32_t face : faces)
                solid_Port().SetFaceColor(*e, face, color);
        }
    });
}

void penui_PenColorMenu(int16_t item) {
    // Item 10 only opens the palette; no colour is applied yet.
    if (item == 10) {
        popup_ManageWindows(PENUI_PALETTE_PEN_COLOR, -1, -1, POPUP_OP_SHOW);
        return;
    }
    if (item < 1 || item > 8)
        return;
    const Color8 color = penui_MenuColor(item);
    const bool applied = penui_ApplyPenColor(color, 937);
    if (applied || globals == nullptr)
        return;
    globals->SetPenColor(color);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_COLOR, 0);
    penui_WritePenKey("PenColor");
}

// ---- 189: pen weight ----

void penui_WeightMenu(int16_t item) {
    double weight = 0.0;
    if (item >= 1 && item <= 8) {
        // Negated to mark it as a table weight; WeightItem reads the sign the same way when it
        // sets the mark.
        weight = -penui_GetTableWeight(item);
    } else if (item >= 10 && item <= 13) {
        // Items 10 to 13 are the plain weights 1 to 4.
        weight = item - 9;
    } else if (item == 15) {
        if (globals == nullptr)
            return;
        EntData* first = penui_FirstSelectedForWeight();
        // The dialog starts from the first selected entity that accepts a weight, or from the
        // default, and the prompt text differs to match.
        weight = first != nullptr ? first->Pen().GetWeight() : globals->DefaultPen.GetWeight();
        const std::string unit = UNIT_GetName(UNIT_GetDocumentUnit(), 2);
        if (!penui_Services().AskWeight(app_Text(first != nullptr ? 3537 : 3538), unit, &weight))
            return;
        // The weight becomes a float below. Infinity, NaN and values beyond the float range are
        // dropped first, since converting an out-of-range double is undefined.
        if (!std::isfinite(weight) || std::fabs(weight) > 3.0e38)
            return;
    } else {
        return;
    }
    const float w = static_cast<float>(weight);
    PenUiServices& s = penui_Services();
    const bool applied = ApplyToSelection(938, penui_AcceptsWeight, [&](EntData* e) {
        // A group records its members first and then passes the weight on through its own service,
        // instead of only setting its own pen.
        if (e->Type() == ENT_GROUP) {
            s.GroupSaveMembersForUndo(*e);
            s.GroupSetPenWeight(*e, w);
        } else {
            e->Pen().SetWeight(w);
        }
    });
    if (applied || globals == nullptr)
        return;
    globals->DefaultPen.SetWeight(w);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_WEIGHT, 0);
    penui_WritePenKey("PenWeight");
}

// ---- 190: line pattern ----

void penui_PatternMenu(int16_t item) {
    if (item == 13) {
        // Result 0 leaves everything alone and any other result refreshes. Only 2 also writes the
        // default pen's pattern and scale to the preferences.
        const int result = penui_Services().ChoosePatternForPen();
        if (result == 0)
            return;
        penui_Refresh(true);
        if (result == 2) {
            penui_WritePenKey("PenPattern");
            penui_WritePenKey("PenPatScale");
        }
        return;
    }
    if (item < 1 || item > 11) {
        Beep4();
        return;
    }
    // The inverse of the check marks: item 1 is pattern 0 and item 11 is pattern 10.
    const uint8_t pattern = static_cast<uint8_t>(item - 1);
    const bool applied = ApplyToSelection(939, AnySelected, [&](EntData* e) {
        e->Pen().SetPattern(pattern);
        // These two types are tessellated again after they get the pattern and before
        // ApplyToSelection draws them.
        if (e->Type() == ENT_SOLID || e->Type() == ENT_ASURF)
            e->Tessellate(1, 0, 0);
    });
    if (applied || globals == nullptr)
        return;
    globals->DefaultPen.SetPattern(pattern);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_PATTERN, 0);
    penui_WritePenKey("PenPattern");
}

// ---- 191: arrowhead style ----

void penui_ArrowheadMenu(int16_t item) {
    if (item < 1 || item > 11) {
        Beep4();
        return;
    }
    // One choice sets both ends, and only on curves; a selection without curves changes the
    // default pen instead.
    const bool applied = ApplyToSelection(940, penui_IsCurve, [&](EntData* e) {
        e->Pen().SetArrowStartStyle(item);
        e->Pen().SetArrowEndStyle(item);
    });
    if (applied || globals == nullptr)
        return;
    globals->DefaultPen.SetArrowStartStyle(item);
    globals->DefaultPen.SetArrowEndStyle(item);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_ARROW_STYLE, 0);
    penui_WritePenKey("PenArrowStartStyle");
    penui_WritePenKey("PenArrowEndStyle");
}

// ---- 192 and 147: fill colour and fill pattern ----

bool penui_ApplyFillColor(const Color8& color, uint32_t undoName) {
    PenUiServices& s = penui_Services();
    if (g_applyToSelection != nullptr) {
        const LineFont pen = globals != nullptr ? globals->DefaultPen : LineFont();
        // Passes 3 where penui_ApplyPenColor passes 0, and hands over the default pen unchanged,
        // with the fill colour as a separate argument.
        const bool applied = g_applyToSelection(3, pen, color, undoName) > 0;
        if (applied)
            penui_Refresh(true);
        return applied;
    }
    // Only polygons take a fill, so a selection without one returns false and the caller sets the
    // default fill colour.
    return ApplyToSelection(undoName, penui_IsPolygon, [&](EntData* e) { s.SetPolygonFillColor(*e, color); });
}

bool penui_ApplyFillPattern(uint8_t code, uint32_t undoName) {
    PenUiServices& s = penui_Services();
    // Fill patterns use the polygon loop in every case; the function installed for colours is not
    // consulted.
    return ApplyToSelection(undoName, penui_IsPolygon,
                            [&](EntData* e) { s.SetPolygonFillPattern(*e, code); });
}

void penui_FillColorMenu(int16_t item) {
    if (item == 10) {
        popup_ManageWindows(PENUI_PALETTE_FILL_COLOR, -1, -1, POPUP_OP_SHOW);
        return;
    }
    if (item < 1 || item > 8)
        return;
    const Color8 color = penui_MenuColor(item);
    const bool applied = penui_ApplyFillColor(color, 941);
    if (applied || globals == nullptr)
        return;
    globals->SetFillColor(color);
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_FILL_COLOR, 0);
    penui_WriteFillKey("FillColor");
}

void penui_FillPatternMenu(int16_t item) {
    if (item == 11) {
        popup_ManageWindows(PENUI_PALETTE_FILL_PATTERN, -1, -1, POPUP_OP_SHOW);
        return;
    }
    const int code = penui_FillPatternOfItem(item);
    // Covers item 10 and anything outside the table, so the cast to a byte below only sees codes
    // from the table.
    if (code < 0)
        return;
    const bool applied = penui_ApplyFillPattern(static_cast<uint8_t>(code), 942);
    if (applied || globals == nullptr)
        return;
    // The default fill pattern is held by the services, unlike the default fill colour in the
    // application state. penui_UpdateMenus reads it from there, so it has to be set before the
    // marks are updated.
    penui_Services().SetDefaultFillPattern(static_cast<uint8_t>(code));
    penui_UpdateMenus(nullptr, nullptr, nullptr, PEN_ATTR_FILL_PATTERN, 0);
    penui_WriteFillKey("FillPattern");
}
