// The sun-and-sky record, its time line and the sun light it gives.
#include "modeling/photorender/sunsky_record.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelshadercolor.h"

namespace {

// Stands in whenever no model is installed, so ren_SunModel can return a reference without a null
// case.
SunModel g_defaultModel;
SunModel* g_model = nullptr;

int16_t Flag(FILE* stream, signed char mode) {
    return FIO_ReadChar(stream, mode) != 0 ? 1 : 0;
}

// Six longs from year down to second; ReadDateTime takes them back in the same order, so the two
// lists must change together.
void WriteDateTime(FILE* stream, signed char mode, const SunDateTime& t) {
    for (int32_t v : {t.year, t.month, t.day, t.hour, t.minute, t.second})
        FIO_WriteLong(stream, mode, v);
}

void ReadDateTime(FILE* stream, signed char mode, SunDateTime* t) {
    for (int32_t* v : {&t->year, &t->month, &t->day, &t->hour, &t->minute, &t->second})
        *v = FIO_ReadLong(stream, mode);
}

}  // namespace

// Fields out of range are carried over by mktime instead of refused: 31 April counts as 1 May.
std::time_t sun_LocalSeconds(const SunDateTime& when) {
    std::tm t{};
    t.tm_year = when.year - 1900;
    t.tm_mon = when.month - 1;
    t.tm_mday = when.day;
    t.tm_hour = when.hour;
    t.tm_min = when.minute;
    t.tm_sec = when.second;
    // The zone's own rule decides whether summer time applies.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The inverse of sun_LocalSeconds: the calendar's year from 1900 and month from 0 are shifted
// back, so a tm_mon of 0 becomes month 1.
bool sun_LocalDateTime(std::time_t seconds, SunDateTime* when) {
    std::tm t{};
    if (!when || !localtime_r(&seconds, &t))
        return false;
    *when = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    return true;
}

SunSkyRecord::SunSkyRecord() : presetName(IString_Text(SUNSKY_STR_PRESET)) {}

void SunSkyRecord::SetStart(const SunDateTime& when) {
    year = when.year;
    month = when.month;
    day = when.day;
    hour = when.hour;
    minute = when.minute;
    second = when.second;
}

// The order and width of these items are the document form, and Read must follow them one for one.
// The form has no item tags, so a new item belongs at the end, with a higher kVersion and a
// matching version test in Read.
void SunSkyRecord::Write(FILE* stream, signed char mode) const {
    FIO_WriteShort(stream, mode, kVersion);
    FIO_WriteChar(stream, mode, isOn ? 1 : 0);
    FIO_WriteLong(stream, mode, city);
    FIO_WriteDouble(stream, mode, latitude);
    FIO_WriteDouble(stream, mode, longitude);
    FIO_WriteChar(stream, mode, drawCompass ? 1 : 0);
    north.Write(stream, mode);
    up.Write(stream, mode);
    WriteDateTime(stream, mode, Start());
    FIO_WriteLong(stream, mode, timeZone);
    FIO_WriteChar(stream, mode, useSceneLights ? 1 : 0);
    WriteDateTime(stream, mode, saved);
    FIO_WriteChar(stream, mode, useTimeLine ? 1 : 0);
    WriteDateTime(stream, mode, end);
    FIO_WriteChar(stream, mode, autoColour ? 1 : 0);
    customColour.Write(stream, mode);
    FIO_WriteChar(stream, mode, byColour ? 1 : 0);
    FIO_WriteShort(stream, mode, temperature);
    FIO_WriteStdString(stream, mode, presetName);
    FIO_WriteChar(stream, mode, computedIntensity ? 1 : 0);
    FIO_WriteDouble(stream, mode, intensity);
    FIO_WriteShort(stream, mode, intensityUnits);
    FIO_WriteChar(stream, mode, useSkyType ? 1 : 0);
    for (double v : {cloudiness, pressure, alpha, aod})
        FIO_WriteDouble(stream, mode, v);
}

bool SunSkyRecord::Read(FILE* stream, signed char mode, long blockEnd) {
    const int16_t version = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return false;
    // An unknown version gives no way to tell which items follow, so nothing more is read and the
    // stream is marked failed for the caller.
    if (version < 1 || version > kVersion) {
        LOGGER_Error(
            ("Sun and sky: version " + std::to_string(version) + " is not known; the sun is not read")
                .c_str(),
            __FILE__, __LINE__);
        FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a sun record of an unknown version");
        return false;
    }
    // All items go into a copy, so a failure halfway leaves this record untouched. Items that an
    // older version lacks keep the values this record held before the call, which are the defaults
    // only if it was fresh.
    SunSkyRecord r = *this;
    r.isOn = Flag(stream, mode);
    r.city = FIO_ReadLong(stream, mode);
    r.latitude = FIO_ReadDouble(stream, mode);
    r.longitude = FIO_ReadDouble(stream, mode);
    r.drawCompass = Flag(stream, mode);
    r.north.Read(stream, mode);
    r.up.Read(stream, mode);
    SunDateTime start;
    ReadDateTime(stream, mode, &start);
    r.SetStart(start);
    r.timeZone = FIO_ReadLong(stream, mode);
    r.useSceneLights = Flag(stream, mode);
    ReadDateTime(stream, mode, &r.saved);
    r.useTimeLine = Flag(stream, mode);
    ReadDateTime(stream, mode, &r.end);
    // Version 1 ends with the end date-time; version 2 adds the two colour items and version 3 the
    // rest.
    if (version >= 2) {
        r.autoColour = Flag(stream, mode);
        r.customColour.Read(stream, mode);
    }
    if (version >= 3) {
        r.byColour = Flag(stream, mode);
        r.temperature = FIO_ReadShort(stream, mode);
        r.presetName = FIO_ReadStdString(stream, mode);
        r.computedIntensity = Flag(stream, mode);
        r.intensity = FIO_ReadDouble(stream, mode);
        r.intensityUnits = FIO_ReadShort(stream, mode);
        r.useSkyType = Flag(stream, mode);
        for (double* v : {&r.cloudiness, &r.pressure, &r.alpha, &r.aod})
            *v = FIO_ReadDouble(stream, mode);
    }
    // One test after all the reads is enough, since nothing has been stored in the record yet. A
    // negative blockEnd leaves out the position test; stopping short of the block's end is
    // accepted.
    if (FIO_Failed(stream) || (blockEnd >= 0 && std::ftell(stream) > blockEnd)) {
        LOGGER_Error("Sun and sky: the record is damaged; the sun is left as it was", __FILE__, __LINE__);
        if (!FIO_Failed(stream))
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, "a sun record running past its block");
        return false;
    }
    r.timeStep_ = timeStep_;
    *this = r;
    return true;
}

// The start is saved before any early return, so EndTimeLine can restore it even when no step
// could be worked out. Until StepTimeLine is called the start stays where it was, so the first
// frame shows the start itself.
void SunSkyRecord::BeginTimeLine(int32_t frames) {
    saved = Start();
    timeStep_ = 0;
    if (frames <= 0)
        return;
    const std::time_t from = sun_LocalSeconds(Start());
    const std::time_t to = sun_LocalSeconds(end);
    if (from == static_cast<std::time_t>(-1) || to == static_cast<std::time_t>(-1))
        return;
    // Whole seconds, truncated: one day over 240 frames gives 86400 / 240 = 360, while 100 seconds
    // over 30 frames give 3, so 30 steps cover only 90. An end before the start gives a negative
    // step and the sun runs backwards; a span shorter than the frame count gives 0 and it stands
    // still.
    timeStep_ = static_cast<int32_t>((to - from) / frames);
}

void SunSkyRecord::StepTimeLine() {
    if (timeStep_ == 0)
        return;
    // Going through seconds carries minutes, hours, days and months: 23:58 plus a step of 360
    // becomes 00:04 on the next day. If either conversion is refused, the start stays as it is.
    const std::time_t now = sun_LocalSeconds(Start());
    SunDateTime next;
    if (now != static_cast<std::time_t>(-1) && sun_LocalDateTime(now + timeStep_, &next))
        SetStart(next);
}

// Needs an earlier BeginTimeLine; without one the start becomes whatever saved holds, either the
// value read from the document or 2000-01-01 00:00:00.
void SunSkyRecord::EndTimeLine() {
    SetStart(saved);
}

// ---- The sun model and the sun light ----------------------------------------------

void SunModel::Position(const SunSkyRecord& /*record*/, float* altitude, float* azimuth) {
    *altitude = 90.0f;
    *azimuth = 0.0f;
}

void SunModel::Intensity(const SunSkyRecord& /*record*/, float /*altitude*/, const SunSky* /*sky*/,
                         int16_t /*units*/, double* intensity, float colour[3]) {
    *intensity = 100.0;
    colour[0] = colour[1] = colour[2] = 1.0f;
}

SunModel& ren_SunModel() {
    return g_model ? *g_model : g_defaultModel;
}

// Only the pointer is kept, so the model must outlive its use here; null brings the default model
// back.
void ren_SetSunModel(SunModel* model) {
    g_model = model;
}

bool ren_BuildSunShader(const SunSkyRecord& r, kelShaderLight** out) {
    if (!out)
        return false;
    *out = nullptr;
    auto* sun = new (std::nothrow) kelShaderLight("sun");
    if (!sun)
        return false;
    // The object can exist without a kit shader behind it, so it is deleted here and *out stays
    // null.
    if (!sun->GetShPtr()) {
        delete sun;
        LOGGER_Error("ren_BuildSunShader: the kit has no sun light", __FILE__, __LINE__);
        return false;
    }
    *out = sun;
    sun->SetArgDouble("longitude", r.longitude);
    sun->SetArgDouble("latitude", r.latitude);
    sun->SetArgVector("north", r.north);
    sun->SetArgVector("up", r.up);
    SunModel& model = ren_SunModel();
    float altitude = 0, azimuth = 0;
    model.Position(r, &altitude, &azimuth);
    float colour[3] = {0, 0, 0};
    // A computed intensity fixes the unit code at 6; otherwise the record's own code goes to both
    // the kit and the model.
    const int16_t units = r.computedIntensity ? 6 : r.intensityUnits;
    sun->SetArgEnum("intensity units", units);
    double kitIntensity = 0;
    if (r.useSkyType) {
        // The fields go in SunSky's order (cloudiness, aod, alpha, pressure), which differs from
        // the record's; a swap would still compile.
        const SunSky sky{static_cast<float>(r.cloudiness), static_cast<float>(r.aod),
                         static_cast<float>(r.alpha), static_cast<float>(r.pressure)};
        model.Intensity(r, altitude, &sky, units, &kitIntensity, colour);
    } else {
        // The model is asked even when the record gives its own intensity, because its colour may
        // still be used below.
        model.Intensity(r, altitude, nullptr, units, &kitIntensity, colour);
    }
    sun->SetArgFloat("altitude", altitude);
    sun->SetArgFloat("azimuth", azimuth);
    // The model's value is scaled so that 100 gives 1, and the root is taken: 25 gives 0.5. The
    // max keeps a negative value from turning into NaN.
    sun->SetArgDouble("intensity",
                      r.computedIntensity ? std::sqrt(std::max(0.0, kitIntensity) / 100.0) : r.intensity);
    // Set for every sun and overwritten below only when the record asks for its own temperature.
    sun->SetArgDouble("colour temperature", 5800.0);
    // With autoColour the model's colour stands. Otherwise byColour replaces it with the custom
    // colour, its levels 0..255 brought to 0..1; without byColour the model's colour stays and
    // only the temperature changes.
    if (!r.autoColour) {
        if (r.byColour) {
            colour[0] = static_cast<float>(r.customColour.red / 255.0);
            colour[1] = static_cast<float>(r.customColour.green / 255.0);
            colour[2] = static_cast<float>(r.customColour.blue / 255.0);
        } else {
            sun->SetArgDouble("colour temperature", r.temperature);
        }
    }
    // A black sun would light nothing and divide by zero in the kit's tone mapping.
    if (colour[0] == 0.0f && colour[1] == 0.0f && colour[2] == 0.0f)
        colour[0] = colour[1] = colour[2] = 0.000001f;
    sun->SetArgColorRGB("colour", Pt3D(colour[0], colour[1], colour[2]));
    sun->SetArgBool("shadows", 1);
    sun->SetArgEnum("shadow type", 1);
    sun->SetArgBool("scattering", 1);
    sun->SetArgInt32("shadow quality", 9);
    sun->SetArgDouble("shadow softness", 4.0);
    return true;
}
