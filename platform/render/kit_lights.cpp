// The rendering kit's lights as a render sees them, their fall-off and
// shadow presets, emission sets, and the sun's calls over the one sun model
// of platform/render/sun (see kit_photoreal.h).
//
// A light whose settings make no light (a spot's cone of 0 or past 180
// degrees, an area of no area, a line of no length) is left out of the
// render with a diagnostic; the rest of the scene renders.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/kit_state.h"
#include "platform/render/sun/sun_model.h"

namespace kit {

namespace {

constexpr float kPi = 3.14159265358979f;

V3 Minus(const V3& a, const V3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
float Length(const V3& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
V3 Scaled(const V3& a, float s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
V3 CrossOf(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A light refused: the reason goes to the diagnostics, the render goes on.
bool Refuse(int32_t number, const std::string& text) {
    // Fail's status is dropped on purpose: Read and its helpers answer with a bool, so a refusal
    // can be returned in one statement.
    Fail(number, text);
    return false;
}

// Turns the shadow arguments into a light of some size. With a softness of 0 or less nothing is
// changed, and the quality is not even read, so the light keeps the defaults it was built with.
void Soften(LiShader shader, bool distant, Light* light) {
    const float softness = std::max(0.0f, ArgFloat(shader, "shadow softness", 0.0f));
    if (softness <= 0.0f)
        return;
    // The number of samples is held between 1 and 256, whatever the shader asks for.
    light->samples = std::clamp(ArgInt(shader, "shadow quality", 1), 1, 256);
    // A distant light has no place, so its softness becomes an angle: a quarter degree for each
    // unit, in radians. A softness of 2 gives 0.5 degrees, about 0.0087. Other lights take the
    // number as a radius in model units.
    if (distant)
        light->spread = softness * 0.25f * kPi / 180.0f;
    else
        light->radius = softness;
}

// The polyline or mesh of a line or area light as segments or triangles,
// with their running lengths or areas; false when they add up to nothing.
bool Emitters(LiHandle handle, bool area, Light* light) {
    const Primitive* p = FindPrimitive(handle);
    if (p == nullptr)
        return false;
    // Positions lie as x, y, z triples in one flat array, so vertex k starts at 3 * k.
    const auto vertex = [&](int32_t k) {
        const float* v = p->positions.data() + static_cast<size_t>(k) * 3;
        return V3{v[0], v[1], v[2]};
    };
    float total = 0.0f;
    const auto add = [&](std::initializer_list<V3> points, float measure) {
        // Written as "not above 0" so that a measure that is not a number is dropped along with
        // the empty pieces. Points and running totals are added together or not at all, which
        // keeps piece k matched to its total.
        if (!(measure > 0.0f))
            return;
        light->points.insert(light->points.end(), points);
        total += measure;
        // Stores the sum so far, not the piece's own measure: segments of length 3 and 4 give 3
        // and 7, and the last entry is the whole.
        light->cumulative.push_back(total);
    };
    if (!area && p->kind == PrimKind::polyline) {
        const int32_t n = static_cast<int32_t>(p->positions.size() / 3);
        // A polyline of n points has n - 1 segments. With one point or none the loop does not run,
        // and the light is refused for want of length.
        for (int32_t k = 0; k + 1 < n; ++k)
            add({vertex(k), vertex(k + 1)}, Length(Minus(vertex(k + 1), vertex(k))));
    } else if (area && p->kind == PrimKind::mesh) {
        size_t at = 0;
        for (int32_t size : p->faceSizes) {
            const int32_t* ix = p->indices.data() + at;
            // Moves past this face's indices before its triangles are made; ix still points at the
            // face's first index.
            at += static_cast<size_t>(size);
            // Splits a face into a fan around its first corner: a face 0 1 2 3 gives the triangles
            // 0 1 2 and 0 2 3. Faces with fewer than three corners give none.
            for (int32_t k = 1; k + 1 < size; ++k) {
                const V3 a = vertex(ix[0]), b = vertex(ix[k]), c = vertex(ix[k + 1]);
                // The cross product of two edges is as long as twice the triangle's area, hence
                // the half.
                add({a, b, c}, 0.5f * Length(CrossOf(Minus(b, a), Minus(c, a))));
            }
        }
    }
    return total > 0.0f;
}

// The light shares ownership of the table, so LiEmissionSetDestroy during a render does not take
// it away. Null means that the light has no table of its own.
std::shared_ptr<const Emission> EmissionOf(LiShader goniometric) {
    const auto found = S().emissions.find(ArgHandle(goniometric, "data"));
    return found == S().emissions.end() ? nullptr : found->second;
}

// The sun: placed by its altitude and azimuth against the model's north and
// up, coloured by its colour and its colour temperature (5800 K leaves the
// colour as it is).
bool Sun(LiShader shader, Light* light) {
    SunPosition position;
    position.altitude = ArgFloat(shader, "altitude", 0.0f);
    position.azimuth = ArgFloat(shader, "azimuth", 0.0f);
    const V3 north = ArgPoint(shader, "north", KIT_VECTOR, {0.0f, 1.0f, 0.0f});
    const V3 up = ArgPoint(shader, "up", KIT_VECTOR, {0.0f, 0.0f, 1.0f});
    const double n[3] = {north[0], north[1], north[2]}, u[3] = {up[0], up[1], up[2]};
    double toSun[3] = {0.0, 0.0, 1.0};
    // Nothing of the light's direction is set when the two axes give no usable frame, and the sun
    // is then left out.
    if (!sun_Direction(n, u, position, toSun))
        return Refuse(LI_ERR_VALUE, "The sun's north and up directions make no sky");
    light->kind = LightKind::distant;
    // The model answers with the direction towards the sun, while a light's direction is the way
    // its light travels, so the signs are turned.
    light->direction = {static_cast<float>(-toSun[0]), static_cast<float>(-toSun[1]),
                        static_cast<float>(-toSun[2])};
    const float kelvin = ArgFloat(shader, "colour temperature", 5800.0f);
    double tint[3] = {1.0, 1.0, 1.0}, neutral[3] = {1.0, 1.0, 1.0};
    // The temperature is limited to 500 to 40000 before it is looked up; the neutral colour is
    // fetched at a fixed 5800.
    sun_TemperatureColour(std::clamp(kelvin, 500.0f, 40000.0f), tint);
    sun_TemperatureColour(5800.0, neutral);
    // Read has already put colour times intensity into the light, and the tint is multiplied onto
    // that. Dividing by the neutral tint makes the factor 1 at 5800, and the lower bound keeps the
    // division from meeting a zero.
    for (int c = 0; c < 3; ++c)
        light->colour[c] *= static_cast<float>(tint[c] / std::max(neutral[c], 1e-6));
    light->shadows = ArgBool(shader, "shadows", false);
    Soften(shader, true, light);
    return true;
}

// Reads one light; false (with a diagnostic) when it makes no light.
bool Read(LiShader shader, Light* light) {
    const std::string name = PrototypeOf(shader);
    LiShader strength = shader;
    // Line and area lights take their strength from their goniometric shader.
    if (name == "line goniometric" || name == "area goniometric") {
        // The goniometric shader is asked first. An area light without one takes its strength from
        // its area shader.
        strength = ArgShader(shader, "goniometric shader");
        if (strength == nullptr)
            strength = ArgShader(shader, "area shader");
    }
    const float intensity = ArgFloat(strength, "intensity", 1.0f);
    // The colour that the light was built with is the default, so a shader without a colour keeps
    // it.
    const V3 colour = ArgColour(strength, "colour", light->colour);
    // Intensity is folded into the colour here, once for all kinds, so no branch below may apply
    // it again.
    for (int c = 0; c < 3; ++c)
        light->colour[c] = colour[c] * intensity;
    light->fallOff = ArgInt(strength, "fall off", LI_FALL_OFF_NONE);
    // Ambient light and the sun return before the location and target are read, as neither uses
    // them.
    if (name == "ambient") {
        light->kind = LightKind::ambient;
        light->ambient = true;
        return true;
    }
    if (name == "sun")
        return Sun(shader, light);
    light->shadows = ArgBool(shader, "shadows", false);
    light->position = ArgPoint(shader, "location", KIT_POINT, {0.0f, 0.0f, 1.0f});
    const V3 to = ArgPoint(shader, "to", KIT_POINT, {0.0f, 0.0f, 0.0f});
    // Points from the light to its target. With the defaults, from (0, 0, 1) to the origin, the
    // light shines along (0, 0, -1).
    const V3 axis = Minus(to, light->position);
    // Only these three kinds need a direction. A point light whose location and target are the
    // same is accepted.
    if (name == "distant" || name == "spot" || name == "projector") {
        const float length = Length(axis);
        // Checked before the division below; the negated form also refuses a length that is not a
        // number.
        if (!(length > 0.0f))
            return Refuse(LI_ERR_VALUE, "A " + name + " light's location and target are one point");
        light->direction = Scaled(axis, 1.0f / length);
    }
    if (name == "distant") {
        light->kind = LightKind::distant;
        Soften(shader, true, light);
        return true;
    }
    if (name == "point") {
        light->kind = LightKind::point;
        Soften(shader, false, light);
        return true;
    }
    if (name == "spot") {
        const float cone = ArgFloat(shader, "cone angle", 45.0f);
        if (!(cone > 0.0f && cone <= 180.0f))
            return Refuse(LI_ERR_RANGE, "A spot light's cone of " + std::to_string(cone) +
                                            " degrees is not above 0 and at most 180");
        // The shader gives the full width of the cone, while the light works from its axis, so the
        // angle is halved and turned into radians.
        const float half = cone * 0.5f * kPi / 180.0f;
        // The soft rim cannot be wider than the half cone, or the inner edge would fall on the far
        // side of the axis.
        const float delta = std::clamp(ArgFloat(shader, "cone delta angle", 5.0f) * kPi / 180.0f, 0.0f, half);
        light->kind = LightKind::spot;
        // The edges are kept as cosines. A cone of 45 with a delta of 5 degrees has its edges at
        // 22.5 and 17.5 degrees, about 0.924 and 0.954; the inner cosine is never the smaller one.
        light->cosOuter = std::cos(half);
        light->cosInner = std::cos(half - delta);
        light->beam = std::max(0.0f, ArgFloat(shader, "beam distribution", 1.0f));
        Soften(shader, false, light);
        return true;
    }
    if (name == "projector") {
        const float angle = ArgFloat(shader, "angle", 45.0f);
        // Unlike a spot, a projector cannot reach 180 degrees, since the tangent of the half angle
        // grows without bound there.
        if (!(angle > 0.0f && angle < 180.0f))
            return Refuse(LI_ERR_RANGE, "A projector's angle is not above 0 and below 180 degrees");
        light->kind = LightKind::projector;
        const V3 up = ArgPoint(shader, "up", KIT_VECTOR, {0.0f, 1.0f, 0.0f});
        // A beam along (0, 0, -1) with up at (0, 1, 0) gives a right of (1, 0, 0). When the two
        // are parallel the product has no length and the projector is refused.
        const V3 right = CrossOf(light->direction, up);
        if (!(Length(right) > 0.0f))
            return Refuse(LI_ERR_VALUE, "A projector's up vector lies along its beam");
        light->right = Scaled(right, 1.0f / Length(right));
        // Up is made again from right and the beam, so the three stand square to one another even
        // when the shader's up was only roughly right.
        light->up = CrossOf(light->right, light->direction);
        light->tanHalfX = std::tan(angle * 0.5f * kPi / 180.0f);
        const std::string file = ArgText(shader, "file name");
        light->picture = file.empty() ? nullptr : ReadPicture(file);
        // The angle spans the picture's width, and the height follows from its shape: 90 degrees
        // with 640 x 480 pixels gives 1 across and 0.75 up. Without a picture the beam is square.
        light->tanHalfY = light->picture ? light->tanHalfX * static_cast<float>(light->picture->Height()) /
                                               static_cast<float>(light->picture->Width())
                                         : light->tanHalfX;
        Soften(shader, false, light);
        return true;
    }
    if (name == "line goniometric" || name == "area goniometric") {
        const bool area = name[0] == 'a';
        // An area light finds its mesh through its area shader, while a line light names its
        // polyline itself.
        const LiHandle primitive =
            area ? ArgHandle(ArgShader(shader, "area shader"), "primitive") : ArgHandle(shader, "primitive");
        light->kind = area ? LightKind::area : LightKind::line;
        if (!Emitters(primitive, area, light))
            return Refuse(LI_ERR_VALUE, area ? "An area light has no area to emit from"
                                             : "A line light has no length to emit from");
        light->emission = EmissionOf(ArgShader(shader, "goniometric shader"));
        // These lights have a size of their own, so Soften is not called: softness plays no part,
        // and the samples start from 16 where Soften would start from 1.
        light->samples = std::clamp(ArgInt(shader, "shadow quality", 16), 1, 256);
        return true;
    }
    return Refuse(LI_ERR_VALUE, "No light of kind \"" + name + "\"");
}

}  // namespace

float Emission::At(float horizontalDegrees, float verticalDegrees) const {
    // The nearest angles of the table; a table of one value is uniform.
    const auto nearest = [](const std::vector<float>& angles, float a) {
        size_t best = 0;
        // Only a strictly smaller distance replaces the best so far, so of two angles equally near
        // the earlier one wins.
        for (size_t k = 1; k < angles.size(); ++k)
            if (std::fabs(angles[k] - a) < std::fabs(angles[best] - a))
                best = k;
        return best;
    };
    const size_t h = nearest(horizontal, horizontalDegrees), v = nearest(vertical, verticalDegrees);
    // The table holds one run of horizontal values for each vertical angle. With 4 horizontal
    // angles, vertical 1 and horizontal 2 is entry 1 * 4 + 2 = 6. LiEmissionSetCreate refuses
    // empty tables, so there is an entry to read.
    return intensities[v * horizontal.size() + h];
}

bool CurrentLights(std::vector<Light>* out) {
    // The list is emptied first, so with no current light list the answer is a scene without
    // lights and not the previous ones.
    out->clear();
    uint32_t count = 0;
    const LiShader* lights = nullptr;
    if (S().lights == nullptr || LiShaderReferenceEnquire(S().lights, &count, &lights) != LI_OK)
        return true;
    for (uint32_t k = 0; k < count; ++k) {
        // Each shader starts from a fresh Light, so what a refused one had already filled in does
        // not reach the next.
        Light light;
        if (Read(lights[k], &light))
            out->push_back(std::move(light));
    }
    return true;
}

}  // namespace kit

using namespace kit;

float li_FallOff(int32_t code, float distance) {
    // Keeps the divisions below away from zero. The result never passes 1, so all the laws give
    // full strength within a distance of 1.
    const float d = std::max(distance, 1e-6f);
    switch (code) {
        // At a distance of 2 the linear, quadratic and cubic laws give 0.5, 0.25 and 0.125, and
        // the exponential one about 0.37. An unknown code counts as no fall-off.
        case LI_FALL_OFF_LINEAR:
            return std::min(1.0f, 1.0f / d);
        case LI_FALL_OFF_QUADRATIC:
            return std::min(1.0f, 1.0f / (d * d));
        case LI_FALL_OFF_CUBIC:
            return std::min(1.0f, 1.0f / (d * d * d));
        case LI_FALL_OFF_EXPONENTIAL:
            return std::min(1.0f, std::exp(1.0f - d));
        default:
            return 1.0f;
    }
}

int32_t li_ShadowPresetSamples(int32_t preset) {
    static constexpr int32_t kSamples[4] = {1, 4, 9, 16};
    // A preset outside 0 to 3 counts as preset 0, the same rule that LiLightSetShadowPreset uses
    // for its softness.
    return kSamples[preset >= 0 && preset <= 3 ? preset : 0];
}

int32_t LiLightSetShadowPreset(LiShader light, int32_t preset) {
    static constexpr float kSoftness[4] = {0.0f, 0.5f, 1.0f, 2.0f};
    int32_t kitClass = 0;
    // The class is tested only when the enquiry worked; until then kitClass is 0, which does not
    // pass either.
    if (LiShaderEnquire(light, &kitClass, nullptr, nullptr, nullptr) != LI_OK || kitClass != 0x50008)
        return Fail(LI_ERR_HANDLE, "Shadow presets are set on light shaders only");
    const int32_t p = preset >= 0 && preset <= 3 ? preset : 0;
    // Sets the two arguments that Soften reads when the lights are next collected. Preset 2 stands
    // for 9 samples and a softness of 1; preset 0 has a softness of 0 and so gives hard shadows.
    // The light's "shadows" argument is not touched.
    KitArgValue quality, softness;
    quality.Clear();
    quality.type = KIT_INT32;
    quality.v.i32 = li_ShadowPresetSamples(p);
    softness.Clear();
    softness.type = KIT_SFLOAT;
    softness.v.f = kSoftness[p];
    LiShaderSetArg(light, "shadow quality", &quality);
    LiShaderSetArg(light, "shadow softness", &softness);
    return LI_OK;
}

int32_t LiLightCreateShadow(LiShader light) {
    int32_t kitClass = 0;
    if (LiShaderEnquire(light, &kitClass, nullptr, nullptr, nullptr) != LI_OK || kitClass != 0x50008)
        return Fail(LI_ERR_HANDLE, "Shadows are made for light shaders only");
    return LI_OK;
}

LiHandle LiEmissionSetCreate(int32_t horizontalCount, const float* horizontal, int32_t verticalCount,
                             const float* vertical, const float* intensities) {
    // The limit on the product guards the copies below, which trust the caller to supply that many
    // intensities. It is worked out in 64 bits, so two large counts cannot wrap round to a small
    // one.
    if (horizontalCount < 1 || verticalCount < 1 || horizontal == nullptr || vertical == nullptr ||
        intensities == nullptr || static_cast<int64_t>(horizontalCount) * verticalCount > (1 << 20)) {
        Fail(LI_ERR_RANGE, "An emission set needs at least one horizontal and one vertical angle");
        return 0;
    }
    // The caller's arrays are copied, so they may be freed after the call.
    auto set = std::make_shared<Emission>();
    set->horizontal.assign(horizontal, horizontal + horizontalCount);
    set->vertical.assign(vertical, vertical + verticalCount);
    set->intensities.assign(intensities, intensities + static_cast<size_t>(horizontalCount) * verticalCount);
    // All three lists must hold finite numbers, but only intensities must not be negative, as
    // angles may be. The set enters the table after this check, so a refused one leaves no handle
    // behind.
    for (const std::vector<float>* values : {&set->horizontal, &set->vertical, &set->intensities})
        for (float v : *values)
            if (!std::isfinite(v) || (values == &set->intensities && v < 0.0f)) {
                Fail(LI_ERR_VALUE, "An emission set holds an angle or an intensity that is no number");
                return 0;
            }
    const LiHandle id = NewId();
    S().emissions[id] = std::move(set);
    return id;
}

int32_t LiEmissionSetDestroy(LiHandle set) {
    // Only the table's share is given up; a light already read keeps the set alive until it is
    // gone itself.
    if (S().emissions.erase(set) == 0)
        return Fail(LI_ERR_HANDLE, "No emission set of handle " + std::to_string(set));
    return LI_OK;
}

LiHandle LiTimeDateCreate() {
    const LiHandle id = NewId();
    // The fields stand in the order year, month, day, hour, minute, second, zone, and the setters
    // and LiSunPosition count on it. A new record is noon on 1 January 2000 in zone 0.
    S().timeDates[id] = {2000, 1, 1, 12, 0, 0, 0};
    return id;
}

int32_t LiTimeDateSetDate(LiHandle timeDate, int32_t year, int32_t month, int32_t day) {
    const auto found = S().timeDates.find(timeDate);
    if (found == S().timeDates.end())
        return Fail(LI_ERR_HANDLE, "No time and date of handle " + std::to_string(timeDate));
    // The month is checked before the day, so sun_DaysInMonth is only asked about real months. The
    // year goes with it because of leap years. A refused date leaves the old one whole.
    if (month < 1 || month > 12 || day < 1 || day > sun_DaysInMonth(year, month))
        return Fail(LI_ERR_RANGE, "The date is not one of the calendar");
    found->second[0] = year;
    found->second[1] = month;
    found->second[2] = day;
    return LI_OK;
}

int32_t LiTimeDateSetTime(LiHandle timeDate, int32_t hour, int32_t minute, int32_t second, int32_t zone) {
    const auto found = S().timeDates.find(timeDate);
    if (found == S().timeDates.end())
        return Fail(LI_ERR_HANDLE, "No time and date of handle " + std::to_string(timeDate));
    // All four values are checked before the first is stored, so a record never holds half of a
    // new time. A second of 60 is refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || zone < -13 ||
        zone > 14)
        return Fail(LI_ERR_RANGE, "The time or its zone is out of range");
    found->second[3] = hour;
    found->second[4] = minute;
    found->second[5] = second;
    found->second[6] = zone;
    return LI_OK;
}

int32_t LiTimeDateDestroy(LiHandle timeDate) {
    if (S().timeDates.erase(timeDate) == 0)
        return Fail(LI_ERR_HANDLE, "No time and date of handle " + std::to_string(timeDate));
    return LI_OK;
}

LiHandle LiSkyTypeCreate() {
    const SunSkyParams clear;
    const LiHandle id = NewId();
    // The defaults come from the sun model's own parameters. The order here decides what the
    // numbers 1 to 4 mean in LiSkyTypeSetArg.
    S().skies[id] = {clear.cloudiness, clear.aod, clear.alpha, clear.pressure};
    return id;
}

int32_t LiSkyTypeSetArg(LiHandle sky, int32_t which, const KitArgValue* value) {
    const auto found = S().skies.find(sky);
    if (found == S().skies.end())
        return Fail(LI_ERR_HANDLE, "No sky of handle " + std::to_string(sky));
    // Only a finite float is asked for here. Values beyond what the model takes are stored as
    // given and limited later, in LiSunIntensity.
    if (value == nullptr || value->type != KIT_SFLOAT || !std::isfinite(value->v.f))
        return Fail(LI_ERR_TYPE, "A sky argument is a single float");
    if (which < 1 || which > 4)
        return Fail(LI_ERR_RANGE, "No sky argument " + std::to_string(which));
    // Arguments are numbered from 1 and stored from 0, so argument 4 is the pressure in slot 3.
    found->second[static_cast<size_t>(which - 1)] = value->v.f;
    return LI_OK;
}

int32_t LiSkyTypeDestroy(LiHandle sky) {
    if (S().skies.erase(sky) == 0)
        return Fail(LI_ERR_HANDLE, "No sky of handle " + std::to_string(sky));
    return LI_OK;
}

int32_t LiSunPosition(float latitude, float longitude, LiHandle timeDate, float* altitude, float* azimuth) {
    const auto found = S().timeDates.find(timeDate);
    if (found == S().timeDates.end() || altitude == nullptr || azimuth == nullptr)
        return Fail(found == S().timeDates.end() ? LI_ERR_HANDLE : LI_ERR_NULL,
                    "The sun's position needs a time and date and two answers");
    // Every check comes before the sun is worked out, so a failed call leaves both answers as they
    // were.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return Fail(LI_ERR_VALUE, "The place of the sun's position is no number");
    const auto& t = found->second;
    SunTimeDate when;
    when.year = t[0];
    when.month = t[1];
    when.day = t[2];
    when.hour = t[3];
    when.minute = t[4];
    when.second = t[5];
    when.zone = t[6];
    const SunPosition position = sun_Position(latitude, longitude, when);
    *altitude = static_cast<float>(position.altitude);
    *azimuth = static_cast<float>(position.azimuth);
    return LI_OK;
}

int32_t LiSunIntensity(float altitude, LiHandle timeDate, LiHandle sky, int32_t, float* intensity,
                       float colour[3]) {
    if (intensity == nullptr || colour == nullptr)
        return Fail(LI_ERR_NULL, "The sun's intensity needs its two answers");
    if (S().timeDates.count(timeDate) == 0)
        return Fail(LI_ERR_HANDLE, "No time and date of handle " + std::to_string(timeDate));
    SunSkyParams params;
    // A sky of 0 means the model's default sky. Any other handle must exist; a destroyed sky is an
    // error and does not fall back to the default.
    if (sky != 0) {
        const auto found = S().skies.find(sky);
        if (found == S().skies.end())
            return Fail(LI_ERR_HANDLE, "No sky of handle " + std::to_string(sky));
        // Limits are applied to this call's copy and not to the sky record: a cloudiness of 1 is
        // used as 0.999, a negative aod as 0 and a pressure below 1 as 1. Alpha passes as it is.
        params.cloudiness = std::clamp(found->second[0], 0.0, 0.999);
        params.aod = std::max(0.0, found->second[1]);
        params.alpha = found->second[2];
        params.pressure = std::max(1.0, found->second[3]);
    }
    double value = 0.0, rgb[3] = {0.0, 0.0, 0.0};
    // An altitude that is not a number is taken as -90, a sun straight below, so the model gets a
    // finite value and the call still succeeds.
    sun_Light(std::isfinite(altitude) ? altitude : -90.0, &params, &value, rgb);
    *intensity = static_cast<float>(value);
    for (int c = 0; c < 3; ++c)
        colour[c] = static_cast<float>(rgb[c]);
    return LI_OK;
}
