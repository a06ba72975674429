// The Render menu's commands: renders of the current view in a mode or to a
// file, the redisplay and the save of the last picture, the switches of the
// model's sun, environment map and curve/edge rendering and of the render
// progress display, and the edit of the model's foreground and background
// shaders.
//
// The commands reach the menu bar, the drawing window and the document
// through RenderMenuHost, which the program answers; tests install a fake.
// While an external render application is configured (kelRenderApp) the
// renders and the shader edits are handed to it instead.
#pragma once

#include <cstdint>

// What the Render menu's commands ask of the shell.
class RenderMenuHost {
  public:
    virtual ~RenderMenuHost() = default;
    // The number of top-level menus of the menu bar (0 without a bar).
    virtual int16_t MenuCount() { return 0; }
    // Every top-level menu enabled or disabled, the menu bar redrawn.
    virtual void EnableTopMenus(bool /*on*/) {}
    virtual void CheckItem(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    virtual void EnableItem(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    // Whether the current document has a drawing window.
    virtual bool HasDrawingWindow() { return false; }
    // Marks the current document changed.
    virtual void MarkDocumentChanged() {}
    // Redraws the current view in its current draw mode.
    virtual void RedrawCurrentView() {}
    // The drawing views' render bracket: begun before a render, ended after.
    virtual void ViewRenderBracket(bool /*begin*/) {}
    // The Design Explorer's tree rebuilt after a render.
    virtual void RefreshDesignTree() {}
    // The window's display mode becomes a Render menu mode (1 to 6, -1 the
    // user's): its later redraws render in it until the user picks another.
    virtual void KeepRenderMode(int32_t /*mode*/) {}
};

RenderMenuHost& renmenu_Host();
// The caller keeps ownership; null restores the default (which does nothing).
void renmenu_SetHost(RenderMenuHost* host);

// The Render menu's item numbers.
inline constexpr int16_t RENMENU_ITEM_REDISPLAY = 11;
inline constexpr int16_t RENMENU_ITEM_SAVE_LAST = 12;
inline constexpr int16_t RENMENU_ITEM_SUN = 14;
inline constexpr int16_t RENMENU_ITEM_ENVIRONMENT = 15;
inline constexpr int16_t RENMENU_ITEM_WIREFRAME = 16;
inline constexpr int16_t RENMENU_ITEM_SHOW_PROGRESS = 27;

// Renders the current view in a mode (1 to 6, -1 the user's), a crop
// rectangle asked for first when crop is set; the menus are disabled while
// it runs and the last render is shown after. A render of the whole view
// made here keeps its mode as the window's display mode, so that a zoom, a
// menu, a change to the model or the sun renders the view in it again. True
// when the menu bar has at least one menu.
bool ren2_MenuRenderMode(int32_t mode, int16_t crop);
// Renders to a file through the Render to File dialog of a dialog kind.
bool ren2_MenuRenderToFile(int32_t kind, int32_t value);
// Draws the last window render again; 0 without a render world.
int16_t ren2_MenuRedisplay();
// Saves the last window render to a file the user chooses: the format its
// extension names, a LightWorks image for any other. Without a last picture
// the menu's item is disabled and nothing is saved. True when saved.
bool ren2_MenuSaveLastImage();

// The switches: each flips its flag, sets its item's check mark to the new
// value and (the model's records) marks the document changed. Without a
// drawing window they do nothing. Return 1.
int16_t ren2_MenuToggleSun();
int16_t ren2_MenuToggleEnvironment();
int16_t ren2_MenuToggleWireframe();
// "ShowProgress" of section "Photorender", written to the dialog settings.
int16_t ren2_MenuToggleShowProgress();

// The render material dialog's shader face on the model's foreground or
// background shader: 1 after OK, 0 on Cancel or without a drawing window.
int16_t ren2_MenuEditForeground();
int16_t ren2_MenuEditBackground();
