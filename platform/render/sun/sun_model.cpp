// The sun's position, colour and intensity, and the clock (see sun_model.h).
#include "platform/render/sun/sun_model.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

double Rad(double degrees) {
    return degrees * kDeg;
}
double Deg(double radians) {
    return radians / kDeg;
}
double Wrap360(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Relative optical air mass at an altitude in degrees (Kasten and Young 1989).
double AirMass(double altitude) {
    const double h = std::max(altitude, 0.0);
    return 1.0 / (std::sin(Rad(h)) + 0.50572 * std::pow(h + 6.07995, -1.6364));
}

// Wavelengths (micrometres) standing for the red, green and blue channels.
constexpr double kWavelength[3] = {0.65, 0.55, 0.45};

// Optical depth of one channel: Rayleigh scattering scaled by the pressure,
// plus the aerosols by the Angstrom law.
double Rayleigh(double l) {
    return 0.008569 * std::pow(l, -4.0) * (1.0 + 0.0113 * std::pow(l, -2.0) + 0.00013 * std::pow(l, -4.0));
}
const double kRayleigh[3] = {Rayleigh(kWavelength[0]), Rayleigh(kWavelength[1]), Rayleigh(kWavelength[2])};

double OpticalDepth(int channel, const SunSkyParams& sky) {
    const double rayleigh = kRayleigh[channel];
    const double aerosol = sky.aod * std::pow(kWavelength[channel] / 0.55, -sky.alpha);
    return rayleigh * std::max(sky.pressure, 0.0) / 1013.25 + std::max(aerosol, 0.0);
}

// One lobe of the CIE observer fit: a Gaussian with a left and a right width.
double Lobe(double l, double mean, double left, double right) {
    const double t = (l - mean) / (l < mean ? left : right);
    return std::exp(-0.5 * t * t);
}

double Gamma(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

class WallClock : public SunClock {
  public:
    SunClockReading Now() override {
        SunClockReading reading;
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &reading.local);
        reading.offsetSeconds = reading.local.tm_gmtoff;
        return reading;
    }
};

WallClock g_wallClock;
SunClock* g_clock = nullptr;

}  // namespace

int sun_DaysInMonth(int32_t year, int32_t month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool sun_ValidTimeDate(const SunTimeDate& w) {
    return w.day >= 1 && w.day <= sun_DaysInMonth(w.year, w.month) && w.hour >= 0 && w.hour <= 23 &&
           w.minute >= 0 && w.minute <= 59 && w.second >= 0 && w.second <= 59;
}

double sun_JulianDay(const SunTimeDate& w) {
    int32_t y = w.year, m = w.month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int32_t a = static_cast<int32_t>(std::floor(y / 100.0));
    const int32_t b = 2 - a + static_cast<int32_t>(std::floor(a / 4.0));
    const double midnight =
        std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + w.day + b - 1524.5;
    const double hours = w.hour + w.minute / 60.0 + w.second / 3600.0 - w.zone;
    return midnight + hours / 24.0;
}

SunPosition sun_Position(double latitude, double longitude, const SunTimeDate& when) {
    const double jd = sun_JulianDay(when);
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = Wrap360(280.46646 + t * (36000.76983 + t * 0.0003032));
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double mr = Rad(m), l0r = Rad(l0);
    const double sinM = std::sin(mr);
    const double centre = sinM * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(2 * mr) * (0.019993 - 0.000101 * t) + std::sin(3 * mr) * 0.000289;
    const double omega = Rad(125.04 - 1934.136 * t);
    const double apparentLong = l0 + centre - 0.00569 - 0.00478 * std::sin(omega);
    const double meanObliq =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliq = Rad(meanObliq + 0.00256 * std::cos(omega));
    const double decl = std::asin(std::sin(obliq) * std::sin(Rad(apparentLong)));
    const double tanHalf = std::tan(obliq / 2.0);
    const double y = tanHalf * tanHalf;
    const double eqTime =
        4.0 * Deg(y * std::sin(2 * l0r) - 2 * e * sinM + 4 * e * y * sinM * std::cos(2 * l0r) -
                  0.5 * y * y * std::sin(4 * l0r) - 1.25 * e * e * std::sin(2 * mr));
    // True solar time in minutes, from the local clock time of the zone.
    const double localMinutes = when.hour * 60.0 + when.minute + when.second / 60.0;
    double solarMinutes = std::fmod(localMinutes + eqTime + 4.0 * longitude - 60.0 * when.zone, 1440.0);
    if (solarMinutes < 0)
        solarMinutes += 1440.0;
    const double hourAngle = solarMinutes / 4.0 < 0 ? solarMinutes / 4.0 + 180.0 : solarMinutes / 4.0 - 180.0;
    const double lat = Rad(latitude);
    const double cosZenith =
        std::clamp(std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(Rad(hourAngle)),
                   -1.0, 1.0);
    const double zenith = std::acos(cosZenith);
    SunPosition out;
    out.altitude = 90.0 - Deg(zenith);
    const double denominator = std::cos(lat) * std::sin(zenith);
    if (std::fabs(denominator) < 1e-12) {
        // At a pole or with the sun at the zenith the azimuth is undefined: due south.
        out.azimuth = 180.0;
        return out;
    }
    const double arc =
        Deg(std::acos(std::clamp((std::sin(lat) * cosZenith - std::sin(decl)) / denominator, -1.0, 1.0)));
    out.azimuth = hourAngle > 0 ? Wrap360(arc + 180.0) : Wrap360(540.0 - arc);
    return out;
}

void sun_Light(double altitude, const SunSkyParams* sky, double* intensity, double colour[3]) {
    if (!(altitude > 0.0)) {
        if (intensity)
            *intensity = 0.0;
        colour[0] = colour[1] = colour[2] = 0.0;
        return;
    }
    // The clear sky's depths are worked out once: the swatch asks for them
    // at every keystroke.
    static const SunSkyParams kClear;
    static const double kClearDepth[3] = {OpticalDepth(0, kClear), OpticalDepth(1, kClear),
                                          OpticalDepth(2, kClear)};
    static const double kClearZenith =
        std::exp(-kClearDepth[0]) + std::exp(-kClearDepth[1]) + std::exp(-kClearDepth[2]);
    double depth[3] = {kClearDepth[0], kClearDepth[1], kClearDepth[2]};
    if (sky)
        for (int c = 0; c < 3; ++c)
            depth[c] = OpticalDepth(c, *sky);
    const double mass = AirMass(altitude);
    double transmitted[3];
    double brightest = 0.0;
    for (int c = 0; c < 3; ++c) {
        // Against the sun at the zenith, so that a high sun is white.
        transmitted[c] = std::exp(-depth[c] * (mass - 1.0));
        brightest = std::max(brightest, transmitted[c]);
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = brightest > 0 ? transmitted[c] / brightest : 0.0;
    if (intensity) {
        // Direct light on a level surface, against the clear zenith sun; clouds
        // by Kasten and Czeplak.
        double sum = 0.0;
        for (int c = 0; c < 3; ++c)
            sum += std::exp(-depth[c] * mass);
        const double cloud = std::clamp(sky ? sky->cloudiness : 0.0, 0.0, 1.0);
        const double cloudFactor = 1.0 - 0.75 * std::pow(cloud, 3.4);
        *intensity =
            std::clamp(100.0 * std::sin(Rad(altitude)) * (sum / kClearZenith) * cloudFactor, 0.0, 100.0);
    }
}

bool sun_Direction(const double north[3], const double up[3], const SunPosition& p, double out[3]) {
    const auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    out[0] = 0;
    out[1] = 0;
    out[2] = 1;
    const double upLength = std::sqrt(dot(up, up));
    if (!(upLength > 0))
        return false;
    const double u[3] = {up[0] / upLength, up[1] / upLength, up[2] / upLength};
    // North made perpendicular to up, then normalised.
    const double along = dot(north, u);
    double n[3] = {north[0] - along * u[0], north[1] - along * u[1], north[2] - along * u[2]};
    const double northLength = std::sqrt(dot(n, n));
    if (!(northLength > 1e-12 * std::max(1.0, std::sqrt(dot(north, north)))))
        return false;
    for (double& v : n)
        v /= northLength;
    // East = north x up.
    const double east[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double alt = Rad(p.altitude), az = Rad(p.azimuth);
    const double ground = std::cos(alt);
    for (int i = 0; i < 3; ++i)
        out[i] = ground * (std::cos(az) * n[i] + std::sin(az) * east[i]) + std::sin(alt) * u[i];
    return true;
}

void sun_TemperatureColour(double kelvin, double rgb[3]) {
    // Below 500 K the observer fit's far red tails no longer hold: the
    // colour stays that of 500 K, the deepest red.
    const double t = std::max(kelvin, 500.0);
    constexpr double c2 = 1.4387769e-2;  // second radiation constant, m K
    double x = 0, y = 0, z = 0;
    for (double nm = 380; nm <= 780; nm += 5) {
        const double m = nm * 1e-9;
        // Planck's law without its constant factor, scaled to stay in range.
        const double exponent = c2 / (m * t);
        const double radiance = exponent > 700 ? 0.0 : 1.0 / (std::pow(nm / 500.0, 5) * std::expm1(exponent));
        x += radiance * (1.056 * Lobe(nm, 599.8, 37.9, 31.0) + 0.362 * Lobe(nm, 442.0, 16.0, 26.7) -
                         0.065 * Lobe(nm, 501.1, 20.4, 26.2));
        y += radiance * (0.821 * Lobe(nm, 568.8, 46.9, 40.5) + 0.286 * Lobe(nm, 530.9, 16.3, 31.1));
        z += radiance * (1.217 * Lobe(nm, 437.0, 11.8, 36.0) + 0.681 * Lobe(nm, 459.0, 26.0, 13.8));
    }
    double linear[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                        0.0557 * x - 0.2040 * y + 1.0570 * z};
    double brightest = 0;
    for (double& v : linear) {
        v = std::max(v, 0.0);
        brightest = std::max(brightest, v);
    }
    if (!(brightest > 0)) {
        // So cold that the visible light rounds away: the deepest red.
        rgb[0] = 1;
        rgb[1] = rgb[2] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c)
        rgb[c] = Gamma(linear[c] / brightest);
}

SunClock& sun_Clock() {
    return g_clock ? *g_clock : g_wallClock;
}

void sun_SetClock(SunClock* clock) {
    g_clock = clock;
}

int32_t sun_ZoneOfOffset(long offsetSeconds) {
    const long hours = std::lround(static_cast<double>(offsetSeconds) / 3600.0);
    return static_cast<int32_t>(std::clamp(hours, -13L, 14L));
}

SunTimeDate sun_Now() {
    const SunClockReading r = sun_Clock().Now();
    SunTimeDate now;
    now.year = r.local.tm_year + 1900;
    now.month = r.local.tm_mon + 1;
    now.day = r.local.tm_mday;
    now.hour = r.local.tm_hour;
    now.minute = r.local.tm_min;
    now.second = std::min(r.local.tm_sec, 59);  // a leap second counts as the one before
    now.zone = sun_ZoneOfOffset(r.offsetSeconds);
    return now;
}
