// The sun of the photorealistic renders: where it stands in the sky for a
// place and a moment, and what colour and strength its light has there.
//
// A moment is a plain value: a civil date and time with the whole-hour zone
// it is counted in (hours east of Greenwich). The position follows the NOAA
// solar calculator (after Meeus, "Astronomical Algorithms"): true geometric
// altitude, no refraction, good to about 0.01 degree between 1800 and 2100.
// The colour is sunlight after the air it crosses: the air mass at that
// altitude (Kasten and Young) times a Rayleigh and an aerosol extinction per
// channel beyond that of the zenith, scaled so the brightest channel is 1 (a
// high sun is white); the sun below the horizon is black. The optional sky parameters (cloudiness, pressure,
// Angstrom alpha, aerosol optical depth) feed the same extinction.
//
// The clock is a service: the wall clock by default, a fixed one in tests.
//
// Pure functions apart from the clock; any thread.
#pragma once

#include <cstdint>
#include <ctime>

struct SunTimeDate {
    int32_t year = 2000, month = 1, day = 1;  // month 1 to 12
    int32_t hour = 12, minute = 0, second = 0;
    int32_t zone = 0;  // whole hours east of Greenwich
};

// The sky parameters; the defaults are clear air at sea level.
struct SunSkyParams {
    double cloudiness = 0.0;    // 0 clear to below 1 overcast
    double pressure = 1013.25;  // hPa
    double alpha = 1.3;         // Angstrom exponent
    double aod = 0.1;           // aerosol optical depth at 550 nm
};

struct SunPosition {
    double altitude = 0.0;  // degrees above the horizon (negative below)
    double azimuth = 0.0;   // degrees clockwise from north
};

// Days in a month of a Gregorian year; 0 for a month outside 1 to 12.
int sun_DaysInMonth(int32_t year, int32_t month);
// Whether the date and time is a real one: month 1 to 12, the day within its
// month, hour 0 to 23, minute and second 0 to 59.
bool sun_ValidTimeDate(const SunTimeDate& when);

// The Julian day of the moment (Universal Time).
double sun_JulianDay(const SunTimeDate& when);

// Latitude in degrees north, longitude in degrees east.
SunPosition sun_Position(double latitude, double longitude, const SunTimeDate& when);

// The sun's colour (red, green, blue, 0 to 1) and its intensity for an
// altitude: 0 to 100, the percentage of the light of a sun at the zenith in
// clear air at sea level. sky null: the defaults of SunSkyParams.
void sun_Light(double altitude, const SunSkyParams* sky, double* intensity, double colour[3]);

// The unit vector towards the sun in model coordinates, for a model whose
// north and up directions are given (any length; north is made
// perpendicular to up first). False, (0, 0, 1) given, when north or up is
// zero or north lies along up.
bool sun_Direction(const double north[3], const double up[3], const SunPosition& position, double out[3]);

// The colour of a black body at a temperature in kelvin, as sRGB (0 to 1,
// the brightest channel 1): Planck's law over 380 to 780 nm weighed with the
// CIE 1931 observer (the multi-lobe fit of Wyman, Sloan and Shirley). Deep
// red at low temperatures (500 K and below alike), white near 6500 K, blue
// above.
void sun_TemperatureColour(double kelvin, double rgb[3]);

// ---- The clock ----

struct SunClockReading {
    std::tm local{};         // the local calendar fields of the reading
    long offsetSeconds = 0;  // local minus universal time, seconds
};

class SunClock {
  public:
    virtual ~SunClock() = default;
    virtual SunClockReading Now() = 0;
};
// The installed clock (the wall clock when none is).
SunClock& sun_Clock();
// Null puts the wall clock back.
void sun_SetClock(SunClock* clock);

// The zone of a platform offset: rounded to the whole hour and accepted from
// -13 to +14 (offsets beyond are held to that range).
int32_t sun_ZoneOfOffset(long offsetSeconds);
// The clock's present local date, time and zone.
SunTimeDate sun_Now();
