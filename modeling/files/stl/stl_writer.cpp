// The STL writers: the entities taken, the faceting question, the triangles of
// each facet record in the display unit, and the file written beside its target.
#include "modeling/files/stl/stl_writer.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/stl/stl_texts.h"
#include "modeling/math/pt3d.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/solid_port.h"
#include "platform/filesys/tempbeside.h"
#include "platform/kernel/io/io_stl.h"

namespace {

// Corners closer than 1e-6 make a triangle degenerate (squared here).
constexpr double kDegenerate2 = 1e-12;

MeshParamsPort g_defaultPort;
MeshParamsPort* g_port = nullptr;

// The shown flags STL_ShowOnlyExportable remembered.
std::vector<std::pair<EntData*, uint8_t>>& SavedShown() {
    static std::vector<std::pair<EntData*, uint8_t>> saved;
    return saved;
}

bool IsBodyEntity(const EntData* entity) {
    return entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF;
}

template <class Visit>
void ForEachEntity(Visit visit) {
    if (ModelList == nullptr)
        return;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            visit(entity);
}

// The entities an export takes, in model order, and the last solid or surface.
struct Taken {
    std::vector<EntData*> entities;
    EntData* lastBody = nullptr;
};

Taken TakenEntities(int16_t scope) {
    Taken taken;
    ForEachEntity([&](EntData* entity) {
        if (!STL_IsExportable(entity, scope))
            return;
        taken.entities.push_back(entity);
        if (IsBodyEntity(entity))
            taken.lastBody = entity;
    });
    return taken;
}

// Puts the remembered shown flags back when it ends, on every path.
class ShownRestorer {
  public:
    explicit ShownRestorer(int16_t scope) : scope_(scope) { STL_ShowOnlyExportable(0, scope_); }
    ~ShownRestorer() { STL_ShowOnlyExportable(1, scope_); }
    ShownRestorer(const ShownRestorer&) = delete;
    ShownRestorer& operator=(const ShownRestorer&) = delete;

  private:
    int16_t scope_;
};

Pt3D PointOf(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

double Squared(double x, double y, double z) {
    return x * x + y * y + z * z;
}

// The mean of the corner normals that exist, summed in single precision.
Pt3D MeanNormal(const FacetMeshView& view, const int32_t* normals) {
    float x = 0, y = 0, z = 0;
    for (int k = 0; k < 3; ++k)
        if (normals[k] >= 0 && normals[k] < view.normalCount) {
            const DPt3D& n = view.normals[normals[k]];
            x += n.x, y += n.y, z += n.z;
        }
    return Pt3D(x / 3.0f, y / 3.0f, z / 3.0f);
}

// The triangles of the model's entities over their own points, in the
// document's unit.
struct Triangles {
    int16_t unit = UNIT_INCH;
    tvk::StlTriangles out;
};

// One triangle of corners a, b, c of a record (indices into the entity's
// points, which start at node `base`); nothing when it is degenerate. Its
// corners go in the order whose normal agrees with the mean corner normal.
void AppendTriangle(const FacetMeshView& view, const int32_t* points, const int32_t* normals, int32_t base,
                    Triangles* out) {
    for (int k = 0; k < 3; ++k)
        if (points[k] < 0 || points[k] >= view.pointCount)
            return;
    const Pt3D p0 = PointOf(view.points[points[0]]);
    const Pt3D p1 = PointOf(view.points[points[1]]);
    const Pt3D p2 = PointOf(view.points[points[2]]);
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
    const Pt3D n(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
    // Two corners within 1e-6 of each other, or the middle corner within 1e-6
    // of the line through the other two (|u x v| / |v| is its distance).
    const double edge = Squared(vx, vy, vz);
    if (Squared(ux, uy, uz) < kDegenerate2 || edge < kDegenerate2 ||
        Squared(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z) < kDegenerate2 ||
        Squared(n.x, n.y, n.z) < kDegenerate2 * edge)
        return;
    const Pt3D m = MeanNormal(view, normals);
    const bool turned = n.x * m.x + n.y * m.y + n.z * m.z < 0.0;
    out->out.addTriangle(base + points[0], base + points[turned ? 2 : 1], base + points[turned ? 1 : 2]);
}

// Every triangle of the entity's facets (fetched once), over its points.
void AppendEntity(EntData* entity, Triangles* out) {
    FacetMeshView view;
    if (!Ent_GetFacetMesh(entity, &view, 2) || view.points == nullptr || view.facets == nullptr)
        return;
    const auto base = static_cast<int32_t>(out->out.nodeCount());
    out->out.reserve(static_cast<std::size_t>(view.pointCount), static_cast<std::size_t>(view.facetCount));
    for (int32_t i = 0; i < view.pointCount; ++i) {
        Pt3D shown;
        UNIT_PointToDisplay(&shown, PointOf(view.points[i]), out->unit);
        out->out.addNode(shown.x, shown.y, shown.z);
    }
    for (int32_t i = 0; i < view.facetCount; ++i) {
        const FacetRec& f = view.facets[i];
        const int32_t first[3] = {f.point0, f.point1, f.point2};
        const int32_t firstNormals[3] = {f.normal0, f.normal1, f.normal2};
        AppendTriangle(view, first, firstNormals, base, out);
        if (f.point3 != -1) {
            const int32_t second[3] = {f.point2, f.point3, f.point0};
            const int32_t secondNormals[3] = {f.normal2, f.normal3, f.normal0};
            AppendTriangle(view, second, secondNormals, base, out);
        }
    }
}

int16_t Export(const FileSpec& spec, int16_t scope, tvk::StlEncoding kind) {
    const DocServices& services = DOC_Services();
    const std::string title = DOC_Text(STL_TEXT_EXPORT_TITLE, "STL export");
    const std::string target = spec.FullPath();
    Taken taken = TakenEntities(scope);
    if (taken.entities.empty()) {
        services.messageBox(
            scope == STL_SCOPE_SELECTION
                ? DOC_Text(STL_TEXT_NOTHING_SELECTED, "Nothing selected can be written to an STL file.")
                : DOC_Text(STL_TEXT_NOTHING_TO_EXPORT,
                           "The drawing holds nothing that can be written to an STL file."),
            title);
        return 0;
    }
    if (taken.lastBody != nullptr && !STL_AskFacetParams(taken.lastBody, scope))
        return 0;
    services.status(DOC_Text(STL_TEXT_COLLECTING, "Collecting the facets..."));
    Triangles triangles;
    // The document's unit, looked up once for every coordinate.
    triangles.unit = UNIT_GetDocumentUnit();
    bool ok = true;
    try {
        for (EntData* entity : taken.entities)
            AppendEntity(entity, &triangles);
    } catch (...) {
        // Memory ran out while the triangles were gathered (ours or the translator's).
        ok = false;
    }
    services.status(DOC_Text(STL_TEXT_WRITING, "Writing the STL file..."));
    std::optional<TempBeside> temp;
    if (ok && !spec.name.empty()) {
        temp.emplace(target);
        ok = temp->IsOpen() && tvk::writeStl(temp->Path(), kind, triangles.out).ok() && temp->Commit();
    } else {
        ok = false;
    }
    if (!ok) {
        services.status(std::string());
        services.messageBox(DOC_Text(STL_TEXT_CANNOT_WRITE, "The STL file cannot be written:") + " " + target,
                            title);
        return 0;
    }
    services.status(DOC_Text(STL_TEXT_WRITTEN, "The STL file is written."));
    return 1;
}

}  // namespace

bool MeshParamsPort::Ask(EntData& /*entity*/, FacetParams* /*params*/) {
    return true;
}

MeshParamsPort& stl_MeshParamsPort() {
    return g_port != nullptr ? *g_port : g_defaultPort;
}

void stl_SetMeshParamsPort(MeshParamsPort* port) {
    g_port = port;
}

bool STL_IsExportable(EntData* entity, int16_t scope) {
    if (entity == nullptr || (scope == STL_SCOPE_SELECTION && !entity->Flags().IsSelected()))
        return false;
    const int type = entity->Type();
    return entity->IsVisible() && (type == ENT_MESH || type == ENT_ASURF || type == ENT_SOLID);
}

void STL_ShowOnlyExportable(int16_t restore, int16_t scope) {
    auto& saved = SavedShown();
    if (restore != 0) {
        for (const auto& [entity, shown] : saved)
            entity->Flags().shown = shown;
        saved.clear();
    } else {
        saved.clear();
        std::vector<EntData*> hidden;
        ForEachEntity([&](EntData* entity) {
            saved.emplace_back(entity, entity->Flags().shown);
            if (!STL_IsExportable(entity, scope))
                hidden.push_back(entity);
        });
        for (EntData* entity : hidden)
            entity->Flags().shown = 0;
    }
    refresh_Port().RedrawCurrentView();
}

bool STL_AskFacetParams(EntData* entity, int16_t scope) {
    if (entity == nullptr)
        return false;
    FacetParams params;
    bool fine = false;
    const bool own = solid_Port().Ent_GetFacetParams(entity, &params, &fine);
    bool confirmed = false;
    {
        const ShownRestorer restorer(scope);
        confirmed = stl_MeshParamsPort().Ask(*entity, &params);
    }
    if (!confirmed)
        return false;
    // The default dialog keeps the parameters: an entity without parameters of
    // its own then keeps the facets it has.
    if (g_port == nullptr && !own)
        return true;
    for (EntData* taken : TakenEntities(scope).entities)
        if (IsBodyEntity(taken))
            Ent_Refacet(taken, params, 0, 1);
    return true;
}

int16_t STL_ExportAscii(const FileSpec& spec, int16_t scope) {
    return Export(spec, scope, tvk::StlEncoding::ascii);
}

int16_t STL_ExportBinary(const FileSpec& spec, int16_t scope) {
    return Export(spec, scope, tvk::StlEncoding::binary);
}
