// FaceListClass (see facelist.h): building, the id index, lookups, the merged
// arrays and the unshared copy. The document record is in facelist_io.cpp.
#include "modeling/cad_entities/entity/facelist.h"

#include "modeling/base/mem.h"

// Keeps a solid's facets as an ordered table of owned faces, each with its own points, normals and
// facets, and finds them by position or by id. Id lookups go through a map from id to first
// position plus a memory of the last lookup; both are valid only while indexedAt_ equals the
// shared counter idChanges. Changing the id of a listed face moves that counter, and the next
// lookup rebuilds the map. Appending extends a current map in place. The whole list can also be
// merged into shared arrays or copied with separate points for every corner.
void facelist_NoteAllocationFailure() {
    // Sets the out-of-memory last-error code and releases the reserve.
    MEM_CheckAlloc(nullptr, "FaceListClass");
}

// ---- facets ----

void facet_TurnOver(FacetRec& f) {
    // Corners are reversed and each normal moves with its corner: a triangle (a, b, c) becomes (c,
    // b, a), a quad (a, b, c, d) becomes (d, c, b, a). The -1 in point3 marks a triangle and must
    // stay in that place, hence the two cases.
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

// Changes directions only; the corner order is the business of Facet_ReverseWinding, so turning a
// face over completely takes both calls.
void Facet_NegateNormals(int32_t count, DPt3D* normals) {
    if (normals == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        normals[i].Negate();
}

void Facet_ReverseWinding(int32_t count, FacetRec* facets) {
    if (facets == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        facet_TurnOver(facets[i]);
}

namespace {

bool IndexIn(int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

bool facet_IndicesFit(const FacetRec* facets, std::size_t count, std::size_t points, std::size_t normals) {
    for (std::size_t i = 0; i < count; ++i) {
        const FacetRec& f = facets[i];
        if (!IndexIn(f.point0, points) || !IndexIn(f.point1, points) || !IndexIn(f.point2, points) ||
            !IndexIn(f.normal0, normals) || !IndexIn(f.normal1, normals) || !IndexIn(f.normal2, normals))
            return false;
        // A triangle must have -1 in both fourth fields, and a quad needs valid indices in both; a
        // mix of the two is refused.
        const bool triangle = f.point3 == -1;
        if (triangle ? f.normal3 != -1 : (!IndexIn(f.point3, points) || !IndexIn(f.normal3, normals)))
            return false;
    }
    return true;
}

// ---- PerFaceInfo ----

PerFaceInfo::PerFaceInfo(const PerFaceInfo& other)
    : color(other.color),
      points(other.points),
      normals(other.normals),
      facets(other.facets),
      id_(other.id_) {}

void PerFaceInfo::SetId(int32_t id) {
    // Setting the same id again must not move the counter, which would make every list rebuild its
    // index for nothing.
    if (id == id_)
        return;
    id_ = id;
    // The counter is shared by all lists, so one change makes the index of each of them stale. A
    // face not yet in a list can change its id freely.
    if (listed_)
        ++facelist_detail::idChanges;
}

void PerFaceInfo::Init(int32_t faceId, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    SetId(faceId);
    InitArrays(pointHint, normalHint, facetHint);
}

// Arrays that exist are emptied and their hint is ignored; the hints only size arrays created
// here. Afterwards all three arrays exist.
void PerFaceInfo::InitArrays(int32_t pointHint, int32_t normalHint, int32_t facetHint) {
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

// ---- FaceListClass: building ----

FaceListClass::FaceListClass() : indexedAt_(facelist_detail::idChanges) {
    Touch();
}

FaceListClass::FaceListClass(const FaceListClass& other) : indexedAt_(facelist_detail::idChanges) {
    Touch();
    std::vector<std::unique_ptr<PerFaceInfo>> copies;
    copies.reserve(other.faces_.size());
    for (const auto& face : other.faces_)
        copies.push_back(std::make_unique<PerFaceInfo>(*face));
    // AppendAll keeps the ids of the copies, where AppendFace would renumber them.
    AppendAll(copies);
}

void FaceListClass::ClearFaces() {
    faces_.clear();
    firstById_.clear();
    // An empty map is correct for an empty table, so it is stamped as current and the next append
    // can extend it.
    indexedAt_ = facelist_detail::idChanges;
    // The remembered face has just been destroyed. Face pointers handed out earlier are invalid
    // for the same reason.
    hasLast_ = false;
    Touch();
}

void FaceListClass::AddFace(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    // A known id reuses its face: the arrays are emptied while the position stays the same, so no
    // duplicate is added.
    if (PerFaceInfo* face = FaceById(id)) {
        face->InitArrays(pointHint, normalHint, facetHint);
        return;
    }
    AddFaceRecord(id, pointHint, normalHint, facetHint);
}

// Appends even when the id is already taken; lookups by id then still give the earlier face, and
// the new one is reached by the position returned. Gives -1 when memory runs out, with the table
// unchanged.
int32_t FaceListClass::AddFaceRecord(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint) {
    try {
        auto face = std::make_unique<PerFaceInfo>();
        // Set directly and not through SetId, as the face is not in the table yet and no index can
        // know it.
        face->id_ = id;
        face->InitArrays(pointHint, normalHint, facetHint);
        faces_.push_back(std::move(face));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return -1;
    }
    IndexAppended();
    Touch();
    return GetCount() - 1;
}

void FaceListClass::AppendFace(std::unique_ptr<PerFaceInfo> face) {
    if (!face)
        return;
    // The face's own id is replaced by the position it is about to take: in a list of 3 faces it
    // becomes 3. This must precede the push, which raises GetCount.
    face->id_ = GetCount();
    Touch();
    try {
        faces_.push_back(std::move(face));
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return;
    }
    IndexAppended();
}

// Moves all the faces or none. They must not be null, because IndexAppended reads each one.
bool FaceListClass::AppendAll(std::vector<std::unique_ptr<PerFaceInfo>>& faces) {
    Touch();
    try {
        // With the room reserved, the pushes below cannot throw halfway; on failure the caller's
        // vector still owns every face.
        faces_.reserve(faces_.size() + faces.size());
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return false;
    }
    for (auto& face : faces) {
        // IndexAppended works on the last face of the table, so it has to run after each push and
        // not once at the end.
        faces_.push_back(std::move(face));
        IndexAppended();
    }
    faces.clear();
    return true;
}

// ---- FaceListClass: the id index ----

void FaceListClass::RebuildIndex() const {
    // try_emplace keeps the first entry of an id: ids 7, 4, 7 give 7 at position 0 and 4 at
    // position 1.
    firstById_.clear();
    for (size_t i = 0; i < faces_.size(); ++i)
        firstById_.try_emplace(faces_[i]->id_, static_cast<int32_t>(i));
    // Stamped last, so if the map runs out of memory above, the index still counts as stale and
    // the next lookup tries again.
    indexedAt_ = facelist_detail::idChanges;
    hasLast_ = false;
}

void FaceListClass::IndexAppended() {
    PerFaceInfo& face = *faces_.back();
    // Marked before the early return below, since later id changes of this face must move the
    // counter even while the index is stale.
    face.listed_ = true;
    if (indexedAt_ != facelist_detail::idChanges)
        return;  // stale already: the next lookup builds it from the table
    try {
        firstById_.try_emplace(face.id_, GetCount() - 1);
    } catch (const std::bad_alloc&) {
        // An index that cannot grow is built again at the next lookup.
        indexedAt_ = facelist_detail::idChanges - 1;
    }
    // A miss remembered for this id would now be wrong.
    if (hasLast_ && lastId_ == face.id_ && lastPosition_ < 0)
        hasLast_ = false;
}

// Although const, this writes the map and the remembered lookup, so simultaneous lookups on one
// list share changing state.
int32_t FaceListClass::PositionOf(int32_t id) const {
    if (indexedAt_ != facelist_detail::idChanges) {
        try {
            RebuildIndex();
        } catch (const std::bad_alloc&) {
            // Without an index the table is searched as it stands.
            for (size_t i = 0; i < faces_.size(); ++i)
                if (faces_[i]->id_ == id)
                    return static_cast<int32_t>(i);
            return -1;
        }
    }
    // Valid only after the stale test above, since a rebuild forgets the last lookup. A remembered
    // miss is answered too, with -1.
    if (hasLast_ && lastId_ == id)
        return lastPosition_;
    const auto it = firstById_.find(id);
    const int32_t position = it != firstById_.end() ? it->second : -1;
    hasLast_ = true;
    lastId_ = id;
    lastPosition_ = position;
    last_ = position >= 0 ? faces_[static_cast<size_t>(position)].get() : nullptr;
    return position;
}

// Does not call Touch, unlike the non-const FindFace.
PerFaceInfo* FaceListClass::FaceByIdFromIndex(int32_t id) {
    const int32_t position = PositionOf(id);
    return position >= 0 ? faces_[static_cast<size_t>(position)].get() : nullptr;
}

// ---- FaceListClass: lookup ----

PerFaceInfo* FaceListClass::FaceAt(int32_t position) {
    // The pointer returned lets the caller change the face, so the list is touched on every call,
    // even for a position out of range. Code that only reads should go through a const list.
    Touch();
    return position >= 0 && position < GetCount() ? faces_[static_cast<size_t>(position)].get() : nullptr;
}

const PerFaceInfo* FaceListClass::FaceAt(int32_t position) const {
    return position >= 0 && position < GetCount() ? faces_[static_cast<size_t>(position)].get() : nullptr;
}

PerFaceInfo* FaceListClass::FindFace(int32_t id, int32_t* position) {
    Touch();
    // The cast to const selects the const overload; without it this method would call itself.
    return const_cast<PerFaceInfo*>(static_cast<const FaceListClass*>(this)->FindFace(id, position));
}

const PerFaceInfo* FaceListClass::FindFace(int32_t id, int32_t* position) const {
    const int32_t at = PositionOf(id);
    if (at < 0)
        return nullptr;
    // Written only on a hit, so a caller's earlier value survives a miss.
    if (position != nullptr)
        *position = at;
    return faces_[static_cast<size_t>(at)].get();
}

int32_t FaceListClass::GetFaceId(int32_t position) const {
    const PerFaceInfo* face = FaceAt(position);
    return face != nullptr ? face->id_ : -1;
}

namespace {

template <typename T>
const T* DataOf(const std::optional<FaceArray<T>>& array) {
    // An absent array and an empty one both give null, so callers of the getters below need one
    // test for "nothing there", which also covers an unknown face.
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

// The getters by position also reach faces whose id is a duplicate, which the id versions cannot.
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

// ---- FaceListClass: whole-list operations ----

void FaceListClass::GetFacetMesh(int32_t* pointCount, int32_t* facetCount, int32_t* normalCount,
                                 const DPt3D** points, const DPt3D** normals, const FacetRec** facets) {
    // All three counts are required. If one of the array outputs is missing, the call stops after
    // filling in the counts.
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
        // The merged arrays belong to the list and are reused, so pointers from an earlier call
        // must not be used after this one.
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
            // Taken by value, so the shift changes the merged copy and not the face's own facet.
            for (FacetRec f : face->facets->Items()) {
                f.point0 += pointBase;
                f.point1 += pointBase;
                f.point2 += pointBase;
                // The -1 of a triangle is a marker, not an index, and must not be shifted. If the
                // faces before hold 4 points, facet (0, 1, 2, -1) becomes (4, 5, 6, -1).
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
        // Advanced only after the face's facets, which are shifted by the totals of the faces
        // before it.
        pointBase += face->VertexCount();
        normalBase += face->NormalCount();
    }
    *points = mergedPoints_.empty() ? nullptr : mergedPoints_.data();
    *normals = mergedNormals_.empty() ? nullptr : mergedNormals_.data();
    *facets = mergedFacets_.empty() ? nullptr : mergedFacets_.data();
}

// Gives a new list with a single face of id 0, in which no two facets share a point: six quads
// yield 24 points however many they shared before. The caller owns the result, and null means that
// memory ran out.
std::unique_ptr<FaceListClass> FaceListClass::CopyUnshared() const {
    try {
        // Facets and corners first, so that face 0's arrays are reserved once.
        int64_t facetTotal = 0, cornerTotal = 0;
        for (const auto& face : faces_) {
            facetTotal += face->FacetCount();
            if (face->facets)
                for (const FacetRec& f : face->facets->Items())
                    cornerTotal += f.point3 == -1 ? 3 : 4;
        }
        // The totals are 64-bit and the hints 32-bit, so larger totals are capped rather than
        // wrapped to a negative number.
        const auto hint = [](int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); };
        auto merged = std::make_unique<FaceListClass>();
        const int32_t at = merged->AddFaceRecord(0, hint(cornerTotal), hint(cornerTotal), hint(facetTotal));
        // A failed AddFaceRecord gives -1, for which FaceAt returns null, so one test covers both.
        PerFaceInfo* out = merged->FaceAt(at);
        if (out == nullptr)
            return nullptr;
        for (const auto& face : faces_) {
            if (!face->facets)
                continue;
            const DPt3D* vertices = face->points ? face->points->Data() : nullptr;
            const DPt3D* normals = face->normals ? face->normals->Data() : nullptr;
            const size_t vertexCount = static_cast<size_t>(face->VertexCount());
            const size_t normalCount = static_cast<size_t>(face->NormalCount());
            for (const FacetRec& f : face->facets->Items()) {
                const int32_t p[4] = {f.point0, f.point1, f.point2, f.point3};
                const int32_t n[4] = {f.normal0, f.normal1, f.normal2, f.normal3};
                const int corners = f.point3 == -1 ? 3 : 4;
                // A corner without a point of its face would give a facet nothing
                // can draw: such a facet is not copied.
                bool whole = true;
                for (int c = 0; c < corners; ++c)
                    whole = whole && IndexIn(p[c], vertexCount);
                if (!whole)
                    continue;
                int32_t newPoint[4] = {-1, -1, -1, -1};
                int32_t newNormal[4] = {-1, -1, -1, -1};
                // Corners are added from last to first, so the first triangle gets points (2, 1,
                // 0, -1). A corner without a usable normal keeps -1 and adds none, so normal
                // indices can differ from point indices.
                for (int c = corners - 1; c >= 0; --c) {
                    if (IndexIn(n[c], normalCount) && (newNormal[c] = out->AddNormal(normals[n[c]])) < 0)
                        return nullptr;
                }
                for (int c = corners - 1; c >= 0; --c) {
                    if ((newPoint[c] = out->AddVertex(vertices[p[c]])) < 0)
                        return nullptr;
                }
                out->AddFacet(FacetRec{newPoint[0], newPoint[1], newPoint[2], newPoint[3], newNormal[0],
                                       newNormal[1], newNormal[2], newNormal[3], 0});
            }
        }
        // The face was filled through out after FaceAt had touched the list, so the list is
        // touched again once the contents are final.
        merged->Touch();
        return merged;
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return nullptr;
    }
}
