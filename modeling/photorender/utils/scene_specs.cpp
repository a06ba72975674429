// The scene items of the render library (see scene_specs.h).
#include "modeling/photorender/utils/scene_specs.h"

#include <new>

#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"

namespace {

// The item's class-named section with the preview section's keys over it.
template <class Shader>
int PreviewShader(IniFile& ini, Shader& shader, const char* previewSection) {
    // The shader's class supplies the section name, so one template serves both backgrounds and
    // foregrounds; a null or empty name ends here with 0 before the file is read.
    const char* section = Shader::ClassName();
    if (!section || !*section)
        return 0;
    char type[65] = "";
    ini.GetString(section, "Type", "", type, sizeof type);
    // The tests run left to right: a missing Type returns 0 with the shader untouched, and
    // arguments are loaded only into a shader whose type could be created.
    if (!type[0] || !shader.Create(type) || !shader.LoadShaderArgsIni(ini, section))
        return 0;
    // Loaded second so that its keys win over the item's own. The result is ignored because the
    // item's own section already gave a complete shader.
    shader.LoadShaderArgsIni(ini, previewSection);
    return 1;
}

}  // namespace

// The path may be null: the starter library makes such an item to set it up and write it to a new
// file.
kelBackgroundSpec::kelBackgroundSpec(const char* path)
    : kelRenderSpec(SCENESPEC_BACKGROUND_FOLDER, path, nullptr) {}
kelBackgroundSpec::~kelBackgroundSpec() = default;

int kelBackgroundSpec::ApplyToEntity(EntData* /*entity*/) {
    // False asks for existing settings only, so none are created just to clear a flag.
    if (kelModelRenderProps* model = rend_GetModelRenderProps(false))
        model->SetDefaultBackground(0);
    // The 1 asks for undo records, which go into the command the caller has opened.
    return rend_ApplyBackgroundSpec(this, 1) ? 1 : 0;
}

int kelBackgroundSpec::_InitPrevBackground(IniFile& ini, kelShaderBackground& background) {
    return PreviewShader(ini, background, "PreviewBackground");
}

kelForegroundSpec::kelForegroundSpec(const char* path)
    : kelRenderSpec(SCENESPEC_FOREGROUND_FOLDER, path, nullptr) {}
kelForegroundSpec::~kelForegroundSpec() = default;

int kelForegroundSpec::ApplyToEntity(EntData* /*entity*/) {
    return rend_ApplyForegroundSpec(this, 1) ? 1 : 0;
}

int kelForegroundSpec::_InitPrevForeground(IniFile& ini, kelShaderForeground& foreground) {
    return PreviewShader(ini, foreground, "PreviewForeground");
}

kelEnvMapSpec::kelEnvMapSpec(const char* path) : kelRenderSpec(SCENESPEC_ENVMAP_FOLDER, path, nullptr) {
    previewEnvironment = 1;
}
kelEnvMapSpec::~kelEnvMapSpec() = default;

bool kelEnvMapSpec::ReadEnvironmentMap(IniFile& ini, EnvironmentMapRecord* record) const {
    // A null record gives false before the file is read.
    return record && record->ReadIni(ini);
}

int kelEnvMapSpec::ApplyToEntity(EntData* /*entity*/) {
    // This can put a question to the user, whether the map becomes the background too.
    return rend_ApplyEnvironmentSpec(this, 1) ? 1 : 0;
}

kelDecalSpec::kelDecalSpec(const char* path) : kelRenderSpec(SCENESPEC_DECAL_FOLDER, path, nullptr) {}
// The preview decal goes before the item.
kelDecalSpec::~kelDecalSpec() {
    previewDecal_.reset();
}

int kelDecalSpec::_InitPrevGeometry(IniFile& ini, PreviewWorld& world, kelRenderMaterial& material,
                                    kelRenderMaterial& floorMaterial) {
    // When memory runs out the pointer is null; the block below is skipped and the base scene is
    // still built, without a decal.
    previewDecal_.reset(new (std::nothrow) kelRenderDecal(GetFilePath()));
    if (kelRenderDecal* decal = previewDecal_.get()) {
        // The placement keeps the wrap given here, whatever the curvature.
        decal->SetAutoWrap(false);
        const char* section = "DecalPreview";
        decal->SetRotation(ini.GetDFLOAT(section, "Rotation", 0.0));
        decal->SetWidth(ini.GetDFLOAT(section, "Width", 0.5));
        decal->SetHeight(ini.GetDFLOAT(section, "Height", 0.5));
        // These starting values are the defaults: without the two keys the decal sits at the
        // origin facing +z.
        Pt3D location(0.0, 0.0, 0.0), normal(0.0, 0.0, 1.0);
        ini.GetDFLOAT3(section, "Location", &location.x, &location.y, &location.z);
        ini.GetDFLOAT3(section, "Normal", &normal.x, &normal.y, &normal.z);
        char wrap[33] = "";
        ini.GetString(section, "WrapMode", "", wrap, sizeof wrap);
        // An empty name leaves the decal's wrap mode as it was.
        if (wrap[0])
            decal->SetWrapModeByName(wrap);
        const double radius = ini.GetDFLOAT(section, "WrapRadius", 0.5);
        // Placed last, since the placement works with the wrap chosen above.
        decal->PlaceAt(location, normal, 0.0, 0.0, radius);
        // previewDecal_ still owns the decal, so it must stay alive until _ExitPrevGeometry takes
        // it off the material.
        material.ApplyDecal(decal);
    }
    return kelRenderSpec::_InitPrevGeometry(ini, world, material, floorMaterial);
}

void kelDecalSpec::_ExitPrevGeometry(PreviewWorld& /*world*/, kelRenderMaterial& material,
                                     kelRenderMaterial& /*floorMaterial*/) {
    // Detached first, then freed; the other order would leave the material with a decal that is
    // gone.
    material.ApplyDecal(nullptr);
    previewDecal_.reset();
}

int kelDecalSpec::ApplyToEntity(EntData* entity) {
    // Null is tested first, as the other two tests read the entity.
    if (!entity || !entity->Flags().IsSelected() || !entity->IsVisible())
        return 0;
    return AcceptsEntityType(entity->Type(), entity->Flags().subType) ? 1 : 0;
}

namespace {
// Gives null instead of throwing when memory runs out, so each NewSpec can return null.
template <class Item>
kelRenderSpec* Make(const char* path) {
    return new (std::nothrow) Item(path);
}
}  // namespace

// Each library loads only once its own kind is in place, so that the folder
// scan makes items of that kind.
kelBackgroundSpecDB::kelBackgroundSpecDB(int load)
    : kelRenderSpecDB(SCENESPEC_BACKGROUND_FOLDER, "Backgrounds", 4, 0) {
    // In the base constructor a virtual call would not reach this class's NewSpec; here it does.
    // With load 0 the folder is not read.
    if (load)
        Load(0, SCENESPEC_BACKGROUND_FOLDER);
}
kelBackgroundSpecDB::~kelBackgroundSpecDB() {
    // Emptied while the object is still of this class; in the base destructor virtual calls no
    // longer reach its overrides.
    RemoveAll();
}
kelRenderSpec* kelBackgroundSpecDB::NewSpec(const char* path) {
    return Make<kelBackgroundSpec>(path);
}

kelForegroundSpecDB::kelForegroundSpecDB(int load)
    : kelRenderSpecDB(SCENESPEC_FOREGROUND_FOLDER, "Foregrounds", 4, 0) {
    if (load)
        Load(0, SCENESPEC_FOREGROUND_FOLDER);
}
kelForegroundSpecDB::~kelForegroundSpecDB() {
    RemoveAll();
}
kelRenderSpec* kelForegroundSpecDB::NewSpec(const char* path) {
    return Make<kelForegroundSpec>(path);
}

kelDecalSpecDB::kelDecalSpecDB(int load) : kelRenderSpecDB(SCENESPEC_DECAL_FOLDER, "Decals", 2, 0) {
    if (load)
        Load(0, SCENESPEC_DECAL_FOLDER);
}
kelDecalSpecDB::~kelDecalSpecDB() {
    RemoveAll();
}
kelRenderSpec* kelDecalSpecDB::NewSpec(const char* path) {
    return Make<kelDecalSpec>(path);
}

kelEnvMapSpecDB::kelEnvMapSpecDB(int load)
    : kelRenderSpecDB(SCENESPEC_ENVMAP_FOLDER, "Environment Maps", 4, 0) {
    if (load)
        Load(0, SCENESPEC_ENVMAP_FOLDER);
}
kelEnvMapSpecDB::~kelEnvMapSpecDB() {
    RemoveAll();
}
// Items made here have previewEnvironment set by their constructor.
kelRenderSpec* kelEnvMapSpecDB::NewSpec(const char* path) {
    return Make<kelEnvMapSpec>(path);
}
