// FaceListClass: the tessellated form of a model entity.
//
// A table of faces, each holding its own float points, float normals and facet
// records; the one facet structure of the program. Solids and kernel surfaces
// keep one, filled face by face by the kernel's faceting (one record per kernel
// face, the face id being its persistent id); area lights keep their emitter in
// one; display, picking, rendering and the exporters read it face by face or as
// one merged set of arrays (GetFacetMesh).
//
// Face ids are chosen by the producer and need not be unique: every lookup by
// id finds the first face in table order with that id. The list keeps an index
// from id to that first position beside the table (and the face of the last
// lookup), so producers that add thousands of points to a face by id do not
// scan the table per call. Producers that must keep two faces of one id apart
// (two unlabelled kernel faces) add them by position (AddFaceRecord and
// FaceAt). Arrays handed out are the faces' own contiguous storage and stay
// valid until the next append to that array.
//
// In documents the list is the record "FaceListClass" holding one record
// "PerFaceInfo" per face (facelist_io.cpp); the same reader and writer serve
// every owner.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"

// One facet: a triangle (point3 = -1) or a quadrilateral, corners in order.
struct FacetRec {
    int32_t point0 = 0, point1 = 0, point2 = 0, point3 = -1;
    int32_t normal0 = 0, normal1 = 0, normal2 = 0, normal3 = -1;
    int32_t faceId = 0;  // the face it belongs to, set by AddFacet; 0 when read from a stream
};

// Reverses a facet's winding with its normal indices: a triangle exchanges
// corners 0 and 2, a quadrilateral 0 with 3 and 1 with 2; faceId stays.
void facet_TurnOver(FacetRec& f);
// The two in-place steps of reversing facets: every normal (x, y, z) becomes
// (-x, -y, -z); every facet is turned over (facet_TurnOver). Nothing for a null
// array or a count below 1.
void Facet_NegateNormals(int32_t count, DPt3D* normals);
void Facet_ReverseWinding(int32_t count, FacetRec* facets);

// Whether every index of the facets lies within arrays of these sizes: corners
// 0 to 2 always, corner 3 for a quadrilateral; a triangle (point3 = -1) has -1
// as its fourth normal too. Every consumer of a facet array may index with them.
bool facet_IndicesFit(const FacetRec* facets, std::size_t count, std::size_t points, std::size_t normals);

// A growable array with a size hint: it reserves the hint first and, whenever it
// is full, grows by the hint or by half its size, whichever is more (a hint of 0
// means 10), so that many appends to a small hint stay linear. A copy has the
// same entries, hint and spare room.
template <typename T>
class FaceArray {
  public:
    explicit FaceArray(int32_t hint = 0) : hint_(hint > 0 ? hint : 10) {
        items_.reserve(static_cast<size_t>(hint_));
    }
    FaceArray(const FaceArray& other) : hint_(other.hint_) {
        items_.reserve(other.items_.capacity());
        items_ = other.items_;
    }
    FaceArray& operator=(const FaceArray&) = delete;
    FaceArray(FaceArray&&) noexcept = default;
    FaceArray& operator=(FaceArray&&) noexcept = default;

    // Appends; answers the index, or -1 when the array cannot grow (the
    // last-error code is then the out-of-memory code).
    int32_t Append(const T& item);
    void Clear() { items_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(items_.capacity()); }
    int32_t Hint() const { return hint_; }
    const T* Data() const { return items_.empty() ? nullptr : items_.data(); }
    T* Data() { return items_.empty() ? nullptr : items_.data(); }
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }

  private:
    std::vector<T> items_;
    int32_t hint_;
};

class FaceListClass;

// One face of the list.
class PerFaceInfo {
  public:
    PerFaceInfo() = default;
    PerFaceInfo(const PerFaceInfo& other);
    PerFaceInfo& operator=(const PerFaceInfo&) = delete;

    // The face's id: -1 in a record that was never initialised.
    int32_t Id() const { return id_; }
    // Gives the face another id. A face list holding it finds it by the new id
    // (the lists' id indexes are rebuilt at their next lookup).
    void SetId(int32_t id);

    // Create-or-empty: a face that has its arrays keeps their storage and is
    // emptied (the hints are not used); missing arrays are made with the hints.
    void Init(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint);
    // Appends and answers the index; -1 (nothing appended) when the face lacks
    // the array or it cannot grow.
    int32_t AddVertex(const DPt3D& point) { return points ? points->Append(point) : -1; }
    int32_t AddNormal(const DPt3D& normal) { return normals ? normals->Append(normal) : -1; }
    void AddFacet(const FacetRec& facet) {
        if (facets)
            facets->Append(facet);
    }

    int32_t VertexCount() const { return points ? points->Count() : 0; }
    int32_t NormalCount() const { return normals ? normals->Count() : 0; }
    int32_t FacetCount() const { return facets ? facets->Count() : 0; }

    // The record "PerFaceInfo" (facelist_io.cpp). Write: false without a stream
    // or when the stream has failed. Read fills a face as created (id -1, no
    // arrays): false, with the reason logged, for a record of another version,
    // a count that does not fit before `blockEnd` (the file offset where the
    // owner's block ends; -1: the end of the file), an index outside its array
    // or a stream that ends early; the face is then left as created.
    bool Write(FILE* stream, signed char mode) const;
    bool Read(FILE* stream, signed char mode, long blockEnd = -1);

    Color8 color{255, 255, 255};
    std::optional<FaceArray<DPt3D>> points;
    std::optional<FaceArray<DPt3D>> normals;
    std::optional<FaceArray<FacetRec>> facets;

  private:
    friend class FaceListClass;
    // The arrays of Init, the id left alone.
    void InitArrays(int32_t pointHint, int32_t normalHint, int32_t facetHint);

    int32_t id_ = -1;
    bool listed_ = false;  // held by a face list, whose index must learn of a new id
};

// The counters the face lists share; kept inline so that the appends by id stay
// calls of a few instructions.
namespace facelist_detail {
// The last stamp handed out (FaceListClass::Stamp).
inline uint64_t lastStamp = 0;
// Counts the ids that faces held by a list were given from outside it
// (PerFaceInfo::SetId, Init): a list whose index was built at another count
// builds it again.
inline uint64_t idChanges = 0;
}  // namespace facelist_detail

class FaceListClass {
  public:
    FaceListClass();
    // A deep copy of every face; the merged blocks are not copied.
    FaceListClass(const FaceListClass& other);
    FaceListClass& operator=(const FaceListClass&) = delete;
    ~FaceListClass() = default;

    // Destroys every face, keeping the merged blocks.
    void ClearFaces();

    // A number that changes whenever the faces may have changed: every building
    // call and every mutable access to a face takes a new one, from one
    // process-wide counter, so a list never repeats the stamp of another list.
    // Display data made from the facets compares it to know when it is stale.
    uint64_t Stamp() const { return stamp_; }

    // ---- building by id ----
    // Re-initialises (empties) the first face with this id, keeping its colour
    // and position; else appends a new white face reserved by the hints.
    void AddFace(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint);
    // Append to the first face with the id and answer the index; -1 (nothing
    // appended) when the point is null, no face has the id, it lacks the array
    // or the array cannot grow.
    int32_t AddVertex(int32_t id, const DPt3D* point) {
        PerFaceInfo* face = point != nullptr ? FaceById(id) : nullptr;
        return face != nullptr ? face->AddVertex(*point) : -1;
    }
    int32_t AddVertex(int32_t id, double x, double y, double z) {
        const DPt3D p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        return AddVertex(id, &p);
    }
    int32_t AddNormal(int32_t id, const DPt3D* normal) {
        PerFaceInfo* face = normal != nullptr ? FaceById(id) : nullptr;
        return face != nullptr ? face->AddNormal(*normal) : -1;
    }
    // Appends a facet with faceId = id; nothing when no face has the id. The
    // indices are stored as given.
    void AddFacet(int32_t id, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t n0, int32_t n1,
                  int32_t n2, int32_t n3) {
        if (PerFaceInfo* face = FaceById(id))
            face->AddFacet(FacetRec{p0, p1, p2, p3, n0, n1, n2, n3, id});
    }
    // Takes a face and numbers it by its position (the count before it).
    void AppendFace(std::unique_ptr<PerFaceInfo> face);

    // ---- building by position ----
    // Appends a new face with the id whatever faces exist already; answers its
    // position, or -1 when it cannot be made (the last-error code is set).
    int32_t AddFaceRecord(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint);
    PerFaceInfo* FaceAt(int32_t position);
    const PerFaceInfo* FaceAt(int32_t position) const;

    // ---- lookup ----
    PerFaceInfo* FindFace(int32_t id, int32_t* position = nullptr);
    const PerFaceInfo* FindFace(int32_t id, int32_t* position = nullptr) const;
    int32_t GetCount() const { return static_cast<int32_t>(faces_.size()); }
    int32_t GetFaceId(int32_t position) const;

    // By id: null or 0 when no face has the id, or it lacks the array, or the array is empty.
    const DPt3D* GetVertices(int32_t id) const;
    const DPt3D* GetNormals(int32_t id) const;
    const FacetRec* GetFacets(int32_t id) const;
    int32_t GetVertexCount(int32_t id) const;
    int32_t GetNormalCount(int32_t id) const;
    int32_t GetFacetCount(int32_t id) const;
    // By position: null or 0 outside the table.
    const DPt3D* GetVerticesAt(int32_t position) const;
    const DPt3D* GetNormalsAt(int32_t position) const;
    const FacetRec* GetFacetsAt(int32_t position) const;
    int32_t GetVertexCountAt(int32_t position) const;
    int32_t GetNormalCountAt(int32_t position) const;
    int32_t GetFacetCountAt(int32_t position) const;

    // Merges every face into the list's merged blocks and hands out the totals
    // and the blocks (owned by the list, valid until the next call). Nothing
    // without all three counts; only the totals without all three blocks.
    void GetFacetMesh(int32_t* pointCount, int32_t* facetCount, int32_t* normalCount, const DPt3D** points,
                      const DPt3D** normals, const FacetRec** facets);

    // A new, caller-owned list of one face, id 0, in which no point or normal is
    // shared between facets: for every facet of every face in order, its corner
    // normals are appended (the fourth first when it has one, then the third,
    // second and first), then its corner points in the same order, and a facet
    // indexing them. A facet with a corner point outside its face is left out;
    // a corner normal outside its face stays -1. Null when memory runs out.
    std::unique_ptr<FaceListClass> CopyUnshared() const;

    // ---- the record "FaceListClass" (facelist_io.cpp) ----
    // Writes the list and its faces; false without a stream or when the stream
    // has failed.
    bool Write(FILE* stream, signed char mode) const;
    // Reads a list record and appends its faces after those the list holds.
    // False, the reason logged and nothing appended, for a record of another
    // version, a count that does not fit before `blockEnd` (the file offset
    // where the owner's block ends; -1: the end of the file), a face record
    // that cannot be read (PerFaceInfo::Read) or a stream that ends early.
    bool Read(FILE* stream, signed char mode, long blockEnd = -1);

  private:
    void Touch() { stamp_ = ++facelist_detail::lastStamp; }
    // The first face with the id (through the index), a new stamp taken.
    PerFaceInfo* FaceById(int32_t id) {
        Touch();
        if (hasLast_ && lastId_ == id && indexedAt_ == facelist_detail::idChanges)
            return last_;
        return FaceByIdFromIndex(id);
    }
    PerFaceInfo* FaceByIdFromIndex(int32_t id);
    // The first position of the id; -1 when no face has it.
    int32_t PositionOf(int32_t id) const;
    void RebuildIndex() const;
    // Notes a face just appended at the end of the table in the index.
    void IndexAppended();
    // Appends faces read or copied as they are; false (nothing appended) when
    // memory runs out.
    bool AppendAll(std::vector<std::unique_ptr<PerFaceInfo>>& faces);

    std::vector<std::unique_ptr<PerFaceInfo>> faces_;
    uint64_t stamp_ = 0;
    // The first position of every id, valid while indexedAt_ equals the count of
    // ids changed from outside.
    mutable std::unordered_map<int32_t, int32_t> firstById_;
    mutable uint64_t indexedAt_ = 0;
    // The last lookup by id: its position and face (-1 and null: no face has lastId_).
    mutable bool hasLast_ = false;
    mutable int32_t lastId_ = 0;
    mutable int32_t lastPosition_ = -1;
    mutable PerFaceInfo* last_ = nullptr;
    std::vector<DPt3D> mergedPoints_;
    std::vector<DPt3D> mergedNormals_;
    std::vector<FacetRec> mergedFacets_;
};

// ---- FaceArray ----

void facelist_NoteAllocationFailure();

template <typename T>
int32_t FaceArray<T>::Append(const T& item) {
    if (items_.size() == items_.capacity()) {
        try {
            items_.reserve(items_.size() + std::max<size_t>(static_cast<size_t>(hint_), items_.size() / 2));
        } catch (const std::bad_alloc&) {
            facelist_NoteAllocationFailure();
            return -1;
        } catch (const std::length_error&) {
            facelist_NoteAllocationFailure();
            return -1;
        }
    }
    items_.push_back(item);
    return static_cast<int32_t>(items_.size() - 1);
}
