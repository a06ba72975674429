// The scene from the model: entities as kit primitives (see render_scene.h).
#include "modeling/photorender/scene/render_scene.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "modeling/acis/mesh/facets.h"
#include "modeling/appstate/pen.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/math/lines.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ports/solid_port.h"
#include "modeling/ui/msgbox/progress.h"
#include "platform/kernel/mesh/planar_tri.h"

namespace {

// The text font id of texts that are never rendered.
constexpr int16_t kUnrenderedFont = 32000;
// The progress dialog's label text while an entity's geometry is built.
constexpr uint32_t kGeometryLabel = 11954;

void Warn(const std::string& text) {
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
}

// The primitives a solid keeps between renders, with what they were made
// from: a new face list, other facets or another grouping of its faces makes
// them again. The faces that share a material are one kit mesh (a face with
// its own colour or decals is one of its own), so a scene of many solids
// hands the kit a primitive a solid, not one a face.
struct SolidFaceCache {
    int32_t entityId = 0;
    const FaceListClass* list = nullptr;
    int64_t facets = 0;
    uint64_t stamp = 0;             // the face list's stamp when they were made
    bool plain = false;             // one material for every face: one mesh
    std::vector<int64_t> grouping;  // each face's id and group, as the primitives were made
    std::vector<LiHandle> primitives;
};
std::map<const EntData*, SolidFaceCache>& SolidFaces() {
    // Never destroyed: solids that go at exit still look their entry up.
    static auto* faces = new std::map<const EntData*, SolidFaceCache>;
    return *faces;
}

// The flags an entity's render properties give (none: the defaults).
RenderPrimitiveFlags FlagsOf(const kelRenderProps* props, const EntData& entity) {
    RenderPrimitiveFlags flags;
    flags.castShadows = props ? props->Flag(RENDPROPS_SHADOW_CAST) : 1;
    flags.receiveShadows = props ? props->Flag(RENDPROPS_SHADOW_RECEIVE) : 1;
    flags.backdrop = props ? props->Flag(RENDPROPS_BACKDROP) : 0;
    const int16_t doubleSided = props ? props->Flag(RENDPROPS_DOUBLE_SIDED) : 1;
    // Solids are closed: their facets face out and one side is enough unless
    // the properties ask for both; open geometry shows both sides.
    flags.twoSided = entity.Type() == ENT_SOLID ? doubleSided : (doubleSided != 0 ? 1 : 0);
    if (entity.Type() != ENT_SOLID && !props)
        flags.twoSided = 1;
    return flags;
}

void SetFlags(LiHandle primitive, const RenderPrimitiveFlags& flags) {
    LiPrimitiveSetShadowCast(primitive, flags.castShadows);
    LiPrimitiveSetShadowReceive(primitive, flags.receiveShadows);
    LiPrimitiveSetSidedness(primitive, flags.twoSided ? LI_SIDED_TWO : LI_SIDED_ONE);
    LiPrimitiveSetBackDrop(primitive, flags.backdrop);
}

std::string LabelFor(uint32_t textId, EntData& entity) {
    char name[256] = {};
    entity.GetName(name, sizeof name);
    std::string text = IString_GetString(textId);
    return text + " \"" + name + "\"";
}

// The facets of a view as the world's facet records.
std::vector<RenderFacet> ToRenderFacets(const FacetRec* facets, int32_t count) {
    std::vector<RenderFacet> out(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const FacetRec& f = facets[i];
        RenderFacet& r = out[static_cast<size_t>(i)];
        r.corner[0] = f.point0;
        r.corner[1] = f.point1;
        r.corner[2] = f.point2;
        r.corner[3] = f.point3;
        r.normal[0] = f.normal0;
        r.normal[1] = f.normal1;
        r.normal[2] = f.normal2;
    }
    return out;
}

const float* Floats(const DPt3D* points) {
    static_assert(sizeof(DPt3D) == 3 * sizeof(float), "a display point is three floats");
    return reinterpret_cast<const float*>(points);
}

// The curve's points as the polyline gives them: a line its two ends, other
// curves their display tessellation.
std::vector<float> CurvePoints(EntData& curve) {
    std::vector<float> out;
    if (curve.Type() == ENT_LINE) {
        if (curve.NumDefPts() < 2)
            return out;
        for (int i = 0; i < 2; ++i) {
            const Pt3D p = curve.RefPts(i);
            out.insert(out.end(),
                       {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
        }
        return out;
    }
    if (curve.NumDPoints() < 2)
        curve.Tessellate(0, 0.0, 0.0);
    const DPt3D* points = curve.DPoints();
    for (int32_t i = 0; points != nullptr && i < curve.NumDPoints(); ++i)
        out.insert(out.end(), {points[i].x, points[i].y, points[i].z});
    return out;
}

// The per-process folder of the pictures handed to the kit as image files.
std::string PictureFile(const PictClass& picture) {
    static std::string folder;
    if (folder.empty()) {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "torvex-render-XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr)
            return "";
        folder = pattern;
    }
    char name[64];
    std::snprintf(name, sizeof name, "/picture-%p.bmp", static_cast<const void*>(&picture));
    return folder + name;
}

std::intptr_t CachedPrimitive(EntData& entity) {
    if (auto* mesh = dynamic_cast<MeshClass*>(&entity))
        return mesh->RenderPrimitive();
    if (auto* curve = dynamic_cast<CurveClass*>(&entity))
        return curve->RenderPrimitive();
    return 0;
}

// The face materials of a solid's render properties by face id: the later
// properties in link order win a face two of them name.
std::map<int32_t, kelRenderMaterial*> FaceMaterials(EntData& root) {
    std::map<int32_t, kelRenderMaterial*> faces;
    std::vector<kelRenderProps*> props;
    RENU_CollectRenderProps(&root, props);
    for (kelRenderProps* p : props) {
        kelRenderMaterial* m = p ? p->GetMaterial() : nullptr;
        if (m == nullptr || m->IsWholeEntity())
            continue;
        for (int32_t id : m->Faces())
            faces[id] = m;
    }
    return faces;
}

// The decals of a solid's root on one face, in link order, those with render
// properties of their own after the others.
std::vector<kelRenderDecal*> FaceDecals(EntData& root, int32_t faceId) {
    std::vector<kelRenderDecal*> plain, own;
    EntData* child = nullptr;
    for (int k = 1; link_FindChild(root.LinkHead(), LINK_RENDER_DECAL, k, &child); ++k) {
        auto* decal = dynamic_cast<kelRenderDecal*>(child);
        if (decal == nullptr || decal->Flags().DeleteState() != ENT_LIVE || !decal->Flags().shown ||
            decal->FaceId() != faceId)
            continue;
        EntData* props = nullptr;
        (link_FindChild(decal->LinkHead(), LINK_RENDER_PROPS, 1, &props) ? own : plain).push_back(decal);
    }
    plain.insert(plain.end(), own.begin(), own.end());
    return plain;
}

// A solid face by face: each face with its face material (a copy when the
// face has a colour of its own), else the solid's material in the face's
// colour; the faces of one material go to the kit as one mesh. Faces
// without facets are skipped.
bool AddSolidFaces(RenderWorld& world, EntData& solid, EntData& root, kelRenderMaterial* material,
                   const RenderPrimitiveFlags& flags) {
    auto* holder = dynamic_cast<KernelBodyHolder*>(&solid);
    if (holder == nullptr)
        return false;
    FaceListClass* list = holder->FacetList(false);
    if (list == nullptr || list->GetCount() == 0 || holder->FacetsStale()) {
        Ent_GetFacetMesh(&solid, nullptr, 1);
        list = holder->FacetList(false);
    }
    if (list == nullptr || list->GetCount() == 0) {
        Warn("A solid without facets is left out of the render");
        return false;
    }
    const std::map<int32_t, kelRenderMaterial*> faceMaterials = FaceMaterials(root);
    const bool anyDecals = [&] {
        EntData* child = nullptr;
        return link_FindChild(root.LinkHead(), LINK_RENDER_DECAL, 1, &child);
    }();
    Color8 solidColour;
    solid.GetColor(&solidColour);
    SolidFaceCache& cache = SolidFaces()[&solid];
    int32_t alive = 0;
    // A solid of one material throughout whose facets are as they were: its
    // one kept mesh again, without a look at its faces.
    const bool hasFaceColours = solid_Port().HasFaceColors(solid);
    const bool plain = faceMaterials.empty() && !anyDecals && !hasFaceColours;
    if (plain && cache.plain && cache.entityId == solid.GetId() && cache.list == list &&
        cache.stamp == list->Stamp() && cache.primitives.size() == 1 &&
        LiPrimitiveGetShadowCast(cache.primitives.front(), &alive) == LI_OK) {
        world.ApplyFlags(cache.primitives.front(), flags);
        world._AddPrimitive(cache.primitives.front(), material, true, true);
        return true;
    }
    // Each face's material, and the groups of faces that share one.
    struct Group {
        kelRenderMaterial* material = nullptr;
        std::vector<int32_t> faces;  // positions in the face list
    };
    std::vector<Group> groups;
    std::map<kelRenderMaterial*, size_t> groupOf;
    std::map<kelRenderMaterial*, kelRenderMaterial*> sharedCopies;
    // Most faces share the material of the face before them.
    kelRenderMaterial* lastShared = nullptr;
    size_t lastGroup = 0;
    bool haveLast = false;
    std::vector<int64_t> grouping;
    int64_t facetTotal = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const int32_t facetCount = list->GetFacetCountAt(i);
        facetTotal += facetCount;
        if (list->GetFacetsAt(i) == nullptr || facetCount <= 0 || list->GetVerticesAt(i) == nullptr ||
            list->GetNormalsAt(i) == nullptr)
            continue;
        const int32_t faceId = list->GetFaceId(i);
        Color8 faceColour;
        const bool ownColour = hasFaceColours && solid_Port().FaceColor(solid, faceId, &faceColour);
        auto mapped = faceMaterials.find(faceId);
        const std::vector<kelRenderDecal*> decals =
            anyDecals ? FaceDecals(root, faceId) : std::vector<kelRenderDecal*>();
        kelRenderMaterial* faceMaterial = material;
        bool own = false;
        if (mapped != faceMaterials.end() && !ownColour && decals.empty()) {
            // The face material in the solid's colour: one copy for all the
            // faces that name it (the model's material stays as it is).
            kelRenderMaterial*& shared = sharedCopies[mapped->second];
            if (shared == nullptr) {
                auto copy = std::make_unique<kelRenderMaterial>(*mapped->second);
                if (copy->GetUseEntityColor())
                    copy->SetEntityColor(ren_RenderColour(solidColour, true), false);
                shared = world.KeepMaterial(std::move(copy));
            }
            faceMaterial = shared;
        } else if (mapped != faceMaterials.end() || ((ownColour || !decals.empty()) && material != nullptr)) {
            // A face with its own colour or decals paints them over a copy
            // of its material.
            auto copy = std::make_unique<kelRenderMaterial>(mapped != faceMaterials.end() ? *mapped->second
                                                                                          : *material);
            if (copy->GetUseEntityColor())
                copy->SetEntityColor(ren_RenderColour(ownColour ? faceColour : solidColour, true), false);
            faceMaterial = world.KeepMaterial(std::move(copy));
            if (!decals.empty()) {
                faceMaterial->ApplyDecal(nullptr);
                for (kelRenderDecal* decal : decals)
                    faceMaterial->ApplyDecal(decal);
            }
            own = true;
        }
        size_t group = groups.size();
        if (!own && haveLast && faceMaterial == lastShared) {
            group = lastGroup;
        } else if (!own) {
            auto found = groupOf.find(faceMaterial);
            if (found != groupOf.end())
                group = found->second;
            else
                groupOf[faceMaterial] = group;
            lastShared = faceMaterial;
            lastGroup = group;
            haveLast = true;
        }
        if (group == groups.size())
            groups.push_back(Group{faceMaterial, {}});
        groups[group].faces.push_back(i);
        grouping.push_back((static_cast<int64_t>(faceId) << 20) | static_cast<int64_t>(group));
    }

    const bool reuse = cache.entityId == solid.GetId() && cache.list == list && cache.facets == facetTotal &&
                       cache.stamp == list->Stamp() && cache.grouping == grouping &&
                       cache.primitives.size() == groups.size() && !cache.primitives.empty() &&
                       LiPrimitiveGetShadowCast(cache.primitives.front(), &alive) == LI_OK;
    if (reuse) {
        // The kept primitives, in their groups' current materials and flags.
        for (size_t g = 0; g < groups.size(); ++g) {
            world.ApplyFlags(cache.primitives[g], flags);
            world._AddPrimitive(cache.primitives[g], groups[g].material, true, true);
        }
        return true;
    }
    ren_DestroyPrimitiveList(cache.primitives);
    cache.entityId = solid.GetId();
    cache.list = list;
    cache.facets = facetTotal;
    cache.grouping.clear();
    std::vector<RenderFacet> records;
    std::vector<int32_t> triangles;
    std::vector<float> positions, normals;
    bool complete = true;
    for (const Group& group : groups) {
        records.clear();
        triangles.clear();
        positions.clear();
        normals.clear();
        size_t facetCount = 0, pointCount = 0, normalCount = 0;
        // Faces whose normals go one a vertex (the kernel's) make the
        // triangles at once; others go through the facet records.
        bool alike = true;
        for (int32_t i : group.faces) {
            facetCount += static_cast<size_t>(list->GetFacetCountAt(i));
            pointCount += static_cast<size_t>(list->GetVertexCountAt(i));
            normalCount += static_cast<size_t>(list->GetNormalCountAt(i));
            alike = alike && list->GetVertexCountAt(i) == list->GetNormalCountAt(i);
        }
        positions.reserve(3 * pointCount);
        normals.reserve(3 * normalCount);
        if (alike)
            triangles.reserve(6 * facetCount);
        else
            records.reserve(facetCount);
        bool valid = true;
        for (int32_t i : group.faces) {
            const auto pointBase = static_cast<int32_t>(positions.size() / 3);
            const auto normalBase = static_cast<int32_t>(normals.size() / 3);
            const int32_t points = list->GetVertexCountAt(i);
            const float* vertices = Floats(list->GetVerticesAt(i));
            const float* faceNormals = Floats(list->GetNormalsAt(i));
            positions.insert(positions.end(), vertices, vertices + 3 * points);
            normals.insert(normals.end(), faceNormals, faceNormals + 3 * list->GetNormalCountAt(i));
            const FacetRec* facets = list->GetFacetsAt(i);
            const auto in = [points](int32_t k) { return k >= 0 && k < points; };
            for (int32_t k = 0; k < list->GetFacetCountAt(i); ++k) {
                const FacetRec& f = facets[k];
                if (alike) {
                    // A facet naming a vertex the face lacks: the whole group
                    // is refused, as the facet records would refuse it.
                    if (!in(f.point0) || !in(f.point1) || !in(f.point2) ||
                        (f.point3 != -1 && !in(f.point3))) {
                        valid = false;
                        break;
                    }
                    triangles.insert(triangles.end(),
                                     {f.point0 + pointBase, f.point1 + pointBase, f.point2 + pointBase});
                    if (f.point3 != -1)
                        triangles.insert(triangles.end(),
                                         {f.point2 + pointBase, f.point3 + pointBase, f.point0 + pointBase});
                    continue;
                }
                RenderFacet r;
                r.corner[0] = f.point0 + pointBase;
                r.corner[1] = f.point1 + pointBase;
                r.corner[2] = f.point2 + pointBase;
                r.corner[3] = f.point3 < 0 ? -1 : f.point3 + pointBase;
                r.normal[0] = f.normal0 + normalBase;
                r.normal[1] = f.normal1 + normalBase;
                r.normal[2] = f.normal2 + normalBase;
                records.push_back(r);
            }
            if (!valid)
                break;
        }
        const size_t before = world.Primitives().size();
        const auto vertexCount = static_cast<int32_t>(positions.size() / 3);
        const bool added =
            alike ? valid && world.AddTriangleMesh(triangles, positions.data(), normals.data(), vertexCount,
                                                   group.material, flags)
                  : world.AddTriFacetMesh(records.data(), static_cast<int32_t>(records.size()),
                                          positions.data(), vertexCount, normals.data(),
                                          static_cast<int32_t>(normals.size() / 3), group.material, flags);
        if (added && world.Primitives().size() > before) {
            cache.primitives.push_back(world.Primitives().back());
            world.KeepPrimitiveForEntity(world.Primitives().back());
        } else {
            if (!valid)
                Warn("A solid face names a vertex it does not have; its faces of that material are left out");
            complete = false;
        }
    }
    // A group whose mesh was refused leaves the solid to be built again.
    if (complete) {
        cache.grouping = std::move(grouping);
        cache.stamp = list->Stamp();
        cache.plain = plain && cache.primitives.size() == 1;
    }
    return true;
}

// A picture as a quad over its four corners, its image wrapped on it.
bool AddPictureQuad(RenderWorld& world, PictClass& picture, kelRenderMaterial* material,
                    const RenderPrimitiveFlags& flags, bool is3D) {
    if (picture.NumDefPts() < 4 || material == nullptr)
        return false;
    const std::string file = PictureFile(picture);
    std::string message;
    if (file.empty() || picture.SaveImage(file, &message) == 0) {
        Warn("A picture whose image cannot be handed to the renderer is left out: " + message);
        return false;
    }
    auto shader = std::make_unique<kelShaderColor>("wrapped image");
    if (!shader->GetShPtr() || !shader->SetArgString("file name", file.c_str()))
        return false;
    // The material is the world's own copy, so its colour can be the picture.
    shader->UseEntityColor(0);
    if (material->SetShaderColor(shader.get()) == 0)
        return false;
    shader.release();
    float positions[12];
    const int corners[4] = {0, 3, 1, 2};
    for (int k = 0; k < 4; ++k) {
        const Pt3D p = picture.RefPts(corners[k]);
        positions[3 * k] = static_cast<float>(p.x);
        positions[3 * k + 1] = static_cast<float>(p.y);
        positions[3 * k + 2] = static_cast<float>(p.z);
    }
    // Corner 0 is the image's top-left, 3 its top-right, 1 its bottom-right.
    const float texture[8] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_TEXTURE};
    KitArgValue values[2];
    values[0].Clear();
    values[0].type = KIT_pSFLOAT;
    values[0].v.ptr = positions;
    values[1].Clear();
    values[1].type = KIT_pSFLOAT;
    values[1].v.ptr = const_cast<float*>(texture);
    const LiHandle quad = LiPrimitiveCreatePolygon(4, 2, kinds, values);
    if (!quad)
        return false;
    SetFlags(quad, flags);
    if (!world._AddPrimitive(quad, material, is3D)) {
        LiPrimitiveDestroy(quad);
        return false;
    }
    return true;
}

// The filled outline of a text: every character's closed contours as flat
// regions (an outline with the holes inside it), triangulated in the text's
// plane into one facet mesh. Empty when no region could be filled.
struct TextFill {
    std::vector<float> positions, normals;
    std::vector<RenderFacet> facets;
};

bool RingContains(const tvk::Ring2& ring, const tvk::Point2& p) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const tvk::Point2 &a = ring[i], &b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TextFill FillTextOutlines(const std::vector<GlyphSlot>& glyphs) {
    TextFill fill;
    std::vector<std::vector<std::vector<Pt3D>>> characters;
    Pt3D normal(0.0, 0.0, 0.0);
    for (const GlyphSlot& slot : glyphs) {
        std::vector<std::vector<Pt3D>> contours;
        for (const GlyphContour& contour : slot.contours) {
            std::vector<Pt3D> ring = glyph_WalkContour(contour, GLYPH_WALK);
            while (ring.size() > 1 && (ring.back() - ring.front()).Length() < 1e-9)
                ring.pop_back();
            if (ring.size() < 3)
                continue;
            // Newell's sum: outlines and holes wind against each other, and
            // outlines hold more area, so the sum is the text's facing.
            for (size_t i = 0; i < ring.size(); ++i) {
                const Pt3D& a = ring[i];
                const Pt3D& b = ring[(i + 1) % ring.size()];
                normal.x += (a.y - b.y) * (a.z + b.z);
                normal.y += (a.z - b.z) * (a.x + b.x);
                normal.z += (a.x - b.x) * (a.y + b.y);
            }
            contours.push_back(std::move(ring));
        }
        if (!contours.empty())
            characters.push_back(std::move(contours));
    }
    if (!normal.Normalize())
        return fill;
    Pt3D u, v;
    Pt3D_MakeFrameAxes(normal, &u, &v);
    const float n[3] = {static_cast<float>(normal.x), static_cast<float>(normal.y),
                        static_cast<float>(normal.z)};
    for (const auto& contours : characters) {
        std::vector<tvk::Ring2> flat(contours.size());
        for (size_t c = 0; c < contours.size(); ++c)
            for (const Pt3D& p : contours[c])
                flat[c].push_back({p * u, p * v});
        // A contour inside an even number of others is an outline; each
        // hole belongs to the smallest outline around it.
        std::vector<int> depth(contours.size(), 0), parent(contours.size(), -1);
        for (size_t c = 0; c < contours.size(); ++c)
            for (size_t o = 0; o < contours.size(); ++o)
                if (o != c && RingContains(flat[o], flat[c].front()))
                    ++depth[c];
        for (size_t c = 0; c < contours.size(); ++c) {
            if (depth[c] % 2 == 0)
                continue;
            double best = 0.0;
            for (size_t o = 0; o < contours.size(); ++o) {
                if (o == c || depth[o] % 2 != 0 || depth[o] + 1 != depth[c] ||
                    !RingContains(flat[o], flat[c].front()))
                    continue;
                const double area = std::fabs(tvk::ringSignedArea(flat[o]));
                if (parent[c] < 0 || area < best) {
                    parent[c] = static_cast<int>(o);
                    best = area;
                }
            }
        }
        for (size_t o = 0; o < contours.size(); ++o) {
            if (depth[o] % 2 != 0)
                continue;
            std::vector<size_t> members{o};
            for (size_t c = 0; c < contours.size(); ++c)
                if (parent[c] == static_cast<int>(o))
                    members.push_back(c);
            std::vector<tvk::Ring2> rings;
            for (size_t m : members)
                rings.push_back(flat[m]);
            const tvk::PlanarTriangulation tri = tvk::triangulatePlanarRegion(rings);
            if (!tri.ok)
                continue;
            const auto base = static_cast<int32_t>(fill.positions.size() / 3);
            for (size_t m : members)
                for (const Pt3D& p : contours[m]) {
                    fill.positions.insert(
                        fill.positions.end(),
                        {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
                    fill.normals.insert(fill.normals.end(), n, n + 3);
                }
            for (size_t t = 0; t + 2 < tri.triangles.size(); t += 3) {
                RenderFacet f;
                for (int k = 0; k < 3; ++k) {
                    f.corner[k] = base + tri.triangles[t + static_cast<size_t>(k)];
                    f.normal[k] = f.corner[k];
                }
                fill.facets.push_back(f);
            }
        }
    }
    return fill;
}

}  // namespace

// ---- Primitive lifetimes ----

void ren_DestroyPrimitive(LiHandle* handle) {
    if (handle == nullptr || *handle == 0)
        return;
    LiPrimitiveDestroy(*handle);
    *handle = 0;
}

void ren_DestroyPrimitive(std::intptr_t handle) {
    LiHandle h = static_cast<LiHandle>(handle);
    ren_DestroyPrimitive(&h);
}

void ren_DestroyPrimitiveList(std::vector<LiHandle>& list) {
    for (LiHandle& h : list)
        ren_DestroyPrimitive(&h);
    list.clear();
}

void ren_ReleaseSolidPrimitives(const EntData* solid) {
    auto found = SolidFaces().find(solid);
    if (found == SolidFaces().end())
        return;
    ren_DestroyPrimitiveList(found->second.primitives);
    SolidFaces().erase(found);
}

const std::vector<LiHandle>* ren_SolidFacePrimitives(const EntData* solid) {
    auto found = SolidFaces().find(solid);
    return found == SolidFaces().end() ? nullptr : &found->second.primitives;
}

void ren_ClearModelDecals() {
    // Decals go onto copies of the face materials while a scene is built; a
    // material of the model itself still wearing decals (from an earlier
    // scene or a preview) would paint them on every entity that uses it.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_RENDER_PROPS || entity->Flags().subType != 0 ||
            entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        if (kelRenderProps* props = rendprops_Of(entity))
            if (kelRenderMaterial* material = props->GetMaterial())
                material->ApplyDecal(nullptr);
    }
}

int32_t ren_SortShadowCasters(std::vector<LiHandle>& list) {
    auto caster = [](LiHandle h) {
        int32_t backdrop = 0, cast = 0;
        LiPrimitiveGetBackDrop(h, &backdrop);
        LiPrimitiveGetShadowCast(h, &cast);
        return backdrop == 0 && cast != 0;
    };
    return static_cast<int32_t>(std::stable_partition(list.begin(), list.end(), caster) - list.begin());
}

bool ren_IsPolylineKind(int32_t type) {
    return type == ENT_LINE || type == ENT_CIRCLE || type == ENT_ELLIPSE || type == ENT_ACURVE ||
           type == ENT_BSPL;
}

Color8 ren_RenderColour(const Color8& entity, bool surface) {
    if (entity == Color8(0, 0, 0))
        return surface ? Color8(REN_NEUTRAL_GREY, REN_NEUTRAL_GREY, REN_NEUTRAL_GREY) : Color8(16, 16, 16);
    return entity;
}

int32_t ren_CurveLineWidth(float penWeight) {
    // Weights above 0 are device widths in pixels; 0 and world widths are
    // drawn one pixel wide in a picture that has no world scale.
    if (!(penWeight >= 1.0f))
        return 1;
    return static_cast<int32_t>(std::min(penWeight, PEN_MAX_WEIGHT));
}

// ---- The world's scene ----

kelRenderMaterial* RenderWorld::KeepMaterial(std::unique_ptr<kelRenderMaterial> material) {
    if (!material)
        return nullptr;
    // The scene's copy carries the kit's meaning of transparency.
    GiveKitTransparency(*material);
    temporaryMaterials_.push_back(std::move(material));
    return temporaryMaterials_.back().get();
}

bool RenderWorld::_AddPrimitive(LiHandle primitive, kelRenderMaterial* material, bool is3D, bool cached) {
    if (!primitive)
        return false;
    primitives_.push_back(primitive);
    if (is3D)
        primitives3D_.push_back(primitive);
    bool ok = true;
    if (material && material->KitMaterial()) {
        if (LiPrimitiveSetMaterial(primitive, material->KitMaterial()) != LI_OK) {
            LOGGER_Error("_AddPrimitive.LiPrimitiveSetMaterial() failed", __FILE__, __LINE__);
            ok = false;
        }
    } else if (material && material->GetTxSpaceShPtr()) {
        if (LiPrimitiveSetTextureSpace(primitive, material->GetTxSpaceShPtr()) != LI_OK) {
            LOGGER_Error("_AddPrimitive.LiPrimitiveSetTextureSpace() failed", __FILE__, __LINE__);
            ok = false;
        }
    }
    if (!ok) {
        primitives_.pop_back();
        if (is3D)
            primitives3D_.pop_back();
        return false;
    }
    if (cached)
        cachedPrimitives_.push_back(primitive);
    return true;
}

void RenderWorld::RemovePrimitive(LiHandle primitive) {
    primitives_.erase(std::remove(primitives_.begin(), primitives_.end(), primitive), primitives_.end());
    primitives3D_.erase(std::remove(primitives3D_.begin(), primitives3D_.end(), primitive),
                        primitives3D_.end());
}

bool RenderWorld::AddObject(EntData* entity, kelProgressDlgC* progress, kelRenderMaterial* material) {
    if (entity == nullptr)
        return false;
    if (progress != nullptr)
        progress->SetLabel1(LabelFor(kGeometryLabel, *entity).c_str(), 1);
    if (entity->Type() != ENT_TEXT)
        return AddEntityPrimitives(entity, material);
    auto* text = dynamic_cast<TextClass*>(entity);
    if (text == nullptr)
        return false;
    if (text->Block().font.GetFontId() == kUnrenderedFont)
        return true;
    // A text renders in a material of the text's colour: the characters of
    // an outline font filled, the open strokes of the stroke font as their
    // curves (which live until the world's next reset).
    std::unique_ptr<kelRenderMaterial> made = DefaultMaterial()
                                                  ? std::make_unique<kelRenderMaterial>(*DefaultMaterial())
                                                  : std::make_unique<kelRenderMaterial>("");
    Color8 colour;
    text->GetColor(&colour);
    made->SetEntityColor(ren_RenderColour(colour, false), true);
    made->SetUseEntityColor(0);
    kelRenderMaterial* textMaterial = KeepMaterial(std::move(made));
    if (!text->IsStrokeFont()) {
        const TextFill fill = FillTextOutlines(text->ModelGlyphs());
        const auto count = static_cast<int32_t>(fill.positions.size() / 3);
        RenderPrimitiveFlags flags;  // both sides: a text is flat
        if (fill.facets.empty() ||
            !AddTriFacetMesh(fill.facets.data(), static_cast<int32_t>(fill.facets.size()),
                             fill.positions.data(), count, fill.normals.data(), count, textMaterial, flags)) {
            Warn("A text without outlines is left out of the render");
            return false;
        }
        return true;
    }
    kelList curves;
    text->ToCurves(&curves, nullptr);
    bool ok = curves.GetCount() > 0;
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves.GetAt(i));
        if (curve == nullptr)
            continue;
        curve->SetColor(colour);
        curve->Pen().SetWeight(entity->Pen().GetWeight());
        temporaryEntities_.emplace_back(curve);
        if (!AddEntityPrimitives(curve, textMaterial))
            ok = false;
    }
    if (!ok)
        Warn("A text without outlines is left out of the render");
    return ok;
}

bool RenderWorld::AddEntityPrimitives(EntData* entity, kelRenderMaterial* material) {
    if (entity == nullptr)
        return false;
    if (entity->Type() == ENT_GROUP) {
        kelList members;
        group_CollectMembers(entity, &members, 1, nullptr);
        bool result = false;
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* member = static_cast<EntData*>(members.GetAt(i));
            if (member == nullptr || member->Type() == ENT_GROUP || member->Flags().DeleteState() != ENT_LIVE)
                continue;
            kelRenderMaterial* own = material;
            // A member without a material of its own takes its group's.
            kelRenderMaterial* groupMaterial = nullptr;
            kelRenderProps* props = nullptr;
            if (!own && RENU_GetEntityMaterial(member, &props, &groupMaterial) == 0 &&
                RENU_GetEntityMaterial(entity, &props, &groupMaterial) != 0)
                own = groupMaterial;
            result = AddEntityPrimitives(member, own);
        }
        return result;
    }
    const int32_t type = entity->Type();
    const int16_t renderClass = ren_EntityRenderClass(entity);
    const bool polyline = ren_IsPolylineKind(type);
    if (type != ENT_MESH && type != ENT_ASURF && type != ENT_SOLID && type != ENT_PICT && !polyline)
        return false;

    // The material: the one passed in, the entity's own (a solid's on its
    // root solid), or the default one.
    EntData* root = entity;
    if (type == ENT_SOLID) {
        if (EntData* r = link_Services().Solid_GetRootSolid(entity, false, nullptr))
            root = r;
    }
    kelRenderProps* props = nullptr;
    kelRenderMaterial* entityMaterial = nullptr;
    if (UseMaterials() && material == nullptr && rend_CanCarryRenderProps(root))
        RENU_GetEntityMaterial(root, &props, &entityMaterial);
    if (UseMaterials() && material != nullptr)
        entityMaterial = material;
    std::unique_ptr<kelRenderMaterial> copy;
    if (entityMaterial)
        copy = std::make_unique<kelRenderMaterial>(*entityMaterial);
    else if (DefaultMaterial())
        copy = std::make_unique<kelRenderMaterial>(*DefaultMaterial());
    else
        copy = std::make_unique<kelRenderMaterial>("");  // the built-in defaults, in the entity's colour
    RenderPrimitiveFlags flags = FlagsOf(props, *entity);
    Color8 colour;
    entity->GetColor(&colour);
    if (renderClass == 1) {
        if (const WireframeRenderRecord* wire = rend_GetModelWireframe(false)) {
            if (wire->CurvesRendered()) {
                flags.castShadows = wire->shadowCast;
                flags.receiveShadows = wire->shadowReceive;
                if (wire->useCommonColour)
                    colour = wire->commonColour;
            }
        }
    }
    if (copy && copy->GetUseEntityColor())
        copy->SetEntityColor(ren_RenderColour(colour, !polyline && type != ENT_PICT), false);
    kelRenderMaterial* used = KeepMaterial(std::move(copy));

    if (type == ENT_SOLID)
        return AddSolidFaces(*this, *entity, *root, used, flags);

    // Meshes, curves and pictures keep their primitive between renders.
    const auto handle = static_cast<LiHandle>(CachedPrimitive(*entity));
    const bool is3D = renderClass != 1;
    int32_t alive = 0;
    if (handle != 0 && LiPrimitiveGetShadowCast(handle, &alive) == LI_OK) {
        SetFlags(handle, flags);
        if (polyline) {
            const int32_t width = ren_CurveLineWidth(entity->Pen().GetWeight());
            KitArgValue value;
            value.Clear();
            value.type = KIT_pUINT32;
            value.v.ptr = const_cast<int32_t*>(&width);
            LiPrimitiveSetProperty(handle, LI_PROPERTY_LINE, &value);
        }
        return _AddPrimitive(handle, used, is3D, true);
    }

    LiHandle made = 0;
    if (type == ENT_MESH || type == ENT_ASURF) {
        FacetMeshView view;
        if (!Ent_GetFacetMesh(entity, &view, 2) || view.facetCount <= 0 || view.pointCount < 3 ||
            view.normalCount <= 0) {
            Warn("An entity without facets is left out of the render");
            return false;
        }
        const std::vector<RenderFacet> facets = ToRenderFacets(view.facets, view.facetCount);
        const size_t before = primitives_.size();
        if (!AddTriFacetMesh(facets.data(), view.facetCount, Floats(view.points), view.pointCount,
                             Floats(view.normals), view.normalCount, used, flags))
            return false;
        if (primitives_.size() > before)
            made = primitives_.back();
    } else if (polyline) {
        const std::vector<float> points = CurvePoints(*entity);
        const auto count = static_cast<int32_t>(points.size() / 3);
        if (count < 2) {
            Warn("A curve without points is left out of the render");
            return false;
        }
        const int32_t kinds[1] = {LI_DATA_POSITION};
        KitArgValue values[1];
        values[0].Clear();
        values[0].type = KIT_pSFLOAT;
        values[0].v.ptr = const_cast<float*>(points.data());
        made = LiPrimitiveCreatePolyLine(count, 1, kinds, values);
        if (!made)
            return false;
        const int32_t width = ren_CurveLineWidth(entity->Pen().GetWeight());
        KitArgValue value;
        value.Clear();
        value.type = KIT_pUINT32;
        value.v.ptr = const_cast<int32_t*>(&width);
        LiPrimitiveSetProperty(made, LI_PROPERTY_LINE, &value);
        SetFlags(made, flags);
        if (!_AddPrimitive(made, used, false)) {
            LiPrimitiveDestroy(made);
            return false;
        }
    } else if (type == ENT_PICT) {
        return AddPictureQuad(*this, *static_cast<PictClass*>(entity), used, flags, is3D);
    }
    if (!made)
        return false;
    // The entity keeps the primitive; the world only borrows it from now on.
    KeepPrimitiveForEntity(made);
    if (auto* mesh = dynamic_cast<MeshClass*>(entity))
        mesh->SetRenderPrimitive(static_cast<std::intptr_t>(made));
    else if (auto* curve = dynamic_cast<CurveClass*>(entity))
        curve->SetRenderPrimitive(static_cast<std::intptr_t>(made));
    else {
        // Surfaces are built again at every render from their kept facets.
        cachedPrimitives_.pop_back();
    }
    return true;
}
