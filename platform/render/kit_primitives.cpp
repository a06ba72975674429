// The rendering kit's primitives, primitive lists, lights, background, view
// and render styles (see kit_ops.h). Every array a caller passes is copied.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/kit_shaders.h"
#include "platform/render/kit_state.h"

namespace kit {

// Looks up a live primitive. A primitive that was destroyed while a list still holds it stays in
// the table with its flag set, and this answers null for it, so callers treat its handle as
// unknown. The pointer is good only until the entry is erased.
Primitive* FindPrimitive(LiHandle handle) {
    const auto found = S().primitives.find(handle);
    if (found == S().primitives.end() || found->second->destroyed)
        return nullptr;
    return found->second.get();
}

// Looks in the table directly, not through FindPrimitive, so entries already marked destroyed are
// counted too. An unknown handle is passed over without a diagnostic.
void Retain(LiHandle handle) {
    const auto found = S().primitives.find(handle);
    if (found != S().primitives.end())
        ++found->second->refs;
}

// Gives back one reference, whether it was the creator's or a list's, and erases the entry when
// none is left. The test order matters: the count goes down only once the handle is known to be in
// the table. After this call a pointer got from FindPrimitive may dangle.
void Release(LiHandle handle) {
    const auto found = S().primitives.find(handle);
    if (found != S().primitives.end() && --found->second->refs <= 0)
        S().primitives.erase(found);
}

}  // namespace kit

using namespace kit;

namespace {

// The last step of each creating call, reached only after its checks have passed, so a refused
// primitive uses up no handle and leaves nothing in the table.
LiHandle Add(std::shared_ptr<Primitive> primitive) {
    const LiHandle id = NewId();
    S().primitives[id] = std::move(primitive);
    return id;
}

// Copies the vertex arrays of the data kinds; false with a diagnostic when
// positions are missing or a record is not a pointer to floats.
bool CopyData(int32_t vertexCount, int32_t dataCount, const int32_t* kinds, const KitArgValue* values,
              Primitive* out) {
    if (dataCount < 1 || kinds == nullptr || values == nullptr) {
        Fail(LI_ERR_NULL, "A primitive was made without vertex data");
        return false;
    }
    for (int32_t k = 0; k < dataCount; ++k) {
        // The type and the pointer are checked before the kind is looked at, so a bad record of a
        // kind that would be passed over still fails the whole call.
        if (values[k].type != KIT_pSFLOAT || values[k].v.ptr == nullptr) {
            Fail(LI_ERR_TYPE, "Vertex data must be a pointer to single floats");
            return false;
        }
        // The chain picks the array of the output to fill; position, normal and texture are the
        // kinds kept.
        const float* data = static_cast<const float*>(values[k].v.ptr);
        std::vector<float>* target = kinds[k] == LI_DATA_POSITION  ? &out->positions
                                     : kinds[k] == LI_DATA_NORMAL  ? &out->normals
                                     : kinds[k] == LI_DATA_TEXTURE ? &out->texture
                                                                   : nullptr;
        if (target == nullptr)
            continue;  // kinds this kit does not shade with are passed over
        // Texture coordinates are pairs, positions and normals are triples. With 4 vertices that
        // reads 8 floats for texture and 12 for the others, and the caller's array must be at
        // least that long, as its length is not known here.
        const int32_t per = kinds[k] == LI_DATA_TEXTURE ? 2 : 3;
        // The product is taken as size_t so that a large vertex count does not overflow 32 bits. A
        // kind given twice keeps the data of its last record, because assign replaces what was
        // there.
        target->assign(data, data + static_cast<size_t>(vertexCount) * per);
    }
    // Catches both a call without a position record and one whose records were all of passed-over
    // kinds.
    if (out->positions.empty()) {
        Fail(LI_ERR_NULL, "A primitive was made without vertex positions");
        return false;
    }
    for (float f : out->positions)
        if (!std::isfinite(f)) {
            Fail(LI_ERR_VALUE, "A vertex position is not a number");
            return false;
        }
    return true;
}

// Null counts as not finite, so one test covers a missing point as well as a NaN or infinite
// coordinate.
bool Finite3(const float* p) {
    return p != nullptr && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

std::array<float, 3> Copy3(const float* p) {
    return {p[0], p[1], p[2]};
}

// Shared maker of spheres, cones, cylinders and disks. A null b or normal means the kind has no
// such part, and its field then keeps the default of Primitive. Callers report conditions of their
// own first and leave the finiteness checks to this.
LiHandle Analytic(PrimKind kind, const float* a, const float* b, float ra, float rb, const float* normal) {
    // One radius may be 0 as long as the other is not: radii 2 and 0 make a pointed cone, while 0
    // and 0 are refused. The explicit finiteness tests are needed because a NaN radius would pass
    // the comparisons with 0.
    if (!Finite3(a) || (b != nullptr && !Finite3(b)) || (normal != nullptr && !Finite3(normal)) ||
        !std::isfinite(ra) || !std::isfinite(rb) || ra < 0.0f || rb < 0.0f || (ra == 0.0f && rb == 0.0f)) {
        Fail(LI_ERR_VALUE, "A shape needs finite points and radii, not both zero or below");
        return 0;
    }
    auto primitive = std::make_shared<Primitive>();
    primitive->kind = kind;
    primitive->a = Copy3(a);
    if (b != nullptr)
        primitive->b = Copy3(b);
    if (normal != nullptr)
        primitive->normal = Copy3(normal);
    primitive->radiusA = ra;
    primitive->radiusB = rb;
    if (kind == PrimKind::cone) {
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        // The squared distance is enough to find coinciding centres, which would leave the cone
        // without an axis. Cylinders come through here as well, since they are made as cones.
        if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= 0.0f) {
            Fail(LI_ERR_VALUE, "A cone's two centres are one point");
            return 0;
        }
    }
    if (kind == PrimKind::disk &&
        normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2] <= 0.0f) {
        // A normal of length zero gives the disk no plane to lie in. The half-built primitive is
        // freed on return and was never in the table.
        Fail(LI_ERR_VALUE, "A disk needs a normal");
        return 0;
    }
    return Add(std::move(primitive));
}

// Runs an edit on a live primitive and turns an unknown or destroyed handle into the one common
// diagnostic. The edit is not run when the lookup fails. The two getters use it as well, with an
// edit that only reads.
template <typename Edit>
int32_t Change(LiHandle handle, Edit change) {
    Primitive* primitive = FindPrimitive(handle);
    if (primitive == nullptr)
        return Fail(LI_ERR_HANDLE, "No primitive of handle " + std::to_string(handle));
    change(*primitive);
    return LI_OK;
}

}  // namespace

// Checks run in an order that bounds each read: the face sizes first, then as many indices as
// those sizes add up to, then the vertex data. The kind is not set here and stays at the default
// of Primitive.
LiHandle LiPrimitiveCreateMesh(int32_t faceCount, int32_t vertexCount, const int32_t* faceSizes,
                               const int32_t* indices, int32_t dataCount, const int32_t* dataKinds,
                               const KitArgValue* values) {
    if (faceCount < 1 || vertexCount < 3 || faceSizes == nullptr || indices == nullptr) {
        Fail(LI_ERR_RANGE, "A mesh needs faces and at least three vertices");
        return 0;
    }
    auto mesh = std::make_shared<Primitive>();
    size_t total = 0;
    for (int32_t f = 0; f < faceCount; ++f) {
        if (faceSizes[f] != 3 && faceSizes[f] != 4) {
            Fail(LI_ERR_RANGE, "A mesh face has " + std::to_string(faceSizes[f]) + " vertices, not 3 or 4");
            return 0;
        }
        // Two triangles and a quad give 3 + 3 + 4 = 10, the number of entries that are then read
        // from indices.
        total += static_cast<size_t>(faceSizes[f]);
    }
    // Indices count from 0, so with 4 vertices 0 to 3 pass and 4 is refused. Without this test a
    // bad index would later reach past the copied vertex arrays.
    for (size_t k = 0; k < total; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount) {
            Fail(LI_ERR_RANGE, "A mesh face names vertex " + std::to_string(indices[k]) + " of " +
                                   std::to_string(vertexCount));
            return 0;
        }
    if (!CopyData(vertexCount, dataCount, dataKinds, values, mesh.get()))
        return 0;
    mesh->faceSizes.assign(faceSizes, faceSizes + faceCount);
    mesh->indices.assign(indices, indices + total);
    return Add(std::move(mesh));
}

namespace {

// A primitive of the kind over count vertices copied from the data arrays;
// null with a diagnostic for fewer than least vertices or bad data.
std::shared_ptr<Primitive> WithData(PrimKind kind, int32_t count, int32_t least, const char* what,
                                    int32_t dataCount, const int32_t* dataKinds, const KitArgValue* values) {
    // The minimum is tested before any data is read, so a negative count cannot reach the size
    // arithmetic in CopyData.
    if (count < least) {
        Fail(LI_ERR_RANGE, std::string(what) + " needs at least " + std::to_string(least) + " vertices");
        return nullptr;
    }
    auto primitive = std::make_shared<Primitive>();
    primitive->kind = kind;
    if (!CopyData(count, dataCount, dataKinds, values, primitive.get()))
        return nullptr;
    return primitive;
}

}  // namespace

// A polygon is stored as a mesh, so nothing later needs to know it was one face. The caller's
// vertex order is kept in the triangles.
LiHandle LiPrimitiveCreatePolygon(int32_t vertexCount, int32_t dataCount, const int32_t* dataKinds,
                                  const KitArgValue* values) {
    auto polygon = WithData(PrimKind::mesh, vertexCount, 3, "A polygon", dataCount, dataKinds, values);
    if (!polygon)
        return 0;
    // A convex face as a fan of triangles from its first vertex.
    for (int32_t k = 1; k + 1 < vertexCount; ++k) {
        // Vertices 0 to 4 give the triangles 0 1 2, 0 2 3 and 0 3 4, so n vertices make n - 2
        // triangles. All share vertex 0, which is why the face has to be convex.
        polygon->faceSizes.push_back(3);
        polygon->indices.insert(polygon->indices.end(), {0, k, k + 1});
    }
    return Add(std::move(polygon));
}

LiHandle LiPrimitiveCreatePolyLine(int32_t pointCount, int32_t dataCount, const int32_t* dataKinds,
                                   const KitArgValue* values) {
    auto line = WithData(PrimKind::polyline, pointCount, 2, "A polyline", dataCount, dataKinds, values);
    // On null WithData has already reported the reason, so only the 0 handle is left to return.
    return line ? Add(std::move(line)) : 0;
}

LiHandle LiPrimitiveCreateSphere(const float centre[3], float radius) {
    // A NaN radius is not caught by this comparison; the finiteness test in Analytic refuses it.
    if (radius <= 0.0f) {
        Fail(LI_ERR_VALUE, "A sphere needs a radius above 0");
        return 0;
    }
    return Analytic(PrimKind::sphere, centre, nullptr, radius, radius, nullptr);
}

LiHandle LiPrimitiveCreateCone(const float first[3], const float second[3], float firstRadius,
                               float secondRadius) {
    return Analytic(PrimKind::cone, first, second, firstRadius, secondRadius, nullptr);
}

// A cylinder is a cone with equal radii, so its points and radius go through the same checks.
LiHandle LiPrimitiveCreateCylinder(const float first[3], const float second[3], float radius) {
    return Analytic(PrimKind::cone, first, second, radius, radius, nullptr);
}

// The inner radius is stored as radiusA and the outer as radiusB. An inner radius of 0 makes a
// full disk, and equal radii above 0 are accepted.
LiHandle LiPrimitiveCreateDisk(const float centre[3], const float normal[3], float innerRadius,
                               float outerRadius) {
    if (innerRadius > outerRadius) {
        Fail(LI_ERR_VALUE, "A disk's inner radius is above its outer radius");
        return 0;
    }
    return Analytic(PrimKind::disk, centre, nullptr, innerRadius, outerRadius, normal);
}

// The copy has its own vertex arrays and settings, so later changes to either primitive do not
// show in the other.
LiHandle LiPrimitiveCopy(LiHandle handle) {
    const Primitive* primitive = FindPrimitive(handle);
    if (primitive == nullptr) {
        Fail(LI_ERR_HANDLE, "No primitive of handle " + std::to_string(handle));
        return 0;
    }
    auto copy = std::make_shared<Primitive>(*primitive);
    // The copied count includes the references of lists that hold the source. The new primitive is
    // in no list, so it starts with its creator's reference alone; a higher count would keep it in
    // the table after its destruction.
    copy->refs = 1;
    return Add(std::move(copy));
}

// Gives up the creator's reference. Lists that hold the primitive keep the entry in the table, but
// its handle is refused from here on, so a second destroy reports an unknown handle.
int32_t LiPrimitiveDestroy(LiHandle handle) {
    Primitive* primitive = FindPrimitive(handle);
    if (primitive == nullptr)
        return Fail(LI_ERR_HANDLE, "No primitive of handle " + std::to_string(handle));
    // The flag has to be set before Release, which may erase the entry and leave this pointer
    // dangling.
    primitive->destroyed = true;
    Release(handle);
    return LI_OK;
}

int32_t LiPrimitiveSetMaterial(LiHandle handle, LiMaterial material) {
    // A scene sets one material on many primitives in a row: the finish read
    // last is used again while no shader or material changed since. One with
    // a texture is read afresh (its pictures may have changed).
    static LiMaterial lastMaterial = nullptr;
    static uint64_t lastEdits = 0;
    static Finish last;
    // The edit count is compared as well as the handle, because a material can keep its handle
    // while its shaders change.
    if (material != nullptr && material == lastMaterial && lastEdits == kit_ShaderEdits() && !last.texture)
        return Change(handle, [&](Primitive& p) { p.finish = last; });
    // A null material skips the block below, so the primitive goes back to the default finish.
    Finish finish;
    if (material != nullptr) {
        const LiShader colour = LiMaterialGetShader(material, 0x50001);
        // A plain shader becomes one flat colour; any other shader becomes a node that is
        // evaluated as a texture.
        if (std::strcmp(PrototypeOf(colour), "plain") == 0)
            finish.colour = ArgColour(colour, "colour", finish.colour);
        else if (colour != nullptr)
            finish.texture = ColourOf(colour);
        // A picture that could not be read leaves the base colour.
        if (finish.texture && finish.texture->kind == ColourNode::Kind::image && !finish.texture->image)
            finish.texture = nullptr;
        LiShader reflectance = LiMaterialGetShader(material, 0x50002);
        // A decal reflectance takes the finish of its base reflectance and
        // the colours of its base and decal, chosen by its selector.
        if (std::strcmp(PrototypeOf(reflectance), "decal") == 0) {
            // The material's own colour shader wins; the decal supplies the colours only when
            // there is none.
            if (colour == nullptr)
                finish.texture = ColourOf(reflectance);
            // From here on the name stands for the base, so the factors below are read from it and
            // not from the decal.
            reflectance = ArgShader(reflectance, "base reflectance");
        }
        // The fallbacks describe a fully diffuse surface without highlight or mirroring.
        finish.diffuse = ArgFloat(reflectance, "diffuse factor", 1.0f);
        finish.specular = ArgFloat(reflectance, "specular factor", 0.0f);
        finish.roughness = ArgFloat(reflectance, "roughness", 0.0f);
        // A factor of 1.5 becomes 1, so a surface cannot mirror more light than reaches it.
        finish.mirror = std::clamp(ArgFloat(reflectance, "mirror factor", 0.0f), 0.0f, 1.0f);
        finish.specularColour = ArgColour(reflectance, "specular colour", finish.specularColour);
        const LiShader transparency = LiMaterialGetShader(material, 0x50003);
        // Other kinds of transparency shader leave the default transmission and refractive index
        // in place.
        if (std::strcmp(PrototypeOf(transparency), "plain") == 0) {
            finish.transmission = ArgColour(transparency, "colour", finish.transmission);
            for (float& c : finish.transmission)
                c = std::clamp(c, 0.0f, 1.0f);
            // The lower bound keeps the index above 0, so a ratio of indices stays finite.
            finish.refractiveIndex =
                std::clamp(ArgFloat(transparency, "refractive index", 1.0f), 0.1f, 10.0f);
        }
        finish.space = TexSpaceOf(LiMaterialGetShader(material, 0x50005));
        // The finish depends on the material alone, so it is remembered even when the handle below
        // proves unknown. A textured finish is stored too, but the test at the top never reuses
        // it.
        lastMaterial = material;
        lastEdits = kit_ShaderEdits();
        last = finish;
    }
    return Change(handle, [&](Primitive& p) { p.finish = finish; });
}

int32_t LiPrimitiveSetTextureSpace(LiHandle handle, LiShader textureSpace) {
    // The shader is read once, at this call, and the primitive keeps the result. It is held apart
    // from the space that belongs to the material's finish.
    const TexSpace space = TexSpaceOf(textureSpace);
    return Change(handle, [&](Primitive& p) { p.textureSpace = space; });
}

int32_t LiPrimitiveSetSidedness(LiHandle handle, int32_t sides) {
    if (sides != LI_SIDED_ONE && sides != LI_SIDED_TWO)
        return Fail(LI_ERR_VALUE, "Sidedness is 1 or 2");
    return Change(handle, [&](Primitive& p) { p.sides = sides; });
}

int32_t LiPrimitiveSetShadowCast(LiHandle handle, int32_t on) {
    return Change(handle, [&](Primitive& p) { p.castShadow = on != 0; });
}

int32_t LiPrimitiveGetShadowCast(LiHandle handle, int32_t* on) {
    if (on == nullptr)
        return Fail(LI_ERR_NULL, "No place for the answer");
    // With an unknown handle the edit does not run, so the caller's variable is left untouched.
    return Change(handle, [&](Primitive& p) { *on = p.castShadow ? 1 : 0; });
}

int32_t LiPrimitiveSetShadowReceive(LiHandle handle, int32_t on) {
    return Change(handle, [&](Primitive& p) { p.receiveShadow = on != 0; });
}

int32_t LiPrimitiveSetBackDrop(LiHandle handle, int32_t on) {
    return Change(handle, [&](Primitive& p) { p.backdrop = on != 0; });
}

int32_t LiPrimitiveGetBackDrop(LiHandle handle, int32_t* on) {
    if (on == nullptr)
        return Fail(LI_ERR_NULL, "No place for the answer");
    return Change(handle, [&](Primitive& p) { *on = p.backdrop ? 1 : 0; });
}

// One property number has two meanings: the line width for a polyline and the light tag for other
// kinds.
int32_t LiPrimitiveSetProperty(LiHandle handle, int32_t property, const KitArgValue* value) {
    if (property != LI_PROPERTY_LINE)
        return Fail(LI_ERR_VALUE, "No primitive property " + std::to_string(property));
    if (value == nullptr || (value->type != KIT_pUINT32 && value->type != KIT_pINT32) ||
        value->v.ptr == nullptr)
        return Fail(LI_ERR_TYPE, "Property 299 takes a pointer to a 32-bit integer");
    // An unsigned value is read through a signed pointer, which the language allows for the same
    // width; values above 2147483647 come out negative.
    const int32_t number = *static_cast<const int32_t*>(value->v.ptr);
    return Change(handle, [&](Primitive& p) {
        // A polyline given 0 gets width 1 and one given 100 gets 64, while a mesh given 100 keeps
        // 100 as its tag.
        if (p.kind == PrimKind::polyline)
            p.lineWidth = std::max(1, std::min(number, 64));
        else
            p.lightTag = number;
    });
}

// Counts table entries, so a primitive destroyed while a list holds it is included until that list
// releases it.
int64_t LiPrimitiveLiveCount() {
    return static_cast<int64_t>(S().primitives.size());
}

LiHandle LiPrimitiveListCreate(uint32_t count, const LiHandle* primitives) {
    if (count > 0 && primitives == nullptr) {
        Fail(LI_ERR_NULL, "A primitive list without its handles");
        return 0;
    }
    // All handles are checked before the first is retained, so a refused list leaves every count
    // as it was.
    for (uint32_t k = 0; k < count; ++k)
        if (FindPrimitive(primitives[k]) == nullptr) {
            Fail(LI_ERR_HANDLE, "No primitive of handle " + std::to_string(primitives[k]));
            return 0;
        }
    std::vector<LiHandle> list(primitives, primitives + count);
    // One reference is taken per entry, not per primitive. A handle listed twice is retained twice
    // and released twice when the list goes, which keeps the count balanced.
    for (LiHandle h : list)
        Retain(h);
    const LiHandle id = NewId();
    S().lists[id] = std::move(list);
    return id;
}

// Moves the entries of the second list to the end of the first and removes the second, whose
// handle is then unknown. Appending a list to itself is refused, as it would insert a vector into
// itself and then erase it.
int32_t LiPrimitiveReferenceAppend(LiHandle list, LiHandle reference) {
    auto to = S().lists.find(list);
    auto from = S().lists.find(reference);
    if (to == S().lists.end() || from == S().lists.end() || list == reference)
        return Fail(LI_ERR_HANDLE, "No primitive lists of those handles");
    // The references held by the second list pass to the first with the handles, so nothing is
    // retained or released here.
    to->second.insert(to->second.end(), from->second.begin(), from->second.end());
    S().lists.erase(from);
    if (S().currentList == reference)
        S().currentList = 0;
    return LI_OK;
}

int32_t LiPrimitiveReferenceDestroy(LiHandle list, int32_t whole) {
    if (S().rendering && list == S().currentList)
        return Fail(LI_ERR_STATE, "The list being rendered cannot be destroyed");
    const auto found = S().lists.find(list);
    if (found == S().lists.end())
        return Fail(LI_ERR_HANDLE, "No primitive list of handle " + std::to_string(list));
    // The members are taken out and the list erased first, so the table no longer names the list
    // while its primitives go.
    const std::vector<LiHandle> members = std::move(found->second);
    S().lists.erase(found);
    if (S().currentList == list)
        S().currentList = 0;
    for (LiHandle h : members) {
        // A primitive held by its creator and this list has count 2: the destroy brings it to 1
        // and the release below to 0. The lookup skips members already destroyed, including the
        // second entry of a handle listed twice.
        if (whole != 0 && FindPrimitive(h) != nullptr)
            LiPrimitiveDestroy(h);
        Release(h);
    }
    return LI_OK;
}

int32_t LiPrimitiveListSet(LiHandle list) {
    // Handle 0 is accepted and means that no list is current.
    if (list != 0 && S().lists.count(list) == 0)
        return Fail(LI_ERR_HANDLE, "No primitive list of handle " + std::to_string(list));
    S().currentList = list;
    return LI_OK;
}

int32_t LiLightListSet(LiShaderReference lights) {
    uint32_t count = 0;
    const LiShader* shaders = nullptr;
    // The enquiry serves only to test the handle; the count and shaders it returns are not used. A
    // null handle clears the lights.
    if (lights != nullptr && LiShaderReferenceEnquire(lights, &count, &shaders) != LI_OK)
        return Fail(LI_ERR_HANDLE, "No light list of that handle");
    S().lights = lights;
    return LI_OK;
}

namespace kit {

// Reads a style shader into plain settings. On false the output is left as it was; on true it has
// been reset first, so nothing of an earlier style remains.
bool StyleOf(LiShader style, Style* out) {
    int32_t kitClass = 0;
    const char* name = nullptr;
    if (style == nullptr || LiShaderEnquire(style, &kitClass, &name, nullptr, nullptr) != LI_OK ||
        kitClass != KIT_CLASS_INTERFACE)
        return false;
    *out = Style();
    out->iir = std::strcmp(name, "IIR") == 0;
    // The IIR style counts as photorealistic too, so code that tests only this flag also accepts
    // it.
    out->photorealistic = out->iir || std::strcmp(name, "photorealistic") == 0;
    out->vector = std::strcmp(name, "vector") == 0;
    if (out->vector) {
        out->lineColour = ArgColour(style, "line colour", out->lineColour);
        out->allEdges = ArgBool(style, "show all edges", false);
        out->visibleEdges = static_cast<uint32_t>(ArgInt(style, "visible edges", 13));
        out->ignoreEdges = static_cast<uint32_t>(ArgInt(style, "ignore edges", 16));
    }
    // Either argument is enough to turn smoothing off.
    out->faceted = ArgBool(style, "faceted", false) || !ArgBool(style, "use smoothing", true);
    out->shadows = ArgBool(style, "shadows", true);
    out->transparency = ArgBool(style, "transparency", true);
    out->reflections = ArgBool(style, "reflections", true);
    // The bounce limit is the style's, or its own reflection and refraction
    // limits when it overrides, and never past the kit's global limit.
    int32_t bounces = ArgInt(style, "max ray bounces", 6);
    // With the limits at 3 and 20 the override gives 20, and a global limit of 16 then brings it
    // to 16. Without it the fallback of 6 stays 6.
    if (ArgBool(style, "override global bounces", false))
        bounces = std::max(ArgInt(style, "max reflections", 3), ArgInt(style, "max refractions", 3));
    const int32_t global = ControlInt(LI_CONTROL_REFLECTION_LIMIT, 16);
    out->maxBounces = std::clamp(std::min(bounces, global), 0, 64);
    const float contribution = ArgFloat(style, "min ray contribution", 5.0f);
    // Clamping alone would let a NaN through, since its comparisons are false; it is replaced by
    // the default of 5 instead.
    out->minContribution = std::isfinite(contribution) ? std::clamp(contribution, 0.0f, 100.0f) : 5.0f;
    out->antiAlias = ArgBool(style, "anti aliasing", false);
    out->oversampling = std::clamp(ArgInt(style, "oversampling level", 1), 1, 8);
    return true;
}

}  // namespace kit

int32_t LiBackgroundSet(LiShader background) {
    std::shared_ptr<const Backdrop> backdrop;
    // The new backdrop is built in a local first, so one that cannot be read leaves the current
    // background in place. Null clears it.
    if (background != nullptr && !BackdropOf(background, &backdrop))
        return LI_SEVERITY_ERROR | LI_ERR_VALUE;
    S().backdrop = std::move(backdrop);
    return LI_OK;
}

// Accepts null or a shader of kind none and stores nothing.
int32_t LiForegroundSet(LiShader foreground) {
    if (foreground != nullptr && std::strcmp(PrototypeOf(foreground), "none") != 0)
        return Fail(LI_ERR_VALUE, std::string("No foreground of kind \"") + PrototypeOf(foreground) + "\"");
    return LI_OK;
}

// Sets the single view of the state; the handle is not looked at. Every check comes before the
// first write, so a refused call keeps the earlier view whole.
int32_t LiViewSetPinhole(LiHandle, const float eye[3], const float target[3], const float up[3],
                         int32_t projection, float value) {
    if (!Finite3(eye) || !Finite3(target) || !Finite3(up) || !std::isfinite(value))
        return Fail(LI_ERR_VALUE, "A view needs finite points");
    const float d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const float cross[3] = {d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2],
                            d[0] * up[1] - d[1] * up[0]};
    // The cross product is zero when eye and target coincide, when up is zero, or when up lies
    // along the viewing direction. Looking from (0, 0, 5) at the origin, up (0, 1, 0) gives (5, 0,
    // 0) and passes, while up (0, 0, 1) gives zero.
    if (cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2] <= 0.0f)
        return Fail(LI_ERR_VALUE, "The view's eye, target and up vector do not make a view");
    // In perspective the value is an angle strictly between 0 and 180; otherwise it need only be
    // above 0.
    if (projection == LI_PROJECTION_PERSPECTIVE ? (value <= 0.0f || value >= 180.0f) : value <= 0.0f)
        return Fail(LI_ERR_VALUE, "The view's field is out of range");
    if (projection != LI_PROJECTION_ORTHOGRAPHIC && projection != LI_PROJECTION_PERSPECTIVE)
        return Fail(LI_ERR_VALUE, "No projection " + std::to_string(projection));
    View& view = S().view;
    view.set = true;
    view.eye = Copy3(eye);
    view.target = Copy3(target);
    view.up = Copy3(up);
    view.projection = projection;
    view.value = value;
    return LI_OK;
}

int32_t LiViewSetResolution(LiHandle, int32_t width, int32_t height, float) {
    // The product is taken in 64 bits, as 65536 x 65536 would overflow 32 and could slip past the
    // limit.
    if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > ren_kMaxPixels)
        return Fail(LI_ERR_RANGE, "The resolution " + std::to_string(width) + " x " + std::to_string(height) +
                                      " is out of range");
    S().view.width = width;
    S().view.height = height;
    // A sub-image was checked against the old size, so it goes back to the whole picture. Callers
    // have to set the resolution first and the sub-image after it.
    S().view.left = S().view.right = S().view.top = S().view.bottom = -1;
    return LI_OK;
}

int32_t LiViewAutoClipping(LiHandle) {
    S().view.autoClip = true;
    return LI_OK;
}

int32_t LiViewSetClipping(LiHandle, float nearDistance, float farDistance) {
    // The tests are written as negations so that a NaN distance is refused as well. A near
    // distance of 0 is allowed.
    if (!(nearDistance >= 0.0f) || !(farDistance > nearDistance))
        return Fail(LI_ERR_VALUE, "The clipping distances are out of order");
    S().view.autoClip = false;
    S().view.nearClip = nearDistance;
    S().view.farClip = farDistance;
    return LI_OK;
}

int32_t LiViewSetSubImage(LiHandle, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    View& view = S().view;
    // Four times -1 stands for the whole picture; a mix of -1 and real edges is refused.
    const bool whole = left == -1 && right == -1 && top == -1 && bottom == -1;
    // Right and bottom are inclusive: at width 640 the last valid right is 639, and left equal to
    // right gives a column one pixel wide.
    if (!whole &&
        (left < 0 || top < 0 || left > right || top > bottom || right >= view.width || bottom >= view.height))
        return Fail(LI_ERR_RANGE, "The sub-image lies outside the resolution");
    view.left = left;
    view.right = right;
    view.top = top;
    view.bottom = bottom;
    return LI_OK;
}

LiShader LiInterfaceCreate(const char* style) {
    const LiShader made = LiShaderCreate(KIT_CLASS_INTERFACE, style);
    // The null test is needed because making a std::string from a null pointer is undefined.
    if (made == nullptr)
        Fail(LI_ERR_VALUE, std::string("No render style \"") + (style != nullptr ? style : "") + "\"");
    return made;
}
