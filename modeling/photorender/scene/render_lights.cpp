// Light entities as kit lights and the kit light list of a render.
#include <cmath>
#include <cstring>

#include "modeling/base/msglog.h"
#include "modeling/display/light/light.h"
#include "modeling/math/lines.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_photoreal.h"

namespace {

void Failed(const char* text) {
    LOGGER_Error(text, __FILE__, __LINE__);
}

Pt3D ColourOf(const EntData& light) {
    Color8 c;
    light.GetColor(&c);
    return Pt3D(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

}  // namespace

int32_t ren_LightFallOffCode(int32_t fallOffType) {
    return fallOffType >= 2 && fallOffType <= 5 ? fallOffType : LI_FALL_OFF_NONE;
}

void ren_SetLightShadowQuality(kelShaderLight* shader, const LightClass* light) {
    if (shader == nullptr || light == nullptr || !shader->GetShPtr())
        return;
    const LightData& d = light->Data();
    switch (d.shadowSoftness) {
        case 2:
            LiLightSetShadowPreset(shader->GetShPtr(), 1);
            break;
        case 3:
            LiLightSetShadowPreset(shader->GetShPtr(), 2);
            break;
        case 4:
            LiLightSetShadowPreset(shader->GetShPtr(), 3);
            break;
        case 5:
            shader->SetShadowParams(d.shadowResolution, d.shadowSoftnessValue, d.shadowQuality, 0.0);
            break;
        default:
            LiLightSetShadowPreset(shader->GetShPtr(), 0);
            break;
    }
    shader->SetArgBool("scattering", d.scattering);
}

bool RenderWorld::AddLightEntity(EntData* entity, double scale) {
    auto* light = dynamic_cast<LightClass*>(entity);
    if (light == nullptr || light->Data().on == 0)
        return false;
    if (!(scale > 0.0))
        scale = 1.0;
    const LightData& d = light->Data();
    const double intensity = d.intensity * scale;
    const Pt3D colour = ColourOf(*light);
    const bool twoPoints = light->NumDefPts() >= 2;
    const Pt3D from = light->NumDefPts() >= 1 ? light->RefPts(0) : Pt3D();
    const Pt3D to = twoPoints ? light->RefPts(1) : Pt3D(0.0, 0.0, 0.0);
    const int32_t fallOff = ren_LightFallOffCode(d.falloff);
    kelShaderLight* shader = nullptr;
    switch (light->Kind()) {
        case LIGHT_DISTANT:
            if (!AddDistantLight(intensity, colour, from, to, &shader)) {
                Failed("AddDistantLight() failed");
                return false;
            }
            break;
        case LIGHT_POINT:
            if (!AddPointLight(intensity, colour, from, &shader)) {
                Failed("AddPointLight() failed");
                return false;
            }
            shader->SetArgEnum("fall off", fallOff);
            break;
        case LIGHT_SPOT: {
            if (d.imageFile[0] != '\0') {
                Pt3D axis(to.x - from.x, to.y - from.y, to.z - from.z);
                Pt3D first, second;
                Pt3D_MakeFrameAxes(axis, &first, &second);
                if (!AddProjectorLight(intensity, colour, from, to, d.imageFile, second, d.coneAngle,
                                       &shader)) {
                    Failed("AddProjectorLight() failed");
                    return false;
                }
            } else {
                if (!AddSpotLight(intensity, colour, from, to, d.coneAngle, &shader)) {
                    Failed("AddSpotLight() failed");
                    return false;
                }
                shader->SetArgDouble("cone delta angle", d.coneDeltaAngle);
                shader->SetArgDouble("beam distribution", d.beamDistribution);
            }
            shader->SetArgEnum("fall off", fallOff);
            break;
        }
        case LIGHT_AMBIENT: {
            // The program-wide ambient light stands for every ambient entity.
            if (!Options().useAmbientLight)
                return false;
            uint8_t rgb[3];
            GetAmbientLightColour(rgb);
            if (!AddAmbientLight(GetAmbientLightIntensity(),
                                 Pt3D(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0), &shader)) {
                Failed("AddAmbientLight() failed");
                return false;
            }
            return true;
        }
        default:
            // Kind 3 gives no light; line and area lights have no emitter here.
            if (light->Kind() == LIGHT_LINE || light->Kind() == LIGHT_AREA)
                LOGGER_Warning("A line or area light is left out of the render", __FILE__, __LINE__);
            return false;
    }
    shader->SetShadows(d.shadows);
    ren_SetLightShadowQuality(shader, light);
    return true;
}

LiShaderReference RenderWorld::BuildLightList(bool shadows) {
    LiShaderReference list = nullptr;
    auto append = [&list](LiShader shader) {
        if (shader == nullptr)
            return;
        LiShaderReference one = LiShaderReferenceCreate(shader);
        if (one == nullptr)
            return;
        if (list == nullptr)
            list = one;
        else
            LiShaderReferenceAppend(list, one);
    };
    // A render reads the model's render settings; it never makes them.
    SunSkyRecord* sun = rend_GetModelSunSky(false);
    const bool sunOn = sun != nullptr && sun->IsOn();
    if (sunOn) {
        rend_SetModelSunLight(nullptr);
        rend_UpdateModelSunLight();
        if (kelShaderLight* sunLight = rend_GetModelSunLight())
            append(sunLight->GetShPtr());
        if (!sun->useSceneLights) {
            // The sun alone, with the ambient light of the scene when it has one.
            if (Options().useAmbientLight && ambientLightIndex_ >= 0 &&
                ambientLightIndex_ < static_cast<int32_t>(lights_.size()) && lights_[ambientLightIndex_])
                append(lights_[ambientLightIndex_]->GetShPtr());
            return list;
        }
    }
    for (int32_t i = 0; i < static_cast<int32_t>(lights_.size()); ++i) {
        kelShaderLight* light = lights_[i].get();
        if (light == nullptr || !light->GetShPtr())
            continue;
        if (i != ambientLightIndex_) {
            const int16_t on = shadows && light->Shadows() ? 1 : 0;
            light->SetArgBool("shadows", on);
            LiLightDestroyShadow(light->GetShPtr());
            if (on)
                LiLightCreateShadow(light->GetShPtr());
        }
        append(light->GetShPtr());
    }
    return list;
}
