// The rules of a kit render that its callers and tests share: the camera's
// field, the clipping, the crop's sub-image, the default lights and the
// progress callback with its state.
#pragma once

#include <cstdint>
#include <string>

class RenderWorld;

// The field handed to the kit: a perspective field in degrees (65 when 0 or
// less), an orthographic width (12 when 0 or less).
double ren_CameraField(bool perspective, double field);
// Automatic clipping when asked for, when near is not below far, or for a
// perspective view whose near distance is below 1.
bool ren_UseAutoClipping(bool automatic, bool perspective, double nearDistance, double farDistance);
// The inclusive pixel rectangle {left, right, top, bottom} the crop insets
// {left, right, top, bottom} leave of a width x height image.
void ren_SubImageFromCrop(const int32_t insets[4], int32_t width, int32_t height, int32_t out[4]);
// Gives a world without lights the lights of "DefaultLights" of
// "RenderFix.ini", or three distant lights and an ambient one. With the
// model's sun on, the sun is the light: only the ambient lights of that
// section (or an ambient light of 0.2) are given.
void ren_EnsureDefaultLights(RenderWorld& world);
// Whether render modes 7 to 10 (interactive refinement) are asked for.
inline bool ren_IsRefinementMode(int32_t mode) {
    return mode >= 7 && mode <= 10;
}
// Whether the mode is one the renderer knows (1 to 12 and -1).
inline bool ren_IsKnownRenderMode(int32_t mode) {
    return mode == -1 || (mode >= 1 && mode <= 12);
}

// The progress the kit reports while it renders: the pass status on the
// status line at most once a second, the end of each pass and every other
// event in the log. Always answers 0.
int32_t ren_ProgressCallback(int32_t code, void* value);
// The progress state of the render that runs.
struct RenderProgressState {
    double lastPercent = 0.0;
    double lastShown = -1.0;
};
RenderProgressState& ren_ProgressState();
// Shows the status of a pass before it runs.
void ren_ShowRenderProgress(int32_t pass);
// Whether window renders are shown while they run ("ShowProgress").
bool ren_ShowProgress();
void ren_SetShowProgress(bool on);
