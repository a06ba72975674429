// Starting and stopping the rendering kit with the render worlds.
//
// The kit is started when the world count goes from 0 to 1 and stopped when it
// goes from 1 to 0; other worlds come and go with the kit running. The start
// opens the kit journal when "Render.ini" asks for one, passes the image
// search paths of "ImagePaths", the LI_* variables, the image credit and
// copyright texts and the JPEG quality, and installs the diagnostics handler.
// While the external render application is in charge, the kit is never
// started.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class kelRenderMaterial;
class kelUserObj;

// Runs the start-up sequence; true when the kit started. The started kit
// also loads the colour preferences' background picture when one is asked
// for and none is loaded yet (pictures may need the kit), and gives
// defaultMaterial (when given) the material of the default material file.
bool ren_SystemStart(std::unique_ptr<kelRenderMaterial>* defaultMaterial = nullptr);
void ren_SystemTerminate();
bool ren_SystemRunning();
// How many times the kit was started in this process.
int ren_SystemStartCount();

// The kit journal (0 when none is open); other render code writes marker
// lines into it.
uint32_t ren_JournalFile();

// The kit's diagnostics: errors and warnings go to the log as
// "Mod(<module>) Code(<code>)" with the kit's text.
int32_t ren_DiagHandler(int32_t code, void* text);
int32_t ren_StartupDiagHandler(int32_t code, void* text);
// The interrupt callback of a render: while a pass between 1 and the pass
// total runs, the status line shows "<pass>: n/total  <time>: hh:mm:ss" (the
// main world's elapsed time) and the busy cursor turns; then 64 when Esc was
// pressed, else the previous callback's answer (0 without one).
int32_t ren_InterruptCallback(int32_t code, void* value);

// The passes of the render that runs: the core render sets their count and
// starts the number at 0, the progress callback advances it.
struct RenderPasses {
    int32_t count = 1;
    int32_t number = 0;
};
RenderPasses& ren_Passes();
// The interrupt's status text for a pass and an elapsed time.
std::string ren_PassStatusText(int32_t pass, int32_t total, int hours, int minutes, int seconds);

// The joined "ImagePaths" folders passed to the kit: each non-empty entry
// followed by ';' while the whole stays below 2048 characters; longer entries
// are left out and later, shorter ones may still fit.
std::string ren_JoinImagePaths(const std::list<std::string>& folders);

// The copyright text: holder ", " organisation (no separator without an
// organisation; the program's own holder when none is set), cut at 64.
std::string ren_CopyrightText(const std::string& holder, const std::string& organisation);

// What the kit start asks of the program above it: whether the external
// render application is in charge, Esc pressed while rendering, the event
// flush, the busy cursor, the windows of dialog controls and the Render
// menu's check marks. The defaults: no, no, nothing, nothing, no window,
// nothing.
class RenderSystemHooks {
  public:
    virtual ~RenderSystemHooks() = default;
    virtual bool ExternalRenderActive() { return false; }
    virtual bool EscapePressed() { return false; }
    // Dispatches the pending window events and returns.
    virtual void FlushEvents() {}
    // Turns the busy cursor one step.
    virtual void TurnBusyCursor() {}
    // The window of a dialog control, null without one.
    virtual void* ControlWindow(kelUserObj* /*control*/) { return nullptr; }
    // Sets the check mark of an item of the Render menu.
    virtual void CheckRenderMenuItem(int16_t /*item*/, bool /*on*/) {}
};
RenderSystemHooks& ren_Hooks();
// Null restores the defaults; the caller keeps ownership.
void ren_SetHooks(RenderSystemHooks* hooks);

void ren_FlushEvents();
// The previous interrupt callback to chain to (set by the render execution).
void ren_SetPreviousInterrupt(int32_t (*previous)(int32_t, void*));
