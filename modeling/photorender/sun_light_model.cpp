// The program's sun model (see sun_light_model.h).
#include "modeling/photorender/sun_light_model.h"

#include <algorithm>

namespace {

// Truncates instead of rounding: 0.5 gives 127, and 255 is reached only from 1.0 up. The clamp
// keeps the cast within a byte.
uint8_t Level(double fraction) {
    return static_cast<uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255.0);
}

}  // namespace

SunTimeDate sunlight_StartOf(const SunSkyRecord& r) {
    return SunTimeDate{r.year, r.month, r.day, r.hour, r.minute, r.second, r.timeZone};
}

void SolarSunModel::Position(const SunSkyRecord& record, float* altitude, float* azimuth) {
    const SunPosition p = sun_Position(record.latitude, record.longitude, sunlight_StartOf(record));
    *altitude = static_cast<float>(p.altitude);
    *azimuth = static_cast<float>(p.azimuth);
}

// The record and the units play no part here: the light follows from the altitude and, when given,
// the sky's four values, which are copied by name because the two structs are separate types.
void SolarSunModel::Intensity(const SunSkyRecord& /*record*/, float altitude, const SunSky* sky,
                              int16_t /*units*/, double* intensity, float colour[3]) {
    SunSkyParams params;
    if (sky) {
        params.cloudiness = sky->cloudiness;
        params.pressure = sky->pressure;
        params.alpha = sky->alpha;
        params.aod = sky->aod;
    }
    double rgb[3] = {0, 0, 0};
    // Null, not the default-filled params, tells sun_Light that there is no sky model.
    sun_Light(altitude, sky ? &params : nullptr, intensity, rgb);
    for (int c = 0; c < 3; ++c)
        colour[c] = static_cast<float>(rgb[c]);
}

Color8 sunlight_Colour(double latitude, double longitude, const SunTimeDate& when) {
    const SunPosition p = sun_Position(latitude, longitude, when);
    double rgb[3] = {0, 0, 0};
    // The intensity pointer is null because only the colour is wanted.
    sun_Light(static_cast<float>(p.altitude), nullptr, nullptr, rgb);
    return Color8{Level(rgb[0]), Level(rgb[1]), Level(rgb[2])};
}
