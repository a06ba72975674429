// The "Render Library" window (kelRenderLibraryDlgC): the program's one
// modeless window over its render libraries (backgrounds, decals,
// foregrounds, materials and environment maps; post effects are loaded but
// not listed), each shown as a grid of 70-pixel preview cells filtered by
// category. An item dragged from the grid onto the drawing window is applied
// to the entity under the pointer (a material, whose solid's root solid takes
// it) or to the model (backgrounds, foregrounds, environment maps); a decal
// is placed on the face under the pointer. The item menu applies items to
// the selection or the model, makes new materials and decals, deletes the
// user's items (after asking) and regenerates previews.
//
// The window object is made on first use, also only to serve its libraries
// to the Add to Library prompts, the Decal dialog and the render utilities,
// and lives until renderlib_CloseOnExit(0). Closing the window hides it.
// Its placement and keys ("Layout", "CurType", the remembered category of
// each library under the library's name, "DisplayAtStartup",
// "AlwaysShowExtendedMenu", "AllowUpdateAllPreviewImages") are kept in
// section "Render Library" of "txDialogs.ini".
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/rect/kelrect.h"
#include "modeling/win2d/win2d_image.h"

class EntData;
class kelRenderDecal;

// Control ids; the layouts are also the ids of their scroll bars.
inline constexpr int32_t RENDERLIB_HELP_FRAME = 101;
inline constexpr int32_t RENDERLIB_LIBRARIES = 102;
inline constexpr int32_t RENDERLIB_CATEGORIES = 103;
inline constexpr int32_t RENDERLIB_VERTICAL = 104;    // rows filled first, vertical scroll bar
inline constexpr int32_t RENDERLIB_HORIZONTAL = 105;  // columns filled first, horizontal scroll bar

// The message of an item whose file is missing or damaged.
inline constexpr uint32_t RENDERLIB_STR_DAMAGED = 5611;

// The cell pitch in pixels.
inline constexpr int16_t RENDERLIB_CELL = 70;

// The menu command of the window (Window menu item 15).
inline constexpr int32_t RENDERLIB_MENU = 138;
inline constexpr int32_t RENDERLIB_MENU_ITEM = 15;

// The item menu's commands.
enum class RenderLibCommand {
    None,
    Apply,
    New,
    ImportPicture,
    Delete,
    UpdatePreview,
    UpdateAllPreviews,
};

// Texts.
inline constexpr uint32_t RENDERLIB_STR_TITLE = 12479;
inline constexpr uint32_t RENDERLIB_STR_ALL = 12480;
inline constexpr uint32_t RENDERLIB_STR_SYSTEM = 12481;
inline constexpr uint32_t RENDERLIB_STR_USER = 12482;
inline constexpr uint32_t RENDERLIB_STR_APPLY = 12483;
inline constexpr uint32_t RENDERLIB_STR_APPLY_SELECTION = 12484;
inline constexpr uint32_t RENDERLIB_STR_APPLY_FACES = 12485;
inline constexpr uint32_t RENDERLIB_STR_NEW = 12486;
inline constexpr uint32_t RENDERLIB_STR_IMPORT = 12487;
inline constexpr uint32_t RENDERLIB_STR_DELETE = 12488;
inline constexpr uint32_t RENDERLIB_STR_UPDATE_PREVIEW = 12489;
inline constexpr uint32_t RENDERLIB_STR_UPDATE_ALL = 12490;
inline constexpr uint32_t RENDERLIB_STR_ASK_DELETE = 12491;
inline constexpr uint32_t RENDERLIB_STR_DRAG_HINT = 12492;
inline constexpr uint32_t RENDERLIB_STR_REMOVE_BACKGROUND = 12493;
inline constexpr uint32_t RENDERLIB_STR_UPDATING_ALL = 12600;
inline constexpr uint32_t RENDERLIB_STR_PREVIEWS_FAILED = 12601;
inline constexpr uint32_t RENDERLIB_STR_PREVIEW_FAILED = 12602;

// The phases of a decal's drag over the drawing windows: the pointer moved,
// the button released.
inline constexpr int RENDERLIB_DRAG_MOVE = 1;
inline constexpr int RENDERLIB_DRAG_DROP = 3;

// One row of the item menu: its command (None for the title row, which is
// shown disabled), text and state; a separator precedes a row that asks for one.
struct RenderLibMenuEntry {
    RenderLibCommand command = RenderLibCommand::None;
    std::string text;
    bool enabled = true;
    bool separatorBefore = false;
};

// Where a dragged item came down: the drawing window and the entity under the
// pointer (null for none) and, for a decal, the face there (id below 0 for
// none) with its point and normal.
struct RenderLibDrop {
    int16_t window = -1;
    EntData* entity = nullptr;
    int32_t faceId = -1;
    double u = 0.0;
    double v = 0.0;
    Pt3D point;
    Pt3D normal{0, 0, 1};
};

// How the window finds what lies under the pointer when a drag ends, and
// asks its questions. The program's answer reads the pointer's drawing
// window and picks there; tests give their own.
class RenderLibraryPort {
  public:
    virtual ~RenderLibraryPort() = default;
    // What lies under the pointer at the screen point; false when the point
    // is over no drawing window.
    virtual bool DropTarget(int16_t screenX, int16_t screenY, bool wantFace, RenderLibDrop* drop);
    // A yes-or-no question: true for yes.
    virtual bool Ask(const std::string& text, const std::string& title);
    // The item menu at the client point of the window: the command chosen,
    // None when the menu was dismissed.
    virtual RenderLibCommand ChooseFromMenu(const std::vector<RenderLibMenuEntry>& entries, int16_t x,
                                            int16_t y, kelDialog& window);
};
RenderLibraryPort& renderlib_Port();
void renderlib_SetPort(RenderLibraryPort* port);

class kelRenderLibraryDlgC : public kelDialog {
  public:
    struct LibraryRecord {
        kelRenderSpecDB* library = nullptr;
        int16_t kind = 0;
        uint32_t usage = 0;  // 1 onto entities, 2 onto faces, 4 onto the model
        std::string category;
    };
    struct VisibleItem {
        std::string name;
        int index = 0;
    };

    kelRenderLibraryDlgC();
    ~kelRenderLibraryDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    kelRenderSpecDB& Backgrounds() { return backgrounds_; }
    kelRenderSpecDB& Decals() { return decals_; }
    kelRenderSpecDB& Foregrounds() { return foregrounds_; }
    kelRenderSpecDB& Materials() { return materials_; }
    kelRenderSpecDB& EnvironmentMaps() { return envMaps_; }
    kelRenderSpecDB& PostEffects() { return postEffects_; }
    const std::vector<LibraryRecord>& Libraries() const { return records_; }

    int32_t Layout() const { return layout_; }
    uint16_t Rows() const { return rows_; }
    uint16_t Columns() const { return columns_; }
    const kelRect& GridRect() const { return grid_; }
    int32_t CurrentLibrary() const { return current_; }
    const std::vector<VisibleItem>& VisibleItems() const { return visible_; }
    int32_t ScrollPosition() const;
    kelRenderSpec* Hovered() const { return hovered_; }

    // The snapped client size for a proposed one (layouts may switch).
    void SnapSize(int16_t* width, int16_t* height);
    // Places the controls for the client size and rebuilds the grid.
    void Relayout(int16_t width, int16_t height);
    void LibraryChanged(bool forced);
    void CategoryChanged(bool forced);
    bool PassesFilter(const kelRenderSpec& item) const;
    void RebuildItems();
    void UpdateScrollBar();
    // The item of the current library in the cell at the client point.
    kelRenderSpec* ItemAt(int16_t x, int16_t y) const;
    void UpdateHover(kelRenderSpec* item);

    // Adds the item (taken over on success) to the library of its kind.
    bool AddSpec(kelRenderSpec* item);
    // Asks, then removes the user's item with its file and preview; the item
    // is deleted. False when refused, answered no, or not removed.
    bool RemoveSpec(kelRenderSpec* item);

    // A dragged item dropped: a material given to the entity (a solid's root
    // solid) and the model's scene items applied, in one undo step; 1 when
    // something changed.
    int DropSpec(kelRenderSpec& item, const RenderLibDrop& drop);
    // A decal item dragged over the drawing windows. Moving shows the
    // preview decal (made from the item's file on the first move, drawn as
    // feedback in the drawing window under the pointer, never part of the
    // model or its undo history) on the face under the pointer, or off every
    // face on the work plane at the pointer with face -1; the entity under
    // the pointer shows highlighted. Moving answers 1 over a face. Dropped on
    // a face, the preview decal is linked to the solid (a feature's root
    // solid) and added in one undo step: 1 when placed; dropped elsewhere it
    // goes and nothing is recorded.
    int DropDecal(kelRenderSpec& item, const RenderLibDrop& drop, int phase = RENDERLIB_DRAG_DROP);
    // The pointer moved during a drag onto what the drop describes: the
    // entity there highlighted, a decal's preview placed.
    void DragMoved(const RenderLibDrop& drop);
    // The drag given up (Esc, the button released over no drawing window,
    // the window closed): the preview decal removed, the entity under the
    // pointer shown as before, nothing recorded.
    void CancelDrag();
    // The entity shown highlighted under the pointer during a drag, or null.
    EntData* PickedUnderPointer() const { return picked_; }
    // The decal shown while a decal is dragged over a face, null when none.
    const kelRenderDecal* PreviewDecal() const { return preview_.get(); }
    bool Dragging() const { return dragged_ != nullptr; }

    // The item menu for the hovered item (extended with Control); the
    // commands offered, in order, with their enabled states.
    std::vector<RenderLibMenuEntry> MenuEntries(bool extended) const;
    void ShowItemMenu(int16_t x, int16_t y, bool extended);
    void RunCommand(RenderLibCommand command);

  private:
    void Initialise();
    void CreateControls();
    void FillCategoryList();
    void Paint();
    void PaintCell(const kelRect& cell, kelRenderSpec& item);
    // True, after telling the user, when the item's file is missing or damaged.
    static bool RefuseDamaged(const kelRenderSpec& item);
    void MouseMoved(kelEvent* event);
    void MouseButton(kelEvent* event);
    void EndDrag(kelEvent* event);
    std::string HelpText() const;
    std::string SettingsPath();
    kelRenderSpecDB* LibraryOf(const kelRenderSpec& item);
    // Regenerates the item's preview picture; false when the item's file
    // cannot be read or no new picture came of it (the one of before may
    // still be shown).
    bool UpdatePreview(kelRenderSpec& item);
    // The message naming the item whose preview could not be made.
    void ReportPreviewFailed(const kelRenderSpec& item, uint32_t text);
    // Every item of the current library under the filter that allows it, a
    // step of the progress dialog each; Esc or Cancel stops between items.
    void UpdateAllPreviews();
    void RepaintGrid();
    // Takes the preview decal off the drawing window it is shown in (with
    // redraw, the window is drawn again after).
    void HidePreview(bool redraw);
    // The preview decal shown as feedback in its drawing window.
    void ShowPreview();
    // Highlights the entity under the pointer (null: none), the one shown
    // before back as it was.
    void ShowUnderPointer(EntData* entity);

    kelBackgroundSpecDB backgrounds_;
    kelDecalSpecDB decals_;
    kelForegroundSpecDB foregrounds_;
    kelRenderMaterialDB materials_;
    kelEnvMapSpecDB envMaps_;
    kelRenderSpecDB postEffects_;
    std::vector<LibraryRecord> records_;
    kelRect grid_{0, 0, 100, 100};
    int16_t lastX_ = -1;
    int16_t lastY_ = -1;
    int32_t layout_ = RENDERLIB_HORIZONTAL;
    uint16_t rows_ = 1;
    uint16_t columns_ = 5;
    bool controlsMade_ = false;
    int32_t current_ = -1;
    int32_t category_ = -1;
    uint16_t previousRows_ = 0;
    uint16_t previousColumns_ = 0;
    std::vector<VisibleItem> visible_;
    kelRenderSpec* hovered_ = nullptr;
    // The item under the button's press, until the drag starts or the button goes up.
    kelRenderSpec* pressed_ = nullptr;
    kelRenderSpec* dragged_ = nullptr;
    // The decal shown while a decal is dragged over a face, the drawing
    // window it is drawn in, and whether it is drawn there now.
    std::unique_ptr<kelRenderDecal> preview_;
    int16_t previewWindow_ = -1;
    bool previewShown_ = false;
    // The entity highlighted under the pointer during a drag.
    EntData* picked_ = nullptr;
    // The cell pictures made from the items' previews, by item.
    std::map<const kelRenderSpec*, Win2dImage> pictures_;
};

// The window object (null before the first use and after the exit).
kelRenderLibraryDlgC* renderlib_Window();
// Mode 0: makes the window object when needed; unless createOnly, closes the
// window when shown, else shows it (1). Mode 99: as mode 0 when
// "DisplayAtStartup" is on (else 0). Mode 100: stores whether it is shown (0).
int16_t renderlib_Show(int16_t mode, bool createOnly);
// Expands the window; with keepOnScreen moves it inside the work area,
// without it hides it.
void renderlib_Close(bool keepOnScreen);
// Flag 0 deletes the window object (program exit); else nothing. Always 1.
int16_t renderlib_CloseOnExit(int16_t flag);
// A copy of the material item added to the material library; true when added.
bool renderlib_AddSpec(const kelMaterialSpec& item);
// The libraries, the window object made (hidden) when needed.
kelRenderSpecDB* renderlib_DecalLibrary();
kelRenderSpecDB* renderlib_MaterialLibrary();
kelRenderSpecDB* renderlib_EnvMapLibrary();
