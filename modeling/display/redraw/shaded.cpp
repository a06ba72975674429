// Shaded OpenGL drawing of faceted entities (see shaded.h).
#include "modeling/display/redraw/shaded.h"

#include <cmath>
#include <memory>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/ports/solid_port.h"
#include "modeling/win2d/win2d_port.h"

namespace {

// Draws solids, kernel surfaces and meshes as shaded triangles and supplies the small shift that
// keeps edges visible above them. render_DrawShadedEntity tries the array path first: it refreshes
// the facets, fetches or refills the ShadeArrays cached on the entity, then draws them face by
// face or in one call. An answer of -1 sends it to the direct path, which can hand the facets
// themselves to the OpenGL layer. Facets have to be refreshed before the arrays are fetched,
// because fetching compares stamps but never facets anything. Both paths take their colours from
// render_ShadeColor.
constexpr double kDegenerateNormal = 1e-6;
const Color8 kBlackShade(120, 120, 120);
const Color8 kWhiteShade(150, 150, 150);

// An unset globals answers false instead of being read through. The drawing functions and
// gl_EdgeOffset ask this before any OpenGL call; render_EnsureFacets and render_GetShadeArrays do
// not ask it.
bool InPass() {
    return globals != nullptr && globals->InGLFrame != 0 && gl_IsOn();
}

// The modes in which faces are not drawn shaded.
bool WireOrHidden(int16_t mode) {
    return mode == 1 || mode == 7 || mode == 8 || mode == 12;
}

bool IsSolid(const EntData& e) {
    return e.Type() == ENT_SOLID;
}

// The face-list holder of a solid or kernel surface; null for anything else.
KernelBodyHolder* FacetHolder(EntData& e) {
    // The type decides before the cast, so an entity of another type answers null whatever class
    // it derives from.
    if (e.Type() != ENT_SOLID && e.Type() != ENT_ASURF)
        return nullptr;
    return dynamic_cast<KernelBodyHolder*>(&e);
}

// The face list read through a const reference only: a mutable access would
// give the list a new stamp and make the arrays stale on every frame.
const FaceListClass* FacesOf(KernelBodyHolder& holder) {
    return holder.FacetList(false);
}

// The triangle arrays made from an entity's facets, kept on the entity.
// Faces are laid out one after another so that a solid draws each face's
// range in its own colour.
class ShadeArrays final : public MeshDrawCache, public FacetDrawCache {
  public:
    // Vertex v starts at index 3v. Normals are appended in step with vertices, so one float count
    // serves both arrays.
    std::vector<float> vertices;
    std::vector<float> normals;
    // Counted in vertices, not floats, with one entry more than faceIds. A face of two
    // quadrilaterals followed by a face of one triangle gives 0, 12, 15.
    std::vector<int32_t> faceFirst;  // the first vertex of each face, and the end
    std::vector<int32_t> faceIds;
    // What the arrays were made from: the face list's stamp, or the mesh's
    // arrays and counts.
    uint64_t stamp = 0;
    // Used for meshes. The address is compared and never read through, so it does no harm if the
    // mesh has since released that storage.
    const void* meshVertices = nullptr;
    size_t meshFacets = 0;
    size_t meshVertexCount = 0;

    int32_t FloatCount() const { return static_cast<int32_t>(vertices.size()); }
};

int32_t FloatsOf(const FacetRec* facets, int32_t count) {
    int32_t floats = 0;
    // A triangle takes 3 corners of 3 floats, a split quadrilateral 6 corners: two quadrilaterals
    // and a triangle need 18 + 18 + 9 = 45. Facets with bad indices are counted although they
    // append nothing, so the sum is an upper bound.
    for (int32_t i = 0; i < count; ++i)
        floats += facets[i].point3 == -1 ? 9 : 18;
    return floats;
}

// Fills the arrays from a face list; false when they cannot be allocated.
bool FillFromFaces(ShadeArrays* a, const FaceListClass& list) {
    int32_t floats = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        floats += FloatsOf(list.GetFacetsAt(i), list.GetFacetCountAt(i));
    try {
        a->vertices.clear();
        a->normals.clear();
        a->faceFirst.clear();
        a->faceIds.clear();
        // With the upper bound reserved, the appends below need no reallocation. The clear calls
        // keep the old capacity, so a refill of no greater size reuses the memory.
        a->vertices.reserve(static_cast<size_t>(floats));
        a->normals.reserve(static_cast<size_t>(floats));
        a->faceFirst.reserve(static_cast<size_t>(list.GetCount()) + 1);
        a->faceIds.reserve(static_cast<size_t>(list.GetCount()));
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            a->faceFirst.push_back(static_cast<int32_t>(a->vertices.size() / 3));
            a->faceIds.push_back(list.GetFaceId(i));
            const FacetRec* facets = list.GetFacetsAt(i);
            for (int32_t k = 0; k < list.GetFacetCountAt(i); ++k)
                render_AppendFacetTriangles(facets[k], list.GetVerticesAt(i), list.GetVertexCountAt(i),
                                            list.GetNormalsAt(i), list.GetNormalCountAt(i), &a->vertices,
                                            &a->normals);
        }
        // The closing entry gives the last face an end to read, since drawing takes faceFirst[k +
        // 1] for every face k.
        a->faceFirst.push_back(static_cast<int32_t>(a->vertices.size() / 3));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set after a complete fill, so an allocation failure cannot mark half-filled arrays as
    // current.
    a->stamp = list.Stamp();
    return true;
}

bool FillFromMesh(ShadeArrays* a, const MeshClass& mesh) {
    const std::vector<MeshFacet>& facets = mesh.Facets();
    try {
        a->vertices.clear();
        a->normals.clear();
        const int32_t floats = FloatsOf(facets.data(), mesh.FacetCount());
        a->vertices.reserve(static_cast<size_t>(floats));
        a->normals.reserve(static_cast<size_t>(floats));
        for (const MeshFacet& f : facets)
            render_AppendFacetTriangles(f, mesh.Vertices().data(), mesh.VertexCount(), mesh.Normals().data(),
                                        mesh.NormalCount(), &a->vertices, &a->normals);
        // A mesh counts as one face with id 1 that spans all its vertices, which keeps the two
        // face vectors in the same form as for a solid.
        a->faceFirst.assign({0, static_cast<int32_t>(a->vertices.size() / 3)});
        a->faceIds.assign({1});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // These three values are the mesh's counterpart of the stamp; Arrays compares them on the next
    // request, and they too are set only after a complete fill.
    a->meshVertices = mesh.Vertices().data();
    a->meshFacets = facets.size();
    a->meshVertexCount = mesh.Vertices().size();
    return true;
}

// The entity's arrays, made when missing or stale; null when they cannot be
// allocated or the entity keeps no facets.
ShadeArrays* Arrays(EntData& e) {
    try {
        if (KernelBodyHolder* holder = FacetHolder(e)) {
            const FaceListClass* list = FacesOf(*holder);
            if (list == nullptr)
                return nullptr;
            // The cast answers null for an empty slot and for a cache of another class alike; in
            // both cases a new ShadeArrays takes the slot.
            auto* a = dynamic_cast<ShadeArrays*>(holder->facetDisplay.drawCache.get());
            if (a != nullptr && a->stamp == list->Stamp())
                return a;
            if (a == nullptr) {
                auto made = std::make_unique<ShadeArrays>();
                // The raw pointer stays valid after the move below, which passes on ownership but
                // leaves the object where it is. From then on the entity owns the arrays.
                a = made.get();
                holder->facetDisplay.drawCache = std::move(made);
            }
            if (!FillFromFaces(a, *list)) {
                // Half-filled arrays are dropped rather than kept on the entity; the next request
                // starts again with a new object.
                holder->facetDisplay.drawCache.reset();
                return nullptr;
            }
            return a;
        }
        if (auto* mesh = dynamic_cast<MeshClass*>(&e)) {
            auto* a = dynamic_cast<ShadeArrays*>(mesh->DrawCache());
            if (a != nullptr && a->meshVertices == mesh->Vertices().data() &&
                a->meshFacets == mesh->Facets().size() && a->meshVertexCount == mesh->Vertices().size())
                return a;
            if (a == nullptr) {
                auto made = std::make_unique<ShadeArrays>();
                a = made.get();
                mesh->SetDrawCache(std::move(made));
            }
            if (!FillFromMesh(a, *mesh)) {
                mesh->SetDrawCache(nullptr);
                return nullptr;
            }
            return a;
        }
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

// Normals that face away from the viewer are turned towards it (two-sided
// surfaces and meshes); the arrays are the display's own, not the model's.
void NormalsTowardsViewer(ShadeArrays* a) {
    if (gCurView == nullptr)
        return;
    // This vector runs from the eye into the scene, so a normal with a positive dot product points
    // away from the viewer. With d = (0, 0, -1), the normal (0, 0, -1) gives 1 and becomes (0, 0,
    // 1).
    Pt3D d = gCurView->Data().reference - gCurView->Data().eye;
    if (!d.Normalize())
        return;
    float* n = a->normals.data();
    const size_t count = a->normals.size();
    // The turned normals stay in the cache, and each call tests them afresh against the current
    // view. A second call with the same view finds nothing left to turn.
    for (size_t i = 0; i + 2 < count; i += 3)
        if (n[i] * d.x + n[i + 1] * d.y + n[i + 2] * d.z > 0) {
            n[i] = -n[i];
            n[i + 1] = -n[i + 1];
            n[i + 2] = -n[i + 2];
        }
}

// The colour of one face of a solid; false in mode 9 (left as it is).
bool FaceColor(int16_t mode, const EntData& solid, int32_t faceId, Color8* out) {
    // The pen colour is the fallback and a painted face colour replaces it. A layer override,
    // applied inside render_ShadeColor, still wins over both.
    Color8 own = solid.Pen().GetColor();
    Color8 painted;
    if (solid_Port().FaceColor(solid, faceId, &painted))
        own = painted;
    return render_ShadeColor(mode, solid, own, out);
}

int16_t CullRequest(const EntData& e) {
    // Culling is requested for solids alone; surfaces and meshes get 0 even when the global switch
    // is on.
    return IsSolid(e) && globals != nullptr && globals->BackFaceCulling != 0 ? 1 : 0;
}

int32_t DrawFaceDirect(const FacetRec* facets, int32_t count, const DPt3D* vertices, int32_t vertexCount,
                       const DPt3D* normals, int32_t normalCount, int16_t sidedness, int16_t mode,
                       int16_t cull) {
    // One bad index rejects the whole face here, while the array path leaves out just the facet
    // concerned. The check also covers the normals, whose count is not passed on to gl_DrawFacets.
    if (count <= 0 || !render_FacetsFit(facets, count, vertexCount, normalCount))
        return 0;
    // The records are passed as GLFacet with the size of FacetRec as the last argument. The cast
    // relies on FacetRec keeping its fields where GLFacet expects them, so change the two layouts
    // together.
    gl_DrawFacets(reinterpret_cast<const GLFacet*>(facets), count, vertices, vertexCount, normals, sidedness,
                  mode, nullptr, cull, static_cast<int>(sizeof(FacetRec)));
    return count;
}

}  // namespace

// ---- colours ----

Color8 render_ShadeColorRule(const Color8& own, bool selected) {
    Color8 c = own;
    // Halving comes before the black and white tests, so the tests see the halved colour. Selected
    // white becomes (127, 127, 127) and is not substituted, whereas selected (1, 1, 1) becomes
    // black and shows as (120, 120, 120).
    if (selected) {
        c.red = static_cast<uint8_t>(c.red / 2);
        c.green = static_cast<uint8_t>(c.green / 2);
        c.blue = static_cast<uint8_t>(c.blue / 2);
    }
    if (c == Color8(0, 0, 0))
        return kBlackShade;
    if (c == Color8(255, 255, 255))
        return kWhiteShade;
    return c;
}

bool render_ShadeColor(int16_t mode, const EntData& entity, const Color8& own, Color8* out) {
    // The output is left untouched on false, so callers must test the answer before they use the
    // colour.
    if (mode == RENDER_ANALYSIS_COLORS)
        return false;
    // The background colour is returned as it is, without the layer, selection or substitution
    // steps.
    if (mode == RENDER_HIDDEN) {
        *out = prefs_Port().GetBackgroundColor();
        return true;
    }
    const EntServices& s = ent_Services();
    const Color8 base = s.LayerHasColorOverride(entity.GetLayer()) ? s.LayerColor(entity.GetLayer()) : own;
    *out = render_ShadeColorRule(base, entity.Flags().selected != 0);
    return true;
}

void render_SetShadeColor(int16_t mode, const EntData& entity) {
    Color8 c;
    if (render_ShadeColor(mode, entity, entity.Pen().GetColor(), &c))
        win2d_SetColor(c);
}

int16_t render_Sidedness(const EntData& entity) {
    // The flip normals option has no effect on solids, which also keeps their cached normals from
    // being turned in render_DrawShadeArrays.
    if (IsSolid(entity))
        return SHADE_ONE_SIDED;
    const bool flip = gRenderOptions != nullptr && gRenderOptions->flipNormals;
    return flip ? SHADE_TWO_SIDED : SHADE_ONE_SIDED;
}

// ---- facets and arrays ----

bool render_EnsureFacets(EntData& entity) {
    // Faceting may draw (a progress report) and so reach this again: the
    // entity being faceted is not faceted a second time meanwhile.
    static const EntData* faceting = nullptr;
    KernelBodyHolder* holder = FacetHolder(entity);
    if (holder == nullptr) {
        // A mesh carries its own facets and is never faceted here; the answer just says whether it
        // has some.
        const auto* mesh = dynamic_cast<const MeshClass*>(&entity);
        return mesh != nullptr && mesh->FacetCount() > 0;
    }
    const FaceListClass* list = FacesOf(*holder);
    // A nested call for the same entity skips the refresh and answers from whatever list exists at
    // that moment, which stops endless recursion.
    if ((list == nullptr || list->GetCount() == 0 || holder->FacetsStale()) && faceting != &entity) {
        faceting = &entity;
        holder->RefreshFacets();
        faceting = nullptr;
        // The list is fetched again because the pointer read before the refresh may no longer be
        // the current one.
        list = FacesOf(*holder);
    }
    return list != nullptr && list->GetCount() > 0;
}

int render_AppendFacetTriangles(const FacetRec& f, const DPt3D* vertices, int32_t vertexCount,
                                const DPt3D* normals, int32_t normalCount, std::vector<float>* outVertices,
                                std::vector<float>* outNormals) {
    // A point3 of -1 marks a triangle. Its fourth normal index is then neither checked nor used.
    const int corners = f.point3 == -1 ? 3 : 4;
    const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
    const int32_t n[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
    if (vertices == nullptr || normals == nullptr)
        return 0;
    // All corners are checked before anything is written, so a facet is appended whole or not at
    // all and both arrays keep multiples of nine floats.
    for (int k = 0; k < corners; ++k)
        if (p[k] < 0 || p[k] >= vertexCount || n[k] < 0 || n[k] >= normalCount)
            return 0;
    auto corner = [&](int k) {
        const DPt3D& v = vertices[p[k]];
        DPt3D m = normals[n[k]];
        // The replacement is made on the copy m, so the normal in the source array stays as it
        // was. One component of 1e-6 or more is enough to keep a normal.
        if (std::fabs(m.x) < kDegenerateNormal && std::fabs(m.y) < kDegenerateNormal &&
            std::fabs(m.z) < kDegenerateNormal)
            m = DPt3D(0.0f, 0.0f, 1.0f);
        outVertices->insert(outVertices->end(), {v.x, v.y, v.z});
        outNormals->insert(outNormals->end(), {m.x, m.y, m.z});
    };
    corner(0);
    corner(1);
    corner(2);
    if (corners == 3)
        return 1;
    // The second triangle shares the diagonal between corners 0 and 2. The order 2, 3, 0 continues
    // round the outline, so both halves have the same winding and culling treats them alike.
    corner(2);
    corner(3);
    corner(0);
    return 2;
}

bool render_FacetsFit(const FacetRec* facets, int32_t count, int32_t vertexCount, int32_t normalCount) {
    // An empty set fits even with a null pointer, because the loop below then has nothing to read.
    if (count > 0 && facets == nullptr)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const FacetRec& f = facets[i];
        const int corners = f.point3 == -1 ? 3 : 4;
        const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
        const int32_t n[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
        for (int k = 0; k < corners; ++k)
            if (p[k] < 0 || p[k] >= vertexCount || n[k] < 0 || n[k] >= normalCount)
                return false;
    }
    return true;
}

bool render_GetShadeArrays(EntData& entity, int32_t* floatCount, const float** vertices,
                           const float** normals) {
    *floatCount = 0;
    *vertices = nullptr;
    *normals = nullptr;
    // Facets are not refreshed here; call render_EnsureFacets first if they may be stale. The
    // pointers handed out belong to the entity's cache and hold until it is refilled or dropped,
    // and drawing may turn the normals in place.
    ShadeArrays* a = Arrays(entity);
    if (a == nullptr)
        return false;
    *floatCount = a->FloatCount();
    *vertices = a->vertices.data();
    *normals = a->normals.data();
    return true;
}

// ---- drawing ----

int32_t render_DrawShadeArrays(EntData* entity, int16_t mode) {
    if (entity == nullptr || !InPass() || WireOrHidden(mode))
        return 0;
    gl_LightingByMode(mode);
    const int32_t type = entity->Type();
    if (type != ENT_SOLID && type != ENT_ASURF && type != ENT_MESH)
        return 0;
    const int16_t sidedness = render_Sidedness(*entity);
    render_SetShadeColor(mode, *entity);
    // This has to come before Arrays, which would otherwise build from a missing or outdated face
    // list.
    if (!render_EnsureFacets(*entity))
        return 0;
    ShadeArrays* a = Arrays(*entity);
    // Only this answer makes render_DrawShadedEntity try the direct path; 0 means there was
    // nothing to draw.
    if (a == nullptr)
        return -1;
    if (sidedness == SHADE_TWO_SIDED && !IsSolid(*entity))
        NormalsTowardsViewer(a);
    const int16_t cull = CullRequest(*entity);
    // render_DrawShadeFaces fetches the same arrays again, which costs just a stamp comparison as
    // they are now current. Surfaces and meshes need one colour, already set above, and so go out
    // in a single call.
    if (IsSolid(*entity))
        render_DrawShadeFaces(entity, mode, cull);
    else
        gl_DrawTriangleArrays(a->FloatCount() / 3, a->vertices.data(), a->normals.data(), nullptr, cull);
    // Nine floats make a triangle: 45 floats are 15 vertices and 5 triangles.
    return a->FloatCount() / 9;
}

int32_t render_DrawShadeFaces(EntData* solid, int16_t mode, int16_t cull) {
    if (solid == nullptr || !InPass())
        return 0;
    KernelBodyHolder* holder = FacetHolder(*solid);
    if (holder == nullptr)
        return 0;
    Color8 c;
    // No faceting happens here, so a direct caller gets the facets the solid already has.
    if (ShadeArrays* a = Arrays(*solid)) {
        int32_t drawn = 0;
        for (size_t k = 0; k < a->faceIds.size(); ++k) {
            const int32_t first = a->faceFirst[k];
            // With faceFirst 0, 12, 15 the second face has 3 vertices from vertex 12, which is
            // float 36 in either array. A face whose facets were all left out has a count of 0 and
            // is skipped.
            const int32_t count = a->faceFirst[k + 1] - first;
            if (count <= 0)
                continue;
            // When FaceColor answers false the current colour stays in force for the face.
            if (FaceColor(mode, *solid, a->faceIds[k], &c))
                gl_SetColor(c);
            gl_DrawTriangleArrays(count, a->vertices.data() + static_cast<size_t>(first) * 3,
                                  a->normals.data() + static_cast<size_t>(first) * 3, nullptr, cull);
            drawn += count / 3;
        }
        return drawn;
    }
    // Without arrays the faces come straight from the face list.
    const FaceListClass* list = FacesOf(*holder);
    if (list == nullptr)
        return 0;
    int32_t drawn = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        if (FaceColor(mode, *solid, list->GetFaceId(i), &c))
            gl_SetColor(c);
        // A face with a bad index adds 0 and the loop goes on with the next one. The sum counts
        // facets, so a quadrilateral adds 1 here but 2 on the array path.
        drawn += DrawFaceDirect(list->GetFacetsAt(i), list->GetFacetCountAt(i), list->GetVerticesAt(i),
                                list->GetVertexCountAt(i), list->GetNormalsAt(i), list->GetNormalCountAt(i),
                                render_Sidedness(*solid), mode, cull);
    }
    return drawn;
}

int32_t render_DrawShadeDirect(EntData* entity, int16_t mode) {
    if (entity == nullptr || !InPass() || WireOrHidden(mode))
        return 0;
    gl_LightingByMode(mode);
    if (KernelBodyHolder* holder = FacetHolder(*entity)) {
        if (!render_EnsureFacets(*entity))
            return 0;
        // render_DrawShadeFaces asks for the arrays once more and reads the face list itself only
        // if they still cannot be had.
        if (IsSolid(*entity))
            return render_DrawShadeFaces(entity, mode, CullRequest(*entity));
        render_SetShadeColor(mode, *entity);
        const FaceListClass* list = FacesOf(*holder);
        int32_t drawn = 0;
        // One colour, set above, serves all faces of a surface, and culling stays off.
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            drawn += DrawFaceDirect(list->GetFacetsAt(i), list->GetFacetCountAt(i), list->GetVerticesAt(i),
                                    list->GetVertexCountAt(i), list->GetNormalsAt(i),
                                    list->GetNormalCountAt(i), render_Sidedness(*entity), mode, 0);
        return drawn;
    }
    if (auto* mesh = dynamic_cast<MeshClass*>(entity)) {
        render_SetShadeColor(mode, *mesh);
        // An empty mesh ends in DrawFaceDirect, which answers 0 for a count of 0.
        return DrawFaceDirect(mesh->Facets().data(), mesh->FacetCount(), mesh->Vertices().data(),
                              mesh->VertexCount(), mesh->Normals().data(), mesh->NormalCount(),
                              render_Sidedness(*mesh), mode, 0);
    }
    return 0;
}

int32_t render_DrawShadedEntity(EntData* entity, int16_t mode) {
    // Returning before the push keeps push and pop paired.
    if (entity == nullptr || mode == 16)
        return 0;
    win2d_PushColor(nullptr);
    int32_t drawn = render_DrawShadeArrays(entity, mode);
    // Only when the arrays cannot be allocated: straight from the facets.
    if (drawn < 0)
        drawn = render_DrawShadeDirect(entity, mode);
    // Reached after either path, so the colour changes made while drawing do not leak to the
    // caller.
    win2d_PopColor();
    return drawn;
}

// ---- edge offset ----

double render_EdgeOffsetDistance(double windowWidth, double nearDistance, double farDistance) {
    // The absolute values make the order of near and far and the sign of the width irrelevant.
    const double depth = std::fabs(farDistance - nearDistance);
    const double distance = 0.0035 * std::fabs(windowWidth);
    // The switch happens when the shift exceeds the whole depth. A width of 200 gives 0.7: with a
    // depth of 1 it stays 0.7, with a depth of 0.5 it becomes 0.15. A depth of 0 gives no shift.
    return distance > depth ? 0.3 * depth : distance;
}

bool gl_EdgeOffsetVector(int16_t phase, Pt3D* offset) {
    if (gCurView == nullptr)
        return false;
    if (phase == 4)
        phase = 2;
    if (phase == 5)
        phase = 3;
    Pt3D eye, reference;
    double nearDistance = 0, farDistance = 0;
    gCurView->GetEyeAndTarget(&eye, &reference, &nearDistance, &farDistance,
                              gCurView->IsPerspective() ? 1 : 0);
    const ViewData& d = gCurView->Data();
    double distance = render_EdgeOffsetDistance(d.viewMax.x - d.viewMin.x, nearDistance, farDistance);
    // For a base distance of 0.7 these phases shift by 0.84, which puts what they draw in front of
    // anything shifted by phase 0.
    if (phase == 2 || phase == 3)
        distance *= 1.2;
    const Pt3D towardsEye = eye - reference;
    // Phases 0 and 2 go towards the eye and any other value goes back. While the view is
    // unchanged, 1 undoes 0 and 3 undoes 2, so use them in those pairs.
    Pt3D_WithLength(offset, phase == 0 || phase == 2 ? towardsEye : towardsEye * -1.0, distance);
    return true;
}

int16_t gl_EdgeOffset(int16_t phase, int16_t mode) {
    // The folding is repeated here because the lighting test below needs it: phase 5 must count as
    // 3 there.
    if (phase == 4)
        phase = 2;
    if (phase == 5)
        phase = 3;
    if (!InPass())
        return 0;
    // No shaded faces are drawn in these modes, so there is nothing to lift the edges above; the
    // answer is still 1.
    if (WireOrHidden(mode))
        return 1;
    Pt3D offset;
    // Without a current view nothing is moved, yet the lighting step and the answer of 1 stay the
    // same.
    if (gl_EdgeOffsetVector(phase, &offset))
        gl_Translate(offset, 1);
    if (phase == 0 || phase == 3)
        gl_LightingByMode(1);
    return 1;
}
