// The "Render Library" window (see RenderLibraryDlg.h).
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/log.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/render/material/image_import.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/input/input_services.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/photorender/default_material.h"
#include "modeling/photorender/new_decal_port.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int32_t kDialogId = 100;
// The settings section shared by the layout, the startup flag, the current library and the
// remembered categories. The kelDialog base gets the same name, so renaming it would drop what
// users have stored.
constexpr const char* kSection = "Render Library";
constexpr uint32_t kFlags = 0x8000008;
// The cell picture of an item without a preview.
constexpr int32_t kNoPreviewBitmap = 4503;
// The undo command's name ("%s %s " of this text and the item's name).
constexpr uint32_t kUndoText = 3771;
// The post-effect library (folder 16).
constexpr int16_t kPostEffectFolder = 16;
// The folder the materials' pictures are kept in.
constexpr int32_t kTexturesFolder = 12;

// The source is a function-local static, so it is built at the first log call and not during
// start-up of the program's other globals.
Log::Source& Logger() {
    static Log::Source source("dialogs/renderlib");
    return source;
}

// The single window, null until renderlib_Show first makes it. Closing the window on screen keeps
// the object and its libraries; renderlib_CloseOnExit deletes it.
kelRenderLibraryDlgC* g_window = nullptr;
RenderLibraryPort g_defaultPort;
// The port in use, or null for the default one. It is not owned here, so a port that is set must
// outlive its use or be reset with null.
RenderLibraryPort* g_port = nullptr;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Builds the text for an UndoCommandScope. The buffer holds 159 characters, and snprintf cuts a
// longer name instead of overrunning.
std::string UndoName(const kelRenderSpec& item) {
    char name[160];
    std::snprintf(name, sizeof name, "%s %s ", Text(kUndoText).c_str(), item.GetDisplayName());
    return name;
}

// The grid size in cells of a client size in a layout, with the limits of
// that layout (five columns across, three rows down).
void CellsFor(int32_t layout, int16_t width, int16_t height, uint16_t* rows, uint16_t* columns) {
    // The divisions round down to whole cells and std::max then applies the limit, so even a
    // height of 0 gives one row across. The constants taken off or added here belong with those in
    // SizeFor and must change together.
    if (layout == RENDERLIB_HORIZONTAL) {
        *columns = static_cast<uint16_t>(std::max(5, (width + 15) / RENDERLIB_CELL));
        *rows = static_cast<uint16_t>(std::max(1, (height - 6) / RENDERLIB_CELL));
    } else {
        *columns = static_cast<uint16_t>(std::max(1, (width - 6) / RENDERLIB_CELL));
        *rows = static_cast<uint16_t>(std::max(3, (height - 27) / RENDERLIB_CELL));
    }
}

// The inverse of CellsFor. In both layouts the size made here leaves 35 pixels over the whole
// cells once CellsFor has applied its own offsets (across: 20 + 15 and 41 - 6; down: 41 - 6 and 62
// - 27). So a snapped size gives the same grid again as long as a cell is larger than 35 pixels.
void SizeFor(int32_t layout, uint16_t rows, uint16_t columns, int16_t* width, int16_t* height) {
    if (layout == RENDERLIB_HORIZONTAL) {
        *width = static_cast<int16_t>(columns * RENDERLIB_CELL + 20);
        *height = static_cast<int16_t>(rows * RENDERLIB_CELL + 41);
    } else {
        *width = static_cast<int16_t>(columns * RENDERLIB_CELL + 41);
        *height = static_cast<int16_t>(rows * RENDERLIB_CELL + 62);
    }
}

// Null when the control does not exist yet or is of another type, so the callers test the result
// before use.
kelDropDownControl* List(kelDialog& d, int32_t id) {
    return dynamic_cast<kelDropDownControl*>(d.FindControl(id));
}

// Gives an empty string for a null list or one without a selection. Entries longer than the 80
// byte buffer do not come back whole.
std::string SelectedText(kelDropDownControl* list) {
    char text[80] = "";
    int32_t index = -1;
    if (list == nullptr || !list->GetCurSel(&index, text, sizeof text))
        return "";
    return text;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is needed because std::tower-style character functions
               // such as std::tolower are undefined for negative values, which a plain char can
               // hold for letters outside ASCII.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// ---- The port -------------------------------------------------------------------------

bool RenderLibraryPort::DropTarget(int16_t screenX, int16_t screenY, bool wantFace, RenderLibDrop* drop) {
    // The result is false when there is no drawing window under the pointer, and true otherwise,
    // even with no entity there. A caller that wants a face must therefore test drop->faceId,
    // which stays -1 when none was met.
    if (drop == nullptr)
        return false;
    // The drawing window under the pointer where the button came up (the
    // release reaches the library window, which held the mouse while the
    // button was down).
    int16_t x = screenX, y = screenY, buttons = 0, window = -1;
    // A return of 0 means the pointer could not be read, and the position from the event is put
    // back.
    if (win_GetMousePos(&x, &y, &buttons, &window) == 0) {
        x = screenX;
        y = screenY;
    }
    // Drawing windows are accepted with the numbers 0 to 99; the initial -1 stands for no window.
    if (window < 0 || window >= 100)
        return false;
    // The order matters: the point is turned into client coordinates and the window made the port
    // before the pick and the model conversions below, since those calls get no window of their
    // own.
    win_ScreenToClient(window, &x, &y);
    win_SetPortWindow(window, 1);
    drop->window = window;
    drop->entity = selection_Port().DragPickAt(x, y, 4);
    selection_Port().ClearPickBuffer();
    // Off every face a decal stands at the pointer on the work plane.
    drop->faceId = -1;
    // These values are the complete answer for a drop off a face. They are overwritten together
    // further down, and only after both the ray and the face evaluation have succeeded, so a
    // half-found face is not reported.
    drop->u = drop->v = 0.0;
    drop->point = input_PointerToModel(x, y);
    drop->normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    if (!wantFace || drop->entity == nullptr || drop->entity->Type() != ENT_SOLID)
        return true;
    // The face is the first one the line of sight through the pointer meets,
    // the ray started well before the model.
    Pt3D direction = gl_ViewDirection();
    const double length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as a negated comparison so that a NaN length is turned away too, not just one near
    // zero, before the division below.
    if (!(length > 1e-12))
        return true;
    direction = direction * (1.0 / length);
    // The unit direction is scaled by 1.0e5 and taken off the pointer's model point, so faces in
    // front of that point are met as well. A model reaching further than that towards the viewer
    // would be entered from inside.
    const Pt3D start = input_PointerToModel(x, y) - direction * 1.0e5;
    int32_t face = -1;
    double u = 0.0, v = 0.0;
    Pt3D point, normal;
    if (decal_SurfacePort().RayFirstFace(drop->entity, start, direction, 0.0, &face, &u, &v, &point) &&
        face >= 0 && decal_SurfacePort().EvalFace(drop->entity, face, u, v, &point, &normal)) {
        drop->faceId = face;
        drop->u = u;
        drop->v = v;
        drop->point = point;
        drop->normal = normal;
    }
    return true;
}

bool RenderLibraryPort::Ask(const std::string& text, const std::string& title) {
    // A result of 1 counts as yes; any other result, such as the one for a dismissed box, counts
    // as no.
    return msgbox_Run(text.c_str(), title.c_str(), MSGBOX_YES_NO) == 1;
}

// Items are numbered by their entry and enabled by their position, and the two drift apart at each
// separator. For three entries with a separator before the second, the item numbers are 1, 2, 3
// while the positions are 1, 3, 4.
RenderLibCommand RenderLibraryPort::ChooseFromMenu(const std::vector<RenderLibMenuEntry>& entries, int16_t x,
                                                   int16_t y, kelDialog& window) {
    constexpr int32_t kBase = 201;
    PopupMenu menu(kBase);
    int32_t position = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A separator asked for by the first entry is dropped, so MenuEntries can request one
        // without knowing whether anything stands above it.
        if (entries[i].separatorBefore && position > 0) {
            menu.AddSeparator();
            ++position;
        }
        menu.AddItem(static_cast<int32_t>(i + 1), entries[i].text.c_str());
        ++position;
        // An entry whose command is None, such as the item's name at the top, is shown disabled
        // whatever its enabled field says.
        menu.EnableItem(position, entries[i].enabled && entries[i].command != RenderLibCommand::None);
    }
    int32_t menuNumber = 0;
    const int32_t chosen = menu.TrackAt(&window, x, y, 0, &menuNumber);
    // The range test covers a menu left without a choice and keeps the index below within the
    // entries. Item numbers start at 1, hence the subtraction.
    if (chosen < 1 || chosen > static_cast<int32_t>(entries.size()))
        return RenderLibCommand::None;
    return entries[static_cast<std::size_t>(chosen - 1)].command;
}

RenderLibraryPort& renderlib_Port() {
    return g_port != nullptr ? *g_port : g_defaultPort;
}

// Passing null brings the default port back, because renderlib_Port falls back to it.
void renderlib_SetPort(RenderLibraryPort* port) {
    g_port = port;
}

// ---- The window -----------------------------------------------------------------------

kelRenderLibraryDlgC::kelRenderLibraryDlgC()
    : kelDialog(kDialogId, Text(RENDERLIB_STR_TITLE).c_str(), kelRect(0, 0, 440, 111), kFlags, 0, kSection),
      backgrounds_(1),
      decals_(1),
      foregrounds_(1),
      materials_(1),
      envMaps_(1),
      postEffects_(kPostEffectFolder, "Post Effects", 4, 1) {
    // Each record holds a library, its folder number, its usage and the remembered category. The
    // library list is filled in this order and current_ indexes the same array, so a library's
    // place here is its place in the list. The folder number selects the menu in MenuEntries, and
    // the usage decides in DraggingDecal how a drag behaves.
    records_ = {{&backgrounds_, SCENESPEC_BACKGROUND_FOLDER, 4, ""},
                {&decals_, SCENESPEC_DECAL_FOLDER, 2, ""},
                {&foregrounds_, SCENESPEC_FOREGROUND_FOLDER, 4, ""},
                {&materials_, RENDMAT_FOLDER, 3, ""},
                {&envMaps_, SCENESPEC_ENVMAP_FOLDER, 4, ""}};
    {
        IniFile ini(SettingsPath(), false);
        char layout[16] = "";
        ini.GetString(kSection, "Layout", "Horizontal", layout, sizeof layout);
        // Just the first letter counts: "Horizontal" or a missing entry gives the layout across,
        // and anything that does not begin with a capital H gives the one down.
        layout_ = layout[0] == 'H' ? RENDERLIB_HORIZONTAL : RENDERLIB_VERTICAL;
    }
    SetMenuCommand(RENDERLIB_MENU, RENDERLIB_MENU_ITEM);
    // The layout is read before the position is restored, because Initialise later fits the grid
    // to the restored size in that layout.
    LoadPosition(DLG_PLACE_ON_FRAME);
}

kelRenderLibraryDlgC::~kelRenderLibraryDlgC() {
    // A drag still under way is ended first, so the outline and the highlight are taken off the
    // drawing while preview_ and picked_ are still there.
    CancelDrag();
    {
        IniFile ini(SettingsPath(), true);
        ini.WriteString(kSection, "Layout", layout_ == RENDERLIB_HORIZONTAL ? "Horizontal" : "Vertical");
    }
    SavePosition();
}

std::string kelRenderLibraryDlgC::SettingsPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

// The position counts items, not rows or columns: it is the index in visible_ of the item in the
// top left cell. The result is 0 while the scroll bar does not exist.
int32_t kelRenderLibraryDlgC::ScrollPosition() const {
    // The layout values double as the control numbers of the two scroll bars, so layout_ finds the
    // bar in use. The const_cast is needed because FindControl is called on a non-const dialog.
    auto* bar =
        dynamic_cast<kelSliderControl*>(const_cast<kelRenderLibraryDlgC*>(this)->FindControl(layout_));
    uint16_t position = 0;
    if (bar == nullptr || !bar->GetPos(&position))
        return 0;
    return position;
}

// Rounds a size to whole cells while the user drags an edge, and may change layout_ on the way.
// Since the layout across has at least 5 columns, it turns over at 6 rows or more; the one down
// has at least 3 rows, so it turns over at 4 columns or more.
void kelRenderLibraryDlgC::SnapSize(int16_t* width, int16_t* height) {
    uint16_t rows = 0, columns = 0;
    CellsFor(layout_, *width, *height, &rows, &columns);
    if (layout_ == RENDERLIB_HORIZONTAL && columns < rows)
        layout_ = RENDERLIB_VERTICAL;
    else if (layout_ == RENDERLIB_VERTICAL && rows < columns)
        layout_ = RENDERLIB_HORIZONTAL;
    // Counted a second time because the layout may just have changed, and the two layouts use
    // different offsets and limits.
    CellsFor(layout_, *width, *height, &rows, &columns);
    SizeFor(layout_, rows, columns, width, height);
}

// Runs once, from the first Relayout. The rectangles given here are placeholders that Relayout
// replaces straight afterwards.
void kelRenderLibraryDlgC::CreateControls() {
    AddControl(new kelBoxControl(this, RENDERLIB_HELP_FRAME, 2, kelRect(5, 5, 100, 100)));
    AddControl(new kelDropDownControl(this, RENDERLIB_LIBRARIES, 0, kelRect(5, 110, 200, 270)));
    AddControl(new kelDropDownControl(this, RENDERLIB_CATEGORIES, 0, kelRect(205, 110, 400, 270)));
    AddControl(new kelSliderControl(this, RENDERLIB_VERTICAL, 3, kelRect(100, 5, 116, 100)));
    AddControl(new kelSliderControl(this, RENDERLIB_HORIZONTAL, 1, kelRect(5, 110, 100, 126)));
    HideItem(RENDERLIB_HELP_FRAME);
    // Set before anything is selected below. AddSpec, RemoveSpec and the sizing events look at
    // this flag to tell whether there are controls to bring up to date.
    controlsMade_ = true;
    IniFile ini(SettingsPath(), false);
    const std::string firstName = records_.front().library->GetLibraryName();
    const std::string current = ini.GetText(kSection, "CurType", firstName.c_str());
    kelDropDownControl* libraries = List(*this, RENDERLIB_LIBRARIES);
    for (LibraryRecord& r : records_) {
        const std::string name = r.library->GetLibraryName();
        if (libraries != nullptr)
            libraries->AddString(name.c_str());
        // The category is stored under the library's own name and cut to 63 characters, which
        // matches the 64 byte buffer FillCategoryList reads category names into.
        r.category = ini.GetText(kSection, name.c_str(), "").substr(0, 63);
    }
    // A stored library name that is no longer in the list falls back to the first library.
    if (libraries != nullptr && !libraries->SelectString(current.c_str()))
        libraries->SetCurSel(0);
}

// Arranges the controls for a client size and fills the grid. The first call also makes the
// controls; later calls rebuild the items for the new number of cells.
void kelRenderLibraryDlgC::Relayout(int16_t width, int16_t height) {
    uint16_t rows = 0, columns = 0;
    CellsFor(layout_, width, height, &rows, &columns);
    const bool first = !controlsMade_;
    // Most sizing steps leave the cell counts alone. Returning here avoids rebuilding the list,
    // which would also put the scroll bar back to the start.
    if (!first && rows == previousRows_ && columns == previousColumns_)
        return;
    // These must be set before LibraryChanged or RebuildItems runs below, because UpdateScrollBar
    // works out its range from them.
    rows_ = rows;
    columns_ = columns;
    const auto b = static_cast<int16_t>(rows * RENDERLIB_CELL + 15);
    const auto c = static_cast<int16_t>(columns * RENDERLIB_CELL + 15);
    if (first)
        CreateControls();
    SetItemRect(RENDERLIB_HELP_FRAME, kelRect(5, 5, c, b));
    // The grid is exactly columns by rows cells: c - 5 - 10 leaves columns * RENDERLIB_CELL, and
    // the height works out the same way. ItemAt and Paint both measure from its top left corner.
    grid_ = kelRect(10, 10, static_cast<int16_t>(c - 5), static_cast<int16_t>(b - 5));
    if (layout_ == RENDERLIB_VERTICAL) {
        SetItemRect(RENDERLIB_LIBRARIES, kelRect(5, b + 5, width - 5, b + 165));
        SetItemRect(RENDERLIB_CATEGORIES, kelRect(5, b + 26, width - 5, b + 186));
        SetItemRect(RENDERLIB_VERTICAL, kelRect(c + 5, 5, c + 21, b));
    } else {
        // Shares the strip below the grid: about a quarter for each list and the rest for the
        // scroll bar. With c = 434, e is 420 / 40 = 10, so the lists span 5 to 105 and 110 to 210,
        // and the bar 215 to 434.
        const int16_t e = static_cast<int16_t>((c - 14) / 40);
        SetItemRect(RENDERLIB_LIBRARIES, kelRect(5, b + 5, 10 * e + 5, b + 165));
        SetItemRect(RENDERLIB_CATEGORIES, kelRect(10 * e + 10, b + 5, 20 * e + 10, b + 165));
        SetItemRect(RENDERLIB_HORIZONTAL,
                    kelRect(20 * e + 15, b + 5, c, std::max<int16_t>(b + 21, height - 5)));
    }
    // The first time there is no current library yet, so the whole chain runs: library, category
    // list, category, items. Afterwards the selection stands and just the items are collected
    // again.
    if (first)
        LibraryChanged(true);
    else
        RebuildItems();
    ShowItem(RENDERLIB_VERTICAL, layout_ == RENDERLIB_VERTICAL);
    ShowItem(RENDERLIB_HORIZONTAL, layout_ == RENDERLIB_HORIZONTAL);
    UpdateScrollBar();
    RepaintGrid();
    previousRows_ = rows;
    previousColumns_ = columns;
}

// Refills the list and thereby drops its selection, so the callers select an entry again and then
// call CategoryChanged.
void kelRenderLibraryDlgC::FillCategoryList() {
    kelDropDownControl* list = List(*this, RENDERLIB_CATEGORIES);
    if (list == nullptr || current_ < 0)
        return;
    list->ResetContent();
    // These three entries must stay first and in this order, since PassesFilter reads the indices
    // 0, 1 and 2 as all, system and user items.
    list->AddString(Text(RENDERLIB_STR_ALL).c_str());
    list->AddString(Text(RENDERLIB_STR_SYSTEM).c_str());
    list->AddString(Text(RENDERLIB_STR_USER).c_str());
    kelRenderSpecDB* library = records_[static_cast<std::size_t>(current_)].library;
    char category[64];
    int32_t cursor = -1;
    // The category for items without one gets no entry of its own: those items pass each filter
    // and show under every category.
    for (const char* c = library->GetFirstCategory(category, sizeof category, &cursor); c != nullptr;
         c = library->GetNextCategory(category, sizeof category, &cursor))
        if (std::strcmp(c, RENDERSPEC_NONE) != 0)
            list->AddString(c);
}

// Makes the library selected in the list the current one and restores its remembered category.
// Without forced it does nothing when the selection is unchanged.
void kelRenderLibraryDlgC::LibraryChanged(bool forced) {
    kelDropDownControl* libraries = List(*this, RENDERLIB_LIBRARIES);
    int32_t index = -1;
    if (libraries == nullptr)
        return;
    if (!libraries->GetCurSel(&index, nullptr, 0) || index < 0 ||
        index >= static_cast<int32_t>(records_.size())) {
        index = 0;
        libraries->SetCurSel(0);
    }
    if (!forced && index == current_)
        return;
    current_ = index;
    // Both point at items of the library being left. Kept, they would let a menu command or a drag
    // act on an item that is no longer shown.
    hovered_ = nullptr;
    pressed_ = nullptr;
    FillCategoryList();
    kelDropDownControl* categories = List(*this, RENDERLIB_CATEGORIES);
    const std::string& remembered = records_[static_cast<std::size_t>(current_)].category;
    if (categories != nullptr && (remembered.empty() || !categories->SelectString(remembered.c_str())))
        categories->SetCurSel(0);
    // Forced, because the new library's category may have the same index as the old one's although
    // the items differ.
    CategoryChanged(true);
}

// Takes the selected category over into category_ and the current record, then collects the
// matching items. With no selection in the list, the first entry is chosen.
void kelRenderLibraryDlgC::CategoryChanged(bool forced) {
    kelDropDownControl* categories = List(*this, RENDERLIB_CATEGORIES);
    if (categories == nullptr || current_ < 0)
        return;
    int32_t index = -1;
    if (!categories->GetCurSel(&index, nullptr, 0) || index < 0) {
        index = 0;
        categories->SetCurSel(0);
    }
    if (!forced && index == category_)
        return;
    category_ = index;
    // The text is remembered besides the index, because the indices from 3 on depend on which
    // categories the library has at the moment.
    records_[static_cast<std::size_t>(current_)].category = SelectedText(categories);
    RebuildItems();
    RepaintGrid();
}

bool kelRenderLibraryDlgC::PassesFilter(const kelRenderSpec& item) const {
    // Items without a category pass whatever is selected, so an entry such as the one that removes
    // a background stays within reach. A category_ of 0 or less means no filter.
    if (item.IsCategoryNone() || category_ <= 0)
        return true;
    if (category_ == 1)
        return item.IsSysDefined() != 0;
    if (category_ == 2)
        return item.IsSysDefined() == 0;
    if (current_ < 0)
        return false;
    // Indices from 3 on are the library's own categories, compared by name without regard to case.
    // For index 3 it is the record's text that counts, not the number.
    return EqualNoCase(item.GetCategory(), records_[static_cast<std::size_t>(current_)].category);
}

// Collects the items shown in the grid as indices into the current library. The indices go stale
// when that library gains or loses an item, so AddSpec and RemoveSpec come back here through
// CategoryChanged.
void kelRenderLibraryDlgC::RebuildItems() {
    visible_.clear();
    if (current_ >= 0) {
        kelRenderSpecDB* library = records_[static_cast<std::size_t>(current_)].library;
        for (int i = 0; i < library->GetCount(); ++i)
            if (kelRenderSpec* item = library->GetAt(i); item != nullptr && PassesFilter(*item))
                visible_.push_back({std::string(item->GetName()).substr(0, 63), i});
    }
    UpdateScrollBar();
}

void kelRenderLibraryDlgC::UpdateScrollBar() {
    auto* bar = dynamic_cast<kelSliderControl*>(FindControl(layout_));
    if (bar == nullptr)
        return;
    // p is the number of lines that fit along the scrolling direction, and q the number of items
    // in one line: a row when scrolling down, a column when scrolling across.
    const uint32_t p = layout_ == RENDERLIB_VERTICAL ? rows_ : columns_;
    const uint32_t q = layout_ == RENDERLIB_VERTICAL ? columns_ : rows_;
    const auto count = static_cast<uint32_t>(visible_.size());
    bool enable = false;
    // With 4 rows, 3 columns and 20 items in the layout down, p is 4 and q is 3, so there are 7
    // lines and the maximum is (7 - 4) * 3 = 9. At the end the grid starts at item 9 and shows
    // items 9 to 19. The page is 9 and the line step 3.
    if (count > p * q && q > 0) {
        const uint32_t lines = (count + q - 1) / q;
        const uint32_t maximum = (lines - p) * q;
        bar->SetRange(0, static_cast<uint16_t>(std::max<uint32_t>(maximum, 1)));
        bar->SetPageSize(std::min<uint32_t>(p * q, maximum));
        bar->SetLineSize(std::min<uint32_t>(q, maximum));
        enable = maximum > 0;
    } else {
        bar->SetRange(0, 1);
    }
    // Back to the start after each change, so a position kept from a longer list cannot lie beyond
    // the end of a shorter one.
    bar->SetPos(0);
    EnableItem(RENDERLIB_VERTICAL, enable);
    EnableItem(RENDERLIB_HORIZONTAL, enable);
}

// Gives the item under a point in client coordinates, or null outside the grid and over an empty
// cell.
kelRenderSpec* kelRenderLibraryDlgC::ItemAt(int16_t x, int16_t y) const {
    if (current_ < 0 || x < grid_.left || x >= grid_.right || y < grid_.top || y >= grid_.bottom)
        return nullptr;
    const int row = (y - grid_.top) / RENDERLIB_CELL;
    const int column = (x - grid_.left) / RENDERLIB_CELL;
    if (row >= rows_ || column >= columns_)
        return nullptr;
    // Items run down the columns in the layout across and along the rows in the other. With 2 rows
    // across, row 1 of column 3 is 1 + 3 * 2 = 7; with 3 columns down, column 1 of row 2 is 1 + 2
    // * 3 = 7. The scroll position is then added. Paint does the reverse and must be changed with
    // it.
    const int index =
        (layout_ == RENDERLIB_HORIZONTAL ? row + column * rows_ : column + row * columns_) + ScrollPosition();
    if (index < 0 || index >= static_cast<int>(visible_.size()))
        return nullptr;
    return records_[static_cast<std::size_t>(current_)].library->GetAt(
        visible_[static_cast<std::size_t>(index)].index);
}

// Besides the title, this sets the item that the menu commands act on, since MenuEntries and
// RunCommand both take hovered_.
void kelRenderLibraryDlgC::UpdateHover(kelRenderSpec* item) {
    if (item == hovered_)
        return;
    hovered_ = item;
    std::string title = Text(RENDERLIB_STR_TITLE);
    if (item != nullptr)
        title += std::string(" -- ") + item->GetDisplayName();
    SetTitle(title.c_str());
}

std::string kelRenderLibraryDlgC::HelpText() const {
    const bool decals = current_ >= 0 && records_[static_cast<std::size_t>(current_)].library == &decals_;
    const bool materials =
        current_ >= 0 && records_[static_cast<std::size_t>(current_)].library == &materials_;
    if (hovered_ == nullptr)
        return materials ? Text(3219) : "";
    std::string text = std::string(hovered_->GetDisplayName()) + " / " + Text(RENDERLIB_STR_DRAG_HINT);
    if (!decals)
        text += " / " + Text(3219);
    return text.substr(0, 255);
}

void kelRenderLibraryDlgC::RepaintGrid() {
    if (GetHwnd() == nullptr)
        return;
    // Two pixels more on each side, so the frame that Paint draws one pixel outside the grid is
    // renewed too. Paint fills the grid white itself, so no erasing is asked for.
    const RECT r{grid_.left - 2, grid_.top - 2, grid_.right + 2, grid_.bottom + 2};
    InvalidateRect(GetHwnd(), &r, false);
}

// Draws one cell: a frame, the picture and, for a damaged item, the cross. The converted picture
// is kept in pictures_ under the item's address, so UpdatePreview and RemoveSpec must erase the
// entry when the picture or the item goes.
void kelRenderLibraryDlgC::PaintCell(const kelRect& cell, kelRenderSpec& item) {
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1, 0);
    const ImgPixels& preview = item.PreviewImage();
    auto it = pictures_.find(&item);
    // Converted just once, and only if the buffer really holds four bytes for each pixel, since
    // the loops below read that many without further checks.
    if (it == pictures_.end() && preview.width > 0 && preview.height > 0 &&
        preview.rgba.size() >= static_cast<std::size_t>(preview.width) * preview.height * 4) {
        QImage image(preview.width, preview.height, QImage::Format_ARGB32);
        for (int y = 0; y < preview.height; ++y) {
            const uint8_t* from =
                preview.rgba.data() + static_cast<std::size_t>(preview.height - 1 - y) * preview.width * 4;
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The fourth byte of each pixel is skipped, and qRgb sets full opacity, so transparent
            // parts of a preview show their plain colour.
            for (int x = 0; x < preview.width; ++x, from += 4)
                to[x] = qRgb(from[0], from[1], from[2]);
        }
        it = pictures_.emplace(&item, win2d_MakeImage(std::move(image))).first;
    }
    if (it != pictures_.end())
        win2d_DrawBitmap(2, cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3, &it->second, 0);
    else
        win2d_DrawBitmap(1, cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3, kNoPreviewBitmap,
                         0);
    if (item.IsDamaged()) {
        // A red cross over the cell: the item's file is missing or damaged.
        win2d_SetColor(Color8{220, 0, 0});
        for (int16_t d = 0; d < 3; ++d) {
            win2d_DrawLine(cell.left + 6 + d, cell.top + 6, cell.right - 8 + d, cell.bottom - 7);
            win2d_DrawLine(cell.right - 8 + d, cell.top + 6, cell.left + 6 + d, cell.bottom - 7);
        }
    }
}

// Returns true when the item was refused and the user told, so a caller simply stops on true.
bool kelRenderLibraryDlgC::RefuseDamaged(const kelRenderSpec& item) {
    if (!item.IsDamaged())
        return false;
    const std::string message = Text(RENDERLIB_STR_DAMAGED) + "\n" + item.GetFilePath();
    msgbox_Show(1, message.c_str(), Text(RENDERLIB_STR_TITLE).c_str());
    return true;
}

void kelRenderLibraryDlgC::Paint() {
    win2d_SetColor(Color8{255, 255, 255});
    win2d_FillRect(2, grid_.left, grid_.top, grid_.right, grid_.bottom, 0);
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, grid_.left - 1, grid_.top - 1, grid_.right + 1, grid_.bottom + 1, 0);
    if (current_ < 0)
        return;
    kelRenderSpecDB* library = records_[static_cast<std::size_t>(current_)].library;
    const int first = ScrollPosition();
    // At most one screenful is drawn; the second condition of the loop ends it early when the
    // items run out before the cells.
    const int cells = rows_ * columns_;
    for (int n = 0; n < cells && first + n < static_cast<int>(visible_.size()); ++n) {
        // The reverse of the index in ItemAt. With 2 rows in the layout across, n = 7 gives row 1
        // and column 3.
        const int row = layout_ == RENDERLIB_HORIZONTAL ? n % rows_ : n / columns_;
        const int column = layout_ == RENDERLIB_HORIZONTAL ? n / rows_ : n % columns_;
        const auto left = static_cast<int16_t>(grid_.left + column * RENDERLIB_CELL);
        const auto top = static_cast<int16_t>(grid_.top + row * RENDERLIB_CELL);
        if (kelRenderSpec* item = library->GetAt(visible_[static_cast<std::size_t>(first + n)].index))
            PaintCell(kelRect(left, top, left + 69, top + 69), *item);
    }
}

// Finds the library by the item's type. For a type not listed the result is null, and AddSpec and
// RemoveSpec then refuse the item.
kelRenderSpecDB* kelRenderLibraryDlgC::LibraryOf(const kelRenderSpec& item) {
    if (dynamic_cast<const kelMaterialSpec*>(&item) != nullptr)
        return &materials_;
    if (dynamic_cast<const kelDecalSpec*>(&item) != nullptr)
        return &decals_;
    if (dynamic_cast<const kelBackgroundSpec*>(&item) != nullptr)
        return &backgrounds_;
    if (dynamic_cast<const kelForegroundSpec*>(&item) != nullptr)
        return &foregrounds_;
    if (dynamic_cast<const kelEnvMapSpec*>(&item) != nullptr)
        return &envMaps_;
    return nullptr;
}

// Renders the item's preview again and tells whether a usable picture came of it. The caller
// repaints the grid and reports a failure.
bool kelRenderLibraryDlgC::UpdatePreview(kelRenderSpec& item) {
    // The kept picture goes first, so the next PaintCell converts the new preview instead of
    // showing the old one.
    pictures_.erase(&item);
    // An item whose file went since the library was read has no scene to
    // render; its old picture would be shown as if it were new.
    std::error_code error;
    // The form with an error_code is used so that an unreadable path gives false here instead of
    // an exception.
    if (!std::filesystem::is_regular_file(item.GetFilePath(), error))
        return false;
    const ImgPixels& picture = item.GetPreviewImage(&item, 1);
    return !item.PreviewRegenerationFailed() && picture.width > 0 && picture.height > 0 &&
           !picture.rgba.empty();
}

void kelRenderLibraryDlgC::ReportPreviewFailed(const kelRenderSpec& item, uint32_t text) {
    char message[320];
    // The text from the string table is itself the format and gets the item's name as its one
    // argument, so a translation must keep exactly one %s.
    std::snprintf(message, sizeof message, Text(text).c_str(), item.GetDisplayName());
    msgbox_Show(1, message, Text(RENDERLIB_STR_TITLE).c_str());
}

// Renders the previews of the items that pass the current filter, have a category and allow a
// picture. Each finished preview stays when the user stops halfway.
void kelRenderLibraryDlgC::UpdateAllPreviews() {
    if (current_ < 0)
        return;
    kelRenderSpecDB* library = records_[static_cast<std::size_t>(current_)].library;
    std::vector<int> due;
    for (int i = 0; i < library->GetCount(); ++i)
        if (kelRenderSpec* each = library->GetAt(i);
            each != nullptr && PassesFilter(*each) && !each->IsCategoryNone() && each->IsImgAllowed() != 0)
            due.push_back(i);
    if (due.empty())
        return;
    // The window is disabled while events are let through below, so the user cannot delete an item
    // or change the library during the loop.
    EnableWindow(GetHwnd(), false);
    {
        kelProgressDlgC progress(PROGRESS_CANCEL, 0, 0);
        progress.DoModal();
        progress.SetLabel2(Text(RENDERLIB_STR_UPDATING_ALL).c_str(), 1);
        std::size_t done = 0;
        for (int index : due) {
            // Asked between items, so stopping takes effect once the preview being rendered is
            // done.
            if (win_CheckEscape() != 0 || progress.IsCancelled()) {
                win_Beep();
                break;
            }
            // The item is looked up again: a message box shown for an
            // earlier item ran the event loop.
            kelRenderSpec* each = library->GetAt(index);
            if (each == nullptr)
                continue;
            progress.SetLabel1(each->GetDisplayName(), 1);
            // The share finished before this item: with 3 of 12 done the bar stands at 0.25. The
            // division cannot be by zero, as an empty list has returned above.
            progress.SetBar1(static_cast<double>(done) / static_cast<double>(due.size()));
            if (!UpdatePreview(*each))
                ReportPreviewFailed(*each, RENDERLIB_STR_PREVIEWS_FAILED);
            ++done;
            RepaintGrid();
            ren_FlushEvents();
        }
        progress.SetBar1(static_cast<double>(done) / static_cast<double>(due.size()));
    }
    // Comes after the block above, so the progress window is gone by the time this window takes
    // input again.
    EnableWindow(GetHwnd(), true);
    RepaintGrid();
}

// On true the library has taken the item over; on false it still belongs to the caller, who must
// delete it as renderlib_AddSpec does. An item is refused when it is null or invalid, has no
// library, or shares its category and name with an item already there.
bool kelRenderLibraryDlgC::AddSpec(kelRenderSpec* item) {
    if (item == nullptr)
        return false;
    kelRenderSpecDB* library = LibraryOf(*item);
    if (library == nullptr || !item->IsValid() ||
        library->FindSpec(item->GetCategory(), item->GetName()) != nullptr)
        return false;
    UpdatePreview(*item);
    const std::string category = item->GetCategory();
    // Asked before the item is added, because afterwards the library would have the category in
    // any case.
    const bool newCategory = !item->IsCategoryNone() && library->HasCategory(category.c_str()) == 0;
    if (library->AddSpec(item) == 0)
        return false;
    if (controlsMade_) {
        if (kelDropDownControl* libraries = List(*this, RENDERLIB_LIBRARIES))
            libraries->SelectString(library->GetLibraryName());
        // Does nothing when this library is already the current one, which is why a new category
        // needs the list filled again explicitly below.
        LibraryChanged(false);
        if (newCategory)
            FillCategoryList();
        if (kelDropDownControl* categories = List(*this, RENDERLIB_CATEGORIES))
            if (!categories->SelectString(category.c_str()))
                categories->SetCurSel(0);
        CategoryChanged(true);
    }
    return true;
}

// Deletes the item's file, takes the item out of its library and destroys it. After true the
// caller's pointer is invalid. System items are refused, and so is an item that the library does
// not hold under this very address.
bool kelRenderLibraryDlgC::RemoveSpec(kelRenderSpec* item) {
    if (item == nullptr || item->IsSysDefined() != 0)
        return false;
    kelRenderSpecDB* library = LibraryOf(*item);
    int index = -1;
    if (library == nullptr || library->FindSpec(item->GetCategory(), item->GetName(), &index) != item)
        return false;
    char question[256];
    std::snprintf(question, sizeof question, Text(RENDERLIB_STR_ASK_DELETE).c_str(), item->GetDisplayName());
    if (!renderlib_Port().Ask(question, Text(RENDERLIB_STR_TITLE)))
        return false;
    const std::string path = item->GetFilePath();
    std::error_code error;
    // The file goes before the library entry, so a file that cannot be deleted leaves the item in
    // place. std::filesystem::remove also gives false for a file that is not there.
    if (path.empty() || !std::filesystem::remove(path, error)) {
        Logger().Error("RemoveSpec: \"" + path + "\" could not be deleted");
        return false;
    }
    if (library->RemoveSpec(item) == 0)
        return false;
    // Copied now, because CategoryChanged below writes the record's category anew.
    const std::string before = current_ >= 0 ? records_[static_cast<std::size_t>(current_)].category : "";
    item->DeletePreviewImage();
    pictures_.erase(item);
    // Each pointer to the item held by the window is cleared before the delete, or the next mouse
    // event or repaint would use freed memory. A new member that points at items needs the same
    // care here.
    if (hovered_ == item)
        hovered_ = nullptr;
    if (pressed_ == item)
        pressed_ = nullptr;
    if (dragged_ == item)
        dragged_ = nullptr;
    // A copy, because the item is destroyed on the next line while its category is still needed
    // for the selection.
    const std::string own = item->GetCategory();
    delete item;
    if (controlsMade_ && current_ >= 0 && records_[static_cast<std::size_t>(current_)].library == library) {
        FillCategoryList();
        kelDropDownControl* categories = List(*this, RENDERLIB_CATEGORIES);
        // Tried in turn: the category shown before, the item's own, the user items, and last the
        // entry for all. The first can be missing when the deleted item was the last one of its
        // category.
        if (categories != nullptr && !categories->SelectString(before.c_str()) &&
            !categories->SelectString(own.c_str()) &&
            !categories->SelectString(Text(RENDERLIB_STR_USER).c_str()))
            categories->SetCurSel(0);
        CategoryChanged(true);
    }
    SetTitle(Text(RENDERLIB_STR_TITLE).c_str());
    return true;
}

// Applies a whole item, such as a material, to what lies under the pointer. Returns 1 when
// something changed and 0 otherwise.
int kelRenderLibraryDlgC::DropSpec(kelRenderSpec& item, const RenderLibDrop& drop) {
    ShowUnderPointer(nullptr);
    if (RefuseDamaged(item))
        return 0;
    int changed = 0;
    {
        UndoCommandScope command(UndoName(item).c_str());
        // Items meant for picked entities need one that can carry render properties. Other items
        // are applied even when the pointer is over no entity, so their ApplyToEntity can be given
        // null here.
        if (item.AppliesToPicks()) {
            if (drop.entity != nullptr && rend_CanCarryRenderProps(drop.entity) != 0)
                changed = item.ApplyToEntity(drop.entity);
        } else {
            changed = item.ApplyToEntity(drop.entity);
        }
    }
    if (changed != 0) {
        if (drop.entity != nullptr)
            selection_Port().Select(drop.entity, true, 1, false);
        app_LeaveTool();
    }
    return changed != 0 ? 1 : 0;
}

// The outline is drawn by inversion, so drawing it twice removes it. previewShown_ keeps the two
// drawings in pairs, which is why nothing is drawn when the outline already shows.
void kelRenderLibraryDlgC::ShowPreview() {
    if (preview_ == nullptr || previewShown_ || previewWindow_ < 0 || !win_IsValidWindow(previewWindow_))
        return;
    win_SetPortWindow(previewWindow_, 1);
    preview_->Tessellate(2, 0.0, 0.0);
    preview_->DrawAs(2);
    previewShown_ = true;
}

void kelRenderLibraryDlgC::HidePreview(bool redraw) {
    if (preview_ == nullptr || !previewShown_)
        return;
    // Cleared before the window is tested: if the window has been closed, the outline went with it
    // and must not count as shown.
    previewShown_ = false;
    if (previewWindow_ < 0 || !win_IsValidWindow(previewWindow_))
        return;
    // Drawn again in the inverting pen the outline goes. When the preview
    // goes for good the window is also redrawn: a frame shown since the
    // outline was drawn keeps none of it, and the second inversion drew it.
    win_SetPortWindow(previewWindow_, 1);
    preview_->DrawAs(-2);
    if (redraw)
        InvalidateRect(win_TableWindow(previewWindow_), nullptr, false);
}

// Whether an item of the library is placed as a decal on a face when dragged
// (the materials go onto faces too, but as a whole item).
static bool DraggingDecal(const kelRenderLibraryDlgC::LibraryRecord& record) {
    // The usage of 3 set for the materials contains the bit 2 as well, so it is excluded by name.
    // Of the values set in the constructor, 2 passes, while 4 lacks the bit.
    return record.usage != 3 && (record.usage & 2) != 0;
}

// Moves the highlight to the entity under the pointer, with null taking it away. picked_ holds
// just what was highlighted here, so taking the highlight off leaves the user's own selection
// alone.
void kelRenderLibraryDlgC::ShowUnderPointer(EntData* entity) {
    if (entity == picked_)
        return;
    if (picked_ != nullptr)
        selection_Port().ShowPicked(picked_, false);
    picked_ = nullptr;
    // An entity selected before the drag already shows so, and stays selected.
    if (entity != nullptr && entity->Flags().selected == 0) {
        selection_Port().ShowPicked(entity, true);
        picked_ = entity;
    }
}

// Ends a drag without applying anything. It can be called with no drag under way, as each step
// copes with nothing to undo.
void kelRenderLibraryDlgC::CancelDrag() {
    dragged_ = nullptr;
    // Must come before the preview is released and the window number reset, because taking the
    // outline off needs both.
    HidePreview(true);
    ShowUnderPointer(nullptr);
    preview_.reset();
    previewWindow_ = -1;
}

// Follows the pointer during a drag: a decal gets its outline moved, and other items highlight the
// entity they would go onto.
void kelRenderLibraryDlgC::DragMoved(const RenderLibDrop& drop) {
    if (dragged_ == nullptr || current_ < 0)
        return;
    if (DraggingDecal(records_[static_cast<std::size_t>(current_)])) {
        DropDecal(*dragged_, drop, RENDERLIB_DRAG_MOVE);
        return;
    }
    ShowUnderPointer(drop.entity);
}

// The decal at the drop's point: on its face there, else (face -1) on the
// work plane at the pointer. The wrap centre lies the diagonal of the
// decal's picture behind it.
static void PlaceDecal(kelRenderDecal& decal, const RenderLibDrop& drop) {
    decal.SetFace(drop.faceId, drop.u, drop.v);
    // Off a face both curvatures stay 0, so the decal is placed as on a flat surface.
    double k1 = 0, k2 = 0;
    if (drop.entity != nullptr && drop.faceId >= 0)
        decal_SurfacePort().Curvatures(drop.entity, drop.point, &k1, &k2);
    decal.PlaceAt(drop.point, drop.normal, k1, k2, decal.PictureDiagonal());
}

// Serves both the moves of a drag and its end. A move returns 1 when the decal would land on a
// face; the end returns 1 when a decal was placed.
int kelRenderLibraryDlgC::DropDecal(kelRenderSpec& item, const RenderLibDrop& drop, int phase) {
    const bool readable = item.GetFilePath()[0] != '\0';
    const bool onFace = drop.entity != nullptr && drop.faceId >= 0 && readable;
    if (phase == RENDERLIB_DRAG_MOVE) {
        // The outline goes for good when the pointer leaves its window.
        HidePreview(drop.window != previewWindow_);
        ShowUnderPointer(drop.entity);
        if (!readable)
            return 0;
        if (preview_ == nullptr)
            preview_ = std::make_unique<kelRenderDecal>(item.GetFilePath());
        PlaceDecal(*preview_, drop);
        previewWindow_ = drop.window;
        ShowPreview();
        return onFace ? 1 : 0;
    }
    HidePreview(true);
    ShowUnderPointer(nullptr);
    // The outline's own decal becomes the placed one. If nothing is placed, it is destroyed when
    // this pointer goes out of scope.
    std::unique_ptr<kelRenderDecal> decal = std::move(preview_);
    previewWindow_ = -1;
    // Off a face the outline still follows the pointer on the work plane, but nothing is placed
    // there.
    if (gLeaveTool != 0 || !onFace)
        return 0;
    EntData* target = drop.entity;
    // The decal is linked to the root of the solid, while its position below still comes from the
    // face of the solid that was picked.
    if (target->Type() == ENT_SOLID)
        if (EntData* root = Solid_GetRootSolid(target, true))
            target = root;
    // There is no preview when the button came up without a move having been handled over a
    // drawing window.
    if (decal == nullptr)
        decal = std::make_unique<kelRenderDecal>(item.GetFilePath());
    PlaceDecal(*decal, drop);
    UndoCommandScope command(UndoName(item).c_str());
    // From here on the smart pointer no longer deletes the decal; it is handed to the link and the
    // model list.
    kelRenderDecal* placed = decal.release();
    if (globals != nullptr)
        placed->SetColor(globals->GetPenColor());
    link_Add(target, placed, LINK_RENDER_DECAL, 0, 1);
    if (ModelList != nullptr)
        ModelList->Append(placed);
    placed->Update();
    // Records the way back inside the command opened above: undoing the placement removes the
    // decal.
    placed->Undo(UNDO_REMOVE, 0);
    selection_Port().Select(placed, true, 1, false);
    app_LeaveTool();
    return 1;
}

// Builds the menu for the item under the pointer and the current library's folder. An empty result
// means no menu is shown, as for an environment map library with no item under the pointer and no
// extended entries.
std::vector<RenderLibMenuEntry> kelRenderLibraryDlgC::MenuEntries(bool extended) const {
    std::vector<RenderLibMenuEntry> entries;
    if (current_ < 0)
        return entries;
    const LibraryRecord& record = records_[static_cast<std::size_t>(current_)];
    kelRenderSpec* item = hovered_;
    if (item != nullptr)
        entries.push_back(
            {RenderLibCommand::None, item->IsCategoryNone() ? "NONE" : item->GetName(), false, false});
    const auto add = [&entries](RenderLibCommand c, uint32_t text, bool enabled, bool separator = false) {
        entries.push_back({c, Text(text), enabled, separator});
    };
    switch (record.kind) {
        case RENDMAT_FOLDER: {
            if (item != nullptr) {
                const int32_t selected = selection_Port().CountSelected(true);
                // With nothing selected the plain text stands. With a selection the text names the
                // faces if faces are being picked and the item is a real material, and the
                // selection otherwise.
                const uint32_t text = selected == 0 ? RENDERLIB_STR_APPLY
                                      : selection_Port().PickingFaces() && !item->IsCategoryNone()
                                          ? RENDERLIB_STR_APPLY_FACES
                                          : RENDERLIB_STR_APPLY_SELECTION;
                add(RenderLibCommand::Apply, text, true, true);
            }
            // The separator is asked for here when there is no item, since the entry above already
            // has one otherwise. Being first in the menu then, ChooseFromMenu leaves it out.
            add(RenderLibCommand::New, RENDERLIB_STR_NEW, true, item == nullptr);
            add(RenderLibCommand::ImportPicture, RENDERLIB_STR_IMPORT, true);
            if (item != nullptr)
                add(RenderLibCommand::Delete, RENDERLIB_STR_DELETE, item->IsSysDefined() == 0);
            break;
        }
        case SCENESPEC_BACKGROUND_FOLDER:
        case SCENESPEC_FOREGROUND_FOLDER:
            if (item != nullptr)
                add(RenderLibCommand::Apply,
                    item->IsCategoryNone() ? RENDERLIB_STR_REMOVE_BACKGROUND : RENDERLIB_STR_APPLY, true,
                    true);
            break;
        case SCENESPEC_DECAL_FOLDER:
            add(RenderLibCommand::New, RENDERLIB_STR_NEW, true, true);
            if (item != nullptr)
                add(RenderLibCommand::Delete, RENDERLIB_STR_DELETE, item->IsSysDefined() == 0);
            break;
        default:
            break;
    }
    bool always = false, updateAll = false;
    {
        IniFile ini(const_cast<kelRenderLibraryDlgC*>(this)->SettingsPath(), false);
        always = ini.GetBool(kSection, "AlwaysShowExtendedMenu", false);
        updateAll = ini.GetBool(kSection, "AllowUpdateAllPreviewImages", false);
    }
    // The extended entries come with the Ctrl key, passed on by MouseButton, or always if the
    // setting says so. Updating all previews needs its own setting besides.
    if (extended || always) {
        if (item != nullptr && !item->IsCategoryNone())
            add(RenderLibCommand::UpdatePreview, RENDERLIB_STR_UPDATE_PREVIEW, item->IsImgAllowed() != 0,
                true);
        if (updateAll)
            add(RenderLibCommand::UpdateAllPreviews, RENDERLIB_STR_UPDATE_ALL, true, true);
    }
    return entries;
}

void kelRenderLibraryDlgC::ShowItemMenu(int16_t x, int16_t y, bool extended) {
    const std::vector<RenderLibMenuEntry> entries = MenuEntries(extended);
    if (entries.empty())
        return;
    // The command acts on hovered_, which MouseButton set from the click just before.
    RunCommand(renderlib_Port().ChooseFromMenu(entries, x, y, *this));
}

void kelRenderLibraryDlgC::RunCommand(RenderLibCommand command) {
    if (current_ < 0)
        return;
    const LibraryRecord& record = records_[static_cast<std::size_t>(current_)];
    kelRenderSpec* item = hovered_;
    switch (command) {
        case RenderLibCommand::None:
            return;
        case RenderLibCommand::Apply: {
            if (item == nullptr || RefuseDamaged(*item))
                return;
            if (record.kind == RENDMAT_FOLDER) {
                // Faces are the target when nothing is selected yet or when faces are being
                // picked; with whole entities selected the material goes onto those.
                item->applyToFaces =
                    selection_Port().CountSelected(true) == 0 || selection_Port().PickingFaces();
                int changed = 0;
                {
                    // The block ends the undo command before the refresh below, so the command
                    // holds just the material change.
                    UndoCommandScope scope(UndoName(*item).c_str());
                    changed = ApplyToPicked(*item, gSelect);
                }
                if (changed != 0) {
                    editobject_Port().Refresh(0);
                    selection_Port().BeginEndUpdate(2);
                }
            } else {
                UndoCommandScope scope(UndoName(*item).c_str());
                item->ApplyToEntity(nullptr);
            }
            return;
        }
        case RenderLibCommand::New: {
            // The window is disabled while another dialog runs, so no drag or second command can
            // start from it. Each such command enables it again at its end.
            EnableWindow(GetHwnd(), false);
            if (record.kind == SCENESPEC_DECAL_FOLDER) {
                if (kelRenderSpec* made = renderlib_NewDecalPort().NewDecal(&decals_)) {
                    UpdatePreview(*made);
                    // The new decal may have brought a new category, so the list is filled first.
                    // That clears the selection, and CategoryChanged then settles on an entry and
                    // shows the items.
                    FillCategoryList();
                    CategoryChanged(true);
                    editobject_Port().Refresh(0);
                }
            } else if (record.kind == RENDMAT_FOLDER) {
                char file[256] = "";
                kelRenderMaterial material(RENU_DefaultMaterialFile(file, sizeof file).c_str());
                // The material joins the library only if the dialog was confirmed; otherwise the
                // local copy is simply dropped.
                if (renderdialog_Port().RunMaterialFace(&material, nullptr, 0, 0x8000001))
                    RENU_AddMaterialToLibDlg(material);
            }
            EnableWindow(GetHwnd(), true);
            return;
        }
        case RenderLibCommand::ImportPicture: {
            // A picture brought into the textures folder, where the
            // materials' image arguments list it.
            EnableWindow(GetHwnd(), false);
            std::string name;
            ImportImageFile(&name, kTexturesFolder, 0);
            EnableWindow(GetHwnd(), true);
            return;
        }
        case RenderLibCommand::Delete:
            EnableWindow(GetHwnd(), false);
            // A null item is handled by RemoveSpec, which also asks the user first.
            RemoveSpec(item);
            EnableWindow(GetHwnd(), true);
            return;
        case RenderLibCommand::UpdatePreview:
            if (item != nullptr && item->IsImgAllowed() != 0) {
                EnableWindow(GetHwnd(), false);
                const bool made = UpdatePreview(*item);
                RepaintGrid();
                if (!made)
                    ReportPreviewFailed(*item, RENDERLIB_STR_PREVIEW_FAILED);
                EnableWindow(GetHwnd(), true);
            }
            return;
        case RenderLibCommand::UpdateAllPreviews:
            UpdateAllPreviews();
            return;
    }
}

void kelRenderLibraryDlgC::Initialise() {
    for (const LibraryRecord& r : records_)
        if (r.library->GetCount() == 0) {
            char text[128];
            std::snprintf(text, sizeof text, "No files found for [%s]", r.library->GetLibraryName());
            Logger().Warning(text);
        }
    // Skipped when the window is opened again with its controls still there; the lists are then
    // just brought up to date below.
    if (!controlsMade_) {
        RECT client{};
        GetClientRect(GetHwnd(), &client);
        // The grid takes the restored size in the stored layout; the layout
        // switches only when the user sizes the window.
        Relayout(static_cast<int16_t>(client.right - client.left),
                 static_cast<int16_t>(client.bottom - client.top));
    }
    LibraryChanged(true);
}

// The pointer events carry the pointer's place on the screen; the grid is
// in the window's client coordinates.
static void ClientPoint(kelDialog& dialog, const kelEvent& event, int16_t* x, int16_t* y) {
    WinPoint p{event.x, event.y};
    win_MapPoint(&p, nullptr, dialog.GetHwnd());
    *x = p.x;
    *y = p.y;
}

void kelRenderLibraryDlgC::MouseMoved(kelEvent* event) {
    // The cursor queries carry no button state: they neither start nor end a drag.
    if ((event->flags & (KEL_FLAG_NONCLIENT | KEL_FLAG_SETCURSOR)) != 0)
        return;
    int16_t x = 0, y = 0;
    ClientPoint(*this, *event, &x, &y);
    kelRenderSpec* item = ItemAt(x, y);
    // The drag starts with the first move of the held button away from the
    // press, wherever that move ends: a busy program may take the press and
    // the pointer's moves at once, the moves merged into one that is off the
    // cell already, or over a drawing window.
    if (dragged_ == nullptr && pressed_ != nullptr) {
        // A button no longer down means its release went elsewhere, so the press is forgotten and
        // no drag starts.
        if ((event->flags & KEL_FLAG_PRIMARY_DOWN) == 0)
            pressed_ = nullptr;
        else if (x != lastX_ || y != lastY_) {
            dragged_ = pressed_;
            pressed_ = nullptr;
        }
    }
    if (dragged_ != nullptr) {
        // The same for a drag under way: without the button it is given up, not dropped, because
        // the place of the release is unknown.
        if ((event->flags & KEL_FLAG_PRIMARY_DOWN) == 0) {
            CancelDrag();
            return;
        }
        // What the item would go onto shows highlighted while the pointer
        // moves over the drawing windows, and a decal shows where it would go.
        if (current_ >= 0) {
            const bool decal = DraggingDecal(records_[static_cast<std::size_t>(current_)]);
            RenderLibDrop drop;
            // Where there is no drawing window the drop is reset, as DropTarget may have filled
            // part of it. Passing the empty drop on takes the old highlight away.
            if (!renderlib_Port().DropTarget(event->x, event->y, decal, &drop))
                drop = RenderLibDrop();
            DragMoved(drop);
        }
        return;
    }
    UpdateHover(item);
    lastX_ = x;
    lastY_ = y;
}

void kelRenderLibraryDlgC::EndDrag(kelEvent* event) {
    kelRenderSpec* item = dragged_;
    // Cleared before the item is applied: DropSpec can show a message box, and mouse moves handled
    // meanwhile must not find a drag still going.
    dragged_ = nullptr;
    if (item == nullptr || current_ < 0)
        return;
    const LibraryRecord& record = records_[static_cast<std::size_t>(current_)];
    const int16_t sx = event->x, sy = event->y;
    RenderLibDrop drop;
    const bool decal = DraggingDecal(record);
    // A release outside the drawing windows gives the drag up and clears the outline and the
    // highlight.
    if (!renderlib_Port().DropTarget(sx, sy, decal, &drop)) {
        CancelDrag();
        return;
    }
    if (decal)
        DropDecal(*item, drop, RENDERLIB_DRAG_DROP);
    else
        DropSpec(*item, drop);
}

void kelRenderLibraryDlgC::MouseButton(kelEvent* event) {
    if ((event->flags & KEL_FLAG_NONCLIENT) != 0)
        return;
    int16_t x = 0, y = 0;
    ClientPoint(*this, *event, &x, &y);
    // A press just notes the item and the place; the drag begins in MouseMoved. Over an empty cell
    // pressed_ becomes null, so no drag can follow.
    if ((event->flags & KEL_FLAG_PRIMARY_DOWN) != 0 && dragged_ == nullptr) {
        lastX_ = x;
        lastY_ = y;
        UpdateHover(ItemAt(x, y));
        pressed_ = hovered_;
    } else if ((event->flags & KEL_FLAG_SECONDARY_DOWN) != 0 && (event->flags & KEL_FLAG_PRIMARY_DOWN) == 0) {
        lastX_ = x;
        lastY_ = y;
        UpdateHover(ItemAt(x, y));
        ShowItemMenu(x, y, (event->flags & KEL_FLAG_CONTROL) != 0);
    } else if ((event->flags & KEL_FLAG_PRIMARY_UP) != 0) {
        pressed_ = nullptr;
        if (dragged_ != nullptr)
            EndDrag(event);
        // During a drag the hovered item was left as it was, so it is determined again from where
        // the button came up.
        UpdateHover(ItemAt(x, y));
    }
    event->result = 1;
}

void kelRenderLibraryDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_RAW) {
        if (event->code == KEL_RAW_MOUSEMOVE) {
            MouseMoved(event);
        } else if (event->code == KEL_RAW_MOUSEBTN) {
            MouseButton(event);
        } else if (event->code == KEL_RAW_KEYDOWN && event->key == VK_ESCAPE && dragged_ != nullptr) {
            // Esc gives the drag up.
            CancelDrag();
            event->result = 1;
        }
        // Events handled above stop here. Plain moves do not set a result, so they still reach the
        // base class.
        if (event->result != 0)
            return;
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        auto* e = static_cast<kelEventDlg*>(event);
        switch (event->code) {
            case KEL_DLG_INIT:
                // The base class sets the dialog up first; Initialise needs the window and its
                // size.
                kelDialog::HandleEvent(controlId, event);
                Initialise();
                return;
            case KEL_DLG_CLOSE_REQUEST:
                CancelDrag();
                Close();
                event->result = 1;
                return;
            case KEL_DLG_PAINT:
                kelDialog::HandleEvent(controlId, event);
                Paint();
                return;
            case KEL_DLG_SIZING: {
                if (!controlsMade_)
                    break;
                // The size is snapped while the user drags, so the window jumps from one whole
                // number of cells to the next.
                int16_t w = e->sizingRect.Width(), h = e->sizingRect.Height();
                SnapSize(&w, &h);
                // The edge opposite the dragged one stays put. Bit 1 marks the left edge: with
                // right at 500 and a snapped width of 400, left becomes 100. Bit 4 does the same
                // for the top.
                if ((e->edges & 1) != 0)
                    e->sizingRect.left = static_cast<int16_t>(e->sizingRect.right - w);
                else
                    e->sizingRect.right = static_cast<int16_t>(e->sizingRect.left + w);
                if ((e->edges & 4) != 0)
                    e->sizingRect.top = static_cast<int16_t>(e->sizingRect.bottom - h);
                else
                    e->sizingRect.bottom = static_cast<int16_t>(e->sizingRect.top + h);
                e->result = 1;
                return;
            }
            case KEL_DLG_SIZED:
                if (!controlsMade_)
                    break;
                Relayout(e->width, e->height);
                event->result = 1;
                return;
            default:
                break;
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (controlId == RENDERLIB_LIBRARIES && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        // Runs before the name is stored, so a list without a selection has been set to its first
        // entry by then.
        LibraryChanged(false);
        IniFile ini(SettingsPath(), true);
        ini.WriteString(kSection, "CurType", SelectedText(List(*this, RENDERLIB_LIBRARIES)).c_str());
        event->result = 1;
        return;
    }
    if (controlId == RENDERLIB_CATEGORIES && event->group == KEL_GROUP_LIST &&
        event->code == KEL_LIST_SELCHANGE) {
        CategoryChanged(false);
        if (current_ >= 0) {
            IniFile ini(SettingsPath(), true);
            const LibraryRecord& r = records_[static_cast<std::size_t>(current_)];
            // The key is the library's name, the one CreateControls reads, so each library
            // remembers its own category between sessions.
            ini.WriteString(kSection, r.library->GetLibraryName(), r.category.c_str());
        }
        event->result = 1;
        return;
    }
    if ((controlId == RENDERLIB_VERTICAL || controlId == RENDERLIB_HORIZONTAL) &&
        event->group == KEL_GROUP_SLIDER) {
        // The grid is not redrawn while the thumb is still being dragged; the slider's other
        // events show the new position.
        if (event->code != KEL_SLIDER_VALDRAG)
            RepaintGrid();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// ---- The program's functions -------------------------------------------------------------

kelRenderLibraryDlgC* renderlib_Window() {
    return g_window;
}

// Mode 100 stores whether the window is open, 99 opens it at start-up if that was stored, and 0
// opens or closes it in turn. Other modes do nothing and return 0. With createOnly the window
// object is made without being shown, which is how the library functions below reach it.
int16_t renderlib_Show(int16_t mode, bool createOnly) {
    const std::string path = FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
    if (mode == 100) {
        IniFile ini(path, true);
        // This has to run before renderlib_CloseOnExit deletes the window; with no window left,
        // false would be stored.
        ini.WriteBool(kSection, "DisplayAtStartup", g_window != nullptr && g_window->IsOpen());
        return 0;
    }
    if (mode == 99) {
        bool show = false;
        {
            IniFile ini(path, false);
            show = ini.GetBool(kSection, "DisplayAtStartup", false);
        }
        if (!show)
            return 0;
        app_LeaveTool();
        // From here the start-up case continues as an ordinary call to open the window.
        mode = 0;
    }
    if (mode != 0)
        return 0;
    if (g_window == nullptr)
        g_window = new kelRenderLibraryDlgC();
    if (createOnly)
        return 1;
    if (g_window->IsOpen())
        g_window->Close();
    else
        g_window->DoModal();
    return 1;
}

void renderlib_Close(bool keepOnScreen) {
    if (g_window == nullptr)
        return;
    // The drag goes first, so the outline and highlight do not stay behind in the drawing when the
    // window closes or moves.
    g_window->CancelDrag();
    g_window->Expand();
    if (keepOnScreen)
        win_KeepWindowOnScreen(g_window);
    else if (g_window->IsOpen())
        g_window->Close();
}

// With flag 0 the window is deleted, and its destructor stores the layout and position. Pointers
// obtained from the library functions below are invalid from then on.
int16_t renderlib_CloseOnExit(int16_t flag) {
    if (flag == 0) {
        delete g_window;
        g_window = nullptr;
    }
    return 1;
}

bool renderlib_AddSpec(const kelMaterialSpec& item) {
    renderlib_Show(0, true);
    if (g_window == nullptr)
        return false;
    // The library keeps its own item, built from the file path with the two flags carried over.
    // The caller's item is left untouched and stays the caller's.
    auto* copy = new kelMaterialSpec(item.GetFilePath());
    copy->SetSysDefined(item.IsSysDefined());
    copy->SetImgAllowed(item.IsImgAllowed());
    if (g_window->AddSpec(copy))
        return true;
    // AddSpec has not taken the copy over when it returns false, so it is deleted here.
    delete copy;
    return false;
}

// Makes the window object if need be, without showing it, because the libraries are its members.
// The caller must not delete the result or keep it past renderlib_CloseOnExit.
kelRenderSpecDB* renderlib_DecalLibrary() {
    renderlib_Show(0, true);
    return g_window != nullptr ? &g_window->Decals() : nullptr;
}

kelRenderSpecDB* renderlib_MaterialLibrary() {
    renderlib_Show(0, true);
    return g_window != nullptr ? &g_window->Materials() : nullptr;
}

kelRenderSpecDB* renderlib_EnvMapLibrary() {
    renderlib_Show(0, true);
    return g_window != nullptr ? &g_window->EnvironmentMaps() : nullptr;
}
