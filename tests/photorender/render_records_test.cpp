// The model's sun-and-sky and wireframe records: their document bytes, the
// older versions, damaged input refused through the shared byte reader, the
// sun light handed to the kit, and the sun's time line in two time zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// A temporary file that the record readers and writers can use like a document. The C library may
// give a later file the same FILE address, so the FIO layer is told to forget the stream both
// after opening and before closing it.
struct Stream {
    Stream() : file(std::tmpfile()) { FIO_ForgetStream(file); }
    ~Stream() {
        FIO_ForgetStream(file);
        std::fclose(file);
    }
    // Reads the whole file from its start and leaves the position there again, so a test can go on
    // to read the stream as a document.
    std::vector<uint8_t> Bytes() {
        std::fflush(file);
        std::rewind(file);
        std::vector<uint8_t> bytes;
        // The character is held in an int, because in a char the byte 0xff could not be told from
        // EOF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(static_cast<uint8_t>(c));
        std::rewind(file);
        return bytes;
    }
    FILE* file;
};

// The tests use these bytes as their measure of equality: two records count as the same when they
// write the same bytes, so a field that is not written goes unnoticed.
template <class Record>
std::vector<uint8_t> BytesOf(const Record& r, signed char mode) {
    Stream s;
    r.Write(s.file, mode);
    return s.Bytes();
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

TEST(WireframeRecordTest, GoldenBinaryBytesAndEveryItemRoundTrips) {
    // Numbers are written with the high byte first: version 4 is 0004, and 2.5f is 1.25 times 2,
    // which gives 40200000. The record takes 26 bytes in all. Fields not set here show their
    // defaults, such as the edges switch, which is on.
    WireframeRenderRecord w;
    w.on = 1;
    w.commonWeight = 2.5f;
    w.commonColour = Color8(1, 2, 3);
    w.hiddenEdges = 1;
    w.edgesWeight = 0.5f;
    // version 4; on, wireframe on, use weight; 2.5f; use colour; RGB; cast,
    // receive; edges on; RGB; visible, silhouette, hidden; 0.5f.
    EXPECT_EQ(Hex(BytesOf(w, FIO_MODE_BINARY)),
              "0004"
              "01"
              "01"
              "00"
              "40200000"
              "00"
              "010203"
              "00"
              "00"
              "01"
              "000000"
              "01"
              "00"
              "01"
              "3f000000");
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        Stream s;
        w.Write(s.file, mode);
        std::rewind(s.file);
        WireframeRenderRecord back;
        ASSERT_TRUE(back.Read(s.file, mode, false));
        EXPECT_EQ(BytesOf(back, mode), BytesOf(w, mode)) << int(mode);
    }
}

TEST(WireframeRecordTest, OlderVersionsReadTheOnSwitchOnlyWhereItWasWritten) {
    struct Case {
        int16_t version;
        bool release805;
        int16_t on;         // after reading into a record whose on is 0
        int16_t edgesOn;    // written 0 where the version has it
        float edgesWeight;  // written 3.0 where the version has it
    };
    // Version 1 has no edges block, so the default of 1 remains; from version 2 on the written 0
    // is read. The edges weight is stored from version 4, hence 3.0 only in the last case and the
    // default of 1.0 in the others.
    const Case cases[] = {
        {1, false, 0, 1, 1.0f}, {2, false, 0, 0, 1.0f}, {2, true, 1, 0, 1.0f},
        {1, true, 1, 1, 1.0f},  {3, false, 1, 0, 1.0f}, {4, false, 1, 0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.release805 ? " of 8.05" : ""));
        Stream s;
        const signed char m = FIO_MODE_BINARY;
        FIO_WriteShort(s.file, m, c.version);
        // The switch byte is present from version 3 on, and in versions 1 and 2 only if release
        // 8.05 wrote them. The bytes alone do not show this, so the reader has to be told through
        // its last argument.
        if (c.version >= 3 || c.release805)
            FIO_WriteChar(s.file, m, 7);  // any non-zero byte is on
        for (int i = 0; i < 2; ++i)
            FIO_WriteChar(s.file, m, 0);
        FIO_WriteFloat(s.file, m, 4.0f);
        FIO_WriteChar(s.file, m, 0);
        Color8().Write(s.file, m);
        FIO_WriteChar(s.file, m, 1);
        FIO_WriteChar(s.file, m, 1);
        if (c.version >= 2) {
            FIO_WriteChar(s.file, m, 0);
            Color8(9, 9, 9).Write(s.file, m);
            for (int i = 0; i < 3; ++i)
                FIO_WriteChar(s.file, m, 1);
        }
        if (c.version >= 4)
            FIO_WriteFloat(s.file, m, 3.0f);
        // A marker directly behind the record. If the reader takes one byte too many or too few,
        // the number read back is no longer 4711.
        FIO_WriteLong(s.file, m, 4711);
        std::rewind(s.file);
        WireframeRenderRecord w;
        ASSERT_TRUE(w.Read(s.file, m, c.release805));
        EXPECT_EQ(FIO_ReadLong(s.file, m), 4711) << "the record took more or less than it holds";
        // The byte written was 7, but the field must hold exactly 1: the reader reduces any
        // non-zero byte to a plain switch.
        EXPECT_EQ(w.on, c.on);
        EXPECT_EQ(w.wireframeOn, 0);
        EXPECT_EQ(w.commonWeight, 4.0f);
        EXPECT_EQ(w.shadowCast, 1);
        EXPECT_EQ(w.edgesOn, c.edgesOn);
        EXPECT_EQ(w.edgesWeight, c.edgesWeight);
    }
}

// The values differ from the record's defaults wherever the tests look for a default, for example
// a temperature of 3000 against 1700 and an intensity of 42 against 100. A field that was not read
// is thereby told from one that was.
SunSkyRecord SampleSun() {
    SunSkyRecord r;
    r.isOn = 1;
    r.city = 12;
    r.latitude = 52.5;
    r.longitude = 13.4;
    r.drawCompass = 0;
    r.north = Pt3D(1, 0, 0);
    r.SetStart({2024, 7, 1, 12, 30, 15});
    r.timeZone = 1;
    r.useTimeLine = 1;
    r.end = {2024, 7, 1, 18, 0, 0};
    r.autoColour = 0;
    r.customColour = Color8(200, 100, 50);
    r.byColour = 0;
    r.temperature = 3000;
    r.presetName = "Evening";
    r.computedIntensity = 0;
    r.intensity = 42.0;
    r.intensityUnits = 3;
    r.useSkyType = 1;
    r.cloudiness = 0.25;
    return r;
}

TEST(SunSkyRecordTest, RoundTripsInBothModesAndOlderVersionsKeepLaterDefaults) {
    const SunSkyRecord sun = SampleSun();
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        Stream s;
        sun.Write(s.file, mode);
        FIO_WriteLong(s.file, mode, 4711);
        std::rewind(s.file);
        SunSkyRecord back;
        ASSERT_TRUE(back.Read(s.file, mode));
        EXPECT_EQ(FIO_ReadLong(s.file, mode), 4711);
        EXPECT_EQ(BytesOf(back, mode), BytesOf(sun, mode)) << int(mode);
    }
    // Versions 1 and 2 are the version 3 record cut after items 11 and 13.
    const std::vector<uint8_t> full = BytesOf(sun, FIO_MODE_BINARY);
    // The sum is 150 bytes, the first two being the version. Version 2 adds 4 more, the automatic
    // colour switch and the three bytes of the custom colour, which makes 154.
    const std::size_t v1Length = 2 + 1 + 4 + 16 + 1 + 48 + 28 + 1 + 24 + 1 + 24;
    for (int16_t version : {1, 2}) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::vector<uint8_t> bytes(full.begin(), full.begin() + v1Length + (version == 2 ? 4 : 0));
        // The version is two bytes with the high one first, so changing the second byte is enough
        // for small numbers.
        bytes[1] = static_cast<uint8_t>(version);
        Stream s;
        std::fwrite(bytes.data(), 1, bytes.size(), s.file);
        std::rewind(s.file);
        SunSkyRecord back;
        // Neither old version stores a preset name. Setting one beforehand shows that the reader
        // leaves a field it does not find as it was.
        back.presetName = "kept";
        ASSERT_TRUE(back.Read(s.file, FIO_MODE_BINARY, static_cast<long>(bytes.size())));
        EXPECT_EQ(back.latitude, 52.5);
        EXPECT_EQ(back.month, 7) << "months are stored 1 to 12";
        EXPECT_EQ(back.end.hour, 18);
        // Version 1 ends before the colour, so the defaults of automatic and white remain, while
        // version 2 delivers the sample's values. The fields checked after these belong to version
        // 3 and keep their defaults in both.
        EXPECT_EQ(back.autoColour, version == 1 ? 1 : 0);
        EXPECT_EQ(back.customColour, version == 1 ? Color8(255, 255, 255) : Color8(200, 100, 50));
        EXPECT_EQ(back.byColour, 1);
        EXPECT_EQ(back.temperature, 1700);
        EXPECT_EQ(back.presetName, "kept");
        EXPECT_EQ(back.computedIntensity, 1);
        EXPECT_EQ(back.intensity, 100.0);
        EXPECT_EQ(back.pressure, 1013.0);
    }
}

// The three readers over bytes: whole records read, and every cut of them,
// a record of an unknown version or a map type outside the seven kinds are
// refused with a message.
TEST(RenderRecordBytesTest, DamagedRecordsAreRefusedWithAMessage) {
    EnvironmentMapRecord map;
    map.use = 1;
    map.images[0] = "sky.jpg";
    EnvironmentMapRecord badType = map;
    // The seven kinds are numbered from 0 to 6, so 7 is the first value outside them.
    badType.mapType = 7;
    SunSkyRecord sun = SampleSun();
    std::vector<uint8_t> sunBytes = BytesOf(sun, FIO_MODE_BINARY);
    std::vector<uint8_t> badVersion = sunBytes;
    badVersion[1] = 9;
    const std::vector<uint8_t> wireBytes = BytesOf(WireframeRenderRecord(), FIO_MODE_BINARY);
    struct Case {
        const char* what;
        int kind;
        std::vector<uint8_t> bytes;
        bool read;
    };
    const Case cases[] = {
        {"an environment map", REND_RECORD_ENVIRONMENT_MAP, BytesOf(map, FIO_MODE_BINARY), true},
        {"map type 7", REND_RECORD_ENVIRONMENT_MAP, BytesOf(badType, FIO_MODE_BINARY), false},
        {"a sun", REND_RECORD_SUN_SKY, sunBytes, true},
        {"a sun of version 9", REND_RECORD_SUN_SKY, badVersion, false},
        {"wireframe options", REND_RECORD_WIREFRAME, wireBytes, true},
        {"no bytes", REND_RECORD_WIREFRAME, {}, false},
    };
    for (const Case& c : cases) {
        ErrorCapture log;
        EXPECT_EQ(ren_ReadRenderRecordBytes(c.kind, c.bytes, FIO_MODE_BINARY, false), c.read) << c.what;
        // Empty input must be refused as well, but no message is demanded for it.
        if (!c.read && !c.bytes.empty())
            EXPECT_FALSE(log.ErrorLines().empty()) << c.what << ": refused without a message";
        if (!c.read)
            continue;
        // Every length from 0 up to one byte short of the record is tried. The end of the data
        // must therefore be noticed in whichever field it falls.
        for (std::size_t n = 0; n < c.bytes.size(); ++n)
            EXPECT_FALSE(ren_ReadRenderRecordBytes(c.kind, {c.bytes.begin(), c.bytes.begin() + n},
                                                   FIO_MODE_BINARY, false))
                << c.what << " cut to " << n << " bytes";
    }
}

TEST(SunSkyRecordTest, ATextCountRunningPastItsBlockLeavesTheRecordAsItWas) {
    SunSkyRecord sun = SampleSun();
    Stream s;
    sun.Write(s.file, FIO_MODE_BINARY);
    // More bytes after the record, which a count past the block would swallow.
    for (int i = 0; i < 400; ++i)
        FIO_WriteChar(s.file, FIO_MODE_BINARY, 'x');
    std::vector<uint8_t> bytes = s.Bytes();
    // The preset name's count starts at byte 157: the 150 bytes of version 1, 4 for the colour,
    // then 1 for the colour switch and 2 for the temperature.
    const std::size_t countAt = 2 + 1 + 4 + 16 + 1 + 48 + 28 + 1 + 24 + 1 + 24 + 1 + 3 + 1 + 2;
    bytes[countAt] = 0x01;  // a count of 256 and more: past the record's end
    Stream damaged;
    std::fwrite(bytes.data(), 1, bytes.size(), damaged.file);
    std::rewind(damaged.file);
    SunSkyRecord read;
    ErrorCapture log;
    // The length passed is that of the undamaged record. The stream itself holds 400 bytes more,
    // so only a check against this length can stop the text; running out of file would not.
    EXPECT_FALSE(
        read.Read(damaged.file, FIO_MODE_BINARY, static_cast<long>(BytesOf(sun, FIO_MODE_BINARY).size())));
    // The latitude stands well before the damaged count and was 52.5 in the bytes. That it is
    // still 0 shows that the fields read so far were not copied into the record.
    EXPECT_EQ(read.latitude, 0.0) << "a refused record changes nothing";
    EXPECT_FALSE(log.ErrorLines().empty());
}

// ---- The sun light ----

class ScriptedSun : public SunModel {
  public:
    void Position(const SunSkyRecord&, float* altitude, float* azimuth) override {
        *altitude = 30.0f;
        *azimuth = 120.0f;
    }
    // The fixed value of 400 reaches the shader as 2.0 when the intensity is computed, and is not
    // used when the record supplies its own. The units and the presence of a sky are noted for the
    // test to check.
    void Intensity(const SunSkyRecord&, float, const SunSky* sky, int16_t units, double* value,
                   float c[3]) override {
        sawSky = sky != nullptr;
        sawUnits = units;
        *value = 400.0;
        c[0] = colour[0];
        c[1] = colour[1];
        c[2] = colour[2];
    }
    float colour[3] = {0.5f, 0.25f, 0.125f};
    bool sawSky = false;
    int16_t sawUnits = -1;
};

// The sun model is set globally, so it is taken out again at the end of the scope, even when an
// ASSERT leaves the test early.
struct SunScope {
    explicit SunScope(SunModel* m) { ren_SetSunModel(m); }
    ~SunScope() { ren_SetSunModel(nullptr); }
};

TEST(SunShaderTest, IntensityUnitsColourAndTheBlackSun) {
    struct Case {
        const char* what;
        int16_t computed, autoColour, byColour;
        Color8 custom;
        float kitColour[3];
        int32_t units;
        double intensity;
        Pt3D colour;
        double temperature;
    };
    // A computed intensity asks for units 6 although the sample says 3; the record's own intensity
    // keeps its 3 and 42. Custom channels are divided by 255, so 51 becomes 0.2. Black is raised
    // to 1e-6 per channel, whether it comes from the record or the kit. The temperature is 5800
    // except where both colour switches are off, which takes the record's 3000.
    const Case cases[] = {
        {"computed intensity",
         1,
         1,
         1,
         Color8(),
         {0.5f, 0.25f, 0.125f},
         6,
         2.0,
         Pt3D(0.5, 0.25, 0.125),
         5800},
        {"the record's intensity",
         0,
         1,
         1,
         Color8(),
         {0.5f, 0.25f, 0.125f},
         3,
         42.0,
         Pt3D(0.5, 0.25, 0.125),
         5800},
        {"a black custom colour", 1, 0, 1, Color8(0, 0, 0), {1, 1, 1}, 6, 2.0, Pt3D(1e-6, 1e-6, 1e-6), 5800},
        {"a custom colour", 1, 0, 1, Color8(255, 0, 51), {1, 1, 1}, 6, 2.0, Pt3D(1, 0, 0.2), 5800},
        {"a colour temperature",
         1,
         0,
         0,
         Color8(),
         {0.5f, 0.25f, 0.125f},
         6,
         2.0,
         Pt3D(0.5, 0.25, 0.125),
         3000},
        {"a black kit colour", 1, 1, 1, Color8(), {0, 0, 0}, 6, 2.0, Pt3D(1e-6, 1e-6, 1e-6), 5800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSun model;
        std::copy(c.kitColour, c.kitColour + 3, model.colour);
        // Declared after the model and so destroyed before it, which means the global pointer
        // never refers to a dead model.
        SunScope scope(&model);
        SunSkyRecord r = SampleSun();
        r.computedIntensity = c.computed;
        r.autoColour = c.autoColour;
        r.byColour = c.byColour;
        r.customColour = c.custom;
        kelShaderLight* light = nullptr;
        ASSERT_TRUE(ren_BuildSunShader(r, &light));
        // The caller owns the light that was built. Taking it over here frees it even if a later
        // ASSERT ends the test.
        std::unique_ptr<kelShaderLight> owned(light);
        EXPECT_EQ(model.sawUnits, c.units);
        EXPECT_TRUE(model.sawSky);
        int32_t units = 0;
        double intensity = 0, temperature = 0, altitude = 0;
        Pt3D colour;
        ASSERT_TRUE(light->GetArgEnum("intensity units", &units));
        ASSERT_TRUE(light->GetArgDouble("intensity", &intensity));
        ASSERT_TRUE(light->GetArgDouble("colour temperature", &temperature));
        ASSERT_TRUE(light->GetArgDouble("altitude", &altitude));
        ASSERT_TRUE(light->GetArgColorRGB("colour", &colour));
        EXPECT_EQ(units, c.units);
        EXPECT_NEAR(intensity, c.intensity, 1e-5);
        EXPECT_EQ(temperature, c.temperature);
        EXPECT_EQ(altitude, 30.0);
        // The tolerance has to stay below 1e-6, or a pure black of 0 would pass for the raised
        // black.
        EXPECT_NEAR(colour.x, c.colour.x, 1e-7);
        EXPECT_NEAR(colour.y, c.colour.y, 1e-7);
        EXPECT_NEAR(colour.z, c.colour.z, 1e-7);
    }
}

// ---- The time line ----

class TimeZone {
  public:
    // Changes the zone of the whole process. The old value is copied into a string because the
    // pointer from getenv may no longer be valid after setenv, and tzset makes the C library take
    // up the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old, had_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        // A variable that was not set before is removed again, since an empty TZ is not the same
        // as none.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string old_;
    bool had_ = false;
};

int UtcHour(const SunDateTime& local) {
    const std::time_t t = sun_LocalSeconds(local);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return utc.tm_hour;
}

TEST(SunTimeLineTest, NoonConvertsByTheZoneAndItsSummerTime) {
    struct Case {
        const char* zone;
        int january, july;
    };
    // Berlin is one hour ahead of UTC in winter and two in summer, so local noon is 11 and 10
    // o'clock UTC.
    for (const Case& c : {Case{"UTC", 12, 12}, Case{"Europe/Berlin", 11, 10}}) {
        TimeZone tz(c.zone);
        EXPECT_EQ(UtcHour({2024, 1, 1, 12, 0, 0}), c.january) << c.zone;
        EXPECT_EQ(UtcHour({2024, 7, 1, 12, 0, 0}), c.july) << c.zone;
        SunDateTime back;
        ASSERT_TRUE(sun_LocalDateTime(sun_LocalSeconds({2024, 1, 31, 12, 0, 0}), &back));
        EXPECT_EQ(back, (SunDateTime{2024, 1, 31, 12, 0, 0})) << "month 1 is January, with 31 days";
    }
}

TEST(SunTimeLineTest, StepsForwardsBackwardsOrNotAtAll) {
    // A fixed zone without summer time keeps the expected times independent of the machine's
    // settings.
    TimeZone tz("UTC");
    struct Case {
        const char* what;
        SunDateTime end;
        int32_t frames;
        int32_t step;
        SunDateTime afterOne;
    };
    const SunDateTime start{2024, 3, 10, 12, 0, 0};
    // The step is the span in whole seconds divided by the frames: 7200 / 4 = 1800, and -7200 / 2
    // = -3600 when the end comes first. 3 seconds over 10 frames round down to 0, so the time
    // stands still. Zero or negative frame counts also give 0 and must not reach the division.
    const Case cases[] = {
        {"four frames over two hours", {2024, 3, 10, 14, 0, 0}, 4, 1800, {2024, 3, 10, 12, 30, 0}},
        {"an end before the start", {2024, 3, 10, 10, 0, 0}, 2, -3600, {2024, 3, 10, 11, 0, 0}},
        {"more frames than seconds", {2024, 3, 10, 12, 0, 3}, 10, 0, start},
        {"no frames", {2024, 3, 10, 14, 0, 0}, 0, 0, start},
        {"a negative frame count", {2024, 3, 10, 14, 0, 0}, -3, 0, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SunSkyRecord r;
        r.SetStart(start);
        r.end = c.end;
        // Starting the time line saves the start time, since each step overwrites it in the
        // record. Ending it puts the saved time back, so rendering an animation leaves the record
        // as it was.
        r.BeginTimeLine(c.frames);
        EXPECT_EQ(r.TimeStep(), c.step);
        EXPECT_EQ(r.saved, start);
        r.StepTimeLine();
        EXPECT_EQ(r.Start(), c.afterOne);
        r.EndTimeLine();
        EXPECT_EQ(r.Start(), start);
    }
}

}  // namespace
}  // namespace torvex::test
