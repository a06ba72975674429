// The render world's life, scene reset, camera and primitive builders.
#include "modeling/photorender/world/render_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/world/render_system.h"
#include "platform/render/kit_photoreal.h"
#include "platform/render/kit_shaders.h"

// Keeps the scene of a render as lists of kit handles and governs the kit's life by the number of
// living worlds. Geometry is checked and turned into a kit primitive, given its flags, and then
// handed to AddPrimitive, which records it for Reset to destroy. Reset takes down primitives and
// lights in dependency order, and the destructor runs it before the last world stops the kit. View
// and projection setters only store values, and refused values leave the old ones. The functions
// at the end decide which entities may render and adapt a material's transparency for the kit.
RenderWorld* REN2_pRenderWorld = nullptr;

namespace {

// Worlds alive in the process. The step from 0 to 1 starts the kit and the step back to 0 stops
// it, so each constructor must be matched by one destructor.
int g_worldCount = 0;
// The text a layer's name holds when the layer filter lets its entities render.
constexpr uint32_t kRenderLayerText = 3740;

int64_t SteadyTicks() {
    using namespace std::chrono;
    // Counts sixtieths of a second, fractions dropped: half a second is 30 ticks. The steady clock
    // does not jump when the system time is changed, so differences between two readings hold.
    return duration_cast<duration<int64_t, std::ratio<1, 60>>>(steady_clock::now().time_since_epoch())
        .count();
}
int64_t (*g_ticks)() = SteadyTicks;

void Refuse(const std::string& what) {
    LOGGER_Error(("Render world: " + what).c_str(), __FILE__, __LINE__);
}

// Wraps the array without copying it; the array must live until the kit call that takes the value
// returns. The const_cast is there because the value's pointer member is not const.
KitArgValue FloatArray(const float* values) {
    KitArgValue value;
    value.Clear();
    value.type = KIT_pSFLOAT;
    value.v.ptr = const_cast<float*>(values);
    return value;
}

// Kit geometry is single precision. A float holds about seven digits, so details far from the
// origin are rounded here.
void ToFloats(const Pt3D& p, float out[3]) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

// The mesh of vertexCount positions and normals (none: positions only)
// indexed alike; the kit keeps copies of the arrays. 0 when the kit refuses.
LiHandle CreateMesh(const std::vector<int32_t>& sizes, const std::vector<int32_t>& indices,
                    const float* positions, int32_t vertexCount, const float* normals) {
    const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_NORMAL};
    const KitArgValue values[2] = {FloatArray(positions), FloatArray(normals)};
    // Without normals the count of 1 hides the second kind and its null array from the kit.
    return LiPrimitiveCreateMesh(static_cast<int32_t>(sizes.size()), vertexCount, sizes.data(),
                                 indices.data(), normals ? 2 : 1, kinds, values);
}

// The unit vector from second to first, for the end disks; false (said)
// when the centres coincide and the disks would have no direction.
bool EndNormal(const Pt3D& first, const Pt3D& second, float normal[3]) {
    const double d[3] = {first.x - second.x, first.y - second.y, first.z - second.z};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as "not greater" so that a NaN length is refused as well; the finite test catches
    // coordinates too large to square. For centres (0, 0, 5) and (0, 0, 2) the result is (0, 0,
    // 1).
    if (!(length > 0.0) || !std::isfinite(length)) {
        Refuse("a cone or cylinder whose two centres coincide is not added");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        normal[i] = static_cast<float>(d[i] / length);
    return true;
}

bool InRange(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

// The normal of each position, when no position is given two normals by the
// corners of the facets (a quad's fourth corner takes the normal of its
// first); empty otherwise. Positions no corner uses get a zero normal.
std::vector<float> NormalsByPosition(const RenderFacet* facets, int32_t facetCount, int32_t positionCount,
                                     const float* normals) {
    // For each position the index of its one normal, -1 while no corner has claimed it. The facets
    // must have passed the range check in MakeTriFacetMesh, since they index this array directly.
    std::vector<int32_t> normalOf(static_cast<size_t>(positionCount), -1);
    auto claim = [&](int32_t position, int32_t normal) {
        int32_t& held = normalOf[position];
        if (held == -1)
            held = normal;
        // The first claim wins, and a later corner must name the same index. Two equal normals
        // stored under different indices therefore count as different.
        return held == normal;
    };
    for (int32_t i = 0; i < facetCount; ++i) {
        const RenderFacet& f = facets[i];
        if (!claim(f.corner[0], f.normal[0]) || !claim(f.corner[1], f.normal[1]) ||
            !claim(f.corner[2], f.normal[2]) || (f.corner[3] != -1 && !claim(f.corner[3], f.normal[0])))
            return {};
    }
    // Filled to full length even where no corner uses a position, so normals and positions stay
    // indexed alike. As a mesh has at least three positions, a successful result is never empty
    // and cannot be taken for the refusal.
    std::vector<float> n(3 * static_cast<size_t>(positionCount), 0.0f);
    for (int32_t v = 0; v < positionCount; ++v)
        if (normalOf[v] != -1)
            std::copy(normals + 3 * normalOf[v], normals + 3 * normalOf[v] + 3, n.begin() + 3 * v);
    return n;
}

// The mesh of the distinct pairs of position and normal the corners use, for
// positions given several normals; quads split as corners 1-2-3 and 3-4-1.
void SplitByNormal(const RenderFacet* facets, int32_t facetCount, int32_t positionCount,
                   const float* positions, const float* normals, std::vector<int32_t>* indices,
                   std::vector<float>* p, std::vector<float>* n) {
    // The vertices of each position form a chain, one vertex a normal.
    std::vector<int32_t> first(static_cast<size_t>(positionCount), -1), next, normalOf;
    p->reserve(3 * static_cast<size_t>(positionCount));
    n->reserve(3 * static_cast<size_t>(positionCount));
    // Six indices a facet is the upper bound, reached when each facet is a quad.
    indices->reserve(6 * static_cast<size_t>(facetCount));
    // Finds the vertex for a pair of position and normal, or makes it, then adds it to the index
    // list. A cube with 8 positions and one normal a face has three normals at each position, so
    // it ends with 24 vertices and 36 indices.
    auto corner = [&](int32_t position, int32_t normal) {
        int32_t v = first[position];
        while (v != -1 && normalOf[v] != normal)
            v = next[v];
        if (v == -1) {
            v = static_cast<int32_t>(normalOf.size());
            normalOf.push_back(normal);
            next.push_back(first[position]);
            // The new vertex becomes the head of its chain; the old head was stored in next just
            // before, so the order of these two steps matters.
            first[position] = v;
            p->insert(p->end(), positions + 3 * position, positions + 3 * position + 3);
            n->insert(n->end(), normals + 3 * normal, normals + 3 * normal + 3);
        }
        indices->push_back(v);
    };
    for (int32_t i = 0; i < facetCount; ++i) {
        const RenderFacet& f = facets[i];
        corner(f.corner[0], f.normal[0]);
        corner(f.corner[1], f.normal[1]);
        corner(f.corner[2], f.normal[2]);
        // A fourth corner of -1 marks a triangle. The facet has no normal of its own for a fourth
        // corner, so it takes the first corner's.
        if (f.corner[3] != -1) {
            corner(f.corner[2], f.normal[2]);
            corner(f.corner[3], f.normal[0]);
            corner(f.corner[0], f.normal[0]);
        }
    }
}

}  // namespace

void ren_SetTickSource(int64_t (*ticks)()) {
    // Null brings the steady clock back, so g_ticks can be called without a test.
    g_ticks = ticks ? ticks : SteadyTicks;
}

int64_t ren_Ticks() {
    return g_ticks();
}

RenderWorld::RenderWorld(Kind kind) : kind_(kind), options_(std::make_unique<RenderOptions>()) {
    // Runs after the options object is made and before the kit is started.
    LoadSettings();
    // The count goes up whether or not the external application is in charge. Only the world that
    // starts the kit is given the default material; for later worlds defaultMaterial_ is not
    // filled here.
    if (g_worldCount++ == 0 && !ren_Hooks().ExternalRenderActive())
        ren_SystemStart(&defaultMaterial_);
}

// Members would be destroyed only after this body, when the kit may already have stopped. What
// holds kit objects is therefore let go by hand, ahead of the count at the end.
RenderWorld::~RenderWorld() {
    DestroyIIRObject();
    if (interface_)
        LiShaderDestroy(interface_);
    interface_ = nullptr;
    lastPicture_.reset();
    defaultMaterial_.reset();
    Reset();
    SetEnvironment(nullptr, nullptr);
    environmentBackground_.reset();
    rayCube_.reset();
    if (--g_worldCount == 0) {
        // The settings are written only when the last world to go is the main one.
        if (kind_ == Kind::main)
            SaveSettings();
        if (!ren_Hooks().ExternalRenderActive())
            ren_SystemTerminate();
    }
}

int RenderWorld::WorldCount() {
    return g_worldCount;
}

// ---- Scene ----

bool RenderWorld::Reset() {
    // Both results are kept in variables rather than joined with &&, which would skip the lights
    // after a failure.
    bool primitives = ResetWorldPrimitives();
    // Lights go even when the primitives' reset failed: a light left over
    // from the last scene would light the next one.
    bool lights = ResetWorldLights();
    // Temporary materials and entities go after the primitives and lights that may still refer to
    // them.
    temporaryMaterials_.clear();
    temporaryEntities_.clear();
    return primitives && lights;
}

bool RenderWorld::ResetWorldPrimitives() {
    bool ok = true;
    // The lists are taken down before the primitives they name. A failure is logged and
    // remembered, but the rest of the reset still runs, so the world ends up empty either way.
    if (primitiveListRef_ && LiPrimitiveReferenceDestroy(primitiveListRef_, 0) != LI_OK) {
        LOGGER_Error("ResetWorldPrimitives.LiPrimitiveReferenceDestroy() failed", __FILE__, __LINE__);
        ok = false;
    }
    if (primitive3DListRef_ && LiPrimitiveReferenceDestroy(primitive3DListRef_, 0) != LI_OK) {
        LOGGER_Error("ResetWorldPrimitives3D.LiPrimitiveReferenceDestroy() failed", __FILE__, __LINE__);
        ok = false;
    }
    // The world holds one kit reference of each primitive it made; the
    // primitives entities keep between renders stay theirs.
    std::sort(cachedPrimitives_.begin(), cachedPrimitives_.end());
    for (LiHandle primitive : primitives_)
        if (!std::binary_search(cachedPrimitives_.begin(), cachedPrimitives_.end(), primitive))
            LiPrimitiveDestroy(primitive);
    cachedPrimitives_.clear();
    primitives_.clear();
    // Cleared without destroying: AddPrimitive puts these handles in primitives_ too, and they
    // have been dealt with there.
    primitives3D_.clear();
    primitiveListRef_ = primitive3DListRef_ = 0;
    // Leaves the kit without a current primitive list, so it does not go on using the one just
    // destroyed.
    LiPrimitiveListSet(0);
    return ok;
}

bool RenderWorld::ResetWorldLights() {
    bool ok = true;
    // The kit list gives back its references of the lights (1); the light
    // shaders themselves are the world's and go below.
    if (lightListRef_ && LiShaderReferenceDestroy(lightListRef_, 1) != LI_OK) {
        LOGGER_Error("ResetWorldLights.LiShaderReferenceDestroy() failed", __FILE__, __LINE__);
        ok = false;
    }
    lightListRef_ = nullptr;
    // -1 stands for no ambient light; an index from the old scene would point into a list that no
    // longer exists.
    ambientLightIndex_ = -1;
    LiLightListSet(nullptr);
    while (!lights_.empty())
        lights_.pop_back();  // the wrapper drops the light's shadow first
    // The shapes line and area lights emitted from went with their lights.
    for (LiHandle shape : lightShapes_)
        LiPrimitiveDestroy(shape);
    lightShapes_.clear();
    // Emission sets, like the shapes, are let go only after the lights.
    for (LiHandle set : emissionSets_)
        LiEmissionSetDestroy(set);
    emissionSets_.clear();
    return ok;
}

// Takes exactly four values and copies them, so the caller's array need not live on. Null turns
// cropping off and leaves the stored insets as they were.
void RenderWorld::SetCropInsets(const int32_t* insets) {
    if (insets == nullptr) {
        cropOn_ = 0;
        return;
    }
    cropOn_ = 1;
    std::copy(insets, insets + 4, cropInsets_);
}

// True tells the caller that the object is new and empty of earlier results; false means that the
// one made for the same key is still in use.
bool RenderWorld::EnsureIIRObject(uint64_t key) {
    // The handle must be tested too: DestroyIIRObject leaves the old key in place, and the key
    // alone would match an object that is gone.
    if (iirObject_ != 0 && iirKey_ == key)
        return false;
    DestroyIIRObject();
    iirObject_ = LiIIRObjectCreate();
    LiIIRObjectSet(iirObject_);
    iirKey_ = key;
    return true;
}

void RenderWorld::DestroyIIRObject() {
    if (iirObject_ == 0)
        return;
    // Taken out of use before it is destroyed, so the kit is not left with a destroyed object as
    // the current one.
    LiIIRObjectSet(0);
    LiIIRObjectDestroy(iirObject_);
    iirObject_ = 0;
}

// Stores the three as given, without checking that they form a usable view, and always answers
// true.
bool RenderWorld::SetView(const DPt3D& eye, const DPt3D& target, const DPt3D& up) {
    eye_ = eye;
    target_ = target;
    up_ = up;
    return true;
}

void RenderWorld::GetView(DPt3D* eye, DPt3D* target, DPt3D* up) const {
    // Each output may be null when the caller does not want it.
    if (eye)
        *eye = eye_;
    if (target)
        *target = target_;
    if (up)
        *up = up_;
}

bool RenderWorld::SetProjection(int16_t kind) {
    // Any other kind is refused and the current projection stays.
    if (kind != 1 && kind != 2)
        return false;
    projection_ = kind;
    return true;
}

bool RenderWorld::SetOrthoFieldOfView(double value) {
    // The negated test refuses NaN along with zero and negative values; "value <= 0.0" would let
    // NaN through.
    if (!(value > 0.0))
        return false;
    orthoFieldOfView_ = value;
    return true;
}

bool RenderWorld::SetPerspFieldOfView(double value) {
    if (!(value > 0.0))
        return false;
    perspFieldOfView_ = value;
    return true;
}

// ---- Primitives ----

void RenderWorld::ApplyFlags(LiHandle primitive, const RenderPrimitiveFlags& flags) const {
    // Set on the primitive itself, so a shape made of several primitives, such as a capped
    // cylinder, needs the call for each of them.
    LiPrimitiveSetShadowCast(primitive, flags.castShadows);
    LiPrimitiveSetShadowReceive(primitive, flags.receiveShadows);
    LiPrimitiveSetSidedness(primitive, flags.twoSided ? LI_SIDED_TWO : LI_SIDED_ONE);
    LiPrimitiveSetBackDrop(primitive, flags.backdrop);
}

// Takes the primitive over: once this returns true, Reset destroys it unless it is listed in
// cachedPrimitives_. The only failure is a handle of 0, so nothing is left for the caller to free.
bool RenderWorld::AddPrimitive(LiHandle primitive, kelRenderMaterial* material, bool is3D) {
    if (!primitive)
        return false;
    // Without a material, or with one that has no kit material, the primitive keeps what the kit
    // gave it.
    if (material && material->KitMaterial())
        LiPrimitiveSetMaterial(primitive, material->KitMaterial());
    primitives_.push_back(primitive);
    if (is3D)
        primitives3D_.push_back(primitive);
    return true;
}

bool RenderWorld::AddTriFacetMesh(const RenderFacet* facets, int32_t facetCount, const float* positions,
                                  int32_t positionCount, const float* normals, int32_t normalCount,
                                  kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    // The checks and the choice of vertex layout happen there; a refused mesh comes back as 0
    // before anything is recorded.
    LiHandle mesh = MakeTriFacetMesh(facets, facetCount, positions, positionCount, normals, normalCount);
    if (!mesh)
        return false;
    ApplyFlags(mesh, flags);
    return AddPrimitive(mesh, material, true);
}

// For geometry that is already triangles with one normal a vertex. The list holds three indices a
// triangle, each naming a position and the normal at the same place, and must consist of whole
// triples.
bool RenderWorld::AddTriangleMesh(const std::vector<int32_t>& triangles, const float* positions,
                                  const float* normals, int32_t vertexCount, kelRenderMaterial* material,
                                  const RenderPrimitiveFlags& flags) {
    if (triangles.empty() || positions == nullptr || normals == nullptr || vertexCount < 3)
        return false;
    const std::vector<int32_t> sizes(triangles.size() / 3, 3);
    const LiHandle mesh = CreateMesh(sizes, triangles, positions, vertexCount, normals);
    if (!mesh)
        return false;
    ApplyFlags(mesh, flags);
    return AddPrimitive(mesh, material, true);
}

// Makes the mesh without recording it in the world, so the caller owns the handle until it passes
// it to AddPrimitive or destroys it. The arrays are only read.
LiHandle RenderWorld::MakeTriFacetMesh(const RenderFacet* facets, int32_t facetCount, const float* positions,
                                       int32_t positionCount, const float* normals, int32_t normalCount) {
    if (!facets || !positions || !normals || facetCount <= 0 || positionCount < 3 || normalCount <= 0)
        return 0;
    // Equal counts are taken to mean that normal i belongs to position i. The facets' own normal
    // indices are then neither checked nor used.
    const bool indexedAlike = positionCount == normalCount;
    // Every index is checked before anything is made, so a bad facet leaves
    // the scene as it was.
    for (int32_t i = 0; i < facetCount; ++i) {
        const RenderFacet& f = facets[i];
        bool ok = InRange(f.corner[0], positionCount) && InRange(f.corner[1], positionCount) &&
                  InRange(f.corner[2], positionCount) &&
                  (f.corner[3] == -1 || InRange(f.corner[3], positionCount));
        if (ok && !indexedAlike)
            ok = InRange(f.normal[0], normalCount) && InRange(f.normal[1], normalCount) &&
                 InRange(f.normal[2], normalCount);
        if (!ok) {
            Refuse("facet " + std::to_string(i) + " names a vertex past the mesh's " +
                   std::to_string(positionCount) + " positions and " + std::to_string(normalCount) +
                   " normals; the mesh is not added");
            return 0;
        }
    }
    // Every path makes one mesh (a scene of one primitive a triangle renders
    // far slower). Its vertices are the positions themselves when each
    // position has one normal: always so when normals are indexed alike, and
    // for most meshes whose normals are indexed apart; else they are the
    // distinct pairs of position and normal the corners use.
    std::vector<float> byPosition;
    if (!indexedAlike)
        byPosition = NormalsByPosition(facets, facetCount, positionCount, normals);
    std::vector<int32_t> indices;
    std::vector<float> p, n;
    const float* meshPositions = positions;
    // May be null for now if the positions cannot share normals; the branch that splits vertices
    // replaces it. byPosition, p and n are declared out here because the mesh call at the end
    // still reads them.
    const float* meshNormals = indexedAlike ? normals : byPosition.data();
    int32_t vertexCount = positionCount;
    if (indexedAlike || !byPosition.empty()) {
        // Each quad adds one triangle: ten facets with four quads make 14 triangles and 42
        // indices.
        int32_t triangles = facetCount;
        for (int32_t i = 0; i < facetCount; ++i)
            triangles += facets[i].corner[3] != -1 ? 1 : 0;
        indices.resize(3 * static_cast<size_t>(triangles));
        int32_t* out = indices.data();
        for (int32_t i = 0; i < facetCount; ++i) {
            const int32_t* c = facets[i].corner;
            out = std::copy(c, c + 3, out);
            if (c[3] != -1) {
                // A quad 0, 1, 2, 3 becomes 0, 1, 2 and 2, 3, 0. Both halves turn the same way
                // round, so they face the same side.
                const int32_t second[3] = {c[2], c[3], c[0]};
                out = std::copy(second, second + 3, out);
            }
        }
    } else {
        SplitByNormal(facets, facetCount, positionCount, positions, normals, &indices, &p, &n);
        meshPositions = p.data();
        meshNormals = n.data();
        vertexCount = static_cast<int32_t>(p.size() / 3);
    }
    // Only triangles are left at this point, so each facet has three corners.
    std::vector<int32_t> sizes(indices.size() / 3, 3);
    return CreateMesh(sizes, indices, meshPositions, vertexCount, meshNormals);
}

// Makes a primitive of its own for one triangle, nine floats each for its corners and normals.
// Many triangles are better added as one mesh.
bool RenderWorld::AddTriFacet(const float positions[9], const float normals[9], kelRenderMaterial* material,
                              const RenderPrimitiveFlags& flags) {
    if (!positions || !normals)
        return false;
    std::vector<float> p(positions, positions + 9), n(normals, normals + 9);
    const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_NORMAL};
    const KitArgValue values[2] = {FloatArray(p.data()), FloatArray(n.data())};
    LiHandle polygon = LiPrimitiveCreatePolygon(3, 2, kinds, values);
    if (!polygon)
        return false;
    ApplyFlags(polygon, flags);
    return AddPrimitive(polygon, material, true);
}

bool RenderWorld::AddSphere(const Pt3D& centre, double radius, kelRenderMaterial* material,
                            const RenderPrimitiveFlags& flags) {
    float c[3];
    ToFloats(centre, c);
    // The radius is not checked here; a sphere the kit refuses comes back as 0 and nothing is
    // added.
    LiHandle sphere = LiPrimitiveCreateSphere(c, static_cast<float>(radius));
    if (!sphere)
        return false;
    ApplyFlags(sphere, flags);
    return AddPrimitive(sphere, material, true);
}

bool RenderWorld::AddDisk(const Pt3D& centre, const float normal[3], double radius,
                          kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    float c[3];
    ToFloats(centre, c);
    LiHandle disk = LiPrimitiveCreateDisk(c, normal, 0.0f, static_cast<float>(radius));
    if (!disk)
        return false;
    ApplyFlags(disk, flags);
    return AddPrimitive(disk, material, true);
}

bool RenderWorld::AddCone(const Pt3D& first, double firstRadius, const Pt3D& second, double secondRadius,
                          kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    float n[3];
    // Checked before anything is made, because the end disks take their direction from this
    // normal.
    if (!EndNormal(first, second, n))
        return false;
    float a[3], b[3];
    ToFloats(first, a);
    ToFloats(second, b);
    LiHandle cone =
        LiPrimitiveCreateCone(a, b, static_cast<float>(firstRadius), static_cast<float>(secondRadius));
    if (!cone)
        return false;
    ApplyFlags(cone, flags);
    // The cone's side is recorded first, and the disks follow as primitives of their own. The
    // result tells only about the side.
    if (!AddPrimitive(cone, material, true))
        return false;
    // n points from second to first, which is outward at the first end. The second end needs the
    // opposite direction.
    const float back[3] = {-n[0], -n[1], -n[2]};
    // A radius of 0 is a point and needs no disk. A cone from (0, 0, 10) with radius 2 to the
    // origin with radius 0 gets one disk, at z = 10 and facing up.
    if (firstRadius > 0.0)
        AddDisk(first, n, firstRadius, material, flags);
    if (secondRadius > 0.0)
        AddDisk(second, back, secondRadius, material, flags);
    return true;
}

bool RenderWorld::AddCylinder(const Pt3D& first, const Pt3D& second, double radius,
                              kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    float n[3];
    if (!EndNormal(first, second, n))
        return false;
    float a[3], b[3];
    ToFloats(first, a);
    ToFloats(second, b);
    LiHandle cylinder = LiPrimitiveCreateCylinder(a, b, static_cast<float>(radius));
    if (!cylinder)
        return false;
    ApplyFlags(cylinder, flags);
    if (!AddPrimitive(cylinder, material, true))
        return false;
    const float back[3] = {-n[0], -n[1], -n[2]};
    // Both ends share the radius, so two disks are always tried, each facing away from the other.
    AddDisk(first, n, radius, material, flags);
    AddDisk(second, back, radius, material, flags);
    return true;
}

bool RenderWorld::AddBox(const Pt3D& corner, double sizeX, double sizeY, double sizeZ,
                         kelRenderMaterial* material, const RenderPrimitiveFlags& flags) {
    float c[3];
    ToFloats(corner, c);
    float s[3] = {static_cast<float>(sizeX), static_cast<float>(sizeY), static_cast<float>(sizeZ)};
    for (int i = 0; i < 3; ++i)
        if (s[i] < 0.0f) {
            // A negative size is turned into a positive one and the corner moves to the low side:
            // corner 5 with size -2 becomes corner 3 with size 2, still covering 3 to 5. Otherwise
            // the facets below would face inward.
            s[i] = -s[i];
            c[i] -= s[i];
        }
    const float x = c[0], y = c[1], z = c[2], a = s[0], b = s[1], h = s[2];
    // Corners 0 to 3 lie at y and 4 to 7 at y + b, each group in the same order, so corner i + 4
    // is opposite corner i.
    const std::vector<float> p = {x, y,     z, x + a, y,     z, x + a, y,     z + h, x, y,     z + h,
                                  x, y + b, z, x + a, y + b, z, x + a, y + b, z + h, x, y + b, z + h};
    // Six quads, in the order +x, -x, +z, -z, +y, -y. Each runs counter-clockwise seen from
    // outside; changing the order within a quad would turn its face inward.
    const std::vector<int32_t> indices = {1, 5, 6, 2, 0, 3, 7, 4, 2, 6, 7, 3,
                                          0, 4, 5, 1, 4, 7, 6, 5, 0, 1, 2, 3};
    const std::vector<int32_t> sizes(6, 4);
    // Passes positions only. With shared corners a single normal a vertex could not be right for
    // the three faces that meet there.
    LiHandle box = CreateMesh(sizes, indices, p.data(), static_cast<int32_t>(p.size() / 3), nullptr);
    if (!box)
        return false;
    if (!AddPrimitive(box, material, true)) {
        LiPrimitiveDestroy(box);
        return false;
    }
    ApplyFlags(box, flags);
    return true;
}

// ---- Entity classes ----

int16_t ren_EntityRenderClass(const EntData* entity) {
    // The class is 1 for types let in by the curves switch, 2 for those let in by the surfaces
    // switch and 0 for the rest. A new entity type does not render until it is listed here.
    if (!entity)
        return 0;
    switch (entity->Type()) {
        case 1:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 16:
        case 17:
        case 26:
        case 31:
        case 32:
        case 33:
        case 37:
            return 1;
        case 2:
        case 3:
        case 4:
        case 15:
        case 20:
        case 22:
            return 2;
        default:
            return 0;
    }
}

bool ren_EntityClassAllowed(const EntData* entity, bool curves, bool surfaces) {
    const int16_t renderClass = ren_EntityRenderClass(entity);
    // Class 0 matches neither side, so a null entity or an unlisted type is refused whatever the
    // switches say.
    return (renderClass == 1 && curves) || (renderClass == 2 && surfaces);
}

bool ren_IsEntityRenderable(const EntData* entity, bool curves, bool surfaces, bool layerFilter) {
    if (!entity)
        return false;
    if (layerFilter) {
        // A missing layer table, layer or name ends in a refusal while the filter is on.
        const LayerItem* layer = CurrentLayerTable ? CurrentLayerTable->GetItem(entity->GetLayer()) : nullptr;
        const char* name = layer ? layer->Name() : nullptr;
        // Copied before the release, so the search below works on the function's own text. The
        // mark may stand anywhere in the layer's name, and case counts.
        const std::string mark = IString_GetString(kRenderLayerText);
        IString_ReleaseString(kRenderLayerText);
        if (!name || std::strstr(name, mark.c_str()) == nullptr)
            return false;
    }
    // The drawing views render their own members.
    if (entity->Flags().ownerViewId != 0)
        return false;
    // The layer and view tests come first, but all must pass: a visible entity of an allowed class
    // is still refused when a view owns it.
    return ren_EntityClassAllowed(entity, curves, surfaces) && entity->IsVisible();
}

// Turns the colour of a plain transparency shader into its complement, in the material itself:
// 0.2, 0.5, 1.0 becomes 0.8, 0.5, 0.0. A second call would turn it back, so it must run once for a
// material. Other shader kinds, and shaders without that colour, are left as they are.
void RenderWorld::GiveKitTransparency(kelRenderMaterial& material) {
    if (kelShader* transparency = material.GetShaderOfClass(3)) {
        const char* prototype = nullptr;
        Pt3D rgb;
        if (transparency->GetShPtr() &&
            LiShaderEnquire(transparency->GetShPtr(), nullptr, &prototype, nullptr, nullptr) == LI_OK &&
            prototype != nullptr && std::strcmp(prototype, "plain") == 0 &&
            transparency->GetArgColorRGB("colour", &rgb))
            transparency->SetArgColorRGB("colour", Pt3D(1.0 - rgb.x, 1.0 - rgb.y, 1.0 - rgb.z));
    }
}
