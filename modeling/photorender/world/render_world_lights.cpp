// The render world's lights, backdrop and the file names given to the kit.
#include <cstring>

#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_photoreal.h"

namespace {

// Fills the world's list of lights, sets the kit's background, foreground and environment, and
// turns bare texture names into paths. The typed adders give AddSimpleLight a callback for their
// own shader arguments, and it hands the finished light to AddLight. LoadLights reaches the same
// AddLight through LoadLight, so both routes store into lights_, which owns the lights, and keep
// ambientLightIndex_ current. SetEnvironment swaps the kit environment and keeps the shaders that
// show it in members.
constexpr short kTexturesFolder = 12;

}  // namespace

// Takes ownership of the light; only a null pointer is refused. A light whose shader is missing or
// cannot be enquired is still stored, just not noted as ambient.
bool RenderWorld::AddLight(std::unique_ptr<kelShaderLight> light) {
    if (!light)
        return false;
    // The world remembers which of its lights is the ambient one: a sun-only
    // scene keeps just that light beside the sun.
    const char* prototype = nullptr;
    // The index is taken before push_back, so it equals the place the light is about to get: with
    // two lights stored, an ambient one gets 2. A later ambient light overwrites the index.
    if (light->GetShPtr() &&
        LiShaderEnquire(light->GetShPtr(), nullptr, &prototype, nullptr, nullptr) == LI_OK &&
        prototype != nullptr && std::strcmp(prototype, "ambient") == 0)
        ambientLightIndex_ = static_cast<int32_t>(lights_.size());
    lights_.push_back(std::move(light));
    return true;
}

// Sets intensity and colour, then lets the callback set the rest. An empty callback is skipped, as
// for the ambient light; one that returns false drops the light before it reaches the world.
bool RenderWorld::AddSimpleLight(const char* kitName, double intensity, const Pt3D& colour,
                                 const std::function<bool(kelShaderLight&)>& arguments,
                                 kelShaderLight** out) {
    if (out)
        *out = nullptr;
    auto light = std::make_unique<kelShaderLight>(kitName);
    if (!light->GetShPtr())
        return false;
    light->SetIntensity(intensity);
    light->SetColor(colour);
    if (arguments && !arguments(*light))
        return false;
    // The raw pointer must be taken before the move empties light. What the caller gets through
    // out still belongs to lights_ and must not be deleted.
    kelShaderLight* made = light.get();
    if (!AddLight(std::move(light)))
        return false;
    if (out)
        *out = made;
    return true;
}

bool RenderWorld::AddAmbientLight(double intensity, const Pt3D& colour, kelShaderLight** out) {
    return AddSimpleLight("ambient", intensity, colour, nullptr, out);
}

bool RenderWorld::AddDistantLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to,
                                  kelShaderLight** out) {
    // Capturing by reference works because AddSimpleLight runs the callback before it returns and
    // does not keep it.
    return AddSimpleLight(
        "distant", intensity, colour,
        [&](kelShaderLight& l) {
            l.SetArgPoint("location", location);
            l.SetArgPoint("to", to);
            l.SetShadows(1);
            return true;
        },
        out);
}

bool RenderWorld::AddSpotLight(double intensity, const Pt3D& colour, const Pt3D& location, const Pt3D& to,
                               double coneAngle, kelShaderLight** out) {
    return AddSimpleLight(
        "spot", intensity, colour,
        [&](kelShaderLight& l) {
            l.SetArgPoint("location", location);
            l.SetArgPoint("to", to);
            l.SetArgDouble("cone angle", coneAngle);
            l.SetShadows(1);
            return true;
        },
        out);
}

bool RenderWorld::AddPointLight(double intensity, const Pt3D& colour, const Pt3D& location,
                                kelShaderLight** out) {
    return AddSimpleLight(
        "point", intensity, colour,
        [&](kelShaderLight& l) {
            l.SetArgPoint("location", location);
            l.SetShadows(1);
            return true;
        },
        out);
}

bool RenderWorld::AddProjectorLight(double intensity, const Pt3D& colour, const Pt3D& location,
                                    const Pt3D& to, const char* fileName, const Pt3D& up, double angle,
                                    kelShaderLight** out) {
    return AddSimpleLight(
        "projector", intensity, colour,
        [&](kelShaderLight& l) {
            // The path is a temporary string that lives until this call ends, so its c_str() must
            // not be kept for later use.
            l.SetArgString("file name", _FixFileName(fileName).c_str());
            l.SetArgPoint("location", location);
            l.SetArgPoint("to", to);
            l.SetArgVector("up", up);
            l.SetArgDouble("angle", angle);
            l.SetShadows(1);
            return true;
        },
        out);
}

// Each entry name in listSection is the name of another section that describes one light. A light
// that fails is not counted and the loop goes on: three names, one without a Type, give 2.
int RenderWorld::LoadLights(IniFile& ini, const char* listSection, bool resetFirst) {
    if (resetFirst)
        ResetWorldLights();
    std::list<std::string> names;
    ini.GetEntryNames(listSection, names);
    int count = 0;
    for (const std::string& name : names)
        count += LoadLight(ini, name.c_str()) ? 1 : 0;
    return count;
}

// An empty Type returns false without a log entry; later failures are logged with type and
// section.
bool RenderWorld::LoadLight(IniFile& ini, const char* section) {
    char type[64] = "";
    ini.GetString(section, "Type", "", type, sizeof type);
    if (!type[0])
        return false;
    auto light = std::make_unique<kelShaderLight>(type);
    if (!light->GetShPtr() || !light->LoadShaderArgsIni(ini, section)) {
        LOGGER_Error((std::string(type) + ".LoadShaderArgsIni (" + section + ") failed").c_str(), __FILE__,
                     __LINE__);
        return false;
    }
    if (!AddLight(std::move(light))) {
        LOGGER_Error((std::string(type) + ".AddLight (" + section + ") failed").c_str(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool RenderWorld::SetBackground(const kelShader& background) {
    return LiBackgroundSet(background.GetShPtr()) == LI_OK;
}

bool RenderWorld::SetForeground(const kelShader& foreground) {
    return LiForegroundSet(foreground.GetShPtr()) == LI_OK;
}

bool RenderWorld::SetEnvironment(const EnvironmentMapRecord* record, const kelShader* primary) {
    // The old environment is detached from the kit before it is destroyed. Zeroing the handle lets
    // a null record end in LiEnvironmentSet(0) below.
    if (environment_) {
        LiEnvironmentSet(0);
        LiEnvironmentDestroy(environment_);
        environment_ = 0;
    }
    if (record) {
        environment_ = record->CreateKitEnvironment();
        // Rays that leave the scene see the environment in mirrors and
        // through glass, and the primary background straight on.
        auto environment = std::make_unique<kelShaderBackground>("environment");
        auto rayCube = std::make_unique<kelShaderBackground>("ray cube");
        kelShaderBackground fallback("graduated");
        kelShader direct(primary && primary->GetShPtr() ? *primary : fallback);
        rayCube->SetArgShader("primary shader", direct);
        rayCube->SetArgShader("secondary shader", *environment);
        rayCube->SetArgShader("refracted shader", direct);
        rayCube->SetArgShader("reflected shader", *environment);
        SetBackground(*rayCube);
        // Assigned after SetBackground, because this destroys the shader objects of the previous
        // call, which could be the kit's background until then.
        environmentBackground_ = std::move(environment);
        rayCube_ = std::move(rayCube);
    }
    return LiEnvironmentSet(environment_) == LI_OK;
}

// Returns a name with a slash or backslash unchanged, without checking that it exists:
// "maps/wood.jpg" passes through, while "wood.jpg" is looked up in the textures folder. Null,
// empty and unfound names give an empty string.
std::string _FixFileName(const char* name) {
    if (!name || !*name)
        return "";
    // A folder part in either spelling means the caller gave a path.
    if (std::strpbrk(name, "\\/"))
        return name;
    kelFolder folder(kTexturesFolder, "", "", 1, 31);
    std::string path;
    if (!folder.Find(name, path)) {
        LOGGER_Error((std::string("_FixFileName: \"") + name + "\" is not in the textures folder").c_str(),
                     __FILE__, __LINE__);
        return "";
    }
    return path;
}
