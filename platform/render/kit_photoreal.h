// The rendering kit's photorealistic calls: lights and their shadows,
// emission sets, the foreground, environments around the scene, the sun and
// its sky, screen buffers with the post-process list, and progressive
// refinement objects. Statuses and handles follow kit_ops.h.
//
// Lights (shaders of class 0x50008, in the light list of LiLightListSet):
// "ambient", "distant", "point", "spot", "projector", "sun", "line
// goniometric" and "area goniometric". Placed lights dim with distance d by
// their "fall off" code (LI_FALL_OFF_*; any other code is none). A spot's
// "cone angle" is the full angle of its cone in degrees (above 0, at most
// 180), its light fading to nothing over "cone delta angle" inside the edge
// and narrowed towards the axis by cos^"beam distribution". A projector
// throws its picture over the full "angle" across, "up" its top. Line and
// area lights emit from every point of their "primitive" (a polyline or a
// mesh handle in a POINTER argument) by the emission set of their
// goniometric shader, sampled at "shadow quality" points.
//
// Shadows: a light with "shadows" set casts them when the render style does.
// "shadow softness" makes them soft: the light's radius in model units for
// point and spot lights, a quarter degree a unit of angular radius for
// distant and sun lights, sampled at "shadow quality" points.
#pragma once

#include <cstdint>

#include "platform/render/kit_ops.h"
#include "platform/render/kit_registry.h"

// ---- Lights and shadows ----
inline constexpr int32_t LI_FALL_OFF_NONE = 1;         // 1
inline constexpr int32_t LI_FALL_OFF_LINEAR = 2;       // min(1, 1/d)
inline constexpr int32_t LI_FALL_OFF_QUADRATIC = 3;    // min(1, 1/d^2)
inline constexpr int32_t LI_FALL_OFF_CUBIC = 4;        // min(1, 1/d^3)
inline constexpr int32_t LI_FALL_OFF_EXPONENTIAL = 5;  // min(1, e^(1-d))
// The factor of the fall-off code at distance d.
float li_FallOff(int32_t code, float distance);
// The shadow sample count of preset 0 to 3: 1, 4, 9 and 16; any other
// preset counts as 0.
int32_t li_ShadowPresetSamples(int32_t preset);
// Sets the light's "shadow quality" and "shadow softness" by the preset
// (0 hard; 1, 2 and 3 ever softer); out-of-range presets count as 0.
int32_t LiLightSetShadowPreset(LiShader light, int32_t preset);
// Checks the light; shadows are traced, so there is nothing to make.
int32_t LiLightCreateShadow(LiShader light);

// ---- Emission sets ----
// Intensity factors at horizontal angles (degrees around the emitter) and
// vertical angles (degrees from its axis), vertical-major; the arrays are
// copied. 0, with a diagnostic, for a count below 1, null arrays or values
// that are not finite (negative intensities included).
LiHandle LiEmissionSetCreate(int32_t horizontalCount, const float* horizontal, int32_t verticalCount,
                             const float* vertical, const float* intensities);
int32_t LiEmissionSetDestroy(LiHandle set);

// ---- Foreground ----
// "none" (or null) only.
int32_t LiForegroundSet(LiShader foreground);

// ---- Environments ----
// Map kinds. Directions are model axes, z up, north (the front) +y. A cross
// is 4:3 (a row -x, +y, +x, -y with +z above and -z below the +y square) or
// 3:4 (a column +z, +y, -z, -y, the last upside down, with -x and +x beside
// +y). Cube pictures come in the order +x, -x, +y, -y, +z, -z, each seen
// from inside with z up (the +z and -z squares with +y at their bottom and
// top). A sphere is a mirror ball photographed along +y (its centre shows
// -y, its rim +y); an angular map has +y at its centre and -y round its rim;
// a lat-long map has -y at its left and right edges, -x, +y and +x a quarter,
// a half and three quarters across, +z along its top and -z along its bottom.
inline constexpr int32_t LI_ENV_CUBE = 0;
inline constexpr int32_t LI_ENV_SPHERE = 1;
inline constexpr int32_t LI_ENV_CROSS = 2;
inline constexpr int32_t LI_ENV_LATLONG = 3;
inline constexpr int32_t LI_ENV_ANGULAR = 4;
// The pictures are kit images, copied; a 0 image is a black face. Refused
// (0 and a diagnostic) for a bad handle or a picture over 4096 pixels a side.
// Fixed maps are parallax-corrected: a cube of that size about that centre.
LiHandle LiEnvironmentCreateCube(const LiHandle images[6]);
LiHandle LiEnvironmentCreateFixedCube(const LiHandle images[6], const float centre[3], float size);
LiHandle LiEnvironmentCreateCross(LiHandle image);
LiHandle LiEnvironmentCreateFixedCross(LiHandle image, const float centre[3], float size);
LiHandle LiEnvironmentCreateSphere(LiHandle image);
LiHandle LiEnvironmentCreate(LiHandle image, int32_t mapType);
// The kind of a picture by its sides: 1:1 angular, 2:1 lat-long, 4:3 or 3:4
// cross, else sphere; -1, with a diagnostic, for a bad image.
int32_t LiEnvironmentDetectMapType(LiHandle image);
int32_t li_MapTypeOfSize(int32_t width, int32_t height);
int32_t LiEnvironmentDestroy(LiHandle environment);
// The environment the "environment" background and mirrors see (0: none).
int32_t LiEnvironmentSet(LiHandle environment);

// ---- The sun ----
// A date and time with its whole-hour zone, as the sun model counts them.
LiHandle LiTimeDateCreate();
int32_t LiTimeDateSetDate(LiHandle timeDate, int32_t year, int32_t month, int32_t day);
int32_t LiTimeDateSetTime(LiHandle timeDate, int32_t hour, int32_t minute, int32_t second, int32_t zone);
int32_t LiTimeDateDestroy(LiHandle timeDate);
// A sky: argument 1 cloudiness, 2 aerosol optical depth, 3 Angstrom alpha, 4
// pressure (hPa), each an SFLOAT record.
LiHandle LiSkyTypeCreate();
int32_t LiSkyTypeSetArg(LiHandle sky, int32_t which, const KitArgValue* value);
int32_t LiSkyTypeDestroy(LiHandle sky);
// The sun's altitude and azimuth (degrees, azimuth clockwise from north) at
// latitude north and longitude east.
int32_t LiSunPosition(float latitude, float longitude, LiHandle timeDate, float* altitude, float* azimuth);
// The sun's intensity, 0 to 100 (100: a zenith sun in clear air, whatever
// the units code), and its colour through the sky (0: clear air).
int32_t LiSunIntensity(float altitude, LiHandle timeDate, LiHandle sky, int32_t units, float* intensity,
                       float colour[3]);

// ---- Screen buffers and post-processes ----
inline constexpr int32_t LI_SCREEN_WIDTH = 0x450001;
inline constexpr int32_t LI_SCREEN_HEIGHT = 0x450002;
inline constexpr int32_t LI_EXECUTE_POSTPROCESS = 0x440002;
// A render made while a screen buffer is current goes into the buffer, not
// the driver; LiScreenBufferDisplay hands its picture to the driver.
LiHandle LiScreenBufferCreate();
int32_t LiScreenBufferSetControl(LiHandle buffer, int32_t code, const KitArgValue* value);
int32_t LiScreenBufferAllocateData(LiHandle buffer, int32_t channels);
int32_t LiScreenBufferDeallocateData(LiHandle buffer, int32_t channels);
int32_t LiScreenBufferSet(LiHandle buffer);
int32_t LiScreenBufferDisplay(LiHandle buffer);
int32_t LiScreenBufferDestroy(LiHandle buffer);
// A reference list of the shaders (each referenced), as LiShaderReferenceCreate.
LiShaderReference LiShaderListCreate(uint32_t count, const LiShader* shaders);
// The post-process list run by LiExecute(LI_EXECUTE_POSTPROCESS) over the
// current screen buffer (null: none). With "ffaa seed" and "ffaa
// propagator" the pixels where the primitive, the normal or the depth of the
// last render changes are sampled again, 4 x 4 a pixel; the others stay.
int32_t LiPostprocessListSet(LiShaderReference list);

// ---- Progressive refinement ----
// A refinement object collects passes of the "IIR" style: each pass adds a
// jittered sample a pixel (and new light samples) to its sums, and the
// driver is given their mean.
LiHandle LiIIRObjectCreate();
int32_t LiIIRObjectSet(LiHandle refinement);
// Adds a pass with the style of its first render and hands the mean on.
int32_t LiIIRObjectRegenerate(LiHandle refinement);
int32_t LiIIRObjectDestroy(LiHandle refinement);
