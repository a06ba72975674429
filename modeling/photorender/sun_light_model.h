// The program's sun model: where the sun stands and what light it gives for a
// sun-and-sky record's place and start moment, over the renders' own solar
// calculation (platform/render/sun). Installed at start-up in place of the
// plain zenith sun, so the kit's sun light and the sun-light settings' swatch
// see one and the same sun.
#pragma once

#include "modeling/appstate/pen.h"
#include "modeling/photorender/sunsky_record.h"
#include "platform/render/sun/sun_model.h"

class SolarSunModel : public SunModel {
  public:
    void Position(const SunSkyRecord& record, float* altitude, float* azimuth) override;
    void Intensity(const SunSkyRecord& record, float altitude, const SunSky* sky, int16_t units,
                   double* intensity, float colour[3]) override;
};

// The record's start date, time and zone as a moment.
SunTimeDate sunlight_StartOf(const SunSkyRecord& record);
// The colour of the sun for a place and moment without a sky model, each
// channel held to 0..1, times 255 and truncated.
Color8 sunlight_Colour(double latitude, double longitude, const SunTimeDate& when);
