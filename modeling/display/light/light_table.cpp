// The light table and its two default lights.
#include "modeling/display/light/light_table.h"

#include <cmath>
#include <memory>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "modeling/math/matrix3d.h"

// Builds the list of lights for one shading pass and answers direction queries on it.
// light_CollectLights refills gLightTable by walking the model list, then tops it up with the
// default lights, aiming the head light from gCurView. With setup it also hands each light to
// OpenGL as it is added. light_GetLightVector reads whatever the last collection left, so a
// collection must come first.
LightTable gLightTable;
int32_t gAmbientLightIndex = -1;
double gDefaultAmbientIntensity = 0.2;

namespace {

// Made when a collection first needs them and kept for later ones; the table holds only their raw
// pointers.
std::unique_ptr<LightClass> g_ambient;
std::unique_ptr<LightClass> g_head;

void SetupLight(LightClass& light) {
    GLLight gl;
    gl.kind = light.Kind();
    light.GetColor(&gl.color);
    gl.intensity = light.Data().intensity;
    gl.falloff = light.Data().falloff;
    gl.coneAngle = light.Data().coneAngle;
    gl.spotExponent = light.Data().beamDistribution;
    gl.areaNormal = light.Data().areaNormal;
    gl.points = light.AccessPts(ENT_PTS_START);
    gl.pointCount = light.NumDefPts();
    gl_AddLight(gl);
}

// Does no bounds check of its own: callers test count against LIGHT_TABLE_SIZE first.
void Append(LightClass* light) {
    gLightTable.lights[gLightTable.count++] = light;
}

// Aims the head light from the eye of the current view, turned a little about
// the view's up direction so that faces seen square on are not flat.
void AimHeadLight(LightClass& head) {
    // Without a view the head light keeps its last position and direction.
    if (gCurView == nullptr)
        return;
    const ViewData& v = gCurView->Data();
    Pt3D d = v.normal;
    Pt3D axis = v.up;
    axis.Normalize();
    // True when the view normal, taken as a unit vector, lies within about 0.8 degrees of a world
    // axis (the cosine of that angle is 0.9999). Such a view gets the larger turn: a normal of (0,
    // 0, 1) is turned by -40 degrees, an oblique one by -15.
    const bool alongAxis = std::fabs(d.x) > 0.9999 || std::fabs(d.y) > 0.9999 || std::fabs(d.z) > 0.9999;
    Matrix3D turn;
    Matrix3D::AxisRotation(&turn, v.reference, axis, alongAxis ? -40.0 : -15.0);
    Pt3D_TransformDirections(1, &d, turn);
    head.SetPts(0, v.eye.x, v.eye.y, v.eye.z);
    head.SetDirection(d);
}

}  // namespace

void light_CollectLights(int16_t setup) {
    gLightTable.count = 0;
    if (setup != 0)
        gl_LightsOff();
    int ambients = 0;
    int others = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (gLightTable.count >= LIGHT_TABLE_SIZE)
            break;
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_LIGHT)
            continue;
        auto* light = dynamic_cast<LightClass*>(entity);
        if (light == nullptr || light->Data().on == 0)
            continue;
        const bool ambient = light->Kind() == LIGHT_AMBIENT;
        // An ambient light counts even when it is not visible; the other kinds must be both on and
        // visible.
        if (!ambient && !light->IsVisible())
            continue;
        if (setup != 0)
            SetupLight(*light);
        Append(light);
        ++(ambient ? ambients : others);
    }
    if (ambients == 0 && gLightTable.count < LIGHT_TABLE_SIZE) {
        if (!g_ambient)
            g_ambient = std::make_unique<LightClass>(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, -1),
                                                     gDefaultAmbientIntensity);
        // The setting may have changed since the light was made.
        g_ambient->Data().intensity = gDefaultAmbientIntensity;
        if (setup != 0) {
            g_ambient->Flags().layer = -1;
            SetupLight(*g_ambient);
        }
        // Taken before Append raises the count, so it is the slot the light is about to fill: 0
        // for a model without lights, where the head light then gets slot 1.
        gAmbientLightIndex = gLightTable.count;
        Append(g_ambient.get());
    }
    if (others == 0 && gLightTable.count < LIGHT_TABLE_SIZE) {
        if (!g_head)
            g_head = std::make_unique<LightClass>(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
        AimHeadLight(*g_head);
        if (setup != 0) {
            g_head->Flags().layer = -1;
            SetupLight(*g_head);
        }
        Append(g_head.get());
    }
}

double light_GetLightVector(int16_t index, const Pt3D& point, Pt3D* out) {
    if (out == nullptr || index < 0 || index >= gLightTable.count || gLightTable.lights[index] == nullptr)
        return 1.0;
    const LightClass& light = *gLightTable.lights[index];
    switch (light.Kind()) {
        case LIGHT_DISTANT:
            *out = -light.GetDirection();
            break;
        case LIGHT_POINT:
        case LIGHT_SPOT:
            // A light without points leaves out unchanged and still returns 1.0, as a bad index
            // does, so callers should set out beforehand.
            if (light.HasPoints())
                (light.RefPts(0) - point).Normalized(out);
            break;
        default:
            break;
    }
    return 1.0;
}

void light_FreeDefaultLights() {
    g_ambient.reset();
    g_head.reset();
    // The table may still point at the lights just destroyed; an empty count keeps index checks
    // from reaching them.
    gLightTable.count = 0;
}
