// The render pipeline: one render of the current drawing window, from the
// view's camera and the model's entities and lights to the window or a file.
//
// While a render runs the model is locked (AppSettings::ModelLocked): the
// events the kit's callbacks dispatch reach paint and Esc, and commands that
// would change the model are refused, so nothing the scene uses goes under it.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

class EntData;
class kelList;
class RenderWorld;

// Starts (the main render world, the render-mode list, "ShowProgress") or
// stops photorendering; true when on and the world exists.
bool ren2_Init(bool on);

// Whether a render to the window asks for the rectangle to render first:
// never (a redraw in a photorender display mode, whatever keys are held),
// always, or when Control is held (the commands a user gives: Render Now,
// the Render menu's rows).
inline constexpr int16_t REN_CROP_NEVER = 0;
inline constexpr int16_t REN_CROP_ASK = 1;
inline constexpr int16_t REN_CROP_WITH_CONTROL = 2;
// Whether a render given that choice asks for its rectangle now.
bool ren_AsksForCrop(int16_t cropPrompt);

// Renders the current drawing window in a render mode (1 to 12, -1), or with
// toFile through the Render to File dialog (mode is then the dialog's kind);
// cropPrompt (one of the three above) says whether a crop rectangle is asked
// for first. A render without a drawing window, in an unknown mode, or whose
// crop or dialog is cancelled ends with a message and changes nothing. True
// when a picture was made.
bool ren2_MenuRender(int32_t mode, int16_t toFile, int16_t cropPrompt);

// The picture size Render to File proposes and whether the height follows
// the width in the view's proportions.
struct RenderFileSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool keepProportions = true;
};
// The smallest picture Render to File proposes.
inline constexpr uint32_t REN_FILE_MIN_WIDTH = 320;
inline constexpr uint32_t REN_FILE_MIN_HEIGHT = 200;
// The proposal for a drawing window of that size in pixels: the last size
// used when there is one (with its choice of proportions), else the
// window's; with the proportions kept the height is the width over the
// window's proportions. Grown, in proportion when they are kept, until it
// is at least 320 x 200.
RenderFileSize ren_ProposedFileSize(int32_t windowWidth, int32_t windowHeight, const RenderFileSize* last);
// The size the last render to file used, kept in section "ToFile" of
// "Render.ini"; false when none is kept (or a side is 0 or beyond 16384).
bool ren_LastFileSize(RenderFileSize* size);
void ren_KeepFileSize(const RenderFileSize& size);

// The scene of a render of the model into the world: the decals cleared,
// every renderable entity (curves when the model's curve rendering is on),
// the light entities and the model's backdrops with its environment map fitted about the model box.
void ren_BuildModelScene(RenderWorld& world);

// What the render entity filter lets through.
struct RenderEntityFilter {
    bool curves = false;
    bool surfaces = true;
    bool layerFilter = false;
};
// The renderable entities of the model list, in order, into list (emptied
// first).
void ren_CollectRenderEntities(RenderEntityFilter filter, kelList* list, EntData* view);

// The environment placed about a model box: its centre and 1.5 times half
// its diagonal plus 1.
void ren_EnvironmentFit(const Pt3D& min, const Pt3D& max, Pt3D* centre, double* size);

// The render modes the Render to File dialog offers, by a cursor: the first
// and the next name (null after the eighth), the mode when asked.
const char* ren_FirstRenderMode(int32_t* cursor, int32_t* mode, char* buffer, size_t size);
const char* ren_NextRenderMode(int32_t* cursor, int32_t* mode, char* buffer, size_t size);
const char* ren_RenderModeName(int32_t mode, char* buffer, size_t size);
int32_t ren_RenderModeFromName(const char* name);
