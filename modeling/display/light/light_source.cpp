// The light's Update: a line light takes its polyline from its source curve,
// an area light its emitter mesh, facing and outlines from its source entity.
// Both sources are the light's parents, so the link regeneration brings every
// change of the source here.
#include <memory>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/display/light/light.h"

namespace {

// The facing of a mesh: the normalised geometric normal of its first facet,
// (P1 - P0) x (P2 - P0); the zero vector for a mesh without a facet.
Pt3D FirstFacetNormal(const FaceListClass& mesh) {
    for (int32_t i = 0; i < mesh.GetCount(); ++i) {
        const DPt3D* v = mesh.GetVerticesAt(i);
        const FacetRec* f = mesh.GetFacetsAt(i);
        if (v == nullptr || f == nullptr || mesh.GetFacetCountAt(i) == 0)
            continue;
        const Pt3D p0(v[f->point0].x, v[f->point0].y, v[f->point0].z);
        const Pt3D p1(v[f->point1].x, v[f->point1].y, v[f->point1].z);
        const Pt3D p2(v[f->point2].x, v[f->point2].y, v[f->point2].z);
        Pt3D n = (p1 - p0) ^ (p2 - p0);
        n.Normalize();
        return n;
    }
    return Pt3D();
}

}  // namespace

void LightClass::UpdateLine() {
    EntData* source = nullptr;
    link_FindParent(LinkHead(), LINK_LIGHT_CURVE, 1, &source);
    if (source != nullptr) {
        if (source->Type() == ENT_LINE)
            source->AssignDPoints(source->AccessPts(ENT_PTS_START), 1, source->NumDefPts());
        else if (source->NumDPoints() == 0)
            source->Tessellate(1, 0, 0);
        std::vector<Pt3D> points;
        points.reserve(static_cast<std::size_t>(source->NumDPoints()));
        const DPt3D* d = source->DPoints();
        for (int32_t i = 0; i < source->NumDPoints(); ++i)
            points.emplace_back(d[i].x, d[i].y, d[i].z);
        AssignPts(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()));
        return;
    }
    if (NumDefPts() > 2 || NumDefPts() < 2)
        return;
    // A light placed by its two points alone: its pipe rebuilds along a line
    // made for the moment and unlinked again before this returns.
    auto line = std::make_unique<LineClass>(AccessPts(ENT_PTS_START), NumDefPts());
    link_Add(line.get(), this, LINK_LIGHT_CURVE, 0, 2);
    EntData* pipe = nullptr;
    if (link_FindChild(LinkHead(), LINK_SOLID_PIPE, 1, &pipe) && pipe != nullptr)
        pipe->Update();
    link_RemoveAll(line.get(), 0, 0);
}

void LightClass::UpdateArea() {
    FreeOutlines();
    EntData* source = nullptr;
    link_FindParent(LinkHead(), LINK_LIGHT_SURFACE, 1, &source);
    if (source != nullptr && source->IsSubType(53) != 0) {
        EntData* owner = nullptr;
        link_FindParent(source->LinkHead(), LINK_SOLID_HISTORY, 1, &owner);
        source = owner;
    }
    if (source != nullptr) {
        mesh_.reset();
        switch (source->Type()) {
            case ENT_SURF:
                LOGGER_Error("KEL_SURFACE class is selected.", "display\\light", 2252);
                break;
            case ENT_MESH: {
                std::unique_ptr<FaceListClass> list(static_cast<FaceListClass*>(source->GetFaceList()));
                if (list) {
                    const Pt3D normal = FirstFacetNormal(*list);
                    if (normal.Length() > 0.0)
                        data_.areaNormal = normal;
                    mesh_ = std::move(list);
                }
                break;
            }
            default:
                break;
        }
    }
    if (!mesh_)
        return;
    std::unique_ptr<FaceListClass> merged = mesh_->CopyUnshared();
    if (!merged)
        return;
    mesh_ = std::move(merged);
    PointsFromMesh();
}

void LightClass::PointsFromMesh() {
    if (!mesh_ || mesh_->GetCount() == 0)
        return;
    const int32_t vertexCount = mesh_->GetVertexCountAt(0);
    const int32_t normalCount = mesh_->GetNormalCountAt(0);
    const DPt3D* v = mesh_->GetVerticesAt(0);
    const DPt3D* n = mesh_->GetNormalsAt(0);
    std::vector<Pt3D> points;
    points.reserve(static_cast<std::size_t>(vertexCount + normalCount));
    for (int32_t i = 0; i < vertexCount; ++i)
        points.emplace_back(v[i].x, v[i].y, v[i].z);
    // A normal beyond the vertices has no corner of its own to start from.
    for (int32_t i = 0; i < normalCount && i < vertexCount; ++i)
        points.emplace_back(v[i].x + n[i].x, v[i].y + n[i].y, v[i].z + n[i].z);
    AssignPts(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()));
}

int LightClass::Update() {
    if (IsSubType(LIGHT_LINE) != 0)
        UpdateLine();
    else if (IsSubType(LIGHT_AREA) != 0)
        UpdateArea();
    DestroyRenderPrimitive();
    return EntData::Update();
}
