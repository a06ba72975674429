// Light entities as kit lights and the kit light list of a render.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/display/light/light.h"
#include "modeling/math/lines.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/kit_photoreal.h"

namespace {

// The place logged is that of this helper, not of its caller, so the text has to name the call
// that failed.
void Failed(const char* text) {
    LOGGER_Error(text, __FILE__, __LINE__);
}

// Brings the 0 to 255 channels to the 0 to 1 range the light calls take: 255 gives 1.0 and 51
// gives 0.2.
Pt3D ColourOf(const EntData& light) {
    Color8 c;
    light.GetColor(&c);
    return Pt3D(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// An even emission in every direction, the emission set of line and area
// lights.
LiHandle UniformEmission() {
    // The smallest grid that spans the sphere: two angles around the axis by two from it, with the
    // same value at all four corners.
    static constexpr float kAround[2] = {0.0f, 360.0f}, kFromAxis[2] = {0.0f, 180.0f};
    static constexpr float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return LiEmissionSetCreate(2, kAround, 2, kFromAxis, kOnes);
}

// The argument carries the address of the by-value parameter, which is valid only until this
// function returns.
void SetLineWidth(LiHandle primitive, int32_t width) {
    KitArgValue value;
    value.Clear();
    value.type = KIT_pUINT32;
    value.v.ptr = &width;
    LiPrimitiveSetProperty(primitive, LI_PROPERTY_LINE, &value);
}

// A kept handle is just a number on an entity and may outlive its primitive, so a harmless query
// tests it: any answer but LI_OK counts as dead. Zero is answered without asking the kit.
bool Alive(LiHandle primitive) {
    int32_t cast = 0;
    return primitive != 0 && LiPrimitiveGetShadowCast(primitive, &cast) == LI_OK;
}

// The material the visible shape of a line or area light shows in: the
// light's own render properties' material, else a material of the scene in
// the light's colour. A render never adds render properties to the model.
kelRenderMaterial* LightMaterial(RenderWorld& world, LightClass& light, const Pt3D& colour,
                                 kelRenderProps** props) {
    *props = nullptr;
    kelRenderMaterial* own = nullptr;
    RENU_GetEntityMaterial(&light, props, &own);
    // The light works on a copy in all three cases, because the colour set below and the decals
    // applied later must not reach the material it was copied from.
    std::unique_ptr<kelRenderMaterial> copy;
    if (own != nullptr)
        copy = std::make_unique<kelRenderMaterial>(*own);
    else if (world.DefaultMaterial() != nullptr)
        copy = std::make_unique<kelRenderMaterial>(*world.DefaultMaterial());
    else
        copy = std::make_unique<kelRenderMaterial>("");
    // Only a borrowed or blank material is forced to the light's colour. The light's own material
    // keeps its setting, and is coloured below only if it asks for the entity colour.
    if (own == nullptr)
        copy->SetUseEntityColor(1);
    if (copy->GetUseEntityColor()) {
        // Clamps before scaling, so a component outside 0 to 1 cannot wrap in the byte: 0.5 gives
        // 128 and 1.2 gives 255.
        const auto byte = [](double c) {
            return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
        };
        copy->SetEntityColor(Color8(byte(colour.x), byte(colour.y), byte(colour.z)), false);
    }
    // Ownership goes to the world here. The caller gets a plain pointer that it must not delete.
    return world.KeepMaterial(std::move(copy));
}

// The flags of a light's visible shape: its render properties', else those
// light geometry is given (both sides, no shadows: the shape must not hide
// its own light).
RenderPrimitiveFlags LightShapeFlags(const kelRenderProps* props) {
    RenderPrimitiveFlags flags;
    flags.twoSided = props ? props->Flag(RENDPROPS_DOUBLE_SIDED) : 1;
    flags.castShadows = props ? props->Flag(RENDPROPS_SHADOW_CAST) : 0;
    flags.receiveShadows = props ? props->Flag(RENDPROPS_SHADOW_RECEIVE) : 0;
    flags.backdrop = props ? props->Flag(RENDPROPS_BACKDROP) : 0;
    return flags;
}

// The subtype of a pipe solid, the only solid a line light shows as its pipe.
constexpr uint8_t kPipeSolid = 217;

// The first live input of the link kind (null: none).
EntData* FirstLiveInput(EntData& entity, uint8_t type) {
    // Link positions count from 1 and the walk ends when the link manager finds no more. Null and
    // deleted inputs are passed over, so a later live one can still be found.
    EntData* input = nullptr;
    for (int k = 1; link_FindParent(entity.LinkHead(), type, k, &input); ++k)
        if (input != nullptr && input->Flags().DeleteState() == ENT_LIVE)
            return input;
    return nullptr;
}

// The entity whose kept primitive shows a line or area light in the scene,
// and the width of a line light's shown line.
struct VisibleShape {
    EntData* keeper = nullptr;  // the light, its source curve or mesh (null: none)
    // Stays 1 unless a source curve gives its own width, and is used for line lights only.
    int32_t lineWidth = 1;
};

// For a light the result points into its data, for a curve or mesh at the caller's scratch, which
// holds a copy. Read through the pointer, but store with Keep(), since a write to the scratch
// would never reach the entity. A null or other keeper gives null, which callers take as no
// visible shape.
std::intptr_t* KeptSlot(EntData* keeper, std::intptr_t* scratch) {
    if (auto* light = dynamic_cast<LightClass*>(keeper))
        return &light->Data().renderPrimitive;
    if (auto* curve = dynamic_cast<CurveClass*>(keeper))
        *scratch = curve->RenderPrimitive();
    else if (auto* mesh = dynamic_cast<MeshClass*>(keeper))
        *scratch = mesh->RenderPrimitive();
    else
        return nullptr;
    return scratch;
}

// The storing half of KeptSlot(), with the same order of casts so that both address the same
// entity data. A null keeper matches no branch and nothing is stored.
void Keep(EntData* keeper, std::intptr_t handle) {
    if (auto* light = dynamic_cast<LightClass*>(keeper))
        light->Data().renderPrimitive = handle;
    else if (auto* curve = dynamic_cast<CurveClass*>(keeper))
        curve->SetRenderPrimitive(handle);
    else if (auto* mesh = dynamic_cast<MeshClass*>(keeper))
        mesh->SetRenderPrimitive(handle);
}

// A line light's pipe in the light's material and flags: the pipe's kit
// meshes are in the scene once, as the light's shape, even when the pipe
// was added as a solid of the model before.
void ShowPipe(RenderWorld& world, EntData& pipe, kelRenderMaterial& material,
              const RenderPrimitiveFlags& flags) {
    // The loop runs over a copy of the list, so that a change to the kept handles during removal
    // cannot upset the iteration.
    if (const std::vector<LiHandle>* kept = ren_SolidFacePrimitives(&pipe))
        for (LiHandle h : std::vector<LiHandle>(*kept))
            world.RemovePrimitive(h);
    if (!world.AddObject(&pipe, nullptr, &material))
        return;
    // The list is asked for again because the handles read before AddObject() were those just
    // removed.
    if (const std::vector<LiHandle>* made = ren_SolidFacePrimitives(&pipe))
        for (LiHandle h : *made) {
            // The light's material and flags are put on each face mesh after the add, so they have
            // the last word over whatever the add gave it.
            if (material.KitMaterial() != nullptr)
                LiPrimitiveSetMaterial(h, material.KitMaterial());
            world.ApplyFlags(h, flags);
        }
}

// What shows a line light: its pipe (a solid of the pipe subtype; another
// solid there is logged and nothing of the light shows), else its source
// curve's polyline at the curve's width, else the light's own polyline.
VisibleShape LineLightShape(RenderWorld& world, LightClass& light, kelRenderMaterial* material,
                            const RenderPrimitiveFlags& flags) {
    VisibleShape shape;
    EntData* pipe = nullptr;
    // Only the first pipe link is looked at. A deleted pipe does not count, and the light falls
    // back to its curve or its own polyline.
    if (link_FindChild(light.LinkHead(), LINK_SOLID_PIPE, 1, &pipe) && pipe != nullptr &&
        pipe->Flags().DeleteState() == ENT_LIVE) {
        if (pipe->Type() != ENT_SOLID || pipe->IsSubType(kPipeSolid) == 0)
            LOGGER_Error("Invalid solid type while rendering curve light.", nullptr, -1);
        else if (material != nullptr)
            ShowPipe(world, *pipe, *material, flags);
        // The keeper stays null on every pipe path, so AddLightEntity() adds no polyline beside
        // the pipe. The light still emits from its points.
        return shape;
    }
    EntData* source = FirstLiveInput(light, LINK_LIGHT_CURVE);
    if (source == nullptr) {
        // Without a live source the light shows its own polyline at width 1. A source that is not
        // a polyline kind leaves the keeper null, and nothing is shown on the light's behalf.
        shape.keeper = &light;
    } else if (ren_IsPolylineKind(source->Type()) && dynamic_cast<CurveClass*>(source) != nullptr) {
        shape.keeper = source;
        // The sign of the pen weight is dropped before the width is worked out, so weights of -2
        // and 2 show alike.
        shape.lineWidth = ren_CurveLineWidth(std::fabs(source->Pen().GetWeight()));
    }
    return shape;
}

// What shows an area light: its source mesh, else (no source) the light's
// own copy of its emitter; a solid or surface source shows itself. With
// the luminous geometry on, the light's material wears the decals of its
// source, in link order.
VisibleShape AreaLightShape(LightClass& light, kelRenderMaterial* material) {
    VisibleShape shape;
    EntData* source = FirstLiveInput(light, LINK_LIGHT_SURFACE);
    if (material != nullptr) {
        material->ApplyDecal(nullptr);
        EntData* child = nullptr;
        // Without a source the loop ends at once. Deleted and hidden decals are skipped, but they
        // still use up a link position.
        for (int k = 1; source != nullptr && link_FindChild(source->LinkHead(), LINK_RENDER_DECAL, k, &child);
             ++k)
            if (auto* decal = dynamic_cast<kelRenderDecal*>(child);
                decal != nullptr && decal->Flags().DeleteState() == ENT_LIVE && decal->Flags().shown)
                material->ApplyDecal(decal);
    }
    // A source that is neither missing nor a mesh leaves the keeper null, so no second shape is
    // laid over it.
    if (source == nullptr)
        shape.keeper = &light;
    else if (source->Type() == ENT_MESH)
        shape.keeper = source;
    return shape;
}

// The sub-shader of a line or area light gets the light's fall-off and
// shadows.
void SetSubShader(kelShaderLight& light, const char* name, int32_t fallOff, int16_t shadows) {
    // A light without a sub-shader of that name is left as it is, with no message.
    kelShader sub;
    if (!light.GetArgShader(name, sub) || !sub.GetShPtr())
        return;
    sub.SetArgEnum("fall off", fallOff);
    sub.SetArgBool("shadows", shadows);
}

}  // namespace

// Builds a line light whose goniometric emitter is spread along a polyline. `points` holds three
// floats for each point. `visible` is read and written: a handle passed in is taken out of the
// scene, then added again only if there is a material, while zero with a material asks for a copy
// of the emitting shape. Pass null to show nothing.
bool RenderWorld::AddLineLight(double intensity, const Pt3D& colour, const float* points, int32_t pointCount,
                               kelRenderMaterial* material, LiHandle* visible, int32_t lineWidth,
                               kelShaderLight** out) {
    // Cleared first so that each failing return leaves the caller with null instead of an old
    // pointer.
    if (out)
        *out = nullptr;
    if (points == nullptr || pointCount < 2)
        return false;
    double length = 0.0;
    // Sums the segment lengths: points (0,0,0), (3,4,0), (3,4,2) give 5 + 2 = 7. Coincident points
    // add nothing.
    for (int32_t k = 0; k + 1 < pointCount; ++k) {
        const float* a = points + 3 * k;
        const float* b = a + 3;
        length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                            (b[2] - a[2]) * (b[2] - a[2]));
    }
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0.0))
        return false;
    auto light = std::make_unique<kelShaderLight>("line goniometric");
    kelShaderLight emitter("goniometric");
    if (!light->GetShPtr() || !emitter.GetShPtr())
        return false;
    // The kit argument takes a pointer that is not const, so it gets a copy of the caller's
    // points.
    std::vector<float> copy(points, points + 3 * static_cast<size_t>(pointCount));
    const int32_t kinds[1] = {LI_DATA_POSITION};
    KitArgValue values[1];
    values[0].Clear();
    values[0].type = KIT_pSFLOAT;
    values[0].v.ptr = copy.data();
    const LiHandle shape = LiPrimitiveCreatePolyLine(pointCount, 1, kinds, values);
    if (!shape)
        return false;
    const LiHandle emission = UniformEmission();
    // The plain pointer is taken before the light is moved into AddLight(), since `light` is empty
    // afterwards.
    kelShaderLight* made = light.get();
    // The chain stops at the first failing step and AddLight() comes last, so a light that was
    // only partly set up never enters the world.
    const bool ok = emission != 0 && emitter.SetIntensity(intensity) && emitter.SetColor(colour) &&
                    emitter.SetArgPointer("data", reinterpret_cast<void*>(emission)) &&
                    emitter.SetShadows(1) && light->SetArgShader("goniometric shader", emitter) &&
                    light->SetArgPointer("primitive", reinterpret_cast<void*>(shape)) &&
                    AddLight(std::move(light));
    // Neither handle is in the world's lists yet, so both have to be released here. The emission
    // set may be the step that failed and is tested first.
    if (!ok) {
        LiPrimitiveDestroy(shape);
        if (emission)
            LiEmissionSetDestroy(emission);
        return false;
    }
    // From here on the world's lists hold the handles that the light's shaders point at, so they
    // must not be destroyed on a later path of this function.
    lightShapes_.push_back(shape);
    emissionSets_.push_back(emission);
    if (visible != nullptr) {
        // An earlier shape is taken out even when no material follows, which is how a light with
        // its luminous geometry off disappears from the scene. With a material, removing it first
        // keeps it from being added twice.
        if (*visible != 0) {
            RemovePrimitive(*visible);
        }
        if (material != nullptr) {
            // The visible line is a copy, so the primitive the light emits from is never itself
            // placed in the scene.
            if (*visible == 0)
                *visible = LiPrimitiveCopy(shape);
            // The width is set only on a line that was really added, and is raised to at least 1.
            if (*visible != 0 && _AddPrimitive(*visible, material, false, true))
                SetLineWidth(*visible, std::max(lineWidth, 1));
        }
    }
    if (out)
        *out = made;
    return true;
}

// Does for a face what AddLineLight() does for a polyline, with the same rules for `visible` and
// `out`. It nests two shaders in the light: the area shader holds the emitting mesh, the
// goniometric one the emission set.
bool RenderWorld::AddAreaLight(double intensity, const Pt3D& colour, const FaceListClass* faces,
                               kelRenderMaterial* material, LiHandle* visible, kelShaderLight** out) {
    if (out)
        *out = nullptr;
    if (faces == nullptr || faces->GetCount() == 0)
        return false;
    // The emitter is face 0 of the list (its first face when none has id 0).
    int32_t id = 0;
    if (faces->GetVertices(id) == nullptr)
        id = faces->GetFaceId(0);
    const DPt3D* vertices = faces->GetVertices(id);
    const DPt3D* normals = faces->GetNormals(id);
    const FacetRec* facets = faces->GetFacets(id);
    const int32_t facetCount = faces->GetFacetCount(id), vertexCount = faces->GetVertexCount(id);
    const int32_t normalCount = faces->GetNormalCount(id);
    // Normals are required as well as vertices and facets, because the mesh is built from all
    // three.
    if (vertices == nullptr || normals == nullptr || facets == nullptr || facetCount <= 0)
        return false;
    std::vector<RenderFacet> records(static_cast<size_t>(facetCount));
    double area = 0.0;
    for (int32_t i = 0; i < facetCount; ++i) {
        const FacetRec& f = facets[i];
        RenderFacet& r = records[static_cast<size_t>(i)];
        r.corner[0] = f.point0;
        r.corner[1] = f.point1;
        r.corner[2] = f.point2;
        r.corner[3] = f.point3;
        r.normal[0] = f.normal0;
        r.normal[1] = f.normal1;
        r.normal[2] = f.normal2;
        const int32_t corners[4] = {f.point0, f.point1, f.point2, f.point3};
        // A fourth corner of -1 marks a triangle. The facet is split as a fan from corner 0: a
        // quad gives (0,1,2) and (0,2,3), a triangle stops after the first.
        for (int k = 1; k + 1 < (f.point3 == -1 ? 3 : 4); ++k) {
            // A triangle with a corner outside the vertex array adds no area, and is skipped
            // before the array is read.
            if (corners[0] < 0 || corners[k] < 0 || corners[k + 1] < 0 || corners[0] >= vertexCount ||
                corners[k] >= vertexCount || corners[k + 1] >= vertexCount)
                continue;
            const DPt3D& a = vertices[corners[0]];
            const DPt3D& b = vertices[corners[k]];
            const DPt3D& c = vertices[corners[k + 1]];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
            // Half the length of the cross product is the triangle's area: edges (1,0,0) and
            // (0,1,0) give (0,0,1), so 0.5, and a unit square sums to 1.
            const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
            area += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
        }
    }
    // A face whose facets are all degenerate has nothing to emit from and is refused before any
    // kit object is made. The negated test catches NaN too.
    if (!(area > 0.0))
        return false;
    // The casts below hand the vertex and normal arrays over as plain floats, which holds only
    // while the point type has no padding or extra members.
    static_assert(sizeof(DPt3D) == 3 * sizeof(float), "a display point is three floats");
    const LiHandle shape =
        MakeTriFacetMesh(records.data(), facetCount, reinterpret_cast<const float*>(vertices), vertexCount,
                         reinterpret_cast<const float*>(normals), normalCount);
    if (!shape)
        return false;
    auto light = std::make_unique<kelShaderLight>("area goniometric");
    kelShaderLight surface("area");
    kelShaderLight emitter("goniometric");
    const LiHandle emission = UniformEmission();
    kelShaderLight* made = light.get();
    // Intensity and colour go to both nested shaders. As with the line light, adding to the world
    // is the last step, so a failure before it leaves no light behind.
    const bool ok =
        light->GetShPtr() && surface.GetShPtr() && emitter.GetShPtr() && emission != 0 &&
        surface.SetIntensity(intensity) && surface.SetColor(colour) && emitter.SetIntensity(intensity) &&
        emitter.SetColor(colour) && emitter.SetArgPointer("data", reinterpret_cast<void*>(emission)) &&
        emitter.SetShadows(1) && surface.SetArgPointer("primitive", reinterpret_cast<void*>(shape)) &&
        light->SetArgShader("area shader", surface) && light->SetArgShader("goniometric shader", emitter) &&
        AddLight(std::move(light));
    // The mesh and the emission set are still this function's to release, as they enter the
    // world's lists only after success.
    if (!ok) {
        LiPrimitiveDestroy(shape);
        if (emission)
            LiEmissionSetDestroy(emission);
        return false;
    }
    lightShapes_.push_back(shape);
    emissionSets_.push_back(emission);
    if (visible != nullptr) {
        if (*visible != 0) {
            RemovePrimitive(*visible);
        }
        if (material != nullptr) {
            if (*visible == 0)
                *visible = LiPrimitiveCopy(shape);
            if (*visible != 0)
                _AddPrimitive(*visible, material, false, true);
        }
    }
    if (out)
        *out = made;
    return true;
}

// Types 2 to 5 pass through as kit codes and all else means no fall-off: 3 stays 3, while 1 and 7
// give LI_FALL_OFF_NONE.
int32_t ren_LightFallOffCode(int32_t fallOffType) {
    return fallOffType >= 2 && fallOffType <= 5 ? fallOffType : LI_FALL_OFF_NONE;
}

void ren_SetLightShadowQuality(kelShaderLight* shader, const LightClass* light) {
    if (shader == nullptr || light == nullptr || !shader->GetShPtr())
        return;
    const LightData& d = light->Data();
    // Softness 2, 3 and 4 pick kit presets 1, 2 and 3. Softness 5 uses the light's own numbers,
    // and any other value gets preset 0.
    switch (d.shadowSoftness) {
        case 2:
            LiLightSetShadowPreset(shader->GetShPtr(), 1);
            break;
        case 3:
            LiLightSetShadowPreset(shader->GetShPtr(), 2);
            break;
        case 4:
            LiLightSetShadowPreset(shader->GetShPtr(), 3);
            break;
        case 5:
            shader->SetShadowParams(d.shadowResolution, d.shadowSoftnessValue, d.shadowQuality, 0.0);
            break;
        default:
            LiLightSetShadowPreset(shader->GetShPtr(), 0);
            break;
    }
    // Scattering does not depend on the softness and is set in every case.
    shader->SetArgBool("scattering", d.scattering);
}

// Turns one light entity into a world light. False means that nothing was added, which is no error
// for an entity that is not a light, is switched off or has a kind without a light; failed kit
// calls are logged as well.
bool RenderWorld::AddLightEntity(EntData* entity, double scale) {
    auto* light = dynamic_cast<LightClass*>(entity);
    if (light == nullptr || light->Data().on == 0)
        return false;
    // A scale of zero, below zero or NaN counts as 1, so it cannot blacken or invert the light.
    if (!(scale > 0.0))
        scale = 1.0;
    const LightData& d = light->Data();
    const double intensity = d.intensity * scale;
    const Pt3D colour = ColourOf(*light);
    // RefPts() is called only for points the light has. With a single point the light aims from
    // there at the origin.
    const bool twoPoints = light->NumDefPts() >= 2;
    const Pt3D from = light->NumDefPts() >= 1 ? light->RefPts(0) : Pt3D();
    const Pt3D to = twoPoints ? light->RefPts(1) : Pt3D(0.0, 0.0, 0.0);
    const int32_t fallOff = ren_LightFallOffCode(d.falloff);
    kelShaderLight* shader = nullptr;
    switch (light->Kind()) {
        case LIGHT_DISTANT:
            if (!AddDistantLight(intensity, colour, from, to, &shader)) {
                Failed("AddDistantLight() failed");
                return false;
            }
            break;
        case LIGHT_POINT:
            if (!AddPointLight(intensity, colour, from, &shader)) {
                Failed("AddPointLight() failed");
                return false;
            }
            shader->SetArgEnum("fall off", fallOff);
            break;
        case LIGHT_SPOT: {
            // A spot light with an image becomes a projector. An image needs a fixed turn about
            // the beam, so an axis of a frame built on the beam direction goes along. Cone delta
            // and beam distribution are set on the plain spot only.
            if (d.imageFile[0] != '\0') {
                Pt3D axis(to.x - from.x, to.y - from.y, to.z - from.z);
                Pt3D first, second;
                Pt3D_MakeFrameAxes(axis, &first, &second);
                if (!AddProjectorLight(intensity, colour, from, to, d.imageFile, second, d.coneAngle,
                                       &shader)) {
                    Failed("AddProjectorLight() failed");
                    return false;
                }
            } else {
                if (!AddSpotLight(intensity, colour, from, to, d.coneAngle, &shader)) {
                    Failed("AddSpotLight() failed");
                    return false;
                }
                shader->SetArgDouble("cone delta angle", d.coneDeltaAngle);
                shader->SetArgDouble("beam distribution", d.beamDistribution);
            }
            shader->SetArgEnum("fall off", fallOff);
            break;
        }
        case LIGHT_AMBIENT: {
            // The program-wide ambient light stands for every ambient entity.
            if (!Options().useAmbientLight)
                return false;
            // Intensity and colour come from the program-wide settings, so the entity's own values
            // and `scale` have no effect here.
            uint8_t rgb[3];
            GetAmbientLightColour(rgb);
            if (!AddAmbientLight(GetAmbientLightIntensity(),
                                 Pt3D(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0), &shader)) {
                Failed("AddAmbientLight() failed");
                return false;
            }
            // Returns past the shadow settings at the end, which are not applied to an ambient
            // light.
            return true;
        }
        case LIGHT_LINE:
        case LIGHT_AREA: {
            // The light emits from its shape: the polyline of its points, or
            // its emitter mesh. With its luminous geometry on, what it was
            // made from shows in the scene in the light's material: a line
            // light's pipe solid or source curve, an area light's source
            // mesh, else a copy of the light's own shape kept on the light.
            // With it off, the shape the light keeps is left out.
            kelRenderProps* props = nullptr;
            // A null material stands for luminous geometry off in all that follows.
            // LightMaterial() also fills `props`, so it has to run before the flags are read from
            // them.
            kelRenderMaterial* material =
                d.emitterVisible ? LightMaterial(*this, *light, colour, &props) : nullptr;
            const RenderPrimitiveFlags shapeFlags = LightShapeFlags(props);
            VisibleShape shape = light->Kind() == LIGHT_LINE
                                     ? LineLightShape(*this, *light, material, shapeFlags)
                                     : AreaLightShape(*light, material);
            std::intptr_t scratch = 0;
            // The slot is null when nothing keeps a shape, for instance with a pipe. The calls
            // below then get no `visible` and the light only emits.
            const std::intptr_t* slot = KeptSlot(shape.keeper, &scratch);
            auto visible = static_cast<LiHandle>(slot != nullptr ? *slot : 0);
            // The kept handle can belong to a primitive that is gone. It is cleared on the entity
            // too, so that a fresh copy is made instead of touching a dead handle.
            if (visible != 0 && !Alive(visible)) {
                visible = 0;
                Keep(shape.keeper, 0);
            }
            bool made = false;
            if (light->Kind() == LIGHT_LINE) {
                std::vector<float> points;
                for (int i = 0; i < light->NumDefPts(); ++i) {
                    const Pt3D p = light->RefPts(i);
                    points.insert(points.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                                 static_cast<float>(p.z)});
                }
                made = AddLineLight(intensity, colour, points.data(), light->NumDefPts(), material,
                                    slot != nullptr ? &visible : nullptr, shape.lineWidth, &shader);
                if (!made)
                    Failed("AddLineGoniometricLight() failed");
            } else {
                made = AddAreaLight(intensity, colour, light->Mesh(), material,
                                    slot != nullptr ? &visible : nullptr, &shader);
                if (!made)
                    Failed("AddAreaGoniometricLight() failed");
            }
            if (!made)
                return false;
            // The handle is stored on its keeper so that the next render finds this primitive
            // again and removes it before adding. The flags come last, as they need the shape to
            // exist.
            if (slot != nullptr && material != nullptr && visible != 0) {
                Keep(shape.keeper, static_cast<std::intptr_t>(visible));
                ApplyFlags(visible, shapeFlags);
            }
            // The fall-off goes to the nested shader, under the name that AddLineLight() or
            // AddAreaLight() gave it.
            SetSubShader(*shader, light->Kind() == LIGHT_LINE ? "goniometric shader" : "area shader", fallOff,
                         d.shadows);
            break;
        }
        default:
            // Kind 3 gives no light.
            return false;
    }
    // Every case that reaches this point has filled `shader`; the failing, ambient and unknown
    // ones have returned.
    shader->SetShadows(d.shadows);
    ren_SetLightShadowQuality(shader, light);
    return true;
}

// Collects the shaders a render is lit by and brings their shadow switches up to date. The result
// is null when no light qualifies.
LiShaderReference RenderWorld::BuildLightList(bool shadows) {
    LiShaderReference list = nullptr;
    // The first reference becomes the head of the list and later ones are appended to it. A null
    // shader or a reference that cannot be made is dropped, and the rest still go in.
    auto append = [&list](LiShader shader) {
        if (shader == nullptr)
            return;
        LiShaderReference one = LiShaderReferenceCreate(shader);
        if (one == nullptr)
            return;
        if (list == nullptr)
            list = one;
        else
            LiShaderReferenceAppend(list, one);
    };
    // A render reads the model's render settings; it never makes them.
    SunSkyRecord* sun = rend_GetModelSunSky(false);
    const bool sunOn = sun != nullptr && sun->IsOn();
    if (sunOn) {
        // The sun light is reset and updated before it is fetched, so the list gets the one that
        // results from the update. It may be null, and then no sun is appended.
        rend_SetModelSunLight(nullptr);
        rend_UpdateModelSunLight();
        if (kelShaderLight* sunLight = rend_GetModelSunLight())
            append(sunLight->GetShPtr());
        // This path returns before the loop below, so the shadow switches of the scene lights stay
        // as they were. The ambient index is checked against the list because it is negative when
        // there is none.
        if (!sun->useSceneLights) {
            // The sun alone, with the ambient light of the scene when it has one.
            if (Options().useAmbientLight && ambientLightIndex_ >= 0 &&
                ambientLightIndex_ < static_cast<int32_t>(lights_.size()) && lights_[ambientLightIndex_])
                append(lights_[ambientLightIndex_]->GetShPtr());
            return list;
        }
    }
    for (int32_t i = 0; i < static_cast<int32_t>(lights_.size()); ++i) {
        kelShaderLight* light = lights_[i].get();
        if (light == nullptr || !light->GetShPtr())
            continue;
        if (i != ambientLightIndex_) {
            // Shadows need both the render's switch and the light's own: a light set to cast none
            // stays without them in a render with shadows.
            const int16_t on = shadows && light->Shadows() ? 1 : 0;
            light->SetArgBool("shadows", on);
            // Line and area lights carry the switch on their emitters too.
            kelShader subs[2];
            const bool has[2] = {light->GetArgShader("goniometric shader", subs[0]) && subs[0].GetShPtr(),
                                 light->GetArgShader("area shader", subs[1]) && subs[1].GetShPtr()};
            // Existing shadow data is dropped whether or not shadows are on. With them off nothing
            // is left over, and with them on it is made anew from the current switches.
            LiLightDestroyShadow(light->GetShPtr());
            for (int k = 0; k < 2; ++k)
                if (has[k]) {
                    subs[k].SetArgBool("shadows", on);
                    LiLightDestroyShadow(subs[k].GetShPtr());
                }
            // Creation waits until the light and its nested shaders all have their switch set and
            // their former shadows dropped.
            if (on) {
                LiLightCreateShadow(light->GetShPtr());
                for (int k = 0; k < 2; ++k)
                    if (has[k])
                        LiLightCreateShadow(subs[k].GetShPtr());
            }
        }
        // The ambient light skips the shadow work above but is still part of the list.
        append(light->GetShPtr());
    }
    return list;
}
