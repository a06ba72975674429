// FaceListClass (see facelist.h).
#include "modeling/cad_entities/entity/facelist.h"

#include "modeling/base/mem.h"

void facelist_NoteAllocationFailure() {
    // Sets the out-of-memory last-error code and releases the reserve.
    MEM_CheckAlloc(nullptr, "FaceListClass");
}

// ---- PerFaceInfo ----

PerFaceInfo::PerFaceInfo(const PerFaceInfo& other)
    : id(other.id), color(other.color), points(other.points), normals(other.normals), facets(other.facets) {}

void PerFaceInfo::Init(int32_t faceId, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    id = faceId;
    if (points)
        points->Clear();
    else
        points.emplace(pointHint);
    if (normals)
        normals->Clear();
    else
        normals.emplace(normalHint);
    if (facets)
        facets->Clear();
    else
        facets.emplace(facetHint);
}

int32_t PerFaceInfo::AddVertex(const DPt3D& point) {
    if (!points)
        return 0;
    const int32_t i = points->Append(point);
    return i < 0 ? 0 : i;
}

int32_t PerFaceInfo::AddNormal(const DPt3D& normal) {
    if (!normals)
        return 0;
    const int32_t i = normals->Append(normal);
    return i < 0 ? 0 : i;
}

void PerFaceInfo::AddFacet(const FacetRec& facet) {
    if (facets)
        facets->Append(facet);
}

void facet_TurnOver(FacetRec& f) {
    if (f.point3 == -1) {
        std::swap(f.point0, f.point2);
        std::swap(f.normal0, f.normal2);
    } else {
        std::swap(f.point0, f.point3);
        std::swap(f.point1, f.point2);
        std::swap(f.normal0, f.normal3);
        std::swap(f.normal1, f.normal2);
    }
}

// ---- FaceListClass ----

namespace {
uint64_t g_lastStamp = 0;
}  // namespace

void FaceListClass::Touch() {
    stamp_ = ++g_lastStamp;
}

FaceListClass::FaceListClass() {
    Touch();
}

FaceListClass::FaceListClass(const FaceListClass& other) {
    Touch();
    faces_.reserve(other.faces_.size());
    for (const auto& face : other.faces_)
        faces_.push_back(std::make_unique<PerFaceInfo>(*face));
}

void FaceListClass::AddFace(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    if (PerFaceInfo* face = FindFace(id)) {
        face->Init(id, pointHint, normalHint, facetHint);
        return;
    }
    AddFaceRecord(id, pointHint, normalHint, facetHint);
}

int32_t FaceListClass::AddFaceRecord(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    try {
        auto face = std::make_unique<PerFaceInfo>();
        face->Init(id, pointHint, normalHint, facetHint);
        faces_.push_back(std::move(face));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return -1;
    }
    Touch();
    return GetCount() - 1;
}

int32_t FaceListClass::AddVertex(int32_t id, const DPt3D* point) {
    PerFaceInfo* face = point != nullptr ? FindFace(id) : nullptr;
    return face != nullptr ? face->AddVertex(*point) : 0;
}

int32_t FaceListClass::AddVertex(int32_t id, double x, double y, double z) {
    const DPt3D p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return AddVertex(id, &p);
}

int32_t FaceListClass::AddNormal(int32_t id, const DPt3D* normal) {
    PerFaceInfo* face = normal != nullptr ? FindFace(id) : nullptr;
    return face != nullptr ? face->AddNormal(*normal) : 0;
}

void FaceListClass::AddFacet(int32_t id, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t n0,
                             int32_t n1, int32_t n2, int32_t n3) {
    if (PerFaceInfo* face = FindFace(id))
        face->AddFacet(FacetRec{p0, p1, p2, p3, n0, n1, n2, n3, id});
}

void FaceListClass::AppendFace(std::unique_ptr<PerFaceInfo> face) {
    if (!face)
        return;
    face->id = GetCount();
    Touch();
    try {
        faces_.push_back(std::move(face));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
    }
}

std::unique_ptr<FaceListClass> FaceListClass::MergeFaces() const {
    try {
        auto merged = std::make_unique<FaceListClass>();
        merged->AddFaceRecord(0, 0, 0, 0);
        PerFaceInfo* out = merged->faces_.front().get();
        for (const auto& face : faces_) {
            const DPt3D* vertices = face->points ? face->points->Data() : nullptr;
            const DPt3D* normals = face->normals ? face->normals->Data() : nullptr;
            const int32_t vertexCount = face->VertexCount();
            const int32_t normalCount = face->NormalCount();
            if (!face->facets)
                continue;
            for (const FacetRec& f : face->facets->Items()) {
                const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
                const int32_t n[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
                const int corners = f.point3 == -1 ? 3 : 4;
                int32_t newPoint[4] = {-1, -1, -1, -1};
                int32_t newNormal[4] = {-1, -1, -1, -1};
                for (int c = 3; c >= 0; --c) {
                    if (n[c] >= 0 && n[c] < normalCount && normals != nullptr)
                        newNormal[c] = out->normals->Append(normals[n[c]]);
                }
                for (int c = corners - 1; c >= 0; --c) {
                    if (p[c] >= 0 && p[c] < vertexCount && vertices != nullptr)
                        newPoint[c] = out->points->Append(vertices[p[c]]);
                }
                if (newPoint[0] < 0 || newPoint[1] < 0 || newPoint[2] < 0)
                    continue;
                out->AddFacet(FacetRec{newPoint[0], newPoint[1], newPoint[2], newPoint[3], newNormal[0],
                                       newNormal[1], newNormal[2], newNormal[3], 0});
            }
        }
        merged->Touch();
        return merged;
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return nullptr;
    }
}

PerFaceInfo* FaceListClass::FaceAt(int32_t position) {
    Touch();
    return position >= 0 && position < GetCount() ? faces_[static_cast<size_t>(position)].get() : nullptr;
}

const PerFaceInfo* FaceListClass::FaceAt(int32_t position) const {
    return position >= 0 && position < GetCount() ? faces_[static_cast<size_t>(position)].get() : nullptr;
}

PerFaceInfo* FaceListClass::FindFace(int32_t id, int32_t* position) {
    Touch();
    return const_cast<PerFaceInfo*>(static_cast<const FaceListClass*>(this)->FindFace(id, position));
}

const PerFaceInfo* FaceListClass::FindFace(int32_t id, int32_t* position) const {
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->id == id) {
            if (position != nullptr)
                *position = static_cast<int32_t>(i);
            return faces_[i].get();
        }
    }
    return nullptr;
}

int32_t FaceListClass::GetFaceId(int32_t position) const {
    const PerFaceInfo* face = FaceAt(position);
    return face != nullptr ? face->id : -1;
}

namespace {

template <typename T>
const T* DataOf(const std::optional<FaceArray<T>>& array) {
    return array && array->Count() > 0 ? array->Data() : nullptr;
}

}  // namespace

const DPt3D* FaceListClass::GetVertices(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? DataOf(f->points) : nullptr;
}
const DPt3D* FaceListClass::GetNormals(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? DataOf(f->normals) : nullptr;
}
const FacetRec* FaceListClass::GetFacets(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? DataOf(f->facets) : nullptr;
}
int32_t FaceListClass::GetVertexCount(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? f->VertexCount() : 0;
}
int32_t FaceListClass::GetNormalCount(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? f->NormalCount() : 0;
}
int32_t FaceListClass::GetFacetCount(int32_t id) const {
    const PerFaceInfo* f = FindFace(id);
    return f != nullptr ? f->FacetCount() : 0;
}

const DPt3D* FaceListClass::GetVerticesAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? DataOf(f->points) : nullptr;
}
const DPt3D* FaceListClass::GetNormalsAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? DataOf(f->normals) : nullptr;
}
const FacetRec* FaceListClass::GetFacetsAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? DataOf(f->facets) : nullptr;
}
int32_t FaceListClass::GetVertexCountAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? f->VertexCount() : 0;
}
int32_t FaceListClass::GetNormalCountAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? f->NormalCount() : 0;
}
int32_t FaceListClass::GetFacetCountAt(int32_t position) const {
    const PerFaceInfo* f = FaceAt(position);
    return f != nullptr ? f->FacetCount() : 0;
}

void FaceListClass::GetFacetMesh(int32_t* pointCount, int32_t* facetCount, int32_t* normalCount,
                                 const DPt3D** points, const DPt3D** normals, const FacetRec** facets) {
    if (pointCount == nullptr || facetCount == nullptr || normalCount == nullptr)
        return;
    size_t np = 0, nn = 0, nf = 0;
    for (const auto& face : faces_) {
        np += static_cast<size_t>(face->VertexCount());
        nn += static_cast<size_t>(face->NormalCount());
        nf += static_cast<size_t>(face->FacetCount());
    }
    *pointCount = static_cast<int32_t>(np);
    *normalCount = static_cast<int32_t>(nn);
    *facetCount = static_cast<int32_t>(nf);
    if (points == nullptr || normals == nullptr || facets == nullptr)
        return;
    try {
        mergedPoints_.resize(np);
        mergedNormals_.resize(nn);
        mergedFacets_.resize(nf);
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        mergedPoints_.clear();
        mergedNormals_.clear();
        mergedFacets_.clear();
        *pointCount = *normalCount = *facetCount = 0;
        *points = *normals = nullptr;
        *facets = nullptr;
        return;
    }
    int32_t pointBase = 0, normalBase = 0;
    size_t facetBase = 0;
    for (const auto& face : faces_) {
        if (face->points)
            std::copy(face->points->Items().begin(), face->points->Items().end(),
                      mergedPoints_.begin() + pointBase);
        if (face->normals)
            std::copy(face->normals->Items().begin(), face->normals->Items().end(),
                      mergedNormals_.begin() + normalBase);
        if (face->facets) {
            for (FacetRec f : face->facets->Items()) {
                f.point0 += pointBase;
                f.point1 += pointBase;
                f.point2 += pointBase;
                if (f.point3 != -1)
                    f.point3 += pointBase;
                f.normal0 += normalBase;
                f.normal1 += normalBase;
                f.normal2 += normalBase;
                if (f.normal3 != -1)
                    f.normal3 += normalBase;
                mergedFacets_[facetBase++] = f;
            }
        }
        pointBase += face->VertexCount();
        normalBase += face->NormalCount();
    }
    *points = mergedPoints_.empty() ? nullptr : mergedPoints_.data();
    *normals = mergedNormals_.empty() ? nullptr : mergedNormals_.data();
    *facets = mergedFacets_.empty() ? nullptr : mergedFacets_.data();
}
