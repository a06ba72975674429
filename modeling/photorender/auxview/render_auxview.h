// Drawing views photorendered: the entities a drawing view shows rendered
// through its camera in a render world of the call's own (ray traced without
// shadows or anti-aliasing, orthographic), on a near-white backdrop on screen
// and a white one on paper, at 150 pixels per sheet unit on screen or the
// print resolution. The picture is kept for the view until the next render
// (ren_AuxViewPicture); a print render keeps a kit image that
// ren_DrawViewImage paints onto the printer's page.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class AuxViewClass;
class EnvironmentMapRecord;
class PictClass;
class RenderImage;
class kelList;
class RenderWorld;

// The material file of a drawing view's display mode: "MiscPhong.tsm" for 5,
// 6 and 19, "MiscPlain.tsm" for any other.
const char* ren_AuxViewMaterialFile(int16_t displayMode);
// Whether every entity takes the mode's material (modes 3 to 6 and 19); in
// the other modes an entity with a material of its own keeps it.
bool ren_AuxViewUsesModeMaterial(int16_t displayMode);
// The backdrop: white on paper, (251, 252, 253) on screen.
Color8 ren_AuxViewBackground(bool printing);
// The plain transparency transparent entities get: "TransparencyIntensity" /
// 100 of section "RenderOptions" of "Render.ini" when "UseTransparency" is
// on, else 0.
double ren_AuxViewTransparency();
// The model box of the entities, starting empty; false when none has extents.
bool ren_AuxViewBox(kelList& entities, Pt3D* min, Pt3D* max);
// The model's environment map fitted about the box when it is used and
// auto-fitted; false (map unchanged) when it is not used or there is no box.
bool ren_AuxViewEnvironment(kelList& entities, EnvironmentMapRecord* map);
// Hands the world its environment: cleared, then the model's map fitted about
// the entities when it is used, seen straight on through the model's
// background shader (or the world's own fallback). True when the world holds
// an environment afterwards.
bool ren_AuxViewSetEnvironment(RenderWorld& world, kelList& entities);

// The photorender hook of drawing views: true when a picture was made.
bool RND2_RenderAuxView(AuxViewClass& view);
// The picture the last screen render of the view made (null: none).
PictClass* ren_AuxViewPicture(const AuxViewClass& view);
// The image the last print render of the view kept (null: none).
RenderImage* ren_AuxViewKeptImage(const AuxViewClass& view);
// Forgets what the renders of the view made (the view is going).
void ren_AuxViewForget(const AuxViewClass& view);
// Paints the view's picture stretched into the rectangle of the current
// device (the kept image while printing); false when the view has none.
bool ren_PaintAuxViewPhoto(AuxViewClass& view, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Paints the view's kept image into its screen rectangle on the current
// device; nothing without one.
void ren_DrawViewImage(AuxViewClass* view);
// Paints a kit image stretched into the rectangle of the current device.
void ren_DrawKitImage(const RenderImage& image, int16_t x, int16_t y, int16_t width, int16_t height);
