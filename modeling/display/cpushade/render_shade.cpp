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

// Clamping comes first because converting an out-of-range double to uint8_t is undefined. The
// fraction is dropped, not rounded: 0.5 gives 127.5 and so 127.
uint8_t render_ToByte(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0);
}

std::vector<ShadeLight> render_ShadeLights() {
    std::vector<ShadeLight> out;
    for (int16_t i = 0; i < gLightTable.count; ++i) {
        const LightClass* light = gLightTable.lights[i];
        if (light == nullptr)
            continue;
        ShadeLight s;
        Color8 c;
        light->GetColor(&c);
        s.colour[0] = c.red / 255.0;
        s.colour[1] = c.green / 255.0;
        s.colour[2] = c.blue / 255.0;
        s.intensity = light->Data().intensity;
        s.ambient = light->Kind() == LIGHT_AMBIENT;
        // A point or spot light without points does not count as positional. It takes the last
        // branch below and gets a direction from light_GetLightVector, as a distant light does.
        s.positional = (light->Kind() == LIGHT_POINT || light->Kind() == LIGHT_SPOT) && light->HasPoints();
        if (s.positional)
            s.position = light->RefPts(0);
        else if (!s.ambient)
            light_GetLightVector(i, Pt3D(), &s.towards);
        out.push_back(s);
    }
    return out;
}

ShadeColour render_ShadePointWith(const std::vector<ShadeLight>& lights, const Pt3D& point,
                                  const Pt3D& normal, const Pt3D& viewDirection, const ShadeColour& base) {
    const double k = kShininess * kShininess;
    double diffuse[3] = {0, 0, 0};
    double specular[3] = {0, 0, 0};
    for (const ShadeLight& light : lights) {
        // An ambient light has no direction, so it adds its colour unscaled and skips both the
        // facing test and the highlight.
        if (light.ambient) {
            for (int j = 0; j < 3; ++j)
                diffuse[j] += light.intensity * light.colour[j];
            continue;
        }
        // Every light answers the factor 1 (no cone, no fall-off).
        const double d = 1.0;
        Pt3D l = light.towards;
        if (light.positional)
            (light.position - point).Normalized(&l);
        const double n = normal * l;
        if (n > 0)
            for (int j = 0; j < 3; ++j)
                diffuse[j] += light.intensity * light.colour[j] * n * d;
        const Pt3D reflected = 2 * n * normal - l;
        const double r = reflected * viewDirection;
        if (r > 0) {
            // With k = 0.25 the factor is 1 at r = 1 and falls off quickly: r = 0.5 gives 0.125 /
            // 0.8125, about 0.15. For r up to 1 the divisor stays at k or above, so it cannot
            // reach zero.
            const double s = d * k * r / (r * r * (k - 1) + 1);
            for (int j = 0; j < 3; ++j)
                specular[j] += light.intensity * light.colour[j] * s;
        }
    }
    const double b[3] = {base.r, base.g, base.b};
    double out[3];
    // The base colour scales the diffuse sum and the ambient 0.3 but not the highlight, which
    // keeps the light's own colour.
    for (int j = 0; j < 3; ++j)
        out[j] = std::min(1.0, (diffuse[j] + kAmbient) * b[j] + specular[j] * kSpecular);
    // The exact comparison works because std::min yields exactly 1.0 for a limited component.
    if (out[0] == 1.0 && out[1] == 1.0 && out[2] == 1.0)
        return ShadeColour{0.9, 0.9, 0.9};
    return ShadeColour{out[0], out[1], out[2]};
}

// Rebuilds the light list on each call. Code that shades many points takes the list once and calls
// render_ShadePointWith, as the scanline renderer does.
ShadeColour render_ShadePoint(const Pt3D& point, const Pt3D& normal, const Pt3D& viewDirection,
                              const ShadeColour& base) {
    return render_ShadePointWith(render_ShadeLights(), point, normal, viewDirection, base);
}
