// The render utilities (see render_utils.h).
#include "modeling/photorender/utils/render_utils.h"

#include <algorithm>
#include <memory>
#include <new>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Gives entities their render materials and keeps the model's background, foreground, environment
// and sun settings. A material hangs on its entity through a linked render properties entity; for
// solids, Carrier moves the work to the root solid. Lookups go from an entity back through its
// history links, so a derived entity shows the material of what it came from. Library items are
// turned into a material, a shader or a map and passed to the same setters a direct change uses.
// Where undo is asked for, the old state of existing data is recorded before the change.
constexpr const char* kSource = "photorender/renderutils";
// The Render menu's environment-map item.
constexpr int16_t kEnvironmentMapItem = 15;
// The flags of the material dialog a material edit opens, and its undo command's name.
constexpr uint32_t kMaterialDialogFlags = 0x8000001;
constexpr uint32_t kTextEditMaterial = 4727;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), kSource, 0);
}

// Null counts as not live. The cast serves only to reach Flags(); just the delete state is read.
bool IsLive(const EntData* entity) {
    return entity && const_cast<EntData*>(entity)->Flags().DeleteState() == 0;
}

// WholeMaterial and FaceMaterial split the properties between them: one with a material answers to
// exactly one of the two, and null properties or properties without a material answer to neither.
kelRenderMaterial* WholeMaterial(kelRenderProps* props) {
    kelRenderMaterial* m = props ? props->GetMaterial() : nullptr;
    return m && m->IsWholeEntity() ? m : nullptr;
}

kelRenderMaterial* FaceMaterial(kelRenderProps* props) {
    kelRenderMaterial* m = props ? props->GetMaterial() : nullptr;
    return m && !m->IsWholeEntity() ? m : nullptr;
}

// The render properties under the entity, deleted ones included, in link order.
std::vector<kelRenderProps*> PropsChildren(EntData* entity) {
    // The result is a snapshot, so callers may link, unlink or mark children while they go through
    // it, as RENU_SetMaterial does with link_RemoveAll. The link index k starts at 1.
    std::vector<kelRenderProps*> out;
    EntData* child = nullptr;
    for (int k = 1; link_FindChild(entity->LinkHead(), LINK_RENDER_PROPS, k, &child); ++k)
        if (kelRenderProps* p = rendprops_Of(child); p && child->Type() == ENT_RENDER_PROPS)
            out.push_back(p);
    return out;
}

// A solid answers for its root solid, made when missing and create is set.
EntData* Carrier(EntData* entity, bool create) {
    if (!entity || entity->Type() != ENT_SOLID)
        return entity;
    // With create false there may be no root solid; the entity then stands for itself.
    EntData* root = Solid_GetRootSolid(entity, create);
    return root ? root : entity;
}

// The first live entity the given one was derived from (a suspended link).
EntData* SuspendedParent(EntData* entity) {
    // Links back to the entity itself and to deleted entities are passed over; the first remaining
    // match in link order wins.
    for (LinkRecord* r = entity->LinkHead(); r; r = r->next)
        if (r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && r->other != entity &&
            IsLive(r->other))
            return r->other;
    return nullptr;
}

// When memory runs out the result is null and the material still belongs to the caller, which has
// to delete it.
kelRenderProps* NewLinkedProps(EntData* holder, kelRenderMaterial* material) {
    auto* props = new (std::nothrow) kelRenderProps(material, -1);
    if (!props)
        return nullptr;
    link_Add(holder, props, LINK_RENDER_PROPS, 0, 1);
    if (ModelList)
        ModelList->Append(props);
    return props;
}

// A decal's material paints only its picture: plain colour, no transparency
// and no texture space of its own.
void PrepareForDecal(kelRenderMaterial* material) {
    material->SetShaderColor(new (std::nothrow) kelShaderColor("plain"));
    auto* none = new (std::nothrow) kelShaderTrans("none");
    // A "none" shader without a kit shader behind it is of no use, so the material gets null
    // instead.
    if (none && !none->GetShPtr()) {
        delete none;
        none = nullptr;
    }
    material->SetShaderTrans(none);
    material->SetShaderTxSpace(nullptr);
}

}  // namespace

// ---- Entity materials -------------------------------------------------------------

int16_t RENU_SetMaterial(EntData* entity, kelRenderMaterial* material, kelRenderProps** out) {
    // Cleared ahead of each exit, so a null out afterwards means that no properties were changed.
    if (out)
        *out = nullptr;
    if (!entity) {
        // The call owns the material from the start: it deletes it on the failure paths and
        // otherwise hands it to the properties. The caller must not delete it, whatever the
        // result.
        delete material;
        return 0;
    }
    if (material && entity->Type() == ENT_RENDER_DECAL)
        PrepareForDecal(material);
    kelRenderProps* touched = nullptr;
    const std::vector<kelRenderProps*> children = PropsChildren(entity);
    if (material) {
        // Deleted children are searched too. One that carried a whole-entity material is brought
        // back to life and reused, which keeps a second one from being linked beside it.
        auto found = std::find_if(children.begin(), children.end(),
                                  [](kelRenderProps* p) { return WholeMaterial(p); });
        if (found != children.end()) {
            touched = *found;
            if (!IsLive(touched))
                touched->Flags().SetDeleteState(0);
            touched->SetMaterial(material);
        } else {
            touched = NewLinkedProps(entity, material);
            if (!touched) {
                delete material;
                return 0;
            }
        }
    } else {
        // A null material asks for removal: each whole-entity child is unlinked and marked
        // deleted, while face materials stay. With nothing to remove, touched stays null and the
        // result is 0.
        for (kelRenderProps* p : children) {
            if (!WholeMaterial(p))
                continue;
            link_RemoveAll(p, 0, 0);
            p->Flags().SetDeleteState(2);
            touched = p;
        }
    }
    if (!touched)
        return 0;
    // The name and the edited mark described the former material. A caller that wants either must
    // set it after this call, as rend_CopyRenderProps does with the name.
    touched->SetName("");
    touched->SetEdited(0);
    if (out)
        *out = touched;
    return 1;
}

int16_t RENU_SetMaterialCopy(EntData* entity, const kelRenderMaterial& material, kelRenderProps** out) {
    auto* copy = new (std::nothrow) kelRenderMaterial(material);
    if (!copy) {
        if (out)
            *out = nullptr;
        return 0;
    }
    return RENU_SetMaterial(entity, copy, out);
}

int16_t RENU_SetMaterialSpec(EntData* entity, const kelMaterialSpec& spec, kelRenderProps** out) {
    // An invalid spec becomes a null material, which RENU_SetMaterial takes as a request to remove
    // the entity's material. Callers that want it kept must test IsValid first, as ApplyMaterial
    // does.
    kelRenderMaterial* material = spec.IsValid() ? new (std::nothrow) kelRenderMaterial(spec) : nullptr;
    return RENU_SetMaterial(entity, material, out);
}

int16_t RENU_SetDefaultMaterial(EntData* entity, kelRenderProps** out) {
    char file[256] = "";
    RENU_DefaultMaterialFile(file, sizeof file);
    // With no default file named, the spec is built from null rather than from an empty path.
    const kelMaterialSpec spec(file[0] ? file : nullptr);
    return RENU_SetMaterialSpec(entity, spec, out);
}

int16_t rend_CanCarryRenderProps(const EntData* entity) {
    if (!entity)
        return 0;
    const int type = const_cast<EntData*>(entity)->Type();
    return type == ENT_SOLID || type == ENT_ASURF || type == ENT_MESH || type == ENT_GROUP ? 1 : 0;
}

void RENU_CollectRenderProps(EntData* entity, std::vector<kelRenderProps*>& list) {
    if (!entity)
        return;
    // A properties entity answers for itself alone, without the live test and without a walk
    // through the history.
    if (entity->Type() == ENT_RENDER_PROPS) {
        if (kelRenderProps* p = rendprops_Of(entity))
            list.push_back(p);
        return;
    }
    // A damaged history could loop: the walk stops after a step count no
    // real history reaches. Renders call this per entity, so the common case
    // (no links) allocates nothing.
    constexpr long kMaxSteps = 1L << 20;
    long steps = 0;
    // The entity's own properties come before those of its ancestors, so the first match in the
    // list is the nearest. If C was derived from B and B from A, and only A has a material, the
    // list for C holds A's properties.
    for (EntData* e = entity; e && steps++ < kMaxSteps; e = SuspendedParent(e))
        for (kelRenderProps* p : PropsChildren(e))
            if (IsLive(p))
                list.push_back(p);
}

int16_t RENU_GetEntityMaterial(EntData* entity, kelRenderProps** props, kelRenderMaterial** material,
                               kelShaderTxSpace** textureSpace) {
    if (props)
        *props = nullptr;
    if (material)
        *material = nullptr;
    if (textureSpace)
        *textureSpace = nullptr;
    std::vector<kelRenderProps*> list;
    RENU_CollectRenderProps(entity, list);
    // Face materials in the list are skipped; the first whole-entity one decides.
    for (kelRenderProps* p : list) {
        kelRenderMaterial* m = WholeMaterial(p);
        if (!m)
            continue;
        // The material and texture space are filled only along with props. A caller that passes no
        // props learns just whether there is a material.
        if (props) {
            *props = p;
            if (material)
                *material = m;
            if (textureSpace)
                *textureSpace = m->TextureSpace();
        }
        return 1;
    }
    return 0;
}

int16_t RENU_EnsureMaterial(EntData* entity) {
    if (!entity)
        return 0;
    const int type = entity->Type();
    if (type != ENT_ASURF && type != ENT_SURF && type != ENT_MESH && type != ENT_SOLID)
        return 0;
    EntData* holder = entity;
    if (type == ENT_SOLID) {
        // The root solid takes over the selected state of the solid it stands for. Solids are
        // handled whether selected or not; the other types only when selected.
        holder = Carrier(entity, true);
        if (holder != entity)
            holder->Flags().SetSelected(entity->Flags().IsSelected());
    } else if (!entity->Flags().IsSelected()) {
        return 0;
    }
    // A material inherited through the history counts as well, so the default is given only when
    // the whole walk finds none.
    if (RENU_GetEntityMaterial(holder))
        return 1;
    kelRenderProps* made = nullptr;
    RENU_SetDefaultMaterial(holder, &made);
    return made && WholeMaterial(made) ? 1 : 0;
}

int16_t RENU_EnsureMaterials(EntData* entity) {
    if (!entity || entity->Type() != ENT_GROUP)
        return RENU_EnsureMaterial(entity);
    // The members are collected before any is worked on, because giving materials adds links and
    // entities. Groups inside groups are followed by recursion, and a group returns 1 whatever its
    // members returned.
    std::vector<EntData*> members;
    EntData* member = nullptr;
    for (int k = 1; link_FindChild(entity->LinkHead(), LINK_GROUP, k, &member); ++k)
        members.push_back(member);
    for (EntData* m : members)
        RENU_EnsureMaterials(m);
    return 1;
}

int16_t RENU_EditEntityMaterial(EntData* entity) {
    if (!entity)
        return 0;
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    EntData* owner = entity;
    if (entity->Type() == ENT_RENDER_PROPS) {
        props = static_cast<kelRenderProps*>(entity);
        material = props->GetMaterial();
        EntData* parent = nullptr;
        // The owner is the entity that wears the properties; without a parent link it is null.
        owner = link_FindParent(entity->LinkHead(), LINK_RENDER_PROPS, 1, &parent) ? parent : nullptr;
    } else {
        // Create is false here: opening the dialog must not make a root solid, since the user may
        // still cancel.
        RENU_GetEntityMaterial(Carrier(entity, false), &props, &material);
    }
    if (!props || !material)
        return 0;
    // The dialog edits a copy, so that Cancel leaves the material, the
    // history and the document's changed mark as they were.
    kelRenderMaterial edited(*material);
    editobject_Port().Show(-5);
    // The dialog gets the owner only for a whole-entity material; for a face material it gets
    // null.
    const int16_t result = renderdialog_Port().RunMaterialFace(
        &edited, material->IsWholeEntity() ? owner : nullptr, 0, kMaterialDialogFlags);
    editobject_Port().Show(-4);
    if (result != 1)
        return 0;
    UndoList* history = undo_GetCurrent();
    // A list is opened only when none is open, and only that one is closed again below. Inside a
    // larger command the change joins the command's list, which is left open for its owner.
    const bool own =
        history && !history->IsOpen() && history->InitList(IString_Text(kTextEditMaterial).c_str(), 1) != 0;
    // Has to come before the assignment, or the record would hold the edited material instead of
    // the old one.
    props->Undo(UNDO_MISC_DATA, 0);
    *material = edited;
    material->PreviewSettings().SetShape(edited.PreviewSettings().GetShape());
    props->SetEdited(1);
    if (own)
        history->CloseList();
    editobject_Port().Refresh(0);
    return 1;
}

int16_t rend_CopyRenderProps(EntData* source, EntData* target, int16_t undo) {
    if (!rend_CanCarryRenderProps(source) || !rend_CanCarryRenderProps(target)) {
        // Null arguments fail silently; only a wrong entity type is logged, the source's if that
        // is the one at fault, else the target's.
        if (source && target)
            LogError("rend_CopyRenderProps: an entity of type " +
                     std::to_string(rend_CanCarryRenderProps(source) ? target->Type() : source->Type()) +
                     " cannot carry render properties; nothing is copied");
        return 0;
    }
    // Both ends are resolved before they are compared: two solids with the same root share one
    // material, so there is nothing to copy and the result is 0.
    source = Carrier(source, true);
    target = Carrier(target, true);
    kelRenderProps* from = nullptr;
    kelRenderMaterial* material = nullptr;
    if (source == target || !RENU_GetEntityMaterial(source, &from, &material))
        return 0;
    kelRenderProps* made = nullptr;
    if (!RENU_SetMaterialCopy(target, *material, &made) || !made)
        return 0;
    // The new properties start with their own flags and, from RENU_SetMaterial, an empty name, so
    // both are carried over after the material.
    for (int f :
         {RENDPROPS_SHADOW_CAST, RENDPROPS_SHADOW_RECEIVE, RENDPROPS_DOUBLE_SIDED, RENDPROPS_BACKDROP})
        made->SetFlag(f, from->Flag(f));
    made->SetName(from->Name());
    if (undo) {
        made->Undo(UNDO_REMOVE, 0);
        made->Undo(UNDO_MISC_DATA, 0);
    }
    return 1;
}

void rend_CopyFaceRenderProps(EntData* source, EntData* target, int16_t undo) {
    if (!rend_CanCarryRenderProps(source) || !rend_CanCarryRenderProps(target))
        return;
    source = Carrier(source, true);
    target = Carrier(target, true);
    // This exit protects the loop below, which would otherwise mark as deleted the very properties
    // that are to be copied.
    if (source == target)
        return;
    for (kelRenderProps* p : PropsChildren(target))
        if (IsLive(p) && FaceMaterial(p))
            p->Flags().SetDeleteState(2);
    // Only live face properties are copied, each as a new entity linked to the target; the source
    // keeps its own.
    for (kelRenderProps* p : PropsChildren(source)) {
        if (!IsLive(p) || !FaceMaterial(p))
            continue;
        auto* copy = new (std::nothrow) kelRenderProps(*p);
        if (!copy)
            return;
        link_Add(target, copy, LINK_RENDER_PROPS, 0, 1);
        if (ModelList)
            ModelList->Append(copy);
        if (undo) {
            copy->Undo(UNDO_REMOVE, 0);
            copy->Undo(UNDO_MISC_DATA, 0);
        }
    }
}

// ---- Adding a material to the library ------------------------------------------------

namespace {

AddMaterialPrompt g_defaultPrompt;
AddMaterialPrompt* g_prompt = nullptr;

// Logs the details, shows the user the short text and returns 0, so a caller can refuse in one
// return statement.
int16_t Refuse(uint32_t textId, const std::string& logged) {
    LogError(logged);
    message_Port().MessageBox(1, IString_Text(textId), "");
    return 0;
}

}  // namespace

AddMaterialPrompt& renu_AddMaterialPrompt() {
    return g_prompt ? *g_prompt : g_defaultPrompt;
}

void renu_SetAddMaterialPrompt(AddMaterialPrompt* prompt) {
    // Only the pointer is kept: the prompt must stay alive until another one or null is installed.
    // Null brings back the default prompt.
    g_prompt = prompt;
}

bool renu_LibraryNameOk(const std::string& text, std::size_t limit) {
    // The limit counts bytes and is itself allowed. Two dots in a row are refused anywhere, so
    // "a..b" fails while "a.b" passes.
    if (text.empty() || text.size() > limit || text.find("..") != std::string::npos)
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // The conversion to unsigned matters where char is signed: bytes from 0x80 up, as in UTF-8
        // letters, would otherwise be negative and be refused as control characters. A space,
        // 0x20, passes.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':';
    });
}

int16_t RENU_AddMaterialToLibDlg(kelMaterialSpec& spec) {
    std::string category, name;
    // A cancelled prompt ends without a message, unlike the refusals below.
    if (!renu_AddMaterialPrompt().Ask(&category, &name))
        return 0;
    if (!renu_LibraryNameOk(category, kelRenderSpec::kCategoryLength) ||
        !renu_LibraryNameOk(name, kelRenderSpec::kNameLength))
        return Refuse(RENU_STR_BAD_LIBRARY_NAME, "RENU_AddMaterialToLibDlg: the category \"" + category +
                                                     "\" or the name \"" + name +
                                                     "\" cannot name a library file");
    // Category and name are joined without a separator: "Wood" and "Oak" give "WoodOak.tsm". Both
    // must have passed the name test by now, since the result goes into a file path.
    const std::string base = category + name + ".tsm";
    kelFolder folder(RENDMAT_FOLDER, "", "", 1, 31);
    std::string path;
    folder.GetEntryPath(base, path);
    // The path is measured as a whole here, because two names within their limits can still exceed
    // it together with the folder.
    if (path.empty() || path.size() > kelRenderSpec::kPathLength)
        return Refuse(RENU_STR_NO_LIBRARY_FILE,
                      "RENU_AddMaterialToLibDlg: no path in the materials folder for \"" + base + "\"");
    spec.SetSysDefined(0);
    spec.SetImgAllowed(1);
    if (!spec.WriteSpecFile(path.c_str(), category.c_str(), name.c_str()))
        return Refuse(RENU_STR_NO_LIBRARY_FILE,
                      "RENU_AddMaterialToLibDlg: \"" + path + "\" could not be written");
    renu_AddMaterialPrompt().Added(spec, path);
    return 1;
}

// ---- The model's render settings ------------------------------------------------------

namespace {

// The settings entity for a change: made when missing, its settings recorded for undo.
kelModelRenderProps* ForChange(int16_t undo) {
    // The record is taken before the model is returned, so the caller can change it at once. Null
    // means there is no settings entity to change.
    kelModelRenderProps* model = rend_GetModelRenderProps(true);
    if (model && undo)
        model->Undo(UNDO_MISC_DATA, 0);
    return model;
}

// Section "Background" or "Foreground" of the item's file gives its shader.
template <class Shader>
int16_t ApplyShaderSpec(const kelRenderSpec* spec, int16_t undo, int16_t (*set)(Shader*, int16_t)) {
    // No item, or the item named none, clears the model's shader; this is a change like any other
    // and follows the undo argument.
    if (!spec || spec->IsNameNone())
        return set(nullptr, undo);
    IniFile ini(spec->GetFilePath(), false);
    const char* section = Shader::ClassName();
    // The type is cut to its first 63 characters before the shader is looked up by it.
    const std::string type = ini.GetText(section, "Type", "").substr(0, 63);
    if (type.empty()) {
        LogError(std::string("The library item has no ") + section + " type; the model's is kept");
        return 0;
    }
    // The shader belongs to this function until set has succeeded; only then is it released to the
    // model. On the earlier exits it is destroyed and the model's own shader stays.
    auto shader = std::make_unique<Shader>(type.c_str());
    if (!shader->GetShPtr() || !shader->LoadShaderArgsIni(ini, section)) {
        LogError("The library item's shader \"" + type + "\" is not known; the model's is kept");
        return 0;
    }
    if (!set(shader.get(), undo))
        return 0;
    shader.release();
    return 1;
}

}  // namespace

kelShaderBackground* rend_GetModelBackgroundShader(bool create) {
    // The create argument concerns only the shader: the settings entity itself is asked for with
    // creation either way.
    kelModelRenderProps* model = rend_GetModelRenderProps(true);
    return model ? model->GetBackground(create) : nullptr;
}

int16_t rend_SetModelBackgroundShader(kelShaderBackground* shader, int16_t undo) {
    kelModelRenderProps* model = ForChange(undo);
    // A shader that could not be stored remains the caller's, which is why ApplyShaderSpec
    // releases its pointer only after a result of 1.
    if (!model)
        return 0;
    model->SetBackground(shader);
    return 1;
}

kelShaderForeground* rend_GetModelForegroundShader() {
    kelModelRenderProps* model = rend_GetModelRenderProps(true);
    return model ? model->GetForeground(true) : nullptr;
}

int16_t rend_SetModelForegroundShader(kelShaderForeground* shader, int16_t undo) {
    kelModelRenderProps* model = ForChange(undo);
    if (!model)
        return 0;
    model->SetForeground(shader);
    return 1;
}

kelShaderRefl* rend_GetModelEnvironmentShader() {
    kelModelRenderProps* model = rend_GetModelRenderProps(true);
    return model ? model->GetEnvironment() : nullptr;
}

SunSkyRecord* rend_GetModelSunSky(bool create) {
    // Here create reaches the settings entity itself, so a caller passing false can look without
    // adding one to the model.
    kelModelRenderProps* model = rend_GetModelRenderProps(create);
    return model ? model->GetBackgroundRecord() : nullptr;
}

kelShaderLight* rend_GetModelSunLight() {
    kelModelRenderProps* model = rend_GetModelRenderProps(true);
    return model ? model->GetSunLight() : nullptr;
}

void rend_SetModelSunLight(kelShaderLight* shader) {
    // The shader is given up by the caller in both cases: without a settings entity it is deleted
    // here, unlike the background and foreground setters, which leave it with the caller.
    if (kelModelRenderProps* model = rend_GetModelRenderProps(true))
        model->SetSunLight(shader);
    else
        delete shader;
}

void rend_UpdateModelSunLight() {
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    kelShaderLight* light = nullptr;
    // When no shader can be built from the record, the model keeps the sun light it has.
    if (sun && ren_BuildSunShader(*sun, &light))
        rend_SetModelSunLight(light);
}

WireframeRenderRecord* rend_GetModelWireframe(bool create) {
    kelModelRenderProps* model = rend_GetModelRenderProps(create);
    return model ? model->GetForegroundRecord() : nullptr;
}

bool rend_GetModelEnvironment(bool create, EnvironmentMapRecord* map) {
    kelModelRenderProps* model = rend_GetModelRenderProps(create);
    if (!model || !map)
        return false;
    *map = EnvironmentMapRecord();
    // The caller's record was reset just above, so nothing of its earlier content mixes with what
    // the block supplies.
    map->FromBlock(*model->GetEnvironmentMap());
    return true;
}

int16_t rend_SetModelEnvironment(const EnvironmentMapRecord& map, int16_t undo) {
    kelModelRenderProps* model = ForChange(undo);
    if (!model)
        return 0;
    map.ToBlock(model->GetEnvironmentMap());
    return 1;
}

int16_t rend_ApplyBackgroundSpec(const kelRenderSpec* spec, int16_t undo) {
    return ApplyShaderSpec<kelShaderBackground>(spec, undo, rend_SetModelBackgroundShader);
}

int16_t rend_ApplyForegroundSpec(const kelRenderSpec* spec, int16_t undo) {
    return ApplyShaderSpec<kelShaderForeground>(spec, undo, rend_SetModelForegroundShader);
}

int16_t rend_ApplyEnvironmentSpec(const kelRenderSpec* spec, int16_t undo) {
    // No item, or the item named none, changes nothing here, whereas for a background or
    // foreground it clears the shader.
    if (!spec || spec->IsNameNone())
        return 0;
    EnvironmentMapRecord map;
    IniFile ini(spec->GetFilePath(), false);
    // An environment-map item reads its own record; any other item its section.
    const auto* item = dynamic_cast<const kelEnvMapSpec*>(spec);
    if (!(item ? item->ReadEnvironmentMap(ini, &map) : map.ReadIni(ini))) {
        LogError(std::string("The environment map of \"") + spec->GetFilePath() +
                 "\" cannot be read; the model's is kept");
        return 0;
    }
    // Applying an item switches the map on, whatever the file said about its use.
    map.use = 1;
    int16_t ok = rend_SetModelEnvironment(map, undo);
    if (!ok)
        return 0;
    // The check follows what is stored.
    ren_Hooks().CheckRenderMenuItem(kEnvironmentMapItem, true);
    // Asked only once the environment is stored. Answering no keeps the present background and
    // still counts as success.
    if (message_Port().MessageBox(2, IString_Text(RENU_STR_ENV_AS_BACKGROUND),
                                  IString_Text(RENU_STR_ENV_TITLE))) {
        auto background = std::make_unique<kelShaderBackground>("environment");
        // Released only after the model has taken it; otherwise the unique_ptr deletes it.
        if (background->GetShPtr() && rend_SetModelBackgroundShader(background.get(), undo))
            background.release();
        else
            ok = 0;
    }
    return ok;
}

// ---- Library materials given to entities -----------------------------------------------

namespace {

// A library material given to a solid or a selected entity, with its undo records.
int ApplyMaterial(kelMaterialSpec& spec, EntData* target) {
    // A solid is accepted whether selected or not; any other entity has to be selected.
    if (!target || (target->Type() != ENT_SOLID && target->Flags().selected == 0))
        return 0;
    if (!spec.AcceptsEntityType(target->Type(), target->IsSubType()) || !spec.IsValid())
        return 0;
    // A solid's material lives on its root solid, where the render and the
    // feature history read it: a feature made later keeps it.
    EntData* entity = Carrier(target, true);
    kelRenderProps* found = nullptr;
    // Recorded before the new material goes in, because RENU_SetMaterialSpec may reuse these same
    // properties and overwrite their data.
    if (RENU_GetEntityMaterial(entity, &found) && found) {
        found->Undo(UNDO_MISC_DATA, 0);
        found->Undo(UNDO_FLAGS, 0);
    }
    kelRenderProps* made = nullptr;
    if (!RENU_SetMaterialSpec(entity, spec, &made))
        return 0;
    // When the material found came from an ancestor in the history, the entity gets properties of
    // its own and made differs from found; those need the remove record so that undo takes them
    // away. Reused properties were already recorded above.
    if (made && made != found) {
        made->Undo(UNDO_REMOVE, 0);
        made->Undo(UNDO_MISC_DATA, 0);
    }
    return 1;
}

}  // namespace

void renu_Register() {
    // Specs reach entities through this one applier. renu_Unregister clears it, so the two calls
    // belong in a pair.
    kelMaterialSpec_SetEntityApplier(ApplyMaterial);
}

void renu_Unregister() {
    kelMaterialSpec_SetEntityApplier(nullptr);
}
