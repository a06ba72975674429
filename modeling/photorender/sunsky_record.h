// SunSkyRecord: the model's sun, by place, date and time, colour rule,
// intensity rule and optional sky model, with the time line that movies run
// the sun along.
//
// Months are stored 1 to 12 (1 January) and converted where the calendar
// functions take them (0 to 11). The time line converts date-times through the
// platform's local-time calendar (daylight saving as the zone has it).
//
// The document form is versioned (3 written; 1 and 2 read with the later
// items at their defaults); flags read back are 0 or 1. A record that cannot
// be read (unknown version, damaged stream, a text running past its block)
// leaves the record as it was.
//
// Where the sun stands and how bright it is come from a SunModel; the kit
// itself has none, so the sun light model installs its own.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class kelShaderLight;

// The text id of the default preset name.
inline constexpr uint32_t SUNSKY_STR_PRESET = 5616;

struct SunDateTime {
    int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const SunDateTime&) const = default;
};

// Seconds since 1970 of a local date-time; -1 when the calendar refuses it.
std::time_t sun_LocalSeconds(const SunDateTime& when);
// The local date-time of those seconds; false (nothing changed) when refused.
bool sun_LocalDateTime(std::time_t seconds, SunDateTime* when);

class SunSkyRecord {
  public:
    static constexpr int16_t kVersion = 3;

    SunSkyRecord();

    void SetCustomColour(const Color8& colour) { customColour = colour; }
    const Color8& GetCustomColour() const { return customColour; }
    // The model's north and up directions, kept as given (not normalised).
    void SetNorth(const Pt3D& v) { north = v; }
    void SetUp(const Pt3D& v) { up = v; }
    const Pt3D& GetNorth() const { return north; }
    const Pt3D& GetUp() const { return up; }
    bool IsOn() const { return isOn != 0; }

    void Write(FILE* stream, signed char mode) const;
    // end: where the enclosing block ends (-1 unknown). False, the record
    // unchanged, when it was refused.
    bool Read(FILE* stream, signed char mode, long end = -1);

    // The movie's time line: the start is saved, the step is the span over
    // the frame count (0 for no frames), each step moves the start on, the
    // end puts the saved start back.
    void BeginTimeLine(int32_t frames);
    void StepTimeLine();
    void EndTimeLine();
    int32_t TimeStep() const { return timeStep_; }

    SunDateTime Start() const { return {year, month, day, hour, minute, second}; }
    void SetStart(const SunDateTime& when);

    int16_t isOn = 0;
    int32_t city = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    int16_t drawCompass = 1;
    Pt3D north{0, 1, 0};
    Pt3D up{0, 0, 1};
    int32_t year = 0, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    int32_t timeZone = 0;
    int16_t useSceneLights = 1;
    SunDateTime saved;
    int16_t useTimeLine = 0;
    SunDateTime end;
    int16_t autoColour = 1;
    Color8 customColour{255, 255, 255};
    int16_t byColour = 1;
    int16_t temperature = 1700;
    std::string presetName;
    int16_t computedIntensity = 1;
    double intensity = 100.0;
    int16_t intensityUnits = 5;
    int16_t useSkyType = 0;
    double cloudiness = 0.0;
    double pressure = 1013.0;
    double alpha = 1.14;
    double aod = 0.0;

  private:
    int32_t timeStep_ = 0;
};

// The sky model's four arguments, in the kit's argument order 1 to 4.
struct SunSky {
    float cloudiness = 0, aod = 0, alpha = 0, pressure = 0;
};

// Where the sun stands for a record's place and start date-time, and how
// bright it is. The default stands the sun at the zenith at intensity 100
// in white, so that a render with the sun lights the model plainly.
class SunModel {
  public:
    virtual ~SunModel() = default;
    virtual void Position(const SunSkyRecord& record, float* altitude, float* azimuth);
    // units: the kit's intensity-unit code; sky: null without a sky model.
    virtual void Intensity(const SunSkyRecord& record, float altitude, const SunSky* sky, int16_t units,
                           double* intensity, float colour[3]);
};
SunModel& ren_SunModel();
void ren_SetSunModel(SunModel* model);

// A new kit "sun" light for the record, given through *out (the caller owns
// it); false (*out null) when the kit has no sun light.
bool ren_BuildSunShader(const SunSkyRecord& record, kelShaderLight** out);
