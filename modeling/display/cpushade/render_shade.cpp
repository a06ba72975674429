// The lighting model of the CPU renderers (see render_shade.h).
#include "modeling/display/cpushade/render_shade.h"

#include <algorithm>
#include <cstdint>

#include "modeling/display/light/light.h"
#include "modeling/display/light/light_table.h"

namespace {

// The shading material: ambient and specular coefficients and the shininess
// factor whose square shapes the highlight.
constexpr double kAmbient = 0.3;
constexpr double kSpecular = 1.0;
constexpr double kShininess = 0.5;

}  // namespace

uint8_t render_ToByte(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0);
}

ShadeColour render_ShadePoint(const Pt3D& point, const Pt3D& normal, const Pt3D& viewDirection,
                              const ShadeColour& base) {
    const double k = kShininess * kShininess;
    double diffuse[3] = {0, 0, 0};
    double specular[3] = {0, 0, 0};
    for (int16_t i = 0; i < gLightTable.count; ++i) {
        const LightClass* light = gLightTable.lights[i];
        if (light == nullptr)
            continue;
        Color8 c;
        light->GetColor(&c);
        const double intensity = light->Data().intensity;
        const double lc[3] = {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
        if (light->Kind() == LIGHT_AMBIENT) {
            for (int j = 0; j < 3; ++j)
                diffuse[j] += intensity * lc[j];
            continue;
        }
        Pt3D l;
        const double d = light_GetLightVector(i, point, &l);
        if (d <= 0.0001)
            continue;
        const double n = normal * l;
        if (n > 0)
            for (int j = 0; j < 3; ++j)
                diffuse[j] += intensity * lc[j] * n * d;
        const Pt3D reflected = 2 * n * normal - l;
        const double r = reflected * viewDirection;
        if (r > 0) {
            const double s = d * k * r / (r * r * (k - 1) + 1);
            for (int j = 0; j < 3; ++j)
                specular[j] += intensity * lc[j] * s;
        }
    }
    const double b[3] = {base.r, base.g, base.b};
    double out[3];
    for (int j = 0; j < 3; ++j)
        out[j] = std::min(1.0, (diffuse[j] + kAmbient) * b[j] + specular[j] * kSpecular);
    if (out[0] == 1.0 && out[1] == 1.0 && out[2] == 1.0)
        return ShadeColour{0.9, 0.9, 0.9};
    return ShadeColour{out[0], out[1], out[2]};
}
