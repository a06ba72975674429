// Wires the input layer, keys, palettes and pen menus (see program_input.h).
#include "modeling/main/program_input.h"

#include "modeling/main/program_pagelayout.h"
#include "modeling/main/program_pictures.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/acis/documents/kernel_section.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/attrpalettes/attrpalettes.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/curveutils/curve_fit.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/dialogs/ShortCutMgr.h"
#include "modeling/display/light/light.h"
#include "modeling/display/material/material.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_status.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_sections.h"
#include "modeling/input/input_services.h"
#include "modeling/keys/key_commands.h"
#include "modeling/keys/key_dispatch.h"
#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_sketch.h"
#include "modeling/palettes/caption.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/penui/penui_services.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/printing/key_print.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/coord_readout.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/line_construction.h"
#include "modeling/tools/gesture/gesture.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/splines/spline_palette.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/undo/undo_services.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_skin_items.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "modeling/workplanecmds/cp_commands.h"

namespace {

using namespace program_wiring;

// The input layer's services that built subsystems answer: the window an
// event came in becomes the drawing port through the window table. The
// others keep their defaults until their subsystems land.
class ProgramInputServices : public InputServices {
  public:
    bool CustomCursors() const override { return program_GeneralSettings().toolCursors != 0; }
    // Sketch mode: the hover tip, a press ending it, and the badge click.
    void SketchTrackPointer(int16_t h, int16_t v) override { program_sketch::TrackPointer(h, v); }
    bool SketchHandlePress(int16_t h, int16_t v, int16_t button) override {
        return program_sketch::HandlePress(h, v, button);
    }
    bool CornerHandleClick(int16_t h, int16_t v) override {
        return program_symbols::ExitButtonClick(h, v) || program_sketch::BadgeClick(h, v);
    }
    void ActivateWindow(int16_t window) override { win_ActivateWindow(window, 0); }
    // A picture's display kind, which editing a selection that holds an iconised
    // picture turns to its image for one drawing.
    int16_t PictureState(EntData* picture) override { return program_PictureState(picture); }
    void SetPictureState(EntData* picture, int16_t state) override {
        program_SetPictureState(picture, state);
    }
    // The current shortcut set: the plain test whether a key is free, and its dispatch.
    bool KeyIsFree(uint8_t key) override {
        return KEY_CurrentSet() != nullptr && KEY_CheckKey(key, false, false);
    }
    bool RunShortcut(uint8_t key) override { return KEY_HandleKey(key); }
    // Presses on palettes and the key that shows the current tool's flyout.
    bool PaletteHandleClick(int16_t window, int16_t h, int16_t v) override {
        return popup_HandleClickInWindow(window, h, v) != 0;
    }
    void ShowCurrentFlyout() override { popup_ShowCurrentFlyout(); }
    // A press in the bottom strip goes to its status area and the edit bar; one in
    // the trackball panel's window is the panel's.
    bool HandleWindowClick(int16_t window, int16_t h, int16_t v) override {
        if (window != -1 && window == gEditBarWindow)
            return win_StatusAreaClick(window, h, v) != 0;
        if (gTrackball == nullptr || window != gTrackball->window)
            return false;
        TBALL_OnMouseDown(h, v);
        return true;
    }
    // Sound entities are carried, never played: activating one runs its
    // play operation, which does nothing.
    void PlaySound(EntData* sound) override {
        if (SoundClass* s = sound_Of(sound))
            s->Play();
    }
    // A press in the current drawing window on a layer button or a hot button
    // (presses in palettes and the strip are theirs, whatever their position).
    bool HotButtonHandleClick(int16_t h, int16_t v) override {
        if (globals == nullptr ||
            win_TableIndexOf(win_EventState().LastMessage.hwnd) != globals->CurDrawWindow)
            return false;
        return point_ClickLayerButtons(h, v) != 0;
    }
    // A view changed by a gesture is drawn again only when the moving display
    // mode differs from the static one.
    bool RenderDynamicDiffers() override { return render_DynamicDiffers(); }
    // The navigation gestures inside a running tool are the view tools': the
    // space bar with the primary button held pans (kind 10), Shift with the
    // secondary button or the middle button pans from the pressed event
    // (kind 5), Control with the secondary button zooms.
    bool DynamicViewChange(int16_t kind, int16_t, int16_t h, int16_t v, int16_t window,
                           uint8_t key) override {
        viewtool_DynPan(kind == 10 ? VIEWTOOL_BUTTON_DOWN : VIEWTOOL_EVENT_GIVEN, h, v, window, key);
        return true;
    }
    bool ZoomGesture() override {
        viewtool_DynZoom(VIEWTOOL_BUTTON_DOWN);
        return true;
    }
    // The Control+Shift stroke is a mouse gesture.
    bool RecordStroke() override { return GESTURE_RecordAndExecute(); }
    // The tool edit bar: automatic apply on a press, type-ahead, the attached entity, the release mode.
    void EditBarCommitField() override { EditBar_CommitField(); }
    bool EditBarTakeChar(uint8_t key) override { return EditBar_TakeChar(key); }
    void EditBarSetEntity(EntData* entity) override { EditBar_SetEntity(entity); }
    void EditBarSetMode(int16_t mode) override { EditBar_SetMode(mode); }

    // ---- the cursor and snap state, while it exists ----
    int16_t SnapOption() const override { return gSCData != nullptr ? gSCData->GetOption(0) : 0; }
    void SetSnapOption(int16_t on) override {
        if (gSCData != nullptr)
            gSCData->SetOption(0, on);
    }
    uint8_t SnapSelectionFilter() const override { return gSCData != nullptr ? gSCData->classFilter : 0; }
    void SetSnapSelectionFilter(uint8_t filter) override {
        if (gSCData != nullptr)
            gSCData->classFilter = filter;
    }
    int16_t TrackingWord() const override { return gSCData != nullptr ? gSCData->trackingOn : 0; }
    void SetTrackingWord(int16_t word) override {
        if (gSCData != nullptr)
            gSCData->trackingOn = word;
    }
    // The two words of the pick-hit record that are cleared before each input.
    void ClearHintWords() override {
        if (gSCData != nullptr)
            gSCData->pickHitWords = {0, 0};
    }
    void SetBasePoint(const Pt3D& point, int16_t flag) override {
        if (gSCData != nullptr)
            gSCData->SetReferencePoint(point, flag);
    }
    void SetTrackedPoints(const Pt3D* points, int32_t count) override {
        if (gSCData != nullptr)
            gSCData->SetTrackedPoints(points, count);
    }
    void ResetTracking(int16_t mode) override {
        if (gSCData != nullptr)
            gSCData->Reset(mode);
    }
    void SaveSnapState() override {
        if (gSCData != nullptr)
            gSCData->SaveState();
    }
    void SetSnapFilter(int16_t index, bool on, bool notify) override {
        if (gSCData != nullptr)
            gSCData->SetSnapFilter(index, on ? 1 : 0, notify ? 1 : 0);
    }
    bool SnapFilter(int16_t index) const override {
        return gSCData != nullptr && gSCData->GetSnapFilter(index) != 0;
    }
    void Track(int16_t h, int16_t v, int16_t button, uint8_t key) override {
        if (gSCData != nullptr)
            gSCData->Track(h, v, button, key);
        else
            InputServices::Track(h, v, button, key);
    }
    Pt3D CursorPoint() const override {
        Pt3D point;
        return gSCData != nullptr ? gSCData->GetCursorPoint(point) : InputServices::CursorPoint();
    }
    void SetCursorPoint(const Pt3D& point) override {
        if (gSCData != nullptr)
            gSCData->snap.point = point;
        else
            InputServices::SetCursorPoint(point);
    }
    int16_t SnapKind() const override { return gSCData != nullptr ? gSCData->GetSnapKind() : 0; }
    int32_t SnapData() const override { return gSCData != nullptr ? gSCData->snap.faceId : 0; }
    EntData* SnapEntity() const override { return gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr; }
    bool SnapPlaneFrame(Pt3D frame[3]) const override {
        return gSCData != nullptr && gSCData->GetSnapPlaneFrame(frame) != 0;
    }
    int16_t PickAperture() const override { return gSCData != nullptr ? gSCData->hitRadius : 5; }
    // The arrow keys leave the selection to the Select tool's nudge while the
    // preference moves it.
    double NudgeDistance() const override { return prefs_Port().NudgeDistance(); }

    // ---- the status line, the coordinate readout and the data-entry bar ----
    void ShowCursorPosition(int16_t form, int16_t h, int16_t v) override { ui_ShowCursorCoords(form, h, v); }
    bool DataEntryHandleClick(int16_t window, int16_t h, int16_t v) override {
        return gDataEntryBar != nullptr && gDataEntryBar->HandleClick(window, h, v) != 0;
    }
    bool DataEntryTakeChar(uint8_t key) override {
        return gDataEntryBar != nullptr && gDataEntryBar->TypeKey(key) != 0;
    }
    void DataEntryNextField() override {
        if (gDataEntryBar != nullptr)
            gDataEntryBar->NextFocus();
    }
    // The plane key: a standard orientation, or the frame of the face under the cursor.
    void WorkPlaneCommand(int16_t command) override { cp_DoCommand(command); }
    void WorkPlaneFromFrame(const Pt3D frame[3]) override {
        cp_SetCurrentFromAxes(frame[0], frame[1], frame[2]);
    }
};

ProgramInputServices g_inputServices;

// The shortcuts' services that built subsystems answer: the General
// preference that switches shortcuts on and the Shortcut Manager, the open
// palettes whose items are catalogue rows and which a tool key selects, one
// sheet of the default printer for the single-page fit and the scale that
// fits the page, the view-tools palette's marks, the cursor state's filters
// and options, and the horizontal and vertical construction lines of menu
// 166. The area-shadow render mode keeps its default: nothing renders area
// shadows.
class ProgramKeyServices : public KeyServices {
  public:
    bool ShortcutKeysOn() override { return program_GeneralSettings().shortCutKeys != 0; }
    bool RunShortcutManager() override { return ShortCutMgr_Run(); }
    std::vector<KeyPalette> OpenPalettes() override {
        std::vector<KeyPalette> palettes;
        for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot) {
            const PopUpClass* p = popup_Slot(slot);
            if (p == nullptr)
                continue;
            KeyPalette palette;
            palette.menuId = p->GetMenuId();
            palette.parentId = p->GetParentId();
            palette.toolPalette = p->IsToolPalette() ? 1 : 0;
            palette.title = p->GetTitle();
            palette.key = p->GetKey();
            for (int16_t i = 0; i < p->GetNumItems(); ++i)
                palette.items.push_back({p->GetDisplayName(i), p->GetCommandKey(i), p->GetTooltip(i)});
            // The spline palette's bridge follows its buttons as one more item.
            if (p == spline_Palette() && palette.items.size() == static_cast<std::size_t>(SPLINE_ITEM_BRIDGE))
                palette.items.push_back({spline_BridgeDisplayName(), SPLINE_BRIDGE_KEY_NAME, ""});
            palettes.push_back(std::move(palette));
        }
        return palettes;
    }
    int16_t FindItemByFlyout(int16_t parentId, int16_t menuId) override {
        return popup_FindItemByFlyout(parentId, menuId);
    }
    void SelectInFlyout(int16_t menu, int16_t item, int16_t option) override {
        popup_SelectInFlyout(menu, item, option);
    }
    void SelectById(int16_t menu, int16_t item) override { popup_SelectById(menu, item); }
    bool FitSingleSheet(double* width, double* height) override { return program_SinglePage(width, height); }
    bool FitScale(const PageSetup& /*page*/, double* scale) override { return program_FitScale(scale); }
    // The view palette's marks after a display-mode key.
    void RefreshViewTools() override { viewtool_RefreshPalette(); }
    // The keys that switch snap filters, the Drafting Assistant and the
    // projection of snapped points onto the work plane.
    void ToggleSnapFilter(int16_t filter) override {
        if (gSCData != nullptr)
            gSCData->ToggleSnapFilter(filter);
    }
    void ToggleCursorOption(int16_t option) override {
        if (gSCData != nullptr)
            gSCData->ToggleOption(option);
    }
    int16_t WorkPlaneSnap() override { return gSCData != nullptr ? gSCData->ProjectToPlaneOption(-1) : 0; }
    int16_t AxisLineTool(int16_t command) override { return line_DragConstructionLine(command); }
    void SetWorkPlaneSnap(int16_t mode) override {
        if (gSCData != nullptr)
            gSCData->ProjectToPlaneOption(mode);
    }
};

ProgramKeyServices g_keyServices;

// The palettes' tooltips name the keys of the current shortcut set; their
// skinned buttons wear the elements of the Skins preferences.
class ProgramPaletteServices : public PaletteServices {
  public:
    int8_t ShortcutKey(int16_t menuId, int16_t option, int16_t item) override {
        uint8_t key = 0;
        return KEY_GetShortcutKey(menuId, option, item, &key) ? static_cast<int8_t>(key) : 0;
    }
    bool SkinHasElement(int element) override {
        return Skins() != nullptr && Skins()->IsElementEnabled(element) != 0;
    }
    // While a skin is in use, its border colour is the palette's background.
    bool SkinPaletteColor(Color8* color) override {
        if (Skins() == nullptr || Skins()->IsElementEnabled(NUM_OF_SKIN_TYPES) == 0 || color == nullptr)
            return false;
        const SkinToolbarOptions& options = Skins()->GetToolbarOptions();
        *color = Color8(static_cast<uint8_t>(options.borderRed), static_cast<uint8_t>(options.borderGreen),
                        static_cast<uint8_t>(options.borderBlue));
        return true;
    }
    bool SkinPictureReady(int picture, int element) override { return SKIN_HasPicture(picture, element); }
    bool SkinPreparePicture(int picture, int element, int state, int width, int height,
                            int sizeClass) override {
        return SKIN_MakeItemPicture(picture, element, element, state, width, height, sizeClass);
    }
    bool SkinDrawPicture(int left, int top, int right, int bottom, int picture, int element) override {
        return SKIN_HasPicture(picture, element) &&
               DrawSkinPict(static_cast<int16_t>(left), static_cast<int16_t>(top),
                            static_cast<int16_t>(right), static_cast<int16_t>(bottom), picture, element, 0);
    }

  private:
    static const kelSkinPrefsGroup* Skins() { return gPrefsMgr != nullptr ? gPrefsMgr->skins : nullptr; }
};

ProgramPaletteServices g_paletteServices;

// The printed shortcut list reads the current shortcut set.
class ProgramShortcutCatalogue : public ShortcutCatalogue {
  public:
    std::string SetName() const override {
        return KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Name() : "";
    }
    int16_t RowCount() const override { return KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Count() : 0; }
    std::string DisplayName(int16_t row) const override {
        const KeySetRow* r = KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Row(row) : nullptr;
        return r != nullptr ? r->displayName : "";
    }
    std::string KeyText(int16_t row) const override {
        const KeySetRow* r = KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Row(row) : nullptr;
        return r != nullptr && r->key != 0 ? KEY_KeyText(r->key) : "";
    }
};

ProgramShortcutCatalogue g_shortcutCatalogue;

}  // namespace

void program_InstallInput() {
    input_SetServices(&g_inputServices);
    // Keyboard shortcuts and the keyboard-only commands of menu 166.
    key_SetServices(&g_keyServices);
    palette_SetServices(&g_paletteServices);
    win_SetFrameMarginsHook(ib_FrameMargins);
    key_RegisterCommands();
    // The Pen and Fill menus, and the weight table's reload on a unit change.
    penui_RegisterMenus();
    penui_RegisterPalettes();
    key_SetPrintCatalogue(&g_shortcutCatalogue);
}

void program_RemoveInput() {
    editbar_Delete();
    key_SetPrintCatalogue(nullptr);
    penui_UnregisterPalettes();
    penui_UnregisterMenus();
    key_UnregisterCommands();
    win_SetFrameMarginsHook(nullptr);
    palette_SetServices(nullptr);
    key_SetServices(nullptr);
    input_SetServices(nullptr);
}
