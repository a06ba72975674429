// Lights of a frame: the table's lights become OpenGL light lightSlots in order,
// until the driver's maximum is reached.
#include <GL/gl.h>

#include <algorithm>

#include <QOpenGLContext>

#include "modeling/display/gl/gl_internal.h"
#include "modeling/display/gl/gl_layer.h"

using gl_detail::State;

namespace {

// OpenGL reads w as the kind of position: 1 is a point in space, 0 a direction towards a light
// infinitely far away.
void SetPoint(float out[4], const Pt3D& p, float w) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
    out[3] = w;
}

void SetDirection(float out[3], const Pt3D& d) {
    out[0] = static_cast<float>(d.x);
    out[1] = static_cast<float>(d.y);
    out[2] = static_cast<float>(d.z);
}

// The unit direction from the first to the second definition point.
Pt3D LightDirection(const GLLight& light) {
    // Fewer than two points give no direction, so the light is taken to shine along negative z.
    if (light.points == nullptr || light.pointCount < 2)
        return Pt3D(0, 0, -1);
    Pt3D d = light.points[1] - light.points[0];
    d.Normalize();
    return d;
}

// Shared start for the point, spot, line and area kinds. A cutoff of 180 makes the light shine all
// round; the spot and area kinds narrow it afterwards.
GLLightSlot PointSlot(const Pt3D& position, const GLLight& light) {
    GLLightSlot slot;
    SetPoint(slot.position, position, 1.0f);
    slot.spotCutoff = 180.0f;
    slot.attenuated = true;
    gl_LightAttenuation(light.falloff, &slot.attenuation[0], &slot.attenuation[1], &slot.attenuation[2]);
    return slot;
}

// OpenGL transforms the position and the spot direction by the modelview matrix current at this
// call, so the viewing matrix has to be loaded before lights are added.
void ApplySlot(GLenum id, const GLLightSlot& slot, const float color[4]) {
    glLightfv(id, GL_DIFFUSE, color);
    glLightfv(id, GL_SPECULAR, color);
    glLightfv(id, GL_POSITION, slot.position);
    glLightfv(id, GL_SPOT_DIRECTION, slot.spotDirection);
    glLightf(id, GL_SPOT_CUTOFF, slot.spotCutoff);
    glLightf(id, GL_SPOT_EXPONENT, slot.spotExponent);
    // A distant slot leaves attenuation alone, because OpenGL ignores it for a light whose w is 0.
    if (slot.attenuated) {
        glLightf(id, GL_CONSTANT_ATTENUATION, slot.attenuation[0]);
        glLightf(id, GL_LINEAR_ATTENUATION, slot.attenuation[1]);
        glLightf(id, GL_QUADRATIC_ATTENUATION, slot.attenuation[2]);
    }
    // A slot adds no ambient of its own; ambient light comes through the light model, which
    // gl_AddLight sets for kind 4.
    const float none[4] = {0, 0, 0, 0};
    glLightfv(id, GL_AMBIENT, none);
    gl_EnableCap(id);
}

}  // namespace

int gl_MaxLights() {
    if (!gl_IsOn())
        return 0;
    auto& s = State();
    // Only a context answers: asked before any window has made one (contexts
    // are made by the first frame), the question waits for the first.
    if (s.maxLights < 0 && QOpenGLContext::currentContext() != nullptr) {
        GLint count = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &count);
        s.maxLights = count;
    }
    // A count not yet asked for is negative; callers get 0 instead, so their loops over the lights
    // do nothing.
    return std::max(s.maxLights, 0);
}

void gl_LightsOff() {
    if (!gl_IsOn())
        return;
    const int n = gl_MaxLights();
    for (int i = 0; i < n; ++i)
        glDisable(GL_LIGHT0 + i);
    // With the count back at 0 the next gl_AddLight fills GL_LIGHT0 again. Call this before the
    // lights of a frame are added, or they pile up behind the old ones until the slots run out.
    State().lightCount = 0;
    // OpenGL's own default for the model ambient is a dim grey, not black, so it is cleared
    // explicitly.
    const float none[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

void gl_LightAttenuation(int16_t falloff, float* constant, float* linear, float* quadratic) {
    *constant = 1.0f;
    *linear = 0.0f;
    *quadratic = 0.0f;
    // OpenGL divides by constant + linear * d + quadratic * d * d. At distance 2, codes 2 and 4
    // leave 1/2 of the light and codes 3 and 5 leave 1/4.
    switch (falloff) {
        case 2:
        case 4:
            *constant = 0.0f;
            *linear = 1.0f;
            break;
        case 3:
        case 5:
            *constant = 0.0f;
            *quadratic = 1.0f;
            break;
        default:
            // Code 1, and every unknown code: no falloff, rather than values the
            // light never set.
            break;
    }
}

// Makes no OpenGL calls: it fills the caller's array and returns how many entries are valid, 0 for
// an unknown kind and for the ambient kind 4, which gl_AddLight handles itself.
int gl_LightSlots(const GLLight& light, GLLightSlot lightSlots[2]) {
    const Pt3D first = (light.points != nullptr && light.pointCount > 0) ? light.points[0] : Pt3D();
    switch (light.kind) {
        case 0: {
            GLLightSlot slot;
            // OpenGL wants the direction towards the light, hence the minus: a light shining along
            // (0, 0, -1) gets the position (0, 0, 1, 0).
            SetPoint(slot.position, -LightDirection(light), 0.0f);
            slot.spotCutoff = 180.0f;
            lightSlots[0] = slot;
            return 1;
        }
        case 1:
            lightSlots[0] = PointSlot(first, light);
            return 1;
        case 2: {
            GLLightSlot slot = PointSlot(first, light);
            SetDirection(slot.spotDirection, LightDirection(light));
            // The cutoff is measured from the axis to the edge of the cone, so a full cone angle
            // of 60 becomes 30.
            slot.spotCutoff = static_cast<float>(light.coneAngle / 2.0);
            slot.spotExponent = static_cast<float>(light.spotExponent);
            lightSlots[0] = slot;
            return 1;
        }
        case 5: {
            lightSlots[0] = PointSlot(first, light);
            // A line light is approximated by a point light at each end; with a single point there
            // is just the one.
            if (light.points == nullptr || light.pointCount < 2)
                return 1;
            lightSlots[1] = PointSlot(light.points[light.pointCount - 1], light);
            return 2;
        }
        case 6: {
            // The light sits midway between the first and third points. Without a third point,
            // first stands in for it and the midpoint is first itself.
            const Pt3D third = (light.points != nullptr && light.pointCount > 2) ? light.points[2] : first;
            GLLightSlot slot = PointSlot((first + third) * 0.5, light);
            SetDirection(slot.spotDirection, light.areaNormal);
            // A cutoff of 90 lights the whole half-space on the side the normal points to.
            slot.spotCutoff = 90.0f;
            lightSlots[0] = slot;
            return 1;
        }
        default:
            return 0;
    }
}

int16_t gl_AddLight(const GLLight& light) {
    if (!gl_IsOn())
        return 0;
    const float scale = static_cast<float>(light.intensity);
    const float color[4] = {light.color.red / 255.0f * scale, light.color.green / 255.0f * scale,
                            light.color.blue / 255.0f * scale, 1.0f};
    bool any = false;
    if (light.kind == 4) {
        // This replaces the model ambient and takes up no light slot, so it works even when the
        // slots are full.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
        any = true;
    } else {
        GLLightSlot lightSlots[2];
        const int count = gl_LightSlots(light, lightSlots);
        auto& s = State();
        // A line light's second slot only when a slot is still free.
        for (int i = 0; i < count && s.lightCount < gl_MaxLights(); ++i) {
            ApplySlot(GL_LIGHT0 + s.lightCount, lightSlots[i], color);
            ++s.lightCount;
            any = true;
        }
    }
    if (any)
        glEnable(GL_LIGHTING);
    return any ? 1 : 0;
}

int gl_LightCount() {
    return State().lightCount;
}
