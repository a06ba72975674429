// The scene items of the render library (see scene_specs.h).
#include "modeling/photorender/utils/scene_specs.h"

#include <new>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/envmap_record.h"

kelBackgroundSpec::kelBackgroundSpec(const char* path)
    : kelRenderSpec(SCENESPEC_BACKGROUND_FOLDER, path, nullptr) {}
kelBackgroundSpec::~kelBackgroundSpec() = default;

int kelBackgroundSpec::ApplyToEntity(EntData* /*entity*/) {
    if (kelModelRenderProps* model = rend_GetModelRenderProps(false))
        model->SetDefaultBackground(0);
    return rend_ApplyBackgroundSpec(this, 1) ? 1 : 0;
}

kelForegroundSpec::kelForegroundSpec(const char* path)
    : kelRenderSpec(SCENESPEC_FOREGROUND_FOLDER, path, nullptr) {}
kelForegroundSpec::~kelForegroundSpec() = default;

int kelForegroundSpec::ApplyToEntity(EntData* /*entity*/) {
    return rend_ApplyForegroundSpec(this, 1) ? 1 : 0;
}

kelEnvMapSpec::kelEnvMapSpec(const char* path) : kelRenderSpec(SCENESPEC_ENVMAP_FOLDER, path, nullptr) {
    previewEnvironment = 1;
}
kelEnvMapSpec::~kelEnvMapSpec() = default;

bool kelEnvMapSpec::ReadEnvironmentMap(IniFile& ini, EnvironmentMapRecord* record) const {
    return record && record->ReadIni(ini);
}

int kelEnvMapSpec::ApplyToEntity(EntData* /*entity*/) {
    return rend_ApplyEnvironmentSpec(this, 1) ? 1 : 0;
}

kelDecalSpec::kelDecalSpec(const char* path) : kelRenderSpec(SCENESPEC_DECAL_FOLDER, path, nullptr) {}
kelDecalSpec::~kelDecalSpec() = default;

int kelDecalSpec::ApplyToEntity(EntData* entity) {
    if (!entity || !entity->Flags().IsSelected() || !entity->IsVisible())
        return 0;
    return AcceptsEntityType(entity->Type(), entity->Flags().subType) ? 1 : 0;
}

namespace {
template <class Item>
kelRenderSpec* Make(const char* path) {
    return new (std::nothrow) Item(path);
}
}  // namespace

// Each library loads only once its own kind is in place, so that the folder
// scan makes items of that kind.
kelBackgroundSpecDB::kelBackgroundSpecDB(int load)
    : kelRenderSpecDB(SCENESPEC_BACKGROUND_FOLDER, "Backgrounds", 4, 0) {
    if (load)
        Load(0, SCENESPEC_BACKGROUND_FOLDER);
}
kelBackgroundSpecDB::~kelBackgroundSpecDB() {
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
kelRenderSpec* kelEnvMapSpecDB::NewSpec(const char* path) {
    return Make<kelEnvMapSpec>(path);
}
