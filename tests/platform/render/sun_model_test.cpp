// The sun's position against almanac values, its colour and intensity through
// the air, the model orientation, the calendar checks and the clock's zone.
#include "platform/render/sun/sun_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// One row pairs a local time with the sun's expected place, angles in degrees. Longitude is
// positive to the east, and the last number of the time is the zone in whole hours east of UTC, so
// {2024, 6, 21, 12, 0, 0, 1} is 11:00 UTC.
struct AlmanacCase {
    const char* place;
    double latitude, longitude;
    SunTimeDate when;
    double altitude, azimuth;  // true geometric altitude, azimuth from north
};

// Values of the VSOP87 almanac (no refraction) for three places, four moments each.
const AlmanacCase kAlmanac[] = {
    {"Zurich", 47.3769, 8.5417, {2024, 3, 20, 10, 0, 0, 1}, 32.187, 132.924},
    {"Zurich", 47.3769, 8.5417, {2024, 6, 21, 12, 0, 0, 1}, 65.425, 164.547},
    {"Zurich", 47.3769, 8.5417, {2024, 9, 22, 15, 30, 0, 1}, 26.964, 236.381},
    {"Zurich", 47.3769, 8.5417, {2025, 12, 21, 8, 15, 30, 1}, -0.117, 125.817},
    {"Sydney", -33.8688, 151.2093, {2024, 3, 20, 10, 0, 0, 10}, 45.623, 46.807},
    {"Sydney", -33.8688, 151.2093, {2024, 6, 21, 12, 0, 0, 10}, 32.687, 359.181},
    {"Sydney", -33.8688, 151.2093, {2024, 9, 22, 15, 30, 0, 10}, 27.935, 291.022},
    {"Sydney", -33.8688, 151.2093, {2025, 12, 21, 8, 15, 30, 10}, 41.698, 92.497},
    {"New York", 40.7128, -74.0060, {2024, 3, 20, 10, 0, 0, -5}, 40.777, 137.416},
    {"New York", 40.7128, -74.0060, {2024, 6, 21, 12, 0, 0, -5}, 72.717, 181.552},
    {"New York", 40.7128, -74.0060, {2024, 9, 22, 15, 30, 0, -5}, 25.405, 245.672},
    {"New York", 40.7128, -74.0060, {2025, 12, 21, 8, 15, 30, -5}, 8.195, 130.854},
};

double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

TEST(SunPosition, MatchesTheAlmanacWithinATenthOfADegree) {
    for (const AlmanacCase& c : kAlmanac) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.when.month) + "/" +
                     std::to_string(c.when.day));
        const SunPosition p = sun_Position(c.latitude, c.longitude, c.when);
        EXPECT_NEAR(p.altitude, c.altitude, 0.1);
        EXPECT_LE(AngleGap(p.azimuth, c.azimuth), 0.1);
    }
}

TEST(SunPosition, TheSameMomentInAnotherZoneGivesTheSameSun) {
    const SunTimeDate inZurich{2024, 6, 21, 12, 0, 0, 1};
    const SunTimeDate inUtc{2024, 6, 21, 11, 0, 0, 0};
    // Midnight on 22 June at +13 is 11:00 UTC on 21 June, so the conversion has to step back over
    // a date boundary to land on the same instant.
    const SunTimeDate acrossMidnight{2024, 6, 22, 0, 0, 0, 13};
    const SunPosition a = sun_Position(47.3769, 8.5417, inZurich);
    const SunPosition b = sun_Position(47.3769, 8.5417, inUtc);
    const SunPosition c = sun_Position(47.3769, 8.5417, acrossMidnight);
    EXPECT_NEAR(a.altitude, b.altitude, 1e-9);
    EXPECT_NEAR(a.azimuth, b.azimuth, 1e-9);
    EXPECT_NEAR(a.altitude, c.altitude, 1e-9);
    EXPECT_NEAR(a.azimuth, c.azimuth, 1e-9);
}

TEST(SunLight, ReddensTowardsTheHorizonAndIsBlackBelowIt) {
    double intensity = 0, colour[3] = {0, 0, 0};
    for (double altitude : {0.5, 2.0, 5.0}) {
        SCOPED_TRACE(altitude);
        sun_Light(altitude, nullptr, &intensity, colour);
        EXPECT_GE(colour[0], colour[1]);
        EXPECT_GE(colour[1], colour[2]);
        EXPECT_LT(colour[2], 0.5);
    }
    sun_Light(80.0, nullptr, &intensity, colour);
    for (double v : colour)
        EXPECT_GT(v, 0.85);
    EXPECT_GT(intensity, 90.0);
    // Zero altitude already counts as night. The outputs still hold the daylight result of an
    // earlier call, so exact zeros also prove that the function writes them and does not return
    // early.
    for (double altitude : {0.0, -0.01, -30.0}) {
        sun_Light(altitude, nullptr, &intensity, colour);
        EXPECT_EQ(intensity, 0.0);
        EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0);
    }
    double high = 0, low = 0;
    sun_Light(60.0, nullptr, &high, colour);
    sun_Light(10.0, nullptr, &low, colour);
    EXPECT_GT(high, low);
}

TEST(SunLight, AHazierOrCloudierSkyDimsAndReddens) {
    double clearIntensity = 0, clear[3], hazyIntensity = 0, hazy[3], cloudyIntensity = 0, cloudy[3];
    SunSkyParams hazySky;
    hazySky.aod = 0.8;
    SunSkyParams cloudySky;
    cloudySky.cloudiness = 0.9;
    sun_Light(20.0, nullptr, &clearIntensity, clear);
    sun_Light(20.0, &hazySky, &hazyIntensity, hazy);
    sun_Light(20.0, &cloudySky, &cloudyIntensity, cloudy);
    EXPECT_LT(hazyIntensity, clearIntensity);
    EXPECT_LT(hazy[2], clear[2]);
    EXPECT_LT(cloudyIntensity, clearIntensity);
}

TEST(SunTemperature, RedWhenCoolWhiteAtDaylightBlueWhenHot) {
    double rgb[3];
    for (double kelvin : {150.0, 1000.0, 1700.0, 2800.0}) {
        SCOPED_TRACE(kelvin);
        sun_TemperatureColour(kelvin, rgb);
        EXPECT_DOUBLE_EQ(rgb[0], 1.0);
        EXPECT_GE(rgb[1], rgb[2]);
        EXPECT_LT(rgb[2], 0.8);
    }
    sun_TemperatureColour(6500.0, rgb);
    for (double v : rgb)
        EXPECT_GT(v, 0.93);
    sun_TemperatureColour(20000.0, rgb);
    EXPECT_DOUBLE_EQ(rgb[2], 1.0);
    EXPECT_LT(rgb[0], 0.8);
    // Blue over red grows with the temperature.
    double previous = -1;
    for (double kelvin = 1000; kelvin <= 20000; kelvin += 500) {
        sun_TemperatureColour(kelvin, rgb);
        const double ratio = rgb[2] / rgb[0];
        EXPECT_GE(ratio, previous) << kelvin;
        previous = ratio;
    }
}

TEST(SunDirection, NorthAndUpAreNormalisedBeforeUse) {
    const SunPosition southAt45{45.0, 180.0};
    const double north[3] = {0, 1, 0}, up[3] = {0, 0, 1};
    const double longNorth[3] = {0, 2, 0}, longUp[3] = {0, 0, 6};
    const double tiltedNorth[3] = {0, 3, 3};  // not perpendicular to up: its part along up is dropped
    double a[3], b[3], c[3];
    ASSERT_TRUE(sun_Direction(north, up, southAt45, a));
    ASSERT_TRUE(sun_Direction(longNorth, longUp, southAt45, b));
    ASSERT_TRUE(sun_Direction(tiltedNorth, longUp, southAt45, c));
    const double s = std::sqrt(0.5);
    // For altitude 45 and azimuth 180 the vector is -cos 45 along north and sin 45 along up, about
    // {0, -0.7071, 0.7071}. For the tilted north, {0, 3, 3} less its part along up, {0, 0, 3},
    // leaves {0, 3, 0}, which normalises to the same north.
    const double expected[3] = {0, -s, s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], expected[i], 1e-12);
        EXPECT_NEAR(b[i], expected[i], 1e-12);
        EXPECT_NEAR(c[i], expected[i], 1e-12);
    }
    // East of a model with north +y and up +z is +x.
    double east[3];
    ASSERT_TRUE(sun_Direction(north, up, SunPosition{0.0, 90.0}, east));
    EXPECT_NEAR(east[0], 1.0, 1e-12);
    const double zero[3] = {0, 0, 0};
    EXPECT_FALSE(sun_Direction(zero, up, southAt45, a));
    EXPECT_FALSE(sun_Direction(north, zero, southAt45, a));
    // North parallel to up leaves nothing once its part along up is removed, so there is no
    // heading to measure from.
    EXPECT_FALSE(sun_Direction(up, up, southAt45, a));
    // A refused call still writes its output: a[2] was about 0.707 after the first call and now
    // reads 1.0.
    EXPECT_EQ(a[2], 1.0);
}

TEST(SunCalendar, TheDayIsCheckedAgainstItsMonthAndYear) {
    struct Case {
        SunTimeDate when;
        bool valid;
    };
    // 1900 divides by 100 but not by 400 and has no 29 February, while 2000 divides by 400 and has
    // one. The clock fields are tried just past their ends: hour 24, minute 60, second 60 and hour
    // -1.
    const Case cases[] = {
        {{2024, 2, 29, 0, 0, 0, 0}, true},     {{2023, 2, 29, 0, 0, 0, 0}, false},
        {{1900, 2, 29, 0, 0, 0, 0}, false},    {{2000, 2, 29, 0, 0, 0, 0}, true},
        {{2024, 2, 31, 0, 0, 0, 0}, false},    {{2024, 4, 31, 0, 0, 0, 0}, false},
        {{2024, 12, 31, 23, 59, 59, 0}, true}, {{2024, 1, 0, 0, 0, 0, 0}, false},
        {{2024, 13, 1, 0, 0, 0, 0}, false},    {{2024, 1, 1, 24, 0, 0, 0}, false},
        {{2024, 1, 1, 0, 60, 0, 0}, false},    {{2024, 1, 1, 0, 0, 60, 0}, false},
        {{2024, 1, 1, -1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.when.year) + "-" + std::to_string(c.when.month) + "-" +
                     std::to_string(c.when.day) + " " + std::to_string(c.when.hour));
        EXPECT_EQ(sun_ValidTimeDate(c.when), c.valid);
    }
    EXPECT_DOUBLE_EQ(sun_JulianDay({2000, 1, 1, 12, 0, 0, 0}), 2451545.0);
}

// Switches the process's time zone for the life of the object and puts the former one back on
// destruction, even when a check leaves the test early. TZ is shared by the whole process, so two
// of these must not overlap in different threads.
class FixedZone {
  public:
    explicit FixedZone(const char* tz) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        // The text is copied before setenv replaces the variable, since the pointer from getenv
        // may not survive that. hadOld_ tells a variable that was unset from one that was set but
        // empty.
        if (old)
            old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FixedZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool hadOld_ = false;
    std::string old_;
};

TEST(SunClock, TheZoneComesFromThePlatformOffset) {
    struct Case {
        const char* tz;  // POSIX form: the offset is west of Greenwich
        int32_t zone;
    };
    // Zones are whole hours, so India's 5.5 hours is expected as 6. The POSIX sign is turned
    // round: SST11 lies 11 hours west and gives -11.
    const Case cases[] = {{"IST-5:30", 6}, {"NZST-12", 12}, {"SST11", -11}, {"LINT-14", 14}, {"UTC0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        FixedZone zone(c.tz);
        const SunTimeDate now = sun_Now();
        EXPECT_EQ(now.zone, c.zone);
        EXPECT_TRUE(sun_ValidTimeDate(now));
    }
    EXPECT_EQ(sun_ZoneOfOffset(-15 * 3600), -13);
    EXPECT_EQ(sun_ZoneOfOffset(13 * 3600), 13);
}

TEST(SunClock, AnInstalledClockIsReadInPlaceOfTheWallClock) {
    struct Fixed : SunClock {
        SunClockReading Now() override {
            SunClockReading r;
            // struct tm counts years from 1900 and months from 0, so 124 and 5 must come out as
            // 2024 and 6; 7200 seconds is zone 2.
            r.local.tm_year = 124;
            r.local.tm_mon = 5;
            r.local.tm_mday = 21;
            r.local.tm_hour = 12;
            r.offsetSeconds = 7200;
            return r;
        }
    } fixed;
    sun_SetClock(&fixed);
    const SunTimeDate now = sun_Now();
    // The clock is a local object, so it is taken out again before the test ends; otherwise a
    // later sun_Now could read a dead object.
    sun_SetClock(nullptr);
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.month, 6);
    EXPECT_EQ(now.day, 21);
    EXPECT_EQ(now.hour, 12);
    EXPECT_EQ(now.zone, 2);
}

}  // namespace
