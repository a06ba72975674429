// Building the render world's scene from the model: entities as kit
// primitives with their materials, colours and flags, light entities as kit
// lights, and the primitives entities keep between renders.
//
// Meshes and curves keep their kit primitive between renders (the handle in
// the entity), so an unchanged one is handed to the kit again without being
// built again; the entity gives it back through ren_DestroyPrimitive when its
// geometry changes or it goes. A solid's faces are looked at in every render,
// so face materials, colours and decals are always current: the faces that
// share a material are one kit mesh (a face with a colour or decals of its
// own a mesh of its own), kept by the solid until its facets or the grouping
// of its faces change, or ren_ReleaseSolidPrimitives. Kernel surfaces are
// built from their kept facets at every render.
//
// A line or area light whose luminous geometry is on shows what it was made
// from in its own material: a line light its pipe solid's meshes, else its
// source curve's kept polyline, an area light its source mesh's kept mesh;
// without a source the light keeps a copy of its emitting shape itself.
//
// A primitive still used by a running render stays alive in the kit until the
// render ends (the kit's list holds its reference).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/kit_ops.h"

struct Color8;
class EntData;
class kelShaderLight;
class LightClass;

// Destroys a kept primitive and clears the handle; nothing for a zero handle.
void ren_DestroyPrimitive(LiHandle* handle);
// The same for an entity's handle slot (meshes, curves, lights keep one).
void ren_DestroyPrimitive(std::intptr_t handle);
void ren_DestroyPrimitiveList(std::vector<LiHandle>& list);
// Lets go of the per-face primitives of a solid (its facets went).
void ren_ReleaseSolidPrimitives(const EntData* solid);
// The primitives made for a solid's faces, one for each material its faces
// share (null: none).
const std::vector<LiHandle>* ren_SolidFacePrimitives(const EntData* solid);

// Takes the decals off the materials of the model's live render properties
// (subtype 0), so a new scene starts from the plain materials.
void ren_ClearModelDecals();

// Puts the shadow casters (not backdrops, casting shadows) first; answers
// how many there are.
int32_t ren_SortShadowCasters(std::vector<LiHandle>& list);

// Lines, circles, ellipses, modeller curves and B-splines: the kinds a scene
// shows as polylines.
bool ren_IsPolylineKind(int32_t type);

// What the object-colour material of a surface (a solid's faces, a kernel
// surface, a mesh) shows for an entity or face without a colour of its own
// (pure black, the default pen's): a light neutral grey, as the shaded
// display shows it.
inline constexpr uint8_t REN_NEUTRAL_GREY = 191;
// The colour an object-colour material takes from an entity: its colour; pure
// black is the neutral grey on surfaces, and on curves and texts lifted to
// (16, 16, 16) so that it still shades.
Color8 ren_RenderColour(const Color8& entity, bool surface);
// The width in pixels of a curve's polyline from its pen weight: 0 is one
// pixel, a device weight (negative) its size, a world weight at least 1.
int32_t ren_CurveLineWidth(float penWeight);

// Light fall-off types 2 to 5 are kit codes as they are; others none (1).
int32_t ren_LightFallOffCode(int32_t fallOffType);
// The shadow quality of a light entity on its kit light.
void ren_SetLightShadowQuality(kelShaderLight* shader, const LightClass* light);
