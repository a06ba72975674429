// The boundaries of a trim pass found through a box index over the selection:
// the selected, visible boundary entities in model order with their boxes, and
// a uniform grid over them. A target's candidates are the boundaries whose
// boxes meet its box, in model order, so that a pass intersects only those and
// still finds its points in the order the walk of every boundary finds them.
//
// The index is kept while nothing it rests on can have changed: the same
// model list and document history (no command made, undone or redone since),
// the same number of selection records, and no change made by a trim tool
// (each change calls Invalidate). It is kept only while a trim tool runs
// (Keep): outside one, every Refresh rebuilds, so that no entity of another
// document or of a purged list is looked at again.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

class TrimBoundaryIndex {
  public:
    // Brings the index up to date with the model list (rebuilt only when it
    // may have changed since the last call).
    void Refresh();
    // The next Refresh rebuilds.
    void Invalidate() { valid_ = false; }
    // Whether Refresh may keep the index (on while a trim tool runs); off
    // also forgets it.
    void Keep(bool on);
    // The boundaries whose boxes meet [lo, hi] (grown by a small margin), the
    // target excepted, in model order.
    void Candidates(const Pt3D& lo, const Pt3D& hi, const EntData* target, std::vector<EntData*>* out);
    // The box of every boundary together; false when there is none.
    bool Box(Pt3D* lo, Pt3D* hi) const;
    // Every boundary in model order, the target excepted.
    void All(const EntData* target, std::vector<EntData*>* out) const;
    // How many times the index was rebuilt (the benchmark and tests read it).
    int Rebuilds() const { return rebuilds_; }
    void Clear();

  private:
    struct Entry {
        EntData* entity;
        Pt3D lo, hi;
    };
    void Build();
    int CellX(double x) const;
    int CellY(double y) const;

    struct Stamp {
        const void* model = nullptr;
        const void* head = nullptr;
        uint32_t counter = 0;
        int32_t undos = 0, redos = 0, selected = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Now();

    bool valid_ = false;
    bool keep_ = false;
    Stamp stamp_{};
    std::vector<Entry> entries_;
    std::vector<std::vector<int32_t>> cells_;
    std::vector<int32_t> large_;  // boundaries covering too many cells, tested every time
    std::vector<uint32_t> seen_;
    uint32_t visit_ = 0;
    int nx_ = 0, ny_ = 0;
    Pt3D origin_;
    Pt3D boxLo_, boxHi_;
    bool hasBox_ = false;
    double cellW_ = 1.0, cellH_ = 1.0;
    int rebuilds_ = 0;
};

// The program's index (one for the model list).
TrimBoundaryIndex& trim_BoundaryIndex();
// Whether trim passes look their boundaries up through the index (on) or walk
// every boundary (off: the reference the benchmark times against).
void trim_SetUseBoundaryIndex(bool on);
bool trim_UseBoundaryIndex();
