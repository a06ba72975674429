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
#include <string>

// Runs the start-up sequence; true when the kit started.
bool ren_SystemStart();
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
// The interrupt callback of a render: 64 when Esc was pressed, else the
// previous callback's answer (0 without one).
int32_t ren_InterruptCallback(int32_t code, void* value);

// The joined "ImagePaths" folders passed to the kit: each non-empty entry
// followed by ';' while the whole stays below 2048 characters; longer entries
// are left out and later, shorter ones may still fit.
std::string ren_JoinImagePaths(const std::list<std::string>& folders);

// The copyright text: holder ", " organisation (no separator without an
// organisation; the program's own holder when none is set), cut at 64.
std::string ren_CopyrightText(const std::string& holder, const std::string& organisation);

// What the kit start asks of the program above it: whether the external
// render application is in charge, Esc pressed while rendering, and the event
// flush. The defaults: no, no, nothing.
class RenderSystemHooks {
  public:
    virtual ~RenderSystemHooks() = default;
    virtual bool ExternalRenderActive() { return false; }
    virtual bool EscapePressed() { return false; }
    // Dispatches the pending window events and returns.
    virtual void FlushEvents() {}
};
RenderSystemHooks& ren_Hooks();
// Null restores the defaults; the caller keeps ownership.
void ren_SetHooks(RenderSystemHooks* hooks);

void ren_FlushEvents();
// The previous interrupt callback to chain to (set by the render execution).
void ren_SetPreviousInterrupt(int32_t (*previous)(int32_t, void*));
