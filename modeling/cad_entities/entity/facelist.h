// FaceListClass: the tessellated form of a model entity.
//
// A table of faces, each holding its own float points, float normals and facet
// records; the one facet structure of the program. Solids and kernel surfaces
// keep one, filled face by face by the kernel's faceting (one record per kernel
// face, the face id being its persistent id); display, picking, rendering and
// the exporters read it face by face or as one merged set of arrays
// (GetFacetMesh).
//
// Face ids are chosen by the producer and need not be unique: every lookup by
// id finds the first face in table order with that id. Producers that must keep
// two faces of one id apart (two unlabelled kernel faces) add them by position
// (AddFaceRecord and the ...At appends). Arrays handed out are the faces' own
// contiguous storage and stay valid until the next append to that array.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"

// One facet: a triangle (point3 = -1) or a quadrilateral, corners in order.
struct FacetRec {
    int32_t point0 = 0, point1 = 0, point2 = 0, point3 = -1;
    int32_t normal0 = 0, normal1 = 0, normal2 = 0, normal3 = -1;
    int32_t faceId = 0;  // the face it belongs to, set by AddFacet
};

// Reverses a facet's winding with its normal indices: a triangle exchanges
// corners 0 and 2, a quadrilateral 0 with 3 and 1 with 2.
void facet_TurnOver(FacetRec& f);

// A growable array with a size hint: it reserves the hint first and, whenever it
// is full, grows by the hint or by half its size, whichever is more (a hint of 0
// means 10), so that many appends to a small hint stay linear.
template <typename T>
class FaceArray {
  public:
    explicit FaceArray(int32_t hint = 0) : hint_(hint > 0 ? hint : 10) {
        items_.reserve(static_cast<size_t>(hint_));
    }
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

// One face of the list.
class PerFaceInfo {
  public:
    PerFaceInfo() = default;
    PerFaceInfo(const PerFaceInfo& other);
    PerFaceInfo& operator=(const PerFaceInfo&) = delete;

    // Create-or-empty: a face that has its arrays keeps their storage and is
    // emptied (the hints are not used); missing arrays are made with the hints.
    void Init(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint);
    // Appends and answers the index; 0 (nothing appended) when the face lacks the
    // array or it cannot grow.
    int32_t AddVertex(const DPt3D& point);
    int32_t AddNormal(const DPt3D& normal);
    void AddFacet(const FacetRec& facet);

    int32_t VertexCount() const { return points ? points->Count() : 0; }
    int32_t NormalCount() const { return normals ? normals->Count() : 0; }
    int32_t FacetCount() const { return facets ? facets->Count() : 0; }

    int32_t id = -1;
    Color8 color{255, 255, 255};
    std::optional<FaceArray<DPt3D>> points;
    std::optional<FaceArray<DPt3D>> normals;
    std::optional<FaceArray<FacetRec>> facets;
};

class FaceListClass {
  public:
    FaceListClass();
    // A deep copy of every face; the merged blocks are not copied.
    FaceListClass(const FaceListClass& other);
    FaceListClass& operator=(const FaceListClass&) = delete;
    ~FaceListClass() = default;

    // Destroys every face, keeping the merged blocks.
    void ClearFaces() {
        faces_.clear();
        Touch();
    }

    // A number that changes whenever the faces may have changed: every building
    // call and every mutable access to a face takes a new one, from one
    // process-wide counter, so a list never repeats the stamp of another list.
    // Display data made from the facets compares it to know when it is stale.
    uint64_t Stamp() const { return stamp_; }

    // ---- building by id ----
    // Re-initialises (empties) the first face with this id, keeping its colour
    // and position; else appends a new white face reserved by the hints.
    void AddFace(int32_t id, int32_t pointHint, int32_t normalHint, int32_t facetHint);
    // Append to the first face with the id and answer the index; 0 when the point
    // is null, no face has the id, it lacks the array or the array cannot grow.
    int32_t AddVertex(int32_t id, const DPt3D* point);
    int32_t AddVertex(int32_t id, double x, double y, double z);
    int32_t AddNormal(int32_t id, const DPt3D* normal);
    // Appends a facet with faceId = id; nothing when no face has the id. The
    // indices are stored as given.
    void AddFacet(int32_t id, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t n0, int32_t n1,
                  int32_t n2, int32_t n3);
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

    // A new list of one face, id 0, holding every facet of every face in order.
    // Each facet gets corners of its own: its normals are appended (corner 3
    // first when it has a normal, then 2, 1, 0), then its vertices (corner 3
    // first for a quadrilateral, then 2, 1, 0). A corner's missing normal (-1
    // or out of range) stays -1. Null when memory runs out.
    std::unique_ptr<FaceListClass> MergeFaces() const;

  private:
    void Touch();

    std::vector<std::unique_ptr<PerFaceInfo>> faces_;
    uint64_t stamp_ = 0;
    std::vector<DPt3D> mergedPoints_;
    std::vector<DPt3D> mergedNormals_;
    std::vector<FacetRec> mergedFacets_;
};

// ---- FaceArray ----

void facelist_NoteAllocationFailure();

template <typename T>
int32_t FaceArray<T>::Append(const T& item) {
    try {
        if (items_.size() == items_.capacity())
            items_.reserve(items_.size() + std::max<size_t>(static_cast<size_t>(hint_), items_.size() / 2));
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        facelist_NoteAllocationFailure();
        return -1;
    }
    return static_cast<int32_t>(items_.size() - 1);
}
