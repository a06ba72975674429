// EndpointHash: the start and end points of curves hashed on a grid whose
// cells are as wide as the tolerance, so that finding the curves that share
// an end with a given curve looks at a few cells instead of every curve, and a
// walk along a chain of n curves (Select Connected) costs n look-ups rather
// than n walks of the model.
//
// Two ends meet when each coordinate differs by less than the tolerance (the
// comparison Pt3D's == makes with 1e-6). Cells are twice the tolerance wide, so
// an end that meets a point lies in the point's cell or in the neighbour on the
// nearer side in each axis: eight cells to look at.
//
// Curves are named by keys, their ranks in model-list order (small integers:
// memory grows with the largest key); answers are ascending, so the first key that passes the caller's other
// tests is the model's first such curve, as a walk of the list would find.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/math/pt3d.h"

class EndpointHash {
  public:
    // The tolerance of Pt3D's ==; ends 1e-5 apart do not meet.
    static constexpr double kDefaultTolerance = 1e-6;

    explicit EndpointHash(double tolerance = kDefaultTolerance);

    double Tolerance() const { return tolerance_; }
    // Whether two points meet within the tolerance.
    bool Meet(const Pt3D& a, const Pt3D& b) const;

    void Clear();
    void Reserve(std::size_t curves);
    // Adds (or replaces) the curve with the key and its two ends. Ends with a
    // non-finite coordinate are kept out (they meet nothing). False when memory
    // could not be had (the key is then not held).
    bool Add(uint32_t key, const Pt3D& start, const Pt3D& end);
    // Takes the curve out; false when it was not there.
    bool Remove(uint32_t key);
    bool Contains(uint32_t key) const { return key < curves_.size() && curves_[key].present; }
    std::size_t Size() const { return count_; }

    // The keys of the curves with an end that meets p, ascending, each once.
    // `out` is replaced.
    void Near(const Pt3D& p, std::vector<uint32_t>& out) const;
    // The keys of the curves sharing an end with a curve from start to end
    // (either end of one meeting either end of the other), ascending, each
    // once; the curve itself is among them when it is held.
    void Connected(const Pt3D& start, const Pt3D& end, std::vector<uint32_t>& out) const;

  private:
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    // One end in a cell's chain; chains are threaded through one pool.
    struct Node {
        uint32_t key;
        uint32_t next;  // kNone ends the chain
        Pt3D point;
    };
    // A slot of the open-addressed table of cells: a cell and the first node
    // of its chain (kNone once emptied; the slot stays until the table grows).
    struct Slot {
        Cell cell;
        uint32_t head;
        bool used;
    };
    struct Curve {
        Pt3D start, end;
        bool present = false;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    Cell CellOf(const Pt3D& p) const;
    static std::size_t HashOf(const Cell& c);
    // The slot of the cell, or null.
    const Slot* FindSlot(const Cell& c) const;
    // The slot of the cell, made when missing (the table grows as needed).
    Slot& SlotFor(const Cell& c);
    void Grow();
    void Place(uint32_t key, const Pt3D& p);
    void Unplace(uint32_t key, const Pt3D& p);
    void Collect(const Pt3D& p, std::vector<uint32_t>& out) const;

    double tolerance_;
    double inv_;               // 1 / the cell width
    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::size_t used_ = 0;
    std::vector<Node> nodes_;
    uint32_t free_ = kNone;      // chain of unused nodes
    std::vector<Curve> curves_;  // by key
    std::size_t count_ = 0;
};
