// The render utilities: how the rest of the program finds, sets, copies and
// fills in the materials of entities, and reads and replaces the model's
// render settings (background, foreground, environment, sun and wireframe).
//
// An entity's materials live in render-properties entities linked under it
// (LINK_RENDER_PROPS); a material with its whole-entity flag set is the
// entity's own, the others cover faces of a solid. Solids keep theirs on
// their root solid. Render properties are only marked deleted when removed,
// so that undo brings them back and a later assignment revives them.
//
// Results are 1 for success, 0 for failure. Operations taking an undo flag
// record into the undo command their caller has opened. Messages go to the
// log with the source photorender/renderutils.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/photorender/default_material.h"

class EntData;
class EnvironmentMapRecord;
class kelMaterialSpec;
class kelModelRenderProps;
class kelRenderMaterial;
class kelRenderProps;
class kelRenderSpec;
class kelShaderBackground;
class kelShaderForeground;
class kelShaderLight;
class kelShaderRefl;
class kelShaderTxSpace;
class SunSkyRecord;
class WireframeRenderRecord;

// Text ids: a refused library name, a library file that cannot be made.
inline constexpr uint32_t RENU_STR_BAD_LIBRARY_NAME = 10340;
inline constexpr uint32_t RENU_STR_NO_LIBRARY_FILE = 10341;
// The question whether an applied environment map becomes the background, and its title.
inline constexpr uint32_t RENU_STR_ENV_AS_BACKGROUND = 5485;
inline constexpr uint32_t RENU_STR_ENV_TITLE = 5484;

// ---- Entity materials -------------------------------------------------------------

// Gives the entity the material (taken over) as its whole-entity material;
// none removes every whole-entity material it has. *props: the render
// properties touched. 1 when render properties were changed, made or removed.
int16_t RENU_SetMaterial(EntData* entity, kelRenderMaterial* material, kelRenderProps** props = nullptr);
// The same with a copy of the material.
int16_t RENU_SetMaterialCopy(EntData* entity, const kelRenderMaterial& material,
                             kelRenderProps** props = nullptr);
// The same with a material made from the library item; an item that is not
// valid removes the entity's whole-entity material.
int16_t RENU_SetMaterialSpec(EntData* entity, const kelMaterialSpec& spec, kelRenderProps** props = nullptr);
// The same with the default material file.
int16_t RENU_SetDefaultMaterial(EntData* entity, kelRenderProps** props = nullptr);

// Solids, analytic surfaces, meshes and groups carry render properties.
int16_t rend_CanCarryRenderProps(const EntData* entity);
// Appends the entity's live render properties, then those of the entities
// it was derived from (its suspended parents, one after the other).
void RENU_CollectRenderProps(EntData* entity, std::vector<kelRenderProps*>& list);
// The first collected render properties with a whole-entity material; 1 when
// found. The material and its texture space are given only with props.
int16_t RENU_GetEntityMaterial(EntData* entity, kelRenderProps** props = nullptr,
                               kelRenderMaterial** material = nullptr,
                               kelShaderTxSpace** textureSpace = nullptr);
// Gives a surface, mesh (selected ones only) or solid (on its root solid)
// the default material when it has none; 1 when it ends with one.
int16_t RENU_EnsureMaterial(EntData* entity);
// The same for every member of a group (1), or for the one entity.
int16_t RENU_EnsureMaterials(EntData* entity);

// Edits the material of an entity, or of render properties, in the render
// material dialog (the render dialogs' port): the dialog works on a copy,
// and only after OK does the material take the edit, recorded as one undo
// command (into the caller's, when one is open), with the render properties
// marked edited and the Edit Object window refreshed. 1 after OK; 0 after
// Cancel or for an entity without a material, with nothing changed.
int16_t RENU_EditEntityMaterial(EntData* entity);

// Gives the target a copy of the source's whole-entity material with its
// render flags and name; 1 when copied. A target or source that cannot carry
// render properties is refused (logged).
int16_t rend_CopyRenderProps(EntData* source, EntData* target, int16_t undo);
// Replaces the target's face materials by copies of the source's.
void rend_CopyFaceRenderProps(EntData* source, EntData* target, int16_t undo);

// ---- Adding a material to the library ------------------------------------------------

// The category and name of a new library material, asked of the user. The
// default answers Cancel.
class AddMaterialPrompt {
  public:
    virtual ~AddMaterialPrompt() = default;
    // True after OK with the two texts.
    virtual bool Ask(std::string* /*category*/, std::string* /*name*/) { return false; }
    // The material was written to its library file: the library window shows it.
    virtual void Added(kelMaterialSpec& /*spec*/, const std::string& /*path*/) {}
};
AddMaterialPrompt& renu_AddMaterialPrompt();
void renu_SetAddMaterialPrompt(AddMaterialPrompt* prompt);

// Whether a typed category or name can be part of a library file name: not
// empty, at most limit characters, no folder marks, "..", or control characters.
bool renu_LibraryNameOk(const std::string& text, std::size_t limit);
// Asks for a category and a name and writes the material as a new library
// file "<category><name>.tsm" in the materials folder; 1 when written. A
// refused name or a file that cannot be made writes nothing and says so.
int16_t RENU_AddMaterialToLibDlg(kelMaterialSpec& spec);

// ---- The model's render settings ------------------------------------------------------

// rend_GetModelRenderProps (create) is the entity's own call (kelrenderprops.h).
kelShaderBackground* rend_GetModelBackgroundShader(bool create);
int16_t rend_SetModelBackgroundShader(kelShaderBackground* shader, int16_t undo);
kelShaderForeground* rend_GetModelForegroundShader();
int16_t rend_SetModelForegroundShader(kelShaderForeground* shader, int16_t undo);
kelShaderRefl* rend_GetModelEnvironmentShader();
SunSkyRecord* rend_GetModelSunSky(bool create);
kelShaderLight* rend_GetModelSunLight();
void rend_SetModelSunLight(kelShaderLight* shader);
void rend_UpdateModelSunLight();
WireframeRenderRecord* rend_GetModelWireframe(bool create);
// The model's environment map (the record's defaults when it has none); false
// without a settings entity and create clear.
bool rend_GetModelEnvironment(bool create, EnvironmentMapRecord* map);
int16_t rend_SetModelEnvironment(const EnvironmentMapRecord& map, int16_t undo);

// Library items applied to the model: none or the empty choice removes the
// background or foreground; an item whose shader cannot be made changes nothing.
int16_t rend_ApplyBackgroundSpec(const kelRenderSpec* spec, int16_t undo);
int16_t rend_ApplyForegroundSpec(const kelRenderSpec* spec, int16_t undo);
// Stores the item's environment map (used) and checks the Render menu's
// item; asks whether the environment becomes the background too. An item
// whose map cannot be read changes nothing (0).
int16_t rend_ApplyEnvironmentSpec(const kelRenderSpec* spec, int16_t undo);

// Library materials dropped on entities take this road (with undo records);
// the second call takes it away again.
void renu_Register();
void renu_Unregister();
